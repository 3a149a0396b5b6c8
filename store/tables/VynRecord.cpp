#include "store/tables/VynRecord.h"

#include <algorithm>

#include <QScopeGuard>

#include "foundation/containers/PlaceStock.h"
#include "store/model/FirstError.h"
#include "store/tables/VynTable.h"
#include "store/views/VynSearchKey.h"

// The life of a record. Its values are in VynRecordValues.cpp, VynRecordLookups.cpp and VynRecordCalculations.cpp.
namespace salvent {

bool TVynRecord::KeepsFirstBuffer(const TVynTable& table) {
  return !table.Swapper() && !table.Options().Has(vtoStripNulls);
}

static_assert(alignof(TVynRecord) <= TPlaceStock::Alignment);

void* TVynRecord::operator new(std::size_t size, TVynTable& table) {
  return TPlaceStock::Shared().New(size + (KeepsFirstBuffer(table) ? table.Buffers().BlockSize() : 0));
}

void TVynRecord::operator delete(void* memory, TVynTable& /*table*/) {
  TPlaceStock::Shared().Free(memory);
}

void TVynRecord::operator delete(void* memory) {
  TPlaceStock::Shared().Free(memory);
}

TVynRecord::TVynRecord(TVynTable& table, bool defaults) : fTable(&table) {
  fBuffer.Proposed = KeepsFirstBuffer(table)
                         ? table.Buffers().InitBuffer(reinterpret_cast<std::byte*>(this) + sizeof(TVynRecord))
                         : table.Buffers().InitBuffer();
  table.fOrphanRows.Insert(table.fOrphanRows.Count(), this);
  auto onFailure = qScopeGuard([this] { ReleaseTable(); });
  if (defaults) AssignDefaults();
  if (table.Columns().Occurences().Has(coDelayedCalc)) {
    for (const TVynColumn* column : table.Columns()) Stamp(column, table.fVersion - 1);
  }
  onFailure.dismiss();
}

TVynRecord::~TVynRecord() {
  for (TWatch* watch = TWatch::Innermost; watch; watch = watch->fOuter) {
    if (watch->fRecord == this) watch->fRecord = nullptr;
  }
  if (fTable) ReleaseTable();
}

void TVynRecord::ReleaseTable() {
  fRowState = rsDestroy;
  if (fTable->fEdited == this) fTable->fEdited = nullptr;
  for (IVynSexton* deacon : fTable->fDeacons.Reversed()) deacon->SubjectDestroyed(this);
  if (fTable->Swapper() && fRowID != NoRowID) fTable->Swapper()->CommitRemove(*this);
  fTable->Buffers().FreeBuffer(fBuffer.Original);
  fTable->Buffers().FreeBuffer(fBuffer.Proposed);
  std::exchange(fTable, nullptr)->fOrphanRows.Remove(this);
}

void TVynRecord::SetRowFlags(TVynRecordFlags flags) {
  flags = flags - rfSwapped + fRowFlags * rfSwapped;
  if (std::exchange(fRowFlags, flags) == flags) return;
  fTable->SetModified(true);
  Announce(acStatusChanged);
}

void TVynRecord::Announce(TVynAction action) {
  // The record list passes the change on to the table as it stands, which hands a record's change to its listeners.
  if (Owner() == &fTable->Records()) return fTable->RouteData({this, action});
  Notify(action);
}

std::byte* TVynRecord::ChooseBuffer() const {
  if (fRowFlags.Has(rfSwapped)) return fTable->Swapper()->Load(*this);
  if (fReadsOriginal && fBuffer.Original) return fBuffer.Original;
  // Its caller may read or write any slot of an edit's copy.
  if (fBuffer.Original && fBuffer.Proposed) TVynBufferPool::Complete(fBuffer.Proposed, fBuffer.Original);
  return fBuffer.Proposed;
}

void TVynRecord::SwapOut(std::int64_t offset) {
  fTable->Buffers().FreeBuffer(fBuffer.Original);
  fTable->Buffers().FreeBuffer(fBuffer.Proposed);
  fFileOffs = offset;
  fRowFlags += rfSwapped;
}

void TVynRecord::SwapIn(std::byte* buffer) {
  fBuffer.Original = buffer;
  fRowFlags -= rfSwapped;
}

void TVynRecord::CheckConstraints() const {
  const std::byte* const flags = FlagsBuffer();
  for (const TVynColumn* column : fTable->Columns().RequiredColumns()) {
    if (!column->HasValue(flags)) VynError("ColumnNotNull", fTable->Name(), column->Name());
  }

  const TVynView* primary = fTable->PrimaryView();
  if (!primary || !primary->Actual() || fTable->Options().Has(vtoSkipPKCheck)) return;
  const bool isNewKey = std::ranges::any_of(primary->Columns(), [this](auto item) { return IsChanged(item.Column); });
  if (isNewKey && primary->Locate(TVynSearchKey(primary->Columns(), this), loNoKeyRow).Found) {
    VynError("UniqueViolated", primary->Name());
  }
}

std::vector<Variant> TVynRecord::PrimaryKey() const {
  const TVynView* primary = fTable ? fTable->PrimaryView() : nullptr;
  if (!primary) return {};
  std::vector<Variant> key;
  for (const TVynOrderColumn& item : primary->Columns()) key.push_back(GetDataC(item.Column));
  return key;
}

void TVynRecord::ConfirmInsert() {
  fRowID = fTable->fLastRowID++;
  fTable->fOrphanRows.Remove(this);
  SetOwner(*this, &fTable->Records());
  fBuffer.Original = std::exchange(fBuffer.Proposed, nullptr);
  fTable->Buffers().CompactBuffer(fBuffer.Original);
  fRowState = rsRegular;
  fTable->SetModified(true);
}

void TVynRecord::ConfirmDelete() {
  fTable->fOrphanRows.Insert(fTable->fOrphanRows.Count(), this);
  SetOwner(*this, nullptr);
  fRowState = rsDetached;
  fTable->SetModified(true);
}

void TVynRecord::Edit() {
  if (fRowState != rsRegular) VynError("RecordAlreadyEdits");
  if (fTable->Swapper()) fTable->Swapper()->BeforeUpdate(*this);
  // A listener may edit the record while its last post is still being announced.
  fTable->Buffers().FreeBuffer(fBuffer.Proposed);
  fBuffer.Proposed = fTable->Buffers().CopyForEdit(fBuffer.Original);
  fReadsOriginal = false;
  fRowState = rsEditing;
  fTable->fEdited = this;
  fTable->fWritten = 0;
}

void TVynRecord::Post() {
  if (fRowState != rsEditing) return;
  CheckConstraints();
  CalculateColumns(false);

  const TWatch alive(this);
  if (!fTable->fObservers.IsEmpty()) Announce(acPrepareUpdate);
  if (!alive || fRowState != rsEditing) return;

  // A swapper keeps its own account of where a record's buffers lie.
  if (fTable->Swapper()) {
    std::swap(fBuffer.Original, fBuffer.Proposed);
  } else {
    fTable->Buffers().ExchangeValues(fBuffer.Original, fBuffer.Proposed);
  }
  fReadsOriginal = true;
  fRowState = rsRegular;
  fTable->SetModified(true);
  TFirstError error;
  error.Run([this] { Announce(acConfirmUpdate); });
  if (alive && fRowState == rsRegular && HasOldValues()) FinishPost();
  error.Rethrow();
}

void TVynRecord::FinishPost() {
  fTable->Buffers().FreeBuffer(fBuffer.Proposed);
  // Without stripping, the values that the post exchanged are in a buffer of the record size already.
  if (fTable->Options().Has(vtoStripNulls)) fTable->Buffers().CompactBuffer(fBuffer.Original);
  if (fTable->Swapper()) fTable->Swapper()->CommitUpdate(*this);
}

void TVynRecord::Cancel() {
  if (fRowState != rsEditing) return;
  fRowState = rsRegular;
  fTable->Buffers().FreeBuffer(fBuffer.Proposed);
  if (fTable->Swapper()) fTable->Swapper()->CancelUpdate(*this);
}

void TVynRecord::Modify(const std::function<void()>& change) {
  Edit();
  const TWatch alive(this);
  try {
    change();
    Post();
  } catch (...) {
    if (alive) Cancel();
    throw;
  }
}

void TVynRecord::Delete() {
  const int index = fTable->Records().IndexOf(this);
  if (index < 0) VynError("CannotDeleteRecord");
  fTable->Records().Delete(index);
}

TVynRecord::TOldValues::TOldValues(const TVynRecord& record)
    : fRecord(const_cast<TVynRecord&>(record)), fState(record.fRowState), fReadOriginal(record.fReadsOriginal) {
  if (!record.HasOldValues() || fState == rsOriginal) return;
  fRecord.fRowState = rsOriginal;
  fRecord.fReadsOriginal = !fReadOriginal;
}

TVynRecord::TOldValues::~TOldValues() {
  fRecord.fRowState = fState;
  fRecord.fReadsOriginal = fReadOriginal;
}

}  // namespace salvent
