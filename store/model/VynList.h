#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QAnyStringView>
#include <QString>

#include "foundation/containers/Enumerable.h"
#include "platform/Text.h"
#include "store/model/VynErrors.h"
#include "store/model/VynItem.h"
#include "store/model/VynPointer.h"

namespace salvent {

/// Throws unless the name is 7-bit ASCII, as those of tables, columns and dictionaries must be.
void CheckAsciiName(const QString& name);

/// A list of pointers that may change while it is enumerated, so its members may leave it while they are called.
template <class T>
class TVynList : public TEnumerable<TVynList<T>, T*> {
public:
  int Count() const { return static_cast<int>(fItems.size()); }
  bool IsEmpty() const { return fItems.empty(); }
  /// Throws EListError outside the list.
  T* operator[](int index) const {
    if (index < 0 || index >= Count()) CheckListIndex(index, Count());
    return fItems[index];
  }
  /// -1 when absent.
  int IndexOf(const T* item) const {
    const auto found = std::find(fItems.begin(), fItems.end(), item);
    return found == fItems.end() ? -1 : static_cast<int>(found - fItems.begin());
  }
  bool Contains(const T* item) const { return IndexOf(item) >= 0; }

  void Insert(int index, T* item) {
    fItems.insert(fItems.begin() + index, item);
    this->Inserted(index);
  }
  /// Does nothing and returns false when the item is there already.
  bool Append(T* item) {
    if (Contains(item)) return false;
    Insert(Count(), item);
    return true;
  }
  /// Returns whether the item was there.
  bool Remove(const T* item) {
    const int index = IndexOf(item);
    if (index < 0) return false;
    fItems.erase(fItems.begin() + index);
    this->Deleted(index);
    return true;
  }

protected:
  std::vector<T*> fItems;
};

/// Owns named items, keeps their names unique ignoring case, finds them by name and announces inserts and deletes.
template <class T>
class TVynNameList : public TVynItem, protected TVynList<T> {
  using List = TVynList<T>;

public:
  using List::begin, List::end, List::Reversed, List::GetEnumerator;
  using List::Count, List::IsEmpty, List::operator[], List::IndexOf, List::Contains;

  TVynSphere Sphere() const override { return spMeta; }

  /// Null when absent.
  T* Find(QAnyStringView name) const {
    const auto found = fNames.find(name);
    return found == fNames.end() ? nullptr : found->second;
  }
  /// Throws NameNotFound when absent.
  T* ItemByName(QAnyStringView name) const {
    if (T* item = Find(name)) return item;
    VynError("NameNotFound", QualifyName(name.toString()));
  }
  int IndexOfName(QAnyStringView name) const { return IndexOf(Find(name)); }
  /// The first of "name", "name_0", "name_1"... that is free.
  QString GenerateName(const QString& name) const {
    QString result = name;
    for (int counter = 0; Find(result); ++counter) result = Format("%s_%d", name, counter);
    return result;
  }

  /// Removes and frees the item.
  void Delete(int index) {
    const TVynPointer<T> item = (*this)[index];
    Notify(acPrepareDelete, item, index);
    if (!item) return;
    const TVynOwned<T> doomed(item);
    Extract(item);
  }
  void Clear() {
    while (!IsEmpty()) Delete(Count() - 1);
  }

protected:
  explicit TVynNameList(TVynItem* owner) : TVynItem(owner) {}

  /// The name as errors show it.
  virtual QString QualifyName(const QString& name) const { return name; }
  /// Throws when the item may not bear its name in this list.
  virtual void CheckName(const T& item) const {
    const T* namesake = Find(item.Name());
    if (namesake && namesake != &item) VynError("DuplicateName", item.Name());
  }

  T* InsertItem(int index, std::unique_ptr<T> item) {
    PrepareInsert(index, item.get());
    return ConfirmInsert(index, item.release());
  }
  void PrepareInsert(int index, T* item) {
    CheckName(*item);
    Notify(acPrepareInsert, item, index);
  }
  T* ConfirmInsert(int index, T* item) {
    List::Insert(index, item);
    fNames.emplace(item->Name(), item);
    SetOwner(*item, this);
    Notify(acConfirmInsert, item, index);
    return item;
  }

  void Route(const TNotification& notification) override {
    if (notification.Sender->Owner() == this) {
      T* const item = static_cast<T*>(notification.Sender);
      if (notification.Action == acObjectDestroy) return Extract(item);
      if (notification.Action == acPrepareRename) CheckName(*item);
      if (notification.Action == acConfirmRename) {
        std::erase_if(fNames, [&](const auto& entry) { return entry.second == item; });
        fNames.emplace(item->Name(), item);
      }
    }
    TVynItem::Route(notification);
  }

private:
  void Extract(T* item) {
    const int index = IndexOf(item);
    List::Remove(item);
    fNames.erase(item->Name());
    SetOwner(*item, nullptr);
    Notify(acConfirmDelete, item, index);
  }

  std::unordered_map<QString, T*, TextHash, TextEqual> fNames;
};

}  // namespace salvent
