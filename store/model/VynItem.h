#pragma once

#include <memory>

#include <QString>

#include "store/VynFwd.h"

namespace salvent {

/// Records and their list are data; stores, tables, columns, views and their lists are metadata.
enum class TVynSphere { spData, spMeta };
using enum TVynSphere;

/// A receiver refuses a change by throwing at its "prepare" notice.
enum class TVynAction {
  acObjectDestroy,
  acPrepareInsert,
  acConfirmInsert,
  acPrepareDelete,
  acConfirmDelete,
  acPrepareRename,
  acConfirmRename,
  acPrepareUpdate,
  acConfirmUpdate,
  acStatusChanged,
};
using enum TVynAction;

/// A change on its way up the ownership tree. A list is the sender of its inserts and deletes, with the item as the
/// target and its position as the index; any other change is sent by the item itself.
struct TNotification {
  TVynItem* Sender;
  TVynAction Action;
  TVynItem* Target = nullptr;
  int Index = 0;  ///< For a column's update: 1 when it alters the record layout.
};

/// Told when a table, or one of its records, is destroyed.
class IVynSexton {
public:
  virtual void SubjectDestroyed(TVynItem* subject) = 0;

protected:
  ~IVynSexton() = default;
};

/// Told of every change of a table's records, before the views are.
class IVynObserver {
public:
  virtual void Notify(const TNotification& notification) = 0;

protected:
  ~IVynObserver() = default;
};

/// An object of the store: a node of the ownership tree along which changes are announced. Main thread only.
class TVynItem {
public:
  TVynItem(const TVynItem&) = delete;
  TVynItem& operator=(const TVynItem&) = delete;
  virtual ~TVynItem() = default;

  TVynItem* Owner() const { return fOwner; }
  virtual TVynSphere Sphere() const { return spData; }

  /// Announces a change with this item as its sender.
  void Notify(TVynAction action, TVynItem* target = nullptr, int index = 0) { Route({this, action, target, index}); }

protected:
  explicit TVynItem(TVynItem* owner = nullptr) : fOwner(owner) {}

  /// Reacts to a change of this item or of one below it, and passes it on to the owner.
  virtual void Route(const TNotification& notification) {
    if (fOwner) fOwner->Route(notification);
  }
  static void SetOwner(TVynItem& item, TVynItem* owner) { item.fOwner = owner; }

private:
  TVynItem* fOwner;
};

/// An item with a name, which is unique in its list ignoring case.
class TVynName : public TVynItem {
public:
  ~TVynName() override { *fAlive = false; }

  const QString& Name() const { return fName; }
  /// Keeps the old name when the owner refuses the new one.
  void SetName(const QString& name);
  TVynSphere Sphere() const override { return spMeta; }

protected:
  explicit TVynName(QString name) : fName(std::move(name)) {}

  /// Makes every TVynPointer to the item null and takes it out of its list. For the destructor of the final class.
  void AnnounceDestruction();

private:
  template <class T>
  friend class TVynPointer;

  QString fName;
  std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);
};

}  // namespace salvent
