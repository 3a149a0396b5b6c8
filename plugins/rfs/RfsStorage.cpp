#include "plugins/rfs/RfsStorage.h"

#include "platform/Checked.h"
#include "plugins/rfs/RfsFormat.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"

namespace salvent {
namespace {

TRfsStorage* gInstance = nullptr;

bool FirstCharIs(const TVynRecord* row, const TVynColumn* column, QChar character) {
  return row && column && !row->GetIsNullC(column) && row->AsChar(column) == character;
}

}  // namespace

TRfsTableHelper::TRfsTableHelper(TRfsStorage& storage, const QString& table)
    : TNamedTableHelper(storage.Store(), table), fStorage(storage) {}

void TRfsTableHelper::QuantityToAmount(const TVynRecord* security, TVynRecord& row, const TVynColumn* quantity,
                                       const TVynColumn* amount) {
  if (!security || !quantity || !amount) return;
  if (row.GetIsNullC(quantity)) return row.SetNullC(amount);
  const std::int64_t lot = security->AsInteger(security->Table()->Columns().Find("LOTSIZE"));
  row.SetDataC(amount, CheckedMul(row.AsInt64(quantity), lot));
}

TRfsObservableTableHelper::TRfsObservableTableHelper(TRfsStorage& storage, const QString& table)
    : TRfsTableHelper(storage, table), fObserved(Table()) {
  Table()->AppendObserver(this);
}

TRfsObservableTableHelper::~TRfsObservableTableHelper() {
  if (fObserved) fObserved->RemoveObserver(this);
}

void TRfsObservableTableHelper::Notify(const TNotification& notification) {
  // An insertion is told by the record list with the record as target, an update by the record itself; the other
  // notifications come from items that are no records.
  const auto record = [](TVynItem* item) -> TVynRecord& { return *static_cast<TVynRecord*>(item); };
  switch (notification.Action) {
    case acPrepareInsert: return HandleRow(record(notification.Target), TRowAction::rowInsert);
    case acPrepareUpdate: return HandleRow(record(notification.Sender), TRowAction::rowUpdate);
    default: return;
  }
}

bool TRfsSecsTable::IsOunce(const TVynRecord* row) {
  return row && row->AsString("FACEUNIT") == "XAU";
}

bool TRfsSecsTable::IsMetal(const TVynRecord* row) {
  if (!row) return false;
  const QString unit = row->AsString("FACEUNIT");
  return unit == "GLD" || unit == "SLV" || unit == "PLD" || unit == "PLT";
}

bool TRfsSecsTable::IsSwap(const TVynRecord* row) const {
  return FirstCharIs(row, cSwap, u'Y');
}

bool TRfsSecsTable::IsExtMaker(const TVynRecord* row) const {
  return FirstCharIs(row, cExtMaker, u'Y');
}

bool TRfsSecsTable::GetSettleDate2(const TVynRecord* row, TDateTime& date) const {
  if (!row || !cSettleDate2 || row->GetIsNullC(cSettleDate2)) return false;
  date = row->AsDate(cSettleDate2);
  return true;
}

std::int64_t TRfsSecsTable::GetMinValue(const TVynRecord* row) const {
  if (!row) return 1;
  const std::int64_t least = row->AsInt64(cMinQty);
  return least > 0 ? least : row->AsInt64(cLotSize);
}

TVynRecord* TRfsSecsTable::Find(const QString& code) const {
  return FindByKey({Board, code});
}

TVynRecord* TRfsSecsTable::Find(const TVynRecord* row, const TVynColumn* board, const TVynColumn* code) const {
  if (!row || !board || !code) return nullptr;
  return FindByKey({row->GetDataC(board), row->GetDataC(code)});
}

TRfsAuctionsTable::TRfsAuctionsTable(TRfsStorage& storage) : TRfsObservableTableHelper(storage, "AUCTIONS") {
  // Worked out when it is read, by the trading system's clock. The columns may outlive the storage, so the calculation
  // holds what it needs.
  cTimeLeft->SetOnGetValue([status = cStatus, end = cEndTime, now = storage.Clock()](
                               const TVynColumn*, const TVynRecord* row, Variant& value) {
    if (row->AsChar(status) != u'A') {
      value = Null;
      return;
    }
    const TDateTime left = RfsTimeLeft(row->AsTime(end), now ? now() : 0);
    value = left > 0 ? Variant::Date(left) : Variant(0);
  });
  cAmount->SetFormatter(std::make_shared<TRfsAmountFormatter>(cSecBoard, cSecCode));
  fActiveView = Table()->Select("AUCTIONID", {}, [status = cStatus](TVynView*, TVynRecord* row, bool& accept) {
    accept = accept && row->AsChar(status) == u'A';
  });
}

void TRfsAuctionsTable::HandleRow(TVynRecord& row, TRowAction /*action*/) {
  QuantityToAmount(Storage().Securities().Find(&row, cSecBoard, cSecCode), row, cQuantity, cAmount);
}

void TRfsAuctionsTable::UpdateTimes() {
  if (!fActiveView) return;
  // An edit posted unchanged calculates the record's columns again and tells the windows.
  std::vector<TVynRecord*> rows(fActiveView->Records().begin(), fActiveView->Records().end());
  for (TVynRecord* row : rows) {
    row->Edit();
    row->Post();
  }
}

TRfsQuotesTable::TRfsQuotesTable(TRfsStorage& storage) : TRfsObservableTableHelper(storage, "QUOTES") {
  cAmount->SetFormatter(std::make_shared<TRfsAmountFormatter>(cSecBoard, cSecCode));
  fMakerView = Table()->Select("AUCTIONID,STATUS", {}, [side = cMakerTaker](TVynView*, TVynRecord* row, bool& accept) {
    accept = accept && row->AsChar(side) == u'M';
  });
}

void TRfsQuotesTable::HandleRow(TVynRecord& row, TRowAction /*action*/) {
  QuantityToAmount(Storage().Securities().Find(&row, cSecBoard, cSecCode), row, cQuantity, cAmount);
}

void TRfsQuotesTable::LoadTable(const std::function<std::int64_t()>& load) {
  if (fMakerView) fMakerView->SetInfo(load());
}

TVynRecord* TRfsQuotesTable::FindMakerQuote(std::int64_t auctionID, QChar status) const {
  if (!fMakerView) return nullptr;
  const TVynViewRecords& rows = fMakerView->Records();
  int index = -1;
  if (status.isNull()) {
    index = fMakerView->Find({auctionID});
  } else {
    index = fMakerView->Find({auctionID, QString(status)}, {loLastRow});
  }
  return index < 0 ? nullptr : rows[index];
}

TVynRecord* TRfsQuotesTable::FindMakerQuote(std::int64_t auctionID, QChar status,
                                            const std::function<bool(const TVynRecord&)>& test) const {
  if (!fMakerView) return nullptr;
  // The view is ordered by auction and status, so that the auction's quotes in the status lie together.
  const TVynViewRecords& rows = fMakerView->Records();
  TVynRecord* found = nullptr;
  for (int index = fMakerView->Find({auctionID, QString(status)}); index >= 0 && index < rows.Count(); ++index) {
    TVynRecord* row = rows[index];
    if (row->GetDataC(cAuctionID).ToInt64() != auctionID || row->AsChar(cStatus) != status) break;
    if (test(*row)) found = row;
  }
  return found;
}

TRfsTradesTable::TRfsTradesTable(TRfsStorage& storage) : TRfsObservableTableHelper(storage, "TRADES") {
  cAmount->SetFormatter(std::make_shared<TRfsAmountFormatter>(cSecBoard, cSecCode));
}

void TRfsTradesTable::HandleRow(TVynRecord& row, TRowAction /*action*/) {
  QuantityToAmount(Storage().Securities().Find(&row, cSecBoard, cSecCode), row, cQuantity, cAmount);
}

TRfsStorage::TRfsStorage(TVynStore& store, bool isAdmin, TClock now)
    : fStore(store), fIsAdmin(isAdmin), fNow(std::move(now)) {
  fSecurities = std::make_unique<TRfsSecsTable>(*this);
  fAuctions = std::make_unique<TRfsAuctionsTable>(*this);
  fQuotebook = std::make_unique<TRfsQuotebookTable>(*this);
  fQuotes = std::make_unique<TRfsQuotesTable>(*this);
  fTrades = std::make_unique<TRfsTradesTable>(*this);
  gInstance = this;
}

TRfsStorage::~TRfsStorage() {
  if (gInstance == this) gInstance = nullptr;
  fTrades.reset();
  fQuotes.reset();
  fQuotebook.reset();
  fAuctions.reset();
  fSecurities.reset();
}

TRfsStorage* TRfsStorage::Instance() {
  return gInstance;
}

QString LookupRfsValue(const TVynRecord* row, const TVynColumn* column) {
  if (!row || !column) return {};
  return VarToStr(column->LookupValue(row->GetDataC(column)));
}

QString LookupRfsEnum(const TVynRecord* row, const TVynColumn* column) {
  if (!row || !column) return {};
  const Variant value = row->GetDataC(column);
  if (const TVynTable* enumeration = column->MasterTable()) {
    const TVynColumn* description = enumeration->Columns().Find("DESCRIPTION");
    const TVynRecord* master = description ? enumeration->Records().Find({value}) : nullptr;
    if (master) return master->AsString(description);
  }
  return VarToStr(value);
}

QString FormatRfsValue(const TVynRecord* row, const TVynColumn* column) {
  return row && column ? row->Format(column) : QString();
}

TDateTime RfsTimeLeft(TDateTime end, TDateTime now) {
  TDateTime left = TimeOf(end) - TimeOf(now);
  // An auction lasts minutes: times of day more than half a day apart lie on either side of midnight.
  if (left < -0.5) left += 1;
  if (left > 0.5) left -= 1;
  return left > 0 ? left : 0;
}

int RfsDurationSeconds(TDateTime start, TDateTime end) {
  constexpr std::int64_t MsPerDay = 86'400'000;
  std::int64_t ms = MilliSecondsTo(TimeOf(start), TimeOf(end));
  // An auction lasts minutes: an end earlier in the day than the start is on the next day.
  if (ms < 0) ms += MsPerDay;
  return static_cast<int>(ms / 1000);
}

}  // namespace salvent
