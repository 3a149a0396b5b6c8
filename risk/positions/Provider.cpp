#include "risk/positions/Provider.h"

#include <cmath>

#include "engine/tables/QELTables.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/utils/BaseCurrency.h"
#include "platform/DateTime.h"
#include "risk/calculator/LackOfData.h"
#include "risk/calculator/Money.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

/// Position groups of deposits and of transferred collateral, and the tags of the latter that count.
constexpr QChar DepositGroup = u'D';
constexpr QChar TransferGroup = u'I';
const QStringList RiskTransferTags = {"EURE", "EURR", "USRD", "USRR"};

double Money(const TVynRecord& row, const TVynColumn* column, double fallback = 0) {
  return column && !row.GetIsNullC(column) ? row.AsDouble(column) : fallback;
}

QChar CharOf(const TVynRecord& row, const TVynColumn* column, QChar fallback = {}) {
  return column && !row.GetIsNullC(column) ? row.AsChar(column) : fallback;
}

}  // namespace

TRiskTables::TRiskTables(TVynStore& store)
    : Store(store),
      Positions(store),
      RmPosn(store),
      Assets(store),
      MarketRisk(store),
      PercentRisk(store),
      BankAccs(store),
      FullCoveredLimits(store),
      RmHold(store),
      Orders(store.Tables().Find("ORDERS")),
      Negdeals(store.Tables().Find("NEGDEALS")),
      SecTransfers(store.Tables().Find("SECTRANSFERS")) {
  if (store.Tables().Find("SECURITIES") || store.Tables().Find("SECS"))
    Securities = std::make_unique<TSecuritiesTable>(store);
  if (store.Tables().Find("CURRENCY")) Currencies = std::make_unique<TCurrencyTable>(store, taOptional);
  if (store.Tables().Find("SETTLECODES")) SettleCodes = std::make_unique<TSettleCodesTable>(store);
}

TRiskTables::~TRiskTables() = default;

std::optional<TRMOrderSecurity> TRiskTables::Security(const QString& secBoard, const QString& secCode) const {
  const TVynRecord* row = Securities ? Securities->Find(secBoard, secCode) : nullptr;
  if (!row) return std::nullopt;
  const TSecuritiesTable& secs = *Securities;
  TRMOrderSecurity security{.SecBoard = secBoard,
                            .SecCode = secCode,
                            .Asset1 = row->AsString(secs.cAsset),
                            .Asset2 = row->AsString(secs.cCurrencyID),
                            .LotSize = secs.LotSize(row),
                            .FaceValue = Money(*row, secs.cFaceValue, 1),
                            .Decimals = row->AsInteger(secs.cDecimals)};
  if (Currencies && Currencies->cAsset) {
    if (const TVynRecord* currency = Currencies->Find(security.Asset2)) {
      security.Asset2 = currency->AsString(Currencies->cAsset);
    }
  }
  const QChar type = CharOf(*row, secs.cInstrType);
  security.IsSwap = type == u'W';
  security.IsFixing = type == u'F';
  security.BasePrice = Money(*row, secs.cBasePrice);
  if (const TVynColumn* near = row->Table()->Columns().Find("SETTLEDATE1"); near && !row->GetIsNullC(near)) {
    security.FirstLegDate = row->AsDate(near);
  }
  return security;
}

std::optional<double> TRiskTables::FindPosition(const QString& firm, const QString& bankAcc, const QString& tag,
                                                const TVynColumn* column) const {
  const TVynRecord* row = Positions.Exists() ? Positions.Find(firm, bankAcc, tag, BASE_CURR) : nullptr;
  if (!row) return std::nullopt;
  return Money(*row, column);
}

double TRiskTables::Position(const QString& firm, const QString& bankAcc, const QString& tag, const TVynColumn* column,
                             bool* hasValue) const {
  const TVynRecord* row = Positions.Exists() ? Positions.Find(firm, bankAcc, tag, BASE_CURR) : nullptr;
  if (!row) {
    throw ELackOfData(
        QString("Position not found (firm=%1, bankacc=%2, tag=%3, curr=%4)").arg(firm, bankAcc, tag, BASE_CURR));
  }
  if (column == Positions.cMaxLimit && (Positions.cLimit1Set || Positions.cLimit2Set)) {
    const auto limit = Positions.MaxLimit(*row);
    if (hasValue) *hasValue = limit.has_value();
    return limit.value_or(0);
  }
  if (hasValue) *hasValue = column && !row->GetIsNullC(column);
  return Money(*row, column);
}

TUTLProvider::TUTLProvider(const TRiskTables& tables, TDateTime today, TUTLMarket market)
    : fTables(tables), fToday(std::floor(today)), fHandler(std::move(market)) {}

const TRMDomain& TUTLProvider::GetDomain() {
  if (!fDomain) {
    auto domain = std::make_unique<TRMDomain>();
    BuildDomain(*domain);
    fDomain = std::move(domain);
  }
  return *fDomain;
}

void TUTLProvider::DropWealth(const QString& number) {
  fWealth.erase(number);
}

const TRMWealth& TUTLProvider::GetWealth(const QString& firm, const QString& number) {
  std::unique_ptr<TRMWealth>& wealth = fWealth[number];
  if (!wealth) {
    auto built = std::make_unique<TRMWealth>(firm, number);
    BuildWealth(*built);
    wealth = std::move(built);
  }
  return *wealth;
}

int TUTLProvider::DaysFromToday(const QString& table, const QString& asset, TDateTime date) const {
  const double days = std::floor(date) - fToday;
  if (days < 0) {
    throw ELackOfData(QString("%1 table contains a record for %2 with a date %3 in the past, but today is %4")
                          .arg(table, asset, DateToStr(date), DateToStr(fToday)));
  }
  return static_cast<int>(days);
}

void TUTLProvider::BuildDomain(TRMDomain& domain) const {
  const TAssetsTable& assets = fTables.Assets;
  if (!assets.Exists()) throw ELackOfData("ASSETS table not found");
  BuildPools(domain);
  std::map<QString, QString> parents;  // A member of a group, or a group of a parent group.
  std::map<QString, std::vector<QString>> spreadMembers;
  std::set<QString> pseudoSpreads;
  for (const TVynRecord* row : assets.Table()->Records()) {
    const QString code = row->AsString(assets.cAsset);
    const QChar type = CharOf(*row, assets.cType, u'C');
    const QString group = assets.cGroupAsset ? row->AsString(assets.cGroupAsset) : QString();
    if (type == u'K') {
      domain.SpreadGroups.Add(code, Money(*row, assets.cRC));
    } else if (type == u'L') {
      pseudoSpreads.insert(code);
    } else {
      const double faceValue = assets.FaceValue(*row, 1);
      if (faceValue == 0) throw ELackOfData(QString("Asset %1 has a face value of 0").arg(code));
      double rate = Money(*row, assets.cCentralRate);
      if (rate == 0) rate = Money(*row, assets.cRC);
      const double collateralPercent = Money(*row, assets.cCollateralPercent, 100);
      domain.Assets.Add({.Asset = code,
                         .AssetType = type,
                         .Decimals = row->AsInteger(assets.cDecimals),
                         .FaceValue = faceValue,
                         .CentralRate = rate,
                         .IsCollateral = !assets.cCollateral || row->AsChar(assets.cCollateral) == u'Y',
                         .CollateralPercent = collateralPercent,
                         .PoolCollateralPercent = Money(*row, assets.cPoolCollateralPercent, collateralPercent),
                         .FloatingRatePercent = Money(*row, assets.cFloatingRatePercent, 100),
                         .SpecialDelivery = CharOf(*row, assets.cSpecialSettleMode),
                         .CoveredSales = CharOf(*row, assets.cCoveredSales),
                         .ExternalSettlement = CharOf(*row, assets.cExternalSettlement) == u'Y'});
    }
    if (!group.isEmpty()) {
      parents[code] = group;
      spreadMembers[group].push_back(code);
    }
  }
  for (const QString& spread : pseudoSpreads) {
    std::vector<QString>& members = spreadMembers[spread];
    std::ranges::sort(members);
    if (members.size() != 2) continue;
    const TVynRecord* row = assets.Find(spread);
    domain.ProductSpreads.Add(members[0], members[1], Money(*row, assets.cRC) / 100);
    // A spread of a group puts both its members into that group.
    const QString group = assets.cGroupAsset ? row->AsString(assets.cGroupAsset) : QString();
    if (!group.isEmpty()) parents[members[0]] = parents[members[1]] = group;
  }
  for (const auto& [child, parent] : parents) {
    if (pseudoSpreads.contains(parent)) continue;
    const TRMGroup* group = domain.SpreadGroups.Find(parent);
    if (!group) throw ELackOfData(QString("No asset group %1").arg(parent));
    if (TRMAsset* asset = domain.Assets.Find(child)) asset->SpreadGroup = group;
    if (TRMGroup* subgroup = domain.SpreadGroups.Find(child)) subgroup->Parent = group;
  }

  const TMarketRiskTable& risk = fTables.MarketRisk;
  if (!risk.Exists()) throw ELackOfData("RM_PRICERANGE table not found");
  for (const TVynRecord* row : risk.Table()->Records()) {
    const QString code = row->AsString(risk.cAsset);
    TRMAsset* asset = domain.Assets.Find(code);
    if (!asset) {
      throw ELackOfData(QString("RM_PRICERANGE contains a record for asset %1 which is not found").arg(code));
    }
    asset->PriceRanges.Add(row->AsInteger(risk.cLevel), Money(*row, risk.cLimitEnd, MAX_MONEY_VALUE),
                           Money(*row, risk.cRTL), Money(*row, risk.cRcRub), Money(*row, risk.cRTH));
  }

  BuildSecAccInt(domain);
  const TPercentRiskTable& rates = fTables.PercentRisk;
  if (!rates.Exists()) return;
  for (const TVynRecord* row : rates.Table()->Records()) {
    if (row->GetIsNullC(rates.cDate) || row->GetIsNullC(rates.cLRateRub) || row->GetIsNullC(rates.cCRateRub) ||
        row->GetIsNullC(rates.cHRateRub)) {
      continue;
    }
    const QString code = row->AsString(rates.cAsset);
    TRMAsset* asset = domain.Assets.Find(code);
    if (!asset) {
      throw ELackOfData(QString("RM_INDICATIVE contains a record for asset %1 which is not found").arg(code));
    }
    const int days = DaysFromToday("RM_INDICATIVE", code, row->AsDate(rates.cDate));
    TRMIndicativeRange& range = asset->Indicatives.Add(days).AddRange(row->AsInteger(rates.cLevel));
    range.Limit = Money(*row, rates.cLimitEnd, MAX_MONEY_VALUE);
    const auto given = [&](const TVynColumn* column) { return column && !row->GetIsNullC(column); };
    if (given(rates.cCRate)) range.SetCRate(row->AsDouble(rates.cCRate));
    range.CRateRub = row->AsDouble(rates.cCRateRub);
    if (given(rates.cDiscountL) && given(rates.cCRate)) {
      range.SetDiscountL(row->AsDouble(rates.cDiscountL));
    } else if (given(rates.cLRate)) {
      range.SetLRate(row->AsDouble(rates.cLRate));
    }
    range.LRateRub = row->AsDouble(rates.cLRateRub);
    if (given(rates.cDiscountH) && given(rates.cCRate)) {
      range.SetDiscountH(row->AsDouble(rates.cDiscountH));
    } else if (given(rates.cHRate)) {
      range.SetHRate(row->AsDouble(rates.cHRate));
    }
    range.HRateRub = row->AsDouble(rates.cHRateRub);
  }
}

void TUTLProvider::BuildPools(TRMDomain& domain) const {
  const TVynTableList& tables = fTables.Store.Tables();
  if (const TVynTable* benchmarks = tables.Find("BENCHMARKS")) {
    const TVynColumn* asset = benchmarks->Columns().Find("ASSET");
    for (const TVynRecord* row : benchmarks->Records()) {
      const QString id = row->AsString("BENCHMARK");
      domain.Benchmarks.Add(id, asset ? row->AsString(asset) : id, row->AsDouble("VALUE"));
    }
  }
  if (const TVynTable* pools = tables.Find("GCPOOL")) {
    const TVynColumn* force = pools->Columns().Find("COLLATERALFORCE");
    const TVynColumn* issuer = pools->Columns().Find("SECCODE");
    for (const TVynRecord* row : pools->Records()) {
      domain.Pools.Add(row->AsString("GCPOOLID"), CharOf(*row, force) == u'Y',
                       issuer && !row->AsString(issuer).isEmpty());
    }
  }
  if (const TVynTable* members = tables.Find("GCPOOLASSET")) {
    for (const TVynRecord* row : members->Records()) {
      if (TRMPool* pool = domain.Pools.Find(row->AsString("GCPOOLID"))) pool->Assets.insert(row->AsString("ASSET"));
    }
  }
}

void TUTLProvider::BuildSecAccInt(TRMDomain& domain) const {
  const TVynTable* interest = fTables.Store.Tables().Find("SECACCINT");
  if (!interest) return;
  for (const TVynRecord* row : interest->Records()) {
    const QString code = row->AsString("SECCODE");
    TRMAsset* asset = domain.Assets.Find(code);
    if (!asset) throw ELackOfData(QString("SECACCINT contains a record for asset %1 which is not found").arg(code));
    asset->SecAccInts.Add(row->AsInteger("DAYNO"), Money(*row, interest->Columns().Find("ACCINT")),
                          Money(*row, interest->Columns().Find("FACEVALUE")));
  }
}

void TUTLProvider::BuildLiabilities(const TRmBaseTable& source, TRMWealth& wealth) const {
  if (!source.Exists() || !source.cBankAccID) return;
  for (const TVynRecord* row : source.Table()->Records()) {
    if (row->AsString(source.cFirmID) != wealth.FirmID || row->AsString(source.cBankAccID) != wealth.Number) continue;
    const double netto = Money(*row, source.cNetto);
    if (netto == 0) continue;
    const QString asset = row->AsString(source.cAsset);
    const int days = DaysFromToday(source.Table()->Name(), asset, row->AsDate(source.cDate));
    // The currency market books every liability on one account.
    wealth.AlterCurrent(DefaultRiskAccount, asset, days, netto, CharOf(*row, source.cPosType, PosTypeDated));
  }
}

void TUTLProvider::BuildWealth(TRMWealth& wealth) const {
  // A firm without rows has nothing to walk; its wealth is what POSITIONS says it holds.
  if (!fTables.RmPosn.Exists()) BuildLiabilities(fTables.RmHold, wealth);
  BuildLiabilities(fTables.RmPosn, wealth);
  const TPositionsTable& positions = fTables.Positions;
  if (!positions.Exists()) return;
  for (const TVynRecord* row : positions.Table()->Records()) {
    if (row->AsString(positions.cFirmID) != wealth.FirmID || row->AsString(positions.cBankAccID) != wealth.Number) {
      continue;
    }
    const QChar group = row->AsChar(positions.cPosnGroup);
    const bool transfer = group == TransferGroup && RiskTransferTags.contains(row->AsString(positions.cTag));
    if (group != DepositGroup && !transfer) continue;
    QString asset = row->AsString(positions.cCurrency);
    if (fTables.Currencies && fTables.Currencies->cAsset) {
      if (const TVynRecord* currency = fTables.Currencies->Find(asset)) {
        asset = currency->AsString(fTables.Currencies->cAsset);
      }
    }
    wealth.AddDeposit(DefaultRiskAccount, asset, Money(*row, positions.cCurrent), Money(*row, positions.cPlanned),
                      transfer ? wctTransfer : wctRegular);
  }
}

void TUTLProvider::LoadIndividuals(TRMCalculator& calculator) const {
  // Two tables give a firm's own coefficients; for the currency market all of them belong to the account DEFAULT.
  for (const char* name : {"RM_PRICERANGE_FIRM", "RM_TRDACC"}) {
    const TVynTable* table = fTables.Store.Tables().Find(name);
    if (!table) continue;
    const TVynColumnList& columns = table->Columns();
    const auto column = [&](const char* field) { return columns.Find(field); };
    const TVynColumn* collateral = QString(name) == "RM_TRDACC" ? column("COLLATERAL") : nullptr;
    const TVynColumn* spread = column("SPREAD");
    const TVynColumn* spreadStatus = column("SPREAD_STATUS");
    for (const TVynRecord* row : table->Records()) {
      if (row->AsString("FIRMID") != calculator.FirmID || row->AsString("BANKACCID") != calculator.Number) continue;
      TRMIndividual individual{.Account = DefaultRiskAccount,
                               .Asset = row->AsString("ASSET"),
                               .KExch = Money(*row, column("K_EXCH"), 1),
                               .KUser = Money(*row, column("K_USER"), 1),
                               .ZeroRtL = CharOf(*row, column("ZERO_RTL")) == u'Y',
                               .CollateralPercent = Money(*row, column("COLLATERALPERCENT"), -1)};
      if (collateral) {
        const QChar flag = CharOf(*row, collateral);
        individual.IsCollateral = flag == u'Y';
        individual.IsCollateralActive = flag == u'Y' || flag == u'N';
      }
      if (spread) {
        individual.Spread = Money(*row, spread);
        individual.SpreadActive = spreadStatus ? CharOf(*row, spreadStatus) == u'A' : !row->GetIsNullC(spread);
      }
      calculator.Individuals().Add(individual);
    }
  }

  // The custom ranges of an asset, from its highest level down: each one ends where the one above it begins.
  const TVynTable* custom = fTables.Store.Tables().Find("RM_TRDACC_PRICERANGE");
  if (!custom) return;
  const TVynColumnList& columns = custom->Columns();
  const TVynColumn* begin = columns.Find("LIMITBEGIN") ? columns.Find("LIMITBEGIN") : columns.Find("LIMIT");
  std::vector<const TVynRecord*> rows;
  for (const TVynRecord* row : custom->Records()) {
    if (row->AsString("FIRMID") == calculator.FirmID && row->AsString("BANKACCID") == calculator.Number &&
        row->AsString("STATUS") == "A" && calculator.Domain().Assets.Find(row->AsString("ASSET"))) {
      rows.push_back(row);
    }
  }
  std::ranges::sort(rows, std::greater{},
                    [](const TVynRecord* row) { return std::pair(row->AsString("ASSET"), row->AsInteger("NUM")); });
  QString asset;
  double end = MAX_MONEY_VALUE;
  for (const TVynRecord* row : rows) {
    const QString code = row->AsString("ASSET");
    if (code != asset) end = MAX_MONEY_VALUE;
    asset = code;
    calculator.CustomRanges().Add(calculator.Domain().Assets.Get(code), row->AsInteger("NUM"), end,
                                  Money(*row, columns.Find("RTL_RUB")), Money(*row, columns.Find("RTH_RUB")));
    end = Money(*row, begin, MAX_MONEY_VALUE);
  }
}

TRMCalculator TUTLProvider::NewCalculator(const QString& firm, const QString& number, const TRMHandlingParams& params) {
  TRMCalculator calculator(GetDomain(), firm, number);
  LoadIndividuals(calculator);
  const TBankAccTable& bankAccs = fTables.BankAccs;
  if (bankAccs.Exists() && bankAccs.cCalcPercent) {
    const TVynRecord* row = bankAccs.Find(number);
    if (!row) throw ELackOfData(QString("BankAccId %1 not found").arg(number));
    calculator.DisablePercentRisk = row->AsChar(bankAccs.cCalcPercent) == u'N';
  }
  const TPositionsTable& positions = fTables.Positions;
  bool maxLimitSet = false;
  calculator.ProvidedUTSF = fTables.FindPosition(firm, number, "UTSF", positions.cCurrent).value_or(0);
  calculator.ProvidedUTSL = fTables.Position(firm, number, "UTSL", positions.cCurrent);
  calculator.ProvidedUTST = fTables.FindPosition(firm, number, "UTST", positions.cCurrent).value_or(0);
  calculator.UTSLMaxLimit = fTables.Position(firm, number, "UTSL", positions.cMaxLimit, &maxLimitSet);
  calculator.UTSLMaxLimitSet = maxLimitSet;
  calculator.AddExtraEffect("UTSF", calculator.ProvidedUTSF);
  calculator.AddExtraEffect("MFWD", fTables.FindPosition(firm, number, "MFWD", positions.cCurrent).value_or(0));
  const double commission = fTables.FindPosition(firm, number, "COMT", positions.cCurrent).value_or(0);
  calculator.AddExtraEffect("COMT", commission);
  calculator.UpdateComputedUL(fTables.FindPosition(firm, number, "COMT", positions.cPlanned).value_or(0) - commission);
  calculator.Populate(GetWealth(firm, number), params);
  if (!params.IgnoreOrders) {
    calculator.ActiveOrders = GatherOrders(calculator, fTables.Orders, false);
    calculator.ActiveNegdeals = GatherOrders(calculator, fTables.Negdeals, true);
    calculator.ActiveSecTransfers = GatherOrders(calculator, fTables.SecTransfers, true);
  }
  return calculator;
}

TRMOrdersColumns::TRMOrdersColumns(const TVynTable* table, bool negdeal) : Table(table), Negdeal(negdeal) {
  if (!table) return;
  const TVynColumnList& columns = table->Columns();
  // The second name is the one the column has in the tables that lack the first.
  const auto column = [&](const char* name, const char* other = nullptr) {
    const TVynColumn* found = columns.Find(name);
    return found || !other ? found : columns.Find(other);
  };
  Status = column("STATUS");
  FirmID = column("FIRMID");
  BankAccID = column("BANKACCID");
  Account = column("ACCOUNT");
  Balance = column("BALANCE", "QUANTITY");
  Quantity = column("QUANTITY");
  Hidden = column("HIDDEN");
  Price = column("PRICE");
  BasePrice = column("BASEPRICE");
  SettleCode = column("SETTLECODE");
  SettleDate = column("SETTLEDATE");
  Value = column("VALUE");
  MktLimit = column("MKTLIMIT");
  RepoRate = column("REPORATE");
  Discount = column("DISCOUNT", "STARTDISCOUNT");
  RepoTerm = column("REPOTERM");
  CpFirmID = column("CPFIRMID");
  Commission = column("COMMISSION");
  SplitFlag = column("SPLITFLAG");
  ImmCancel = column("IMMCANCEL");
  EntryType = column("ENTRYTYPE", "PRICEYIELDENTERTYPE");
  MarketMaker = column("MARKETMAKER", "MMORDER");
  ActivationType = column("ACTIVATIONTYPE");
}

std::optional<TRMOrder> TUTLProvider::OrderOfRow(const TRMCalculator& calculator, const TVynRecord& row,
                                                 const TRMOrdersColumns& columns, bool held) const {
  if (!columns.Balance || row.GetIsNullC(columns.Balance) || !fTables.Securities) return std::nullopt;
  const auto security = fTables.Security(row.AsString("SECBOARD"), row.AsString("SECCODE"));
  if (!security) return std::nullopt;
  TRMOrder order{.Security = *security,
                 .IsNegdeal = columns.Negdeal,
                 .FirmID = columns.FirmID ? row.AsString(columns.FirmID) : calculator.FirmID,
                 .Account = columns.Account ? row.AsString(columns.Account) : QString()};
  order.BankAccID = columns.BankAccID ? row.AsString(columns.BankAccID) : calculator.Number;
  order.BuySell = row.AsChar("BUYSELL");
  order.CpFirmID = columns.CpFirmID ? row.AsString(columns.CpFirmID) : QString();
  order.MktLimit = CharOf(row, columns.MktLimit);
  order.SplitFlag = CharOf(row, columns.SplitFlag);
  order.ImmCancel = CharOf(row, columns.ImmCancel);
  order.PriceEnterType = CharOf(row, columns.EntryType);
  order.MMOrder = CharOf(row, columns.MarketMaker);
  order.ActivationType = CharOf(row, columns.ActivationType);
  order.RepoRate = Money(row, columns.RepoRate);
  order.Discount = Money(row, columns.Discount);
  order.RepoTerm = columns.RepoTerm ? row.AsInteger(columns.RepoTerm) : 0;
  // The commission of an order that the exchange holds is the exchange's to book; only one still to be sent, such as a
  // packet's, brings its own out of the limit.
  order.Commission = held ? 0 : Money(row, columns.Commission);
  order.Qty = row.AsInt64(columns.Balance);
  if (columns.Hidden && !row.GetIsNullC(columns.Hidden)) order.Qty += row.AsInt64(columns.Hidden);
  // An order for a sum of money names its value; its price is what a unit of the quantity costs.
  if ((order.MktLimit == u'C' || order.MktLimit == u'M') && columns.Value && columns.Quantity) {
    order.Qty = row.AsInt64(columns.Quantity);
    if (order.Qty != 0 && order.Amount() != 0) order.Price = Money(row, columns.Value) / order.Amount();
  } else if (columns.Price && !row.GetIsNullC(columns.Price)) {
    order.Price = row.AsDouble(columns.Price);
  } else if (columns.Value && order.Qty == 0) {
    order.Value = Money(row, columns.Value);
  }
  order.BasePrice = Money(row, columns.BasePrice);
  // Without their own, the security's settlement code and near-leg date.
  const TVynRecord* secRow = fTables.Securities->Find(security->SecBoard, security->SecCode);
  order.SettleCode =
      columns.SettleCode ? row.AsString(columns.SettleCode) : secRow->AsString(fTables.Securities->cSettleCode);
  const TVynRecord* dated = columns.SettleDate ? &row : secRow;
  const TVynColumn* dateColumn = columns.SettleDate ? columns.SettleDate : fTables.Securities->cSettleDate1();
  order.SettleDate = !dateColumn || dated->GetIsNullC(dateColumn) ? fToday : dated->AsDate(dateColumn);
  return order;
}

int TUTLProvider::GatherOrders(TRMCalculator& calculator, const TVynTable* orders, bool negdeal) {
  const TRMOrdersColumns columns(orders, negdeal);
  if (!orders || !columns.Status || !columns.Balance) return 0;
  int fed = 0;
  for (const TVynRecord* row : orders->Records()) {
    if (row->AsChar(columns.Status) != u'O') continue;
    if (columns.BankAccID && row->AsString(columns.BankAccID) != calculator.Number) continue;
    const auto order = OrderOfRow(calculator, *row, columns, true);
    if (!order) continue;
    fHandler.AlterOrder(calculator, uamAppend, *order);
    ++fed;
  }
  return fed;
}

bool TUTLProvider::FeedOrder(TRMCalculator& calculator, const TVynRecord& row, const TRMOrdersColumns& columns,
                             bool asTrade, const std::function<void(TRMOrder&)>& complete) const {
  auto order = OrderOfRow(calculator, row, columns, false);
  if (!order) return false;
  if (complete) complete(*order);
  if (asTrade) {
    fHandler.AlterTrade(calculator, uamAppend, *order);
  } else {
    fHandler.AlterOrder(calculator, uamAppend, *order);
  }
  return true;
}

}  // namespace salvent
