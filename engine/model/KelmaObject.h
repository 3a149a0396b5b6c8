#pragma once

#include <memory>
#include <vector>

#include <QAnyStringView>
#include <QString>

#include "engine/QELError.h"
#include "engine/model/KelmaFwd.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace salvent {

/// A named part of an engine's interface. The whole model belongs to the main thread.
class TKelmaObject {
public:
  /// What follows a null character becomes the description.
  void SetCaption(const QString& text);
  const QString& DisplayName() const { return Caption.isEmpty() ? Name : Caption; }
  /// Whether this is its name or its alias, ignoring case.
  bool IsCalled(QAnyStringView name) const {
    return SameText(Name, name) || (!Alias.isEmpty() && SameText(Alias, name));
  }

  QString Name;
  QString Alias;
  QString Caption;
  QString Description;

protected:
  ~TKelmaObject() = default;
};

/// Owns model objects in the order of their arrival. They never leave it, so pointers to them last as long as it does.
template <class T>
class TKelmaList {
public:
  explicit TKelmaList(const TKelmaObject& owner) : fOwner(owner) {}
  Q_DISABLE_COPY_MOVE(TKelmaList)

  int Count() const { return static_cast<int>(fItems.size()); }
  /// Throws EListError outside the list.
  T* operator[](int index) const {
    if (index < 0 || index >= Count()) CheckListIndex(index, Count());
    return fItems[index];
  }
  auto begin() const { return fItems.begin(); }
  auto end() const { return fItems.end(); }

  /// The first with that name or alias, ignoring case; null when there is none.
  T* Find(QAnyStringView name) const {
    for (T* item : fItems) {
      if (item->IsCalled(name)) return item;
    }
    return nullptr;
  }

  /// Throws when the name is taken.
  T* Add(std::unique_ptr<T> item) {
    if (Find(item->Name)) {
      throw EQELError(Format("Attempt to add duplicate object named '%s' to %s collection", item->Name, fOwner.Name),
                      "TKelmaList.Add");
    }
    return Append(std::move(item));
  }
  /// Keeps a namesake too, as the engine may declare one.
  T* Append(std::unique_ptr<T> item) { return fItems.emplace_back(fOwned.emplace_back(std::move(item)).get()); }

  const QString& OwnerName() const { return fOwner.Name; }
  /// Throws when another item has the new name.
  void CheckRename(const T& item, const QString& newName) const {
    for (const T* other : fItems) {
      if (other == &item || !SameText(other->Name, newName)) continue;
      throw EQELError(Format("Cannot rename object %s.%s to %s: duplicate name", fOwner.Name, item.Name, newName),
                      "TKelmaList.CheckRename");
    }
  }

private:
  const TKelmaObject& fOwner;
  std::vector<std::unique_ptr<T>> fOwned;
  std::vector<T*> fItems;
};

}  // namespace salvent
