#include "risk/positions/PositionTables.h"

#include <array>
#include <cmath>

#include "foundation/utils/BaseCurrency.h"
#include "risk/calculator/LackOfData.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"

namespace salvent {
namespace {

/// The bank whose accounts the descriptions and real accounts come from.
const QString ClearingBank = "KLZ";

bool IsSet(const TVynRecord& row, const TVynColumn* flag) {
  return flag && !row.GetIsNullC(flag) && row.AsChar(flag) == u'Y';
}

/// The larger of the two limits that are set; none when neither is.
std::optional<double> LargerLimit(const TVynRecord& row, const TVynColumn* set1, const TVynColumn* limit1,
                                  const TVynColumn* set2, const TVynColumn* limit2) {
  const auto limit = [&](const TVynColumn* set, const TVynColumn* value) -> std::optional<double> {
    if (!value || !IsSet(row, set)) return std::nullopt;
    return row.AsDouble(value);
  };
  const auto first = limit(set1, limit1);
  const auto second = limit(set2, limit2);
  if (first && second) return std::max(*first, *second);
  return first ? first : second;
}

/// The effective limit is the limit while its flag is set, else Null.
void CalculateEffectiveLimit(TVynColumn* effective, const TVynColumn* flag, const TVynColumn* limit) {
  if (!effective || !flag || !limit) return;
  effective->SetOnGetValue([flag, limit](const TVynColumn*, const TVynRecord* row, Variant& value) {
    value = IsSet(*row, flag) ? row->GetDataC(limit) : Variant(Null);
  });
}

}  // namespace

// The calculations outlive the helpers, as long as the columns do, so they hold columns alone.

TPositionsTable::TPositionsTable(TVynStore& store, const TBankUseTable* bankUse) : TPositionsTable(store) {
  // A table with rows can't take new calculations; it has them from before.
  if (!Exists() || !IsEmpty()) return;
  CalculateEffectiveLimit(cEffLimit1, cLimit1Set, cLimit1);
  CalculateEffectiveLimit(cEffLimit2, cLimit2Set, cLimit2);
  CalculateEffectiveLimit(cEffUpperLimit, cUpperLimitSet, cUpperLimit);
  CalculateEffectiveLimit(cEffUserLimit, cUserLimitSet, cUserLimit);
  if (cMaxLimit && (cLimit1Set || cLimit2Set)) {
    cMaxLimit->SetOnGetValue([limits = std::array{cLimit1Set, cLimit1, cLimit2Set, cLimit2}](
                                 const TVynColumn*, const TVynRecord* row, Variant& value) {
      const auto limit = LargerLimit(*row, limits[0], limits[1], limits[2], limits[3]);
      value = limit ? Variant(*limit) : Variant(Null);
    });
  }
  if (cKlzRealAccount && bankUse && bankUse->cKlzRealAccount) {
    cKlzRealAccount->SetOnGetValue([uses = bankUse->Table(), real = bankUse->cKlzRealAccount, bankAcc = cBankAccID,
                                    currency = cCurrency](const TVynColumn*, const TVynRecord* row, Variant& value) {
      const TVynRecord* use = uses->Records().Find({row->GetDataC(bankAcc), ClearingBank, row->GetDataC(currency)});
      value = use ? use->GetDataC(real) : Variant(Null);
    });
  }
}

void TBankaccFCLimitsTable::CalculateLimits() {
  if (!Exists() || !IsEmpty() || !cLimit1Set || !cLimit1 || !cLimit2Set || !cLimit2) return;
  CalculateEffectiveLimit(cEffLimit1, cLimit1Set, cLimit1);
  CalculateEffectiveLimit(cEffLimit2, cLimit2Set, cLimit2);
  cMaxLimit->SetOnGetValue([limits = std::array{cLimit1Set, cLimit1, cLimit2Set, cLimit2}](
                               const TVynColumn*, const TVynRecord* row, Variant& value) {
    // A single limit is shown as it is stored; of two the larger one.
    const bool first = IsSet(*row, limits[0]);
    const bool second = IsSet(*row, limits[2]);
    if (first != second) {
      value = row->GetDataC(first ? limits[1] : limits[3]);
      return;
    }
    const auto limit = LargerLimit(*row, limits[0], limits[1], limits[2], limits[3]);
    value = limit ? Variant(*limit) : Variant(Null);
  });
}

std::optional<double> TPositionsTable::MaxLimit(const TVynRecord& row) const {
  return LargerLimit(row, cLimit1Set, cLimit1, cLimit2Set, cLimit2);
}

TVynRecord* TRmBaseTable::Find(const QString& firm, const QString& account, const QString& bankAcc,
                               const QString& asset, TDateTime date, const QString& posType) const {
  if (!Exists() || !cBankAccID) return nullptr;
  std::vector<Variant> key{firm};
  if (cAccount && cAccount->IsPrimaryKey()) key.emplace_back(account);
  key.insert(key.end(), {bankAcc, asset, Variant::Date(date)});
  if (cPosType) key.emplace_back(posType);
  return FindByKey(key);
}

TRmPosnTable::TRmPosnTable(TVynStore& store) : TRmBaseTable(store, "RM_POSN", taOptional) {
  cFirmID = Bind("FIRMID");
  cBankAccID = Bind("BANKACCID");
  cAsset = Bind("ASSET");
  cDate = Bind("DATE");
  cPosType = Bind("RMPOSTYPE", caOptional);
  cBalance = Bind("BALANCE", caOptional);
  cNetto = Bind("VALUE");
  cPlannedCovered = Bind("PLANNEDCOVEREDSELLLIMIT,PLANNEDCOVERED", caOptional);
}

TRmHoldTable::TRmHoldTable(TVynStore& store) : TRmBaseTable(store, "RM_HOLD", taOptional) {
  cFirmID = Bind("FIRMID");
  cAccount = Bind("ACCOUNT", caOptional);
  cBankAccID = Bind("BANKACCID", caOptional);
  cAsset = Bind("ASSET");
  cDate = Bind("DATE");
  cPosType = Bind("RMPOSTYPE", caOptional);
  cBalance = Bind("BALANCE", caOptional);
  cNetto = Bind("NETTO");
  cPlannedCovered = Bind("PLANNEDCOVEREDSELLLIMIT,PLANNEDCOVERED", caOptional);
}

double TAssetsTable::FaceValue(const TVynRecord& row, double fallback) const {
  const TVynColumn* column = cFaceValue ? cFaceValue : cUnit;
  return column && !row.GetIsNullC(column) ? row.AsDouble(column) : fallback;
}

TIndicativeRates::~TIndicativeRates() = default;

void TIndicativeRates::SetBasePointsOnly(bool value) {
  fBasePoints.reset();
  if (!value || !fTable.Exists()) return;
  const TVynColumn* level = fTable.cLevel;
  fBasePoints = fTable.Table()->Select(
      "ASSET,DATE", {}, [level](TVynView*, TVynRecord* row, bool& accept) { accept = row->AsInteger(level) == 1; });
}

double TIndicativeRates::GetValue(const QString& asset, TDateTime date, const TVynColumn* rate, bool exact) const {
  date = std::floor(date);
  if (fBasePoints && !exact) return Interpolate(asset, date, rate);
  const TVynRecord* row = fTable.FindByKey({asset, Variant::Date(date), 1});
  if (!row) {
    throw ELackOfData(QString("RM_INDICATIVE is not found for asset=%1, date=%2").arg(asset, DateToStr(date)));
  }
  return ValueOf(*row, asset, date, rate);
}

double TIndicativeRates::GetRcRub(const QString& asset, TDateTime date) const {
  if (!fTable.cPurePrice) throw ELackOfData("RCRUB column is not defined in RM_INDICATIVE");
  return GetValue(asset, date, fTable.cPurePrice);
}

double TIndicativeRates::ValueOf(const TVynRecord& row, const QString& asset, TDateTime date,
                                 const TVynColumn* rate) const {
  if (!rate || row.GetIsNullC(rate)) {
    throw ELackOfData(QString("%1 is not specified in RM_INDICATIVE for asset=%2, date=%3")
                          .arg(rate ? rate->Name() : QString(), asset, DateToStr(date)));
  }
  return row.AsDouble(rate);
}

double TIndicativeRates::Interpolate(const QString& asset, TDateTime date, const TVynColumn* rate) const {
  const TVynView& view = *fBasePoints;
  const TVynViewRecords& rows = view.Records();
  int index = view.Find({asset});
  if (index < 0) throw ELackOfData(QString("RM_INDICATIVE is not found for asset=%1").arg(asset));
  const auto dateAt = [&](int at) { return std::floor(rows[at]->AsDate(fTable.cDate)); };
  const auto ofAsset = [&](int at) {
    return at >= 0 && at < rows.Count() && rows[at]->AsString(fTable.cAsset) == asset;
  };
  // Forward while the date lies beyond the row, back while before it; between two rows the walk would turn.
  int direction = 0;
  while (true) {
    const TDateTime rowDate = dateAt(index);
    if (rowDate == date) return ValueOf(*rows[index], asset, date, rate);
    const int step = date > rowDate ? 1 : -1;
    if (direction != 0 && step != direction) break;
    direction = step;
    if (!ofAsset(index + step)) return ValueOf(*rows[index], asset, date, rate);
    index += step;
  }
  const int earlier = direction > 0 ? index - 1 : index;
  const int later = earlier + 1;
  const TFixed left = rows[earlier]->AsFixed(rate);
  const TFixed right = rows[later]->AsFixed(rate);
  ValueOf(*rows[earlier], asset, date, rate);
  ValueOf(*rows[later], asset, date, rate);
  const double days = dateAt(later) - dateAt(earlier);
  const double passed = date - dateAt(earlier);
  const TFixed sum = left + ToFixed((FixedToDouble(right) - FixedToDouble(left)) / days * passed);
  return FixedToDouble(FixedRoundTo(sum, left.Scale, sum.Value < 0 ? rmHalfDown : rmHalfUp));
}

TBankAccTable::TBankAccTable(TVynStore& store, const TBankUseTable& bankUse) : TBankAccTable(store) {
  if (!Exists() || !IsEmpty() || !cDescription || !bankUse.cDescription) return;
  cDescription->SetOnGetValue([uses = bankUse.Table(), description = bankUse.cDescription, bankAcc = cBankAcc](
                                  const TVynColumn*, const TVynRecord* row, Variant& value) {
    const TVynRecord* use = uses->Records().Find({row->GetDataC(bankAcc), ClearingBank, BASE_CURR});
    value = use ? use->GetDataC(description) : Variant(Null);
  });
}

const TVynRecord* TTrdAccTable::BankAccRow(const TVynRecord* row) const {
  if (!row) return nullptr;
  if (!fBankAccs.Exists()) throw ELackOfData("Can't resolve TRDACC to BANKACC: not lookup nor foreign key specified");
  return fBankAccs.Find(row->GetDataC(cBankAcc));
}

QStringList TTrdAccTable::GetAccountList(const QString& firm, const QString& bankAcc) const {
  QStringList accounts;
  if (!Exists()) return accounts;
  for (const TVynRecord* row : Table()->Records()) {
    if (row->AsString(cFirm) == firm && row->AsString(cBankAcc) == bankAcc) accounts.append(row->AsString(cTrdAcc));
  }
  accounts.sort();
  return accounts;
}

THoldingsTable::THoldingsTable(TVynStore& store) : TNamedTableHelper(store, "ACCOUNT_BALANCE", taOptional) {
  fTrdAccs = store.Tables().Find("TRDACC");
  if (!fTrdAccs) return;
  cTrdAccDepAccID = fTrdAccs->Columns().Find("DEPACCID");
  cTrdAccFirmUse = fTrdAccs->Columns().Find("FIRMUSE");
}

TVynRecord* THoldingsTable::FindDepoAccount(const QString& firm, const QString& account) const {
  if (!fTrdAccs || !cTrdAccDepAccID || !cTrdAccFirmUse) return nullptr;
  return fTrdAccs->Records().Find({account, firm});
}

TVynRecord* THoldingsTable::Find(const QString& firm, const QString& secCode, const QString& account,
                                 const TVynRecord** trdAcc, const TVynTable* copy) const {
  if (trdAcc) *trdAcc = nullptr;
  if (!Exists()) return nullptr;
  const auto find = [&](TVynValueSpan key) { return copy ? copy->Records().Find(key) : FindByKey(key); };
  if (cAccount) return find({firm, secCode, account});
  const TVynRecord* depo = FindDepoAccount(firm, account);
  if (!depo) return nullptr;
  if (trdAcc) *trdAcc = depo;
  return find({firm, depo->GetDataC(cTrdAccDepAccID), secCode, depo->GetDataC(cTrdAccFirmUse)});
}

TFullCoveredRangeTable::TFullCoveredRangeTable(TVynStore& store)
    : TNamedTableHelper(store, "RM_FULLCOVERED_RANGE", taOptional) {}

TFullCoveredRangeTable::~TFullCoveredRangeTable() = default;

TVynView* TFullCoveredRangeTable::View() {
  if (!fView && Exists()) fView = Table()->Select("ASSET");
  return fView.get();
}

bool TFullCoveredRangeTable::Contains(const QString& asset) {
  const TVynView* view = View();
  return view && view->Find({asset}) >= 0;
}

bool TFullCoveredRangeTable::Contains(const QString& asset, TDateTime date) {
  const TVynView* view = View();
  if (!view) return false;
  date = std::floor(date);
  const TVynViewRecords& rows = view->Records();
  for (int index = view->Find({asset}); index >= 0 && index < rows.Count(); ++index) {
    const TVynRecord* row = rows[index];
    if (row->AsString(cAsset) != asset) break;
    const bool started = row->GetIsNullC(cStartDate) || std::floor(row->AsDate(cStartDate)) <= date;
    const bool going = row->GetIsNullC(cEndDate) || std::floor(row->AsDate(cEndDate)) >= date;
    if (started && going) return true;
  }
  return false;
}

}  // namespace salvent
