#include "store/tables/VynTable.h"

#include <exception>

#include <QScopedValueRollback>

#include "store/model/FirstError.h"
#include "store/model/VynStore.h"
#include "store/views/VynViewStorage.h"

// A table's records, statuses and notifications. Its views and filters are in VynTableViews.cpp.
namespace salvent {

TVynTable::TVynTable(const QString& name) : TVynName(name), fStorageFactory(std::make_shared<TVynStorageFactory>()) {}

TVynTable::~TVynTable() {
  AnnounceDestruction();
  fStatus = vtsRegular;
  Reset();
  fSwapper.reset();
  for (IVynSexton* sexton : fSextons.Reversed()) sexton->SubjectDestroyed(this);
}

TVynStore* TVynTable::Store() const {
  return Owner() ? static_cast<TVynStore*>(Owner()->Owner()) : nullptr;
}

QString TVynTable::FullName() const {
  return Store() ? Format("%s.%s", Store()->Name(), Name()) : Name();
}

TVynStringManager& TVynTable::Strings() {
  if (Store()) return Store()->Strings();
  if (!fStrings) fStrings = std::make_unique<TVynStringManager>();
  return *fStrings;
}

std::unique_ptr<TVynRecord> TVynTable::NewRow(bool defaults) {
  return std::unique_ptr<TVynRecord>(new (*this) TVynRecord(*this, defaults));
}

std::unique_ptr<TVynRecord> TVynTable::NewRow(TVynValueSpan values, bool defaults) {
  auto record = NewRow(defaults);
  record->SetValues(values);
  return record;
}

TVynRecord* TVynTable::Upsert(TVynValueSpan values) {
  TVynRecord* record = fRecords.Find(values);
  if (!record) return Insert(values);
  const TVynRecord::TWatch alive(record);
  record->Cancel();
  record->Modify([&] { record->SetValues(values); });
  return alive ? record : nullptr;
}

bool TVynTable::Delete(TVynValueSpan key) {
  TVynRecord* record = fRecords.Find(key);
  if (record) record->Delete();
  return record != nullptr;
}

TVynRecord* TVynTable::Locator() {
  if (!fLocator) fLocator = NewRow(false);
  return fLocator.get();
}

void TVynTable::Clear() {
  fLocator.reset();
  if (fStatus == vtsDestroy || fRecords.IsEmpty()) return;
  const TVynLoadScope clearing(*this, vtsDestroy);
  DiscardRecords();
}

void TVynTable::DiscardRecords() {
  fRecords.Clear();
  if (fSwapper) fSwapper->Clear();
  if (fStrings) fStrings->Clear();
  fLastRowID = 0;
  fVersion = 0;
}

void TVynTable::Reset() {
  fLocator.reset();
  if (fStatus == vtsDestroy) return;
  const QScopedValueRollback status(fStatus, vtsDestroy);
  fViews.Clear();
  DiscardRecords();
  for (TVynRecord* orphan : fOrphanRows.Reversed()) orphan->ReleaseTable();
  fColumns.Clear();
}

void TVynTable::Dirty() {
  if (!fColumns.Occurences().Has(coDelayedCalc)) return;
  ++fVersion;
  RebuildViews(true);
}

void TVynTable::CheckRestructure() {
  fLocator.reset();
  if (!fOrphanRows.IsEmpty() || !fRecords.IsEmpty()) VynError("CannotRestructure", Name());
}

void TVynTable::EnterLoad(TVynTableStatus status) {
  if (++fLoadLocks > 1) return;
  try {
    if (status == vtsDestroy || status == vtsMassive) fViews.SetActive(false);
    fStatus = status;
    Notify(acStatusChanged);
  } catch (...) {
    LeaveLoad();
    throw;
  }
}

void TVynTable::LeaveLoad() {
  if (fLoadLocks == 0 || --fLoadLocks > 0) return;
  fStatus = vtsRegular;
  const TVynPointer<TVynTable> alive(this);
  fViews.SetActive(true);
  if (alive) Notify(acStatusChanged);
}

void TVynTable::Route(const TNotification& notification) {
  if (notification.Sender->Sphere() == spData) return RouteData(notification);
  TVynName::Route(notification);
  fViews.Handle(notification);
}

void TVynTable::RouteData(const TNotification& notification) {
  const TVynAction action = notification.Action;
  const bool refusable = action == acPrepareInsert || action == acPrepareUpdate || action == acPrepareDelete;
  const auto* record = static_cast<TVynRecord*>(notification.Target ? notification.Target : notification.Sender);
  TFirstError error;
  // Most tables have none, and an enumeration of none would still attach itself to the list and watch the record.
  if (!fObservers.IsEmpty()) {
    const TVynRecord::TWatch alive(record);
    for (IVynObserver* observer : fObservers.Reversed()) {
      error.Run([&] { observer->Notify(notification); });
      if (refusable) error.Rethrow();
      // The observer has deleted the record, of which the views know already, or has reset the table.
      if (!alive || !record->Table()) return error.Rethrow();
    }
  }
  if (!refusable && ViewsAreLive()) error.Run([&] { fViews.HandleData(notification); });
  error.Rethrow();
}

TVynLoadScope::TVynLoadScope(TVynTable& table, TVynTableStatus status)
    : fTable(&table), fErrorsAtEntry(std::uncaught_exceptions()) {
  table.EnterLoad(status);
}

TVynLoadScope::~TVynLoadScope() noexcept(false) {
  TFirstError error;
  if (fTable) error.Run([this] { fTable->LeaveLoad(); });
  if (std::uncaught_exceptions() == fErrorsAtEntry) error.Rethrow();
}

}  // namespace salvent
