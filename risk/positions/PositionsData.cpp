#include "risk/positions/PositionsData.h"

#include <algorithm>
#include <cmath>

#include "engine/tables/QELTables.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/BaseCurrency.h"
#include "market/boards/AuctionBoards.h"
#include "platform/Exceptions.h"
#include "risk/calculator/LackOfData.h"
#include "risk/positions/Provider.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"

namespace salvent {
namespace {

/// The settlement positions, whose balance comes from the day's risk positions.
constexpr QChar SettlementGroup = u'S';
/// The tables whose SWAPYIELD, where they have one, is the annual rate of the swap at the row's price.
const QStringList SwapYieldTables = {"EXT_ORDERBOOK", "NEGDEALBOOK", "NEGDEAL_ORDERBOOK", "NEGDEALS", "TRADES"};

/// Roubles, dollars and euros first, precious metals last, the rest between.
int AssetRank(const QString& asset) {
  static const QStringList first = {"RUB", "USD", "EUR"};
  static const QStringList last = {"GLD", "SLV", "PLD", "PLT"};
  return first.contains(asset) ? 1 : last.contains(asset) ? 3 : 2;
}

constexpr TText PseudoSpread{"PseudoSpread", "Interprod. spread %s/%s"};

/// The text, cut to the width of a text column.
QString Fit(const QString& text, const TVynColumn* column) {
  return column->Length() > 0 ? text.left(column->Length()) : text;
}

bool InsertedOrUpdated(const TVynEvent& event) {
  return (event.Reason == evRecordInsert || event.Reason == evRecordUpdate) && event.Origin;
}

}  // namespace

TYearDays SplitDaysByYear(TDateTime from, TDateTime to) {
  TYearDays days;
  const auto add = [&days](const QDate& day, qint64 count) {
    (QDate::isLeapYear(day.year()) ? days.Days366 : days.Days365) += static_cast<int>(count);
  };
  QDate last = ToQDate(std::floor(from));
  const QDate end = ToQDate(std::floor(to));
  // An end before the start counts back, all in the year of the day after the start.
  if (end < last) add(last.addDays(1), last.daysTo(end));
  while (last < end) {
    const QDate yearEnd(last.addDays(1).year(), 12, 31);
    const QDate counted = std::min(yearEnd, end);
    add(yearEnd, last.daysTo(counted));
    last = counted;
  }
  return days;
}

TPositionsData::TPositionsData(const TRiskTables& tables, TSession session)
    : fTables(tables),
      fSession(std::move(session)),
      fBankUse(tables.Store),
      fPositions(tables.Store, &fBankUse),
      fBankAccs(tables.Store, fBankUse),
      fTrdAccs(tables.Store, fBankAccs),
      fRmPosn(tables.Store),
      fRmHold(tables.Store),
      fRmTable(fRmPosn.Exists() ? static_cast<const TRmBaseTable*>(&fRmPosn) : &fRmHold),
      fPosnTypes(tables.Store.Tables().Find("POSTYPE")),
      fSelf(std::make_shared<TPositionsData*>(this)) {
  TVynStore& store = tables.Store;
  if (fPosnTypes) cPosnTypeTag = fPosnTypes->Columns().GetName("POSITIONTAG");
  fCanCalculateUTL =
      fPosnTypes && fTrdAccs.Exists() && store.Tables().Find("ORDERS") && store.Tables().Find("NEGDEALS");
  for (const QString& name : SwapYieldTables) BindSwapYield(store.Tables().Find(name));
  fAssetsHandler.SetCall(ctAlways);
  fAssetsHandler.OnHandle = [this](TVynView*, const TVynEvent& event) { HandleAssets(event); };
  fSpreadsHandler.SetCall(ctAlways);
  fSpreadsHandler.OnHandle = [this](TVynView*, const TVynEvent& event) { HandleSpreads(event); };
  fPositionsHandler.SetCall(ctAlways);
  fPositionsHandler.OnHandle = [this](TVynView*, const TVynEvent& event) { HandlePositions(event); };
  fRmPosnHandler.SetCall(ctAlways);
  fRmPosnHandler.OnHandle = [this](TVynView*, const TVynEvent& event) { HandleRmPosn(event); };
}

TPositionsData::~TPositionsData() {
  Close();
  *fSelf = nullptr;
}

void TPositionsData::BindSwapYield(TVynTable* table) {
  TVynColumn* yield = table ? table->Columns().Find("SWAPYIELD") : nullptr;
  if (!yield || !fTables.Securities || !table->Records().IsEmpty()) return;
  const TVynColumnList& columns = table->Columns();
  const std::vector<const TVynColumn*> security{columns.GetName("SECBOARD"), columns.GetName("SECCODE")};
  const TVynColumn* price = columns.GetName("PRICE");
  const TVynColumn* settleDate = columns.Find("SETTLEDATE");
  // Worked out at each read, so that it follows the row's price and the swap's terms, and the central bank's rate,
  // none of which tells the row when it changes.
  yield->SetAttributes(yield->Attributes() + caDontStore);
  yield->SetOnGetValue([self = std::weak_ptr(fSelf), security, price, settleDate](
                           const TVynColumn*, const TVynRecord* row, Variant& value) {
    const auto data = self.lock();
    if (!data || !*data) return;
    TPositionsData& positions = **data;
    const TVynTable* secs = positions.fTables.Securities->Table();
    const TVynView* primary = secs ? secs->PrimaryView() : nullptr;
    const int index = primary ? primary->FindRow(row, security) : -1;
    if (index < 0 || row->GetIsNullC(price)) return;
    value = positions.SwapPriceToYield(
        row->AsDouble(price), Null, settleDate ? row->GetDataC(settleDate) : Variant(Null), primary->Records()[index]);
  });
}

void TPositionsData::Open(TDateTime today) {
  fToday = std::floor(today);
  if (fTables.Assets.Exists()) fAssetsHandler.SetView(fTables.Assets.Table()->GetDefaultView());
  if (TVynTable* spreads = fTables.Store.Tables().Find("RM_PRODUCT_SPREAD")) {
    fSpreadsHandler.SetView(spreads->GetDefaultView());
  }
  const TPositionsTable& positions = fTables.Positions;
  if (positions.Exists()) {
    fPositionsView =
        positions.Table()->Select("FIRMID,CURRCODE,BANKACCID,POSNGROUP", {},
                                  [this](TVynView*, TVynRecord* row, bool& accept) { accept = AcceptPosition(*row); });
    fPositionsHandler.SetView(fPositionsView.get());
  }
  if (fRmTable->Exists()) {
    const TVynColumn* date = fRmTable->cDate;
    fRmPosnView = fRmTable->Table()->Select({}, {}, [this, date](TVynView*, TVynRecord* row, bool& accept) {
      accept = std::floor(row->AsDate(date)) == fToday;
    });
    fRmPosnHandler.SetView(fRmPosnView.get());
  }
}

void TPositionsData::Close() {
  fRmPosnHandler.SetView(nullptr);
  fRmPosnView.reset();
  fAssetsHandler.SetView(nullptr);
  fSpreadsHandler.SetView(nullptr);
  fPositionsHandler.SetView(nullptr);
  fPositionsView.reset();
}

bool TPositionsData::AcceptPosition(const TVynRecord& row) const {
  const TPositionsTable& positions = fTables.Positions;
  const QChar group = row.AsChar(positions.cPosnGroup);
  if (group == u'D' || group == u'P' || group == SettlementGroup) return true;
  const QString tag = row.AsString(positions.cTag);
  return group == u'L' && (tag == "UTSF" || tag == "MRCL");
}

void TPositionsData::HandleAssets(const TVynEvent& event) {
  bool changed = false;
  if (InsertedOrUpdated(event)) {
    changed = UpdateCentralRate(*event.Origin);
  } else if (event.Reason == evSourceChange || event.Reason == evStatusChange) {
    const TVynView* view = fAssetsHandler.View();
    if (view && view->Actual()) {
      // The securities may still hold rates that were dropped, even where none comes back.
      changed = std::exchange(fRatesDropped, false);
      for (const TVynRecord* row : view->Records()) changed = UpdateCentralRate(*row) || changed;
    } else {
      fRatesDropped = fRatesDropped || !fCentralRates.empty();
      fCentralRates.clear();
    }
  }
  // The securities' calculated columns may read the rates. A load of the assets changes many at once and tells its end,
  // so the securities are written once, then.
  const TVynView* assets = fAssetsHandler.View();
  if (changed && assets && assets->Table()->Status() == vtsUploads) {
    fRatesChangedInLoad = true;
    return;
  }
  if (event.Reason == evStatusChange) changed = std::exchange(fRatesChangedInLoad, false) || changed;
  // A value can hold a rate only once it has been given out, so while none has the securities stay as they are. The
  // writing gives out the rates again to what still reads them.
  if (!changed || !std::exchange(fRatesGivenOut, false) || !fTables.Securities || !fTables.Securities->Exists()) return;
  for (TVynRecord* row : fTables.Securities->Table()->Records()) WriteToRow(*row, [] {});
}

void TPositionsData::HandleSpreads(const TVynEvent& event) {
  const TVynView* spreads = fSpreadsHandler.View();
  const TAssetsTable& assets = fTables.Assets;
  if (event.Reason != evStatusChange || !spreads || !spreads->Actual() || !assets.Exists() || !assets.cType) return;
  TVynTable& table = *assets.Table();
  for (const TVynRecord* spread : spreads->Records()) {
    const QString first = spread->AsString("ASSET");
    const QString second = spread->AsString("ASSET2");
    const QString id = Fit(first + u'_' + second, assets.cAsset);
    const TFixed coefficient = spread->AsFixed("COEF");
    const auto fill = [&](TVynRecord& row) {
      row.SetDataC(assets.cAsset, id);
      if (assets.cShortName) row.SetDataC(assets.cShortName, Fit(id, assets.cShortName));
      if (assets.cName) row.SetDataC(assets.cName, Fit(PseudoSpread(first, second), assets.cName));
      row.SetDataC(assets.cType, "L");
      if (assets.cRC) row.SetDataC(assets.cRC, TFixed(coefficient.Value * 100, coefficient.Scale));
      row.SetDataC(assets.cDecimals, static_cast<int>(coefficient.Scale));
    };
    if (TVynRecord* row = assets.Find(id)) {
      WriteToRow(*row, [&] { fill(*row); });
    } else {
      std::unique_ptr<TVynRecord> added = table.NewRow();
      fill(*added);
      table.Records().Add(std::move(added));
    }
    if (!assets.cGroupAsset) continue;
    for (const QString& member : {first, second}) {
      if (TVynRecord* row = assets.Find(member)) {
        WriteToRow(*row, [&] { row->SetDataC(assets.cGroupAsset, Fit(id, assets.cGroupAsset)); });
      }
    }
  }
}

bool TPositionsData::UpdateCentralRate(const TVynRecord& row) {
  const TAssetsTable& assets = fTables.Assets;
  const double rate = row.GetIsNullC(assets.cCentralRate) ? 0 : row.AsDouble(assets.cCentralRate);
  const auto [entry, added] = fCentralRates.try_emplace(row.AsString(assets.cAsset), 0);
  if (entry->second == rate) return false;
  entry->second = rate;
  return true;
}

Variant TPositionsData::GetCentralRate(const TVynRecord* secRow) const {
  const TSecuritiesTable* secs = fTables.Securities.get();
  if (!secRow || !secs || secRow->Table() != secs->Table()) return Null;
  if (secRow->AsString(secs->cCurrencyID) != BASE_CURR) return Null;
  fRatesGivenOut = true;
  const auto rate = fCentralRates.find(secRow->AsString(secs->cAsset));
  return rate == fCentralRates.end() ? Variant(Null) : Variant(rate->second);
}

void TPositionsData::CopyBalance(const TVynRecord& from, TVynRecord& to) const {
  const TVynColumn* source = fRmTable->cBalance;
  const TVynColumn* target = fTables.Positions.cBalance;
  if (!source || !target) return;
  const Variant balance = from.GetDataC(source);
  WriteToRow(to, [&] { to.SetDataC(target, balance); });
}

void TPositionsData::HandlePositions(const TVynEvent& event) {
  if (event.Reason != evRecordInsert || !event.Origin) return;
  const TPositionsTable& positions = fTables.Positions;
  TVynRecord& row = *event.Origin;
  if (row.AsChar(positions.cPosnGroup) != SettlementGroup) return;
  const TVynRecord* risk =
      fRmTable->Find(row.AsString(positions.cFirmID), DefaultRiskAccount, row.AsString(positions.cBankAccID),
                     row.AsString(positions.cCurrency), fToday, QString(PosTypeDated));
  if (risk) CopyBalance(*risk, row);
}

void TPositionsData::HandleRmPosn(const TVynEvent& event) {
  if (event.Reason != evRecordInsert || !event.Origin || !fPositionsView) return;
  const TVynRecord& risk = *event.Origin;
  if (std::floor(risk.AsDate(fRmTable->cDate)) != fToday) return;
  const int index = fPositionsView->Find({risk.GetDataC(fRmTable->cFirmID), risk.GetDataC(fRmTable->cAsset),
                                          risk.GetDataC(fRmTable->cBankAccID), QString(SettlementGroup)});
  if (index >= 0) CopyBalance(risk, *fPositionsView->Records()[index]);
}

bool TPositionsData::CanCalculateBankAcc(const TVynRecord* row, bool checkPositions) const {
  if (!row) return false;
  if (row->Table() == fTrdAccs.Table()) {
    row = fTrdAccs.BankAccRow(row);
  } else if (row->Table() != fBankAccs.Table()) {
    return false;
  }
  if (!row || !fCanCalculateUTL) return false;
  const QString firm = row->AsString(fBankAccs.cFirm);
  const bool administrator = fSession.IsAdministrator && fSession.IsAdministrator();
  if (!administrator && (!fSession.FirmID || firm != fSession.FirmID())) return false;
  if (!checkPositions) return true;
  const TPositionsTable& positions = fTables.Positions;
  return positions.Exists() && positions.Find(firm, row->AsString(fBankAccs.cBankAcc), "UTSL", BASE_CURR);
}

QString TPositionsData::GetPosnTag(const QString& asset, const QString& group) const {
  if (!fPosnTypes) return {};
  const TVynView* view = fPosnTypes->GetDefaultView();
  const int index = view->Find({asset, group}, "CURRCODE,POSNGROUP");
  return index < 0 ? QString() : view->Records()[index]->AsString(cPosnTypeTag);
}

QStringList TPositionsData::GetCurrencyList(const QString& firm, const QString& bankAcc) const {
  const TAssetsTable& assets = fTables.Assets;
  if (!assets.Exists() || !assets.cType) return {"EUR", "RUB", "USD"};
  QStringList list;
  const TPositionsTable& positions = fTables.Positions;
  for (const TVynRecord* row : assets.Table()->GetDefaultView()->Records()) {
    const QChar type = row->AsChar(assets.cType);
    if (type != u'C' && type != u'P') continue;
    const QString asset = row->AsString(assets.cAsset);
    if (positions.Exists() && positions.Find(firm, bankAcc, GetPosnTag(asset, "D"), asset)) list.append(asset);
  }
  std::ranges::sort(list, [](const QString& a, const QString& b) {
    const int left = AssetRank(a);
    const int right = AssetRank(b);
    return left != right ? left < right : a < b;
  });
  return list;
}

QStringList TPositionsData::GetAccountList(const QString& firm, const QString& bankAcc) const {
  if (!fTrdAccs.Exists()) throw ELackOfData("TRDACC table not found");
  QStringList accounts = fTrdAccs.GetAccountList(firm, bankAcc);
  if (accounts.isEmpty()) throw ELackOfData(QString("No trading accounts found (bankacc=%1)").arg(bankAcc));
  return accounts;
}

const TVynRecord* TPositionsData::FindBankAcc(const Variant& bankAcc) const {
  if (!fBankAccs.Exists()) throw ELackOfData("BANKACC table not found");
  if (!VarAssigned(bankAcc) || bankAcc.ToString().isEmpty()) throw ELackOfData("Empty BankAccId specified");
  const TVynRecord* row = fBankAccs.Find(bankAcc);
  if (!row) throw ELackOfData(QString("BankAccId %1 not found").arg(bankAcc.ToString()));
  return row;
}

double TPositionsData::GetAssetCBRate(const TVynRecord* secRow) {
  const TAssetsTable& assets = fTables.Assets;
  if (!secRow || !assets.Exists() || !assets.cCBRate || !fTables.Securities) return 0;
  const TSecuritiesTable& secs = *fTables.Securities;
  if (!IsAuctionCB(secRow->AsString(secs.cSecBoard))) return 0;
  const TVynRecord* asset = assets.Find(secRow->AsString(secs.cAsset));
  return asset && !asset->GetIsNullC(assets.cCBRate) ? asset->AsDouble(assets.cCBRate) : 0;
}

bool TPositionsData::Terms(const Variant& basePrice, const Variant& settleDate, const TVynRecord& secRow, bool strict,
                           TSwapTerms& terms) {
  const TSecuritiesTable& secs = *fTables.Securities;
  if (!secs.cInstrType || secRow.GetIsNullC(secs.cInstrType) || secRow.AsChar(secs.cInstrType) != u'W') return false;
  const Variant base = VarAssigned(basePrice) || !secs.cBasePrice ? basePrice : secRow.GetDataC(secs.cBasePrice);
  // Both legs' dates fall back on SETTLEDATE, which every securities table has.
  const TVynColumn* far = secs.cSettleDate2();
  const Variant settle = VarAssigned(settleDate) ? settleDate : secRow.GetDataC(far);
  const TVynColumn* near = secs.cSettleDate1();
  if (!VarAssigned(base) || !VarAssigned(settle) || secRow.GetIsNullC(near)) return false;
  terms.BasePrice = base.ToDouble();
  if (strict && terms.BasePrice == 0) return false;
  terms.Days = SplitDaysByYear(secRow.AsDate(near), settle.ToDateTime());
  if (strict && terms.Days.Days365 + terms.Days.Days366 <= 0) return false;
  terms.CBRate = GetAssetCBRate(&secRow);
  return true;
}

Variant TPositionsData::SwapPriceToYield(double price, const Variant& basePrice, const Variant& settleDate,
                                         const TVynRecord* secRow) {
  TSwapTerms terms;
  if (!secRow || !fTables.Securities || !Terms(basePrice, settleDate, *secRow, true, terms)) return Null;
  const double yearFraction = terms.Days.Days365 / 365.0 + terms.Days.Days366 / 366.0;
  const double term360 = (terms.Days.Days365 + terms.Days.Days366) / 360.0;
  return ((price / terms.BasePrice + 1) * (terms.CBRate / 100 * term360 + 1) - 1) * 100 / yearFraction;
}

Variant TPositionsData::SwapYieldToPrice(double yield, const Variant& basePrice, const Variant& settleDate,
                                         const TVynRecord* secRow) {
  TSwapTerms terms;
  if (!secRow || !fTables.Securities || !Terms(basePrice, settleDate, *secRow, false, terms)) return Null;
  const double yearFraction = terms.Days.Days365 / 365.0 + terms.Days.Days366 / 366.0;
  const double term360 = (terms.Days.Days365 + terms.Days.Days366) / 360.0;
  return terms.BasePrice * ((yield / 100 * yearFraction + 1) / (terms.CBRate / 100 * term360 + 1) - 1);
}

}  // namespace salvent
