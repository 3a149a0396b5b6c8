#include "engine/executor/OpenedTables.h"

#include "engine/QELConsts.h"
#include "engine/model/KelmaMessage.h"
#include "platform/Clock.h"
#include "store/VynData.h"

namespace salvent {
namespace {

constexpr TKelmaMessageFlags WantedWhole{kmfCompleteOpen, kmfCompleteLoad, kmfCompleteWait};

std::int32_t NextID() {
  static std::int32_t last = 0;
  return ++last;
}

}  // namespace

TOpenedTable::TOpenedTable(TTableList& owner, TKelmaMessage& table, QString params, QString kavrParams)
    : ID(NextID()),
      Message(table),
      Params(std::move(params)),
      KavrParams(std::move(kavrParams)),
      Priority(table.DefaultPriority),
      TimeStamp(TickCount()),
      LoadingInProgress(table.Flags.Has(kmfUpdateable) && table.Flags.HasAny(WantedWhole)),
      fOwner(owner),
      fRefreshInterval(table.DefaultRefreshInterval) {}

void TOpenedTable::SetStatus(TTableOpenStatus status) {
  fStatus = status;
  if (status == tosClosed) fOwner.Closed(*this);
}

void TOpenedTable::SetRefreshInterval(int interval) {
  if (std::exchange(fRefreshInterval, interval) != interval) fOwner.Insert(fOwner.Extract(*this));
}

bool TOpenedTable::CompleteLoadingInProgress() const {
  return fRefreshInterval != 0 && LoadingInProgress && Message.Flags.HasAny(WantedWhole);
}

bool TOpenedTable::IsActive(std::int64_t now, const TKelmaMessage* emergent, int systemIndex) const {
  if (Message.SystemIndex != systemIndex || fStatus != tosOpened || Handle < 0) return false;
  // A little early, lest it wait for a whole further pass.
  const bool elapsed = now - TimeStamp >= std::int64_t{fRefreshInterval} * 950 / 1000;
  const bool due = emergent ? emergent->AffectsTable(&Message) : elapsed || CompleteLoadingInProgress();
  return due && (Message.ObserversRequireRefresh(ID) || ViewCount() > 0);
}

int TOpenedTable::ViewCount() const {
  if (!Message.VynTable) return 0;
  int count = 0;
  for (const TVynView* view : Message.VynTable->Views()) count += view->Info() == ID;
  return count;
}

Variant TOpenedTable::GetParamValue(const QString& name) const {
  const TKelmaField* field = Message.Input.Find(name);
  if (!field) return {};
  const QString text = Trim(KavrParams.mid(field->Offset, field->Size));
  if (text.isEmpty()) return Null;
  switch (field->Type) {
    case ftInteger: return field->Size > 9 ? Variant(StrToInt64(text)) : Variant(StrToInt(text));
    case ftFixed:
      if (field->Decimals < 0 || field->Decimals >= std::ssize(DecimalDividers)) return Null;
      return static_cast<double>(StrToInt64(text)) / static_cast<double>(DecimalDividers[field->Decimals]);
    case ftBoolean: return IndexText(text, {"1", "Y", "T", "TRUE"}) >= 0;
    default: return text;
  }
}

TOpenedTable& TTableList::Add(TKelmaMessage& table, const QString& params, const QString& kavrParams) {
  auto owned = std::make_unique<TOpenedTable>(*this, table, params, kavrParams);
  TOpenedTable& opening = *owned;
  Insert(std::move(owned));
  fHash.insert({&table, params}, &opening);
  fIDs.insert(opening.ID, &opening);
  return opening;
}

TOpenedTable* TTableList::Find(const TKelmaMessage& table, const QString& params) const {
  return fHash.value({&table, params});
}

void TTableList::RemoveThenFree(TOpenedTable* opening) {
  if (!opening) return;
  Closed(*opening);
  fIDs.remove(opening->ID);
  Extract(*opening);
}

void TTableList::Clear() {
  fHash.clear();
  fIDs.clear();
  fList.clear();
}

std::vector<TOpenedTable*> TTableList::OfflineOpenings(const TKelmaMessage& table) const {
  std::vector<TOpenedTable*> openings;
  for (const auto& opening : fList) {
    if (&opening->Message == &table && opening->Status() == tosOffline) openings.push_back(opening.get());
  }
  return openings;
}

void TTableList::DropOfflineOpenings(const TKelmaMessage& table, const TOpenedTable* keep) {
  for (TOpenedTable* opening : OfflineOpenings(table)) {
    opening->SetStatus(tosNew);
    opening->Handle = TOpenedTable::NotOpenedYet;
    if (opening != keep) RemoveThenFree(opening);
  }
}

void TTableList::Insert(std::unique_ptr<TOpenedTable> opening) {
  const auto rank = [](const auto& table) { return std::pair(table->RefreshInterval(), table->Priority); };
  const auto position = std::ranges::lower_bound(fList, rank(opening), std::greater(), rank);
  fList.insert(position, std::move(opening));
}

std::unique_ptr<TOpenedTable> TTableList::Extract(const TOpenedTable& opening) {
  const auto position = std::ranges::find(fList, &opening, &std::unique_ptr<TOpenedTable>::get);
  std::unique_ptr<TOpenedTable> owned = std::move(*position);
  fList.erase(position);
  return owned;
}

/// The key may by now belong to a newer opening.
void TTableList::Closed(const TOpenedTable& opening) {
  if (Find(opening.Message, opening.Params) == &opening) fHash.remove({&opening.Message, opening.Params});
}

}  // namespace salvent
