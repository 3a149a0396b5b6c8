#include "risk/positions/Positions.h"

#include <cmath>

#include "engine/tables/QELTables.h"
#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/BaseCurrency.h"
#include "foundation/utils/Utils.h"
#include "platform/Exceptions.h"
#include "risk/calculator/Money.h"
#include "risk/positions/InfoRequest.h"
#include "store/criteria/VynParams.h"
#include "store/tables/VynRecord.h"

namespace salvent {
namespace {

constexpr TText UnifiedLimitNegative{"UnifiedLimitNegative", "You have a margin call pending"};
constexpr TText UnifiedLimitWdActive{"UnifiedLimitWdActive", "All of your active orders should be withdrawn."};
constexpr TText UnifiedLimitWrongBS{
    "UnifiedLimitWrongBS",
    "A close position order should have an opposite direction. If you see this message for both buy and sell orders "
    "choose another security which has open position."};
constexpr TText UnifiedLimitMinCloseQty{"UnifiedLimitMinCloseQty",
                                        "A close position order at the specified price fully closes a margin call at "
                                        "%d lots. The Unified limit value will be %s ${curr_sname}"};
constexpr TText UnifiedLimitCantClose{
    "UnifiedLimitCantClose",
    "A close position order at the specified price increases the Unified limit to %s ${curr_sname} with %d lots. To "
    "fully close a margin call try increase the price for sell order or decrease the price for buy order."};
constexpr TText CalcLackOfData{"CalcLackOfData",
                               "Could not perform calculations|Data needed to perform the requested calculations not "
                               "loaded from the trading system yet. Try again later."};

QString Text(const TVynParams& params, const char* name) {
  const TVynParam* param = params.Find(name);
  return param && VarAssigned(param->Value()) ? param->Value().ToString() : QString();
}

double Number(const TVynParams& params, const char* name) {
  const TVynParam* param = params.Find(name);
  return param && VarAssigned(param->Value()) ? param->Value().ToDouble() : 0;
}

void ShowMarginCall(QObject* popupParent, const QString& content) {
  UserPrompts().Show(
      {.kind = mtInformation, .message = UnifiedLimitNegative(), .content = content, .parent = popupParent});
}

}  // namespace

TPositions::TPositions(TVynStore& store, TSession session) : fTables(store), fSession(std::move(session)) {}

TPositions::~TPositions() = default;

bool TPositions::CanCalculateBankAcc(const TVynRecord* account) const {
  return !fSession.CanCalculateBankAcc || fSession.CanCalculateBankAcc(account);
}

bool TPositions::ConsiderSettleCode(const QString& settleCode) const {
  const TSettleCodesTable* codes = fTables.SettleCodes.get();
  if (codes && codes->cNoSettle) return !codes->IsNoSettle(settleCode);
  const QString code = settleCode.toUpper();
  return code != "M0" && code != "M1" && code != "M2";
}

void TPositions::ShowLackOfDataError(QObject* popupParent, const ELackOfData& error) {
  const QString text = CalcLackOfData();
  UserPrompts().Show({.kind = mtWarning,
                      .message = ExtractStrHalf(text, false),
                      .content = ExtractStrHalf(text, true),
                      .report = error.Message(),
                      .parent = popupParent});
}

TUTLMarket TPositions::Market() const {
  return {.Today = fSession.Today,
          .ConsiderSettleCode = [this](const QString& code) { return ConsiderSettleCode(code); },
          .CentralRate = [this](const QString& asset) -> std::optional<double> {
            if (asset == BASE_CURR) return 1.0;
            const TVynRecord* row = fTables.Assets.Exists() ? fTables.Assets.Find(asset) : nullptr;
            if (!row || row->GetIsNullC(fTables.Assets.cCentralRate)) return std::nullopt;
            return row->AsDouble(fTables.Assets.cCentralRate) / fTables.Assets.FaceValue(*row, 1);
          },
          .CommissionAffects = [this](const TRMOrder& order) { return AffectsTPlusCommission(order); },
          .Commission = [this](const TRMOrder& order) { return WaitForCommission(order); }};
}

TVynParams TPositions::CommissionParams(const TRMOrder& order) {
  const bool repo = order.RepoFlag != rfNormal;
  TVynParams params;
  params.Add("FIRMID", order.FirmID);
  params.Add("ACCOUNT", order.Account);
  params.Add("BUYSELL", QString(order.BuySell));
  for (const auto& [name, value] : {std::pair{"MKTLIMIT", order.MktLimit},
                                    {"SPLITFLAG", order.SplitFlag},
                                    {"IMMCANCEL", order.ImmCancel},
                                    {"PRICEYIELDENTERTYPE", order.PriceEnterType},
                                    {"MMORDER", order.MMOrder},
                                    {"ACTIVATIONTYPE", order.ActivationType}}) {
    if (!value.isNull()) params.Add(name, QString(value));
  }
  params.Add("SECBOARD", order.Security.SecBoard);
  params.Add("SECCODE", order.Security.SecCode);
  if (!order.CpFirmID.isEmpty()) params.Add("CPFIRMID", order.CpFirmID);
  params.Add("PRICE", repo ? order.RepoRate : order.Price);
  if (order.BasePrice != 0) params.Add("BASEPRICE", order.BasePrice);
  if (order.Qty != 0) params.Add("QUANTITY", order.Qty);
  if (order.Value != 0) params.Add("VALUE", order.Value);
  if (!order.SettleCode.isEmpty()) params.Add("SETTLECODE", order.SettleCode);
  if (repo) params.Add("REPOTERM", order.RepoTerm);
  if (order.Discount != 0) params.Add("DISCOUNT", order.Discount);
  if (order.OpenRepo) params.Add("ISOPENREPO", "Y");
  if (order.PercentPeriod > 0) params.Add("PERCENTPERIOD", order.PercentPeriod);
  return params;
}

double TPositions::WaitForCommission(const TRMOrder& order) const {
  if (!fSession.QueryCommission || !CanQueryCommission(order.IsNegdeal)) return 0;
  const TVynParams params = CommissionParams(order);
  TInfoRequestWait wait(fSession.Connected);
  std::optional<double> answer;
  const bool sent =
      fSession.QueryCommission(order.RepoFlag, order.IsNegdeal, params, wait.Receiver(),
                               [&](std::optional<double> commission) { wait.Arrived([&] { answer = commission; }); });
  if (!sent || !wait.Wait()) return 0;
  return answer.value_or(0);
}

std::unique_ptr<TUTLProvider> TPositions::NewProvider() const {
  return std::make_unique<TUTLProvider>(fTables, fSession.Today ? fSession.Today() : 0, Market());
}

void TPositions::NeedReady() const {
  if (fSession.Ready && !fSession.Ready()) throw ELackOfData("The risk tables are not loaded yet");
}

std::optional<TRMOrder> TPositions::CreateOrder(const TVynParams& params) const {
  const auto security = fTables.Security(Text(params, "SECBOARD"), Text(params, "SECCODE"));
  if (!security) return std::nullopt;
  TRMOrder order{.Security = *security,
                 .FirmID = Text(params, "FIRMID"),
                 .Account = Text(params, "ACCOUNT"),
                 .BankAccID = Text(params, "BANKACCID")};
  if (order.BankAccID.isEmpty() && !order.Account.isEmpty()) {
    if (const TVynTable* accounts = fTables.Store.Tables().Find("TRDACC")) {
      if (const TVynRecord* row = accounts->Records().Find({order.Account, order.FirmID})) {
        order.BankAccID = row->AsString("BANKACCID");
      }
    }
  }
  const QString side = Text(params, "BUYSELL");
  order.BuySell = side.isEmpty() ? QChar() : side.front();
  order.Qty = static_cast<std::int64_t>(Number(params, "QUANTITY"));
  order.Price = Number(params, "PRICE");
  order.BasePrice = Number(params, "BASEPRICE");
  order.SettleCode = Text(params, "SETTLECODE");
  order.SettleDate = fSession.Today ? std::floor(fSession.Today()) : 0;
  if (const TVynRecord* row = fTables.Securities->Find(security->SecBoard, security->SecCode)) {
    if (fTables.Securities->cSettleDate && !row->GetIsNullC(fTables.Securities->cSettleDate)) {
      order.SettleDate = row->AsDate(fTables.Securities->cSettleDate);
    }
    if (order.SettleCode.isEmpty()) order.SettleCode = row->AsString(fTables.Securities->cSettleCode);
  }
  return order;
}

bool TPositions::CalculateOrderSingleLimit(QObject* popupParent, const TRMOrder& order, TOrderLimits& limits) {
  UserPrompts().SetBusyCursor(true);
  try {
    NeedReady();
    const auto provider = NewProvider();
    TRMCalculator calculator = provider->NewCalculator(order.FirmID, order.BankAccID);
    limits.Current = calculator.Calculate();
    provider->GetHandler().AlterOrder(calculator, uamAppend, order);
    limits.Planned = calculator.Calculate();
    limits.CommissionAffects = AffectsTPlusCommission(order);
    UserPrompts().SetBusyCursor(false);
    return true;
  } catch (const ELackOfData& error) {
    UserPrompts().SetBusyCursor(false);
    ShowLackOfDataError(popupParent, error);
  } catch (...) {
    UserPrompts().SetBusyCursor(false);
    throw;
  }
  return false;
}

bool TPositions::CalculateMaxOrderQty(QObject* popupParent, TRMOrder& order, std::int64_t& maxQty) {
  maxQty = 0;
  try {
    NeedReady();
    if (order.BuySell != u'B' && order.BuySell != u'S') throw ELackOfData("SecRow = nil or invalid BuySell");
    const TRMOrderSecurity& security = order.Security;
    if (security.Asset1.isEmpty() || security.LotSize == TFixed::Zero() || security.FaceValue == 0) return false;
    const double planned = fTables.Position(order.FirmID, order.BankAccID, "UTSL", fTables.Positions.cPlanned);
    const double maxLimit = fTables.Position(order.FirmID, order.BankAccID, "UTSL", fTables.Positions.cMaxLimit);
    const auto provider = NewProvider();
    const TUTLOrderHandler& handler = provider->GetHandler();
    TRMCalculator calculator = provider->NewCalculator(order.FirmID, order.BankAccID);
    if (maxLimit <= planned) {
      maxQty = handler.CalculateMaxQty(calculator, order, order.Price);
    } else {
      // A margin call: only an order that closes it may be sent, and only once no other order is active.
      const double current = fTables.Position(order.FirmID, order.BankAccID, "UTSL", fTables.Positions.cCurrent);
      if (current != planned) {
        ShowMarginCall(popupParent, UnifiedLimitWdActive());
        return false;
      }
      order.Qty = 1;
      const double trial =
          calculator.CalculateWith([&](TRMCalculator& copy) { handler.AlterOrder(copy, uamAppend, order); });
      if (planned > trial) {
        ShowMarginCall(popupParent, UnifiedLimitWrongBS());
        return false;
      }
      double limit = 0;
      maxQty = handler.CalculateClosePositionQty(calculator, order, order.Price, limit);
      const QString shown = MoneyToDisplayStr(limit, true, 2);
      ShowMarginCall(popupParent,
                     maxLimit > limit ? UnifiedLimitCantClose(shown, maxQty) : UnifiedLimitMinCloseQty(maxQty, shown));
    }
    if (maxQty > 0) maxQty = LimitByFullCovered(order, maxQty);
    return true;
  } catch (const ELackOfData& error) {
    maxQty = 0;
    ShowLackOfDataError(popupParent, error);
    return false;
  } catch (const EMathError&) {
  } catch (const EIntError&) {
  }
  maxQty = MAX_QTY;
  return true;
}

TFullCoveredParams TPositions::GatherFullCovered(const QString& firm, const QString& bankAcc, const QString& asset,
                                                 TDateTime date1, TDateTime date2) const {
  TFullCoveredParams params;
  const auto yes = [](const TVynRecord* row, const TVynColumn* column) {
    return row && column && row->AsChar(column) == u'Y';
  };
  double assetLimit = 0;
  const TAssetsTable& assets = fTables.Assets;
  if (assets.Exists() && assets.cFullCovered) {
    const TVynRecord* row = assets.Find(asset);
    params.SecFullCovered = yes(row, assets.cFullCovered) && !yes(row, assets.cSpecialSettleMode);
    if (row && assets.cFullCoveredLimit) assetLimit = row->AsDouble(assets.cFullCoveredLimit);
  } else if (fTables.Securities && fTables.Securities->cFullCovered) {
    for (const TVynRecord* row : fTables.Securities->Table()->Records()) {
      if (row->AsString(fTables.Securities->cAsset) != asset) continue;
      params.SecFullCovered = yes(row, fTables.Securities->cFullCovered);
      break;
    }
  }
  const TVynTable* firms = fTables.Store.Tables().Find("RISK_FIRMS");
  if (!firms) firms = fTables.Store.Tables().Find("FIRMS");
  if (const TVynColumn* flag = firms ? firms->Columns().Find("FULLCOVEREDFLAG") : nullptr) {
    params.FirmsFullCovered = yes(firms->Records().Find({firm}), flag);
  }
  if (fTables.BankAccs.Exists())
    params.BankaccFullCovered = yes(fTables.BankAccs.Find(bankAcc), fTables.BankAccs.cFullCovered);
  if (const TVynRecord* row = fTables.FullCoveredLimits.Find(firm, bankAcc, asset)) {
    if (!row->GetIsNullC(fTables.FullCoveredLimits.cMaxLimit)) {
      params.BankaccAssetFullCovered = true;
      params.FullCoveredLimit = row->AsDouble(fTables.FullCoveredLimits.cMaxLimit);
    }
  }
  params.FullCovered =
      params.SecFullCovered || params.FirmsFullCovered || params.BankaccFullCovered || params.BankaccAssetFullCovered;
  if (params.SecFullCovered) {
    params.FullCoveredLimit = params.BankaccFullCovered || params.BankaccAssetFullCovered
                                  ? std::max(params.FullCoveredLimit, assetLimit)
                                  : assetLimit;
  }
  if (params.FirmsFullCovered && params.FullCoveredLimit < 0) params.FullCoveredLimit = 0;
  if (!params.FullCovered) return params;

  // The risk rows of the asset, newest first. A firm without any has nothing to walk, and falls back on its deposit.
  std::optional<double> first;
  std::optional<double> second;
  const TRmPosnTable& posn = fTables.RmPosn;
  if (posn.Exists() && posn.cPlannedCovered) {
    std::vector<const TVynRecord*> rows;
    for (const TVynRecord* row : posn.Table()->Records()) {
      if (row->AsString(posn.cFirmID) == firm && row->AsString(posn.cBankAccID) == bankAcc &&
          row->AsString(posn.cAsset) == asset) {
        rows.push_back(row);
      }
    }
    std::ranges::sort(rows, std::greater{}, [&](const TVynRecord* row) { return row->AsDate(posn.cDate); });
    for (const TVynRecord* row : rows) {
      const TDateTime date = row->AsDate(posn.cDate);
      const double value = row->AsDouble(posn.cPlannedCovered);
      const auto least = [&](std::optional<double>& found) { found = found ? std::min(*found, value) : value; };
      if (date >= date2) {
        least(second);
      } else if (date >= date1) {
        least(first);
        if (!second) second = value;
      } else {
        if (!first) first = value;
        if (!second) second = value;
        break;
      }
    }
  }
  params.HasRmPosn = first || second;
  if (!first || !second) {
    const double deposit = DepositPlanned(firm, bankAcc, asset);
    if (!first) first = deposit;
    if (!second) second = deposit;
  }
  params.PlannedCovered1 = *first;
  params.PlannedCovered2 = *second;
  return params;
}

double TPositions::DepositPlanned(const QString& firm, const QString& bankAcc, const QString& asset) const {
  const TPositionsTable& positions = fTables.Positions;
  if (positions.Exists()) {
    for (const TVynRecord* row : positions.Table()->Records()) {
      if (row->AsString(positions.cFirmID) == firm && row->AsString(positions.cBankAccID) == bankAcc &&
          row->AsString(positions.cCurrency) == asset && row->AsChar(positions.cPosnGroup) == u'D') {
        return row->AsDouble(positions.cPlanned);
      }
    }
  }
  throw ELackOfData(
      QString("Position not found (firm=%1, bankacc=%2, tag=%3, curr=%4)").arg(firm, bankAcc, "D", asset));
}

std::int64_t TPositions::LimitByFullCovered(const TRMOrder& order, std::int64_t maxQty) const {
  constexpr TDateTime FarFuture = 2147483647.0;
  const TRMOrderSecurity& security = order.Security;
  const bool swap = security.IsSwap;
  const QChar side = !swap ? order.BuySell : order.BuySell == u'B' ? u'S' : u'B';
  const TDateTime date1 = swap && security.FirstLegDate != 0 ? security.FirstLegDate : order.SettleDate;
  const TDateTime date2 = swap ? order.SettleDate : FarFuture;
  const double price = !swap ? order.Price : order.BasePrice != 0 ? order.BasePrice : security.BasePrice;
  // Lots whose cost in the paying asset stays within the amount; none when the price gives no bound.
  const auto lotsFor = [&](double amount, double perUnit) -> std::optional<std::int64_t> {
    if (perUnit == 0) return std::nullopt;
    const double units = DecimalRoundMoney(MultiplyMoneyByPrice(amount, security.FaceValue, 2) / perUnit, 0, drRndDown);
    return FixedDiv(ToFixed(static_cast<std::int64_t>(units)), security.LotSize);
  };
  const auto cut = [&](std::optional<std::int64_t> lots) {
    if (lots) maxQty = std::max<std::int64_t>(0, std::min(maxQty, *lots));
  };

  const QString given = side == u'S' ? security.Asset1 : security.Asset2;
  const TFullCoveredParams near = GatherFullCovered(order.FirmID, order.BankAccID, given, date1, date2);
  if (near.FullCovered) {
    const double room = near.PlannedCovered1 - near.FullCoveredLimit;
    if (side == u'S') {
      const double units = DecimalRoundMoney(room, 0, drRndDown);
      cut(FixedDiv(ToFixed(static_cast<std::int64_t>(units)), security.LotSize));
    } else {
      // A buy at a price of 0 costs nothing, so it sets no bound here.
      cut(lotsFor(room, price));
    }
  }
  if ((swap && order.BuySell == u'B' && order.Price > 0) || (order.BuySell == u'S' && order.Price < 0)) {
    const TFullCoveredParams far = GatherFullCovered(order.FirmID, order.BankAccID, security.Asset2, date2, FarFuture);
    if (far.FullCovered) cut(lotsFor(far.PlannedCovered2 - far.FullCoveredLimit, std::abs(order.Price)));
  }
  return maxQty;
}

bool TPositions::AffectsTPlusCommission(const TRMOrder& order) const {
  QString bankAcc = order.BankAccID;
  const TBankAccTable& bankAccs = fTables.BankAccs;
  if (bankAccs.Exists() && bankAccs.cCommissionBankAcc) {
    if (const TVynRecord* row = bankAccs.Find(order.BankAccID)) {
      bankAcc = row->AsString(bankAccs.cCommissionBankAcc);
      if (bankAcc != order.BankAccID) return false;
    }
  }
  return fTables.FindPosition(order.FirmID, bankAcc, "COMT", fTables.Positions.cCurrent).has_value();
}

bool TPositions::CanQueryCommission(bool negdeal) const {
  return fSession.CanQueryCommission && fSession.CanQueryCommission(negdeal);
}

bool TPositions::QueryCommission(TCcpRepoFlag repoFlag, bool negdeal, const TVynParams& params, const QObject* receiver,
                                 std::function<void(std::optional<double>)> done) {
  return fSession.QueryCommission && fSession.QueryCommission(repoFlag, negdeal, params, receiver, std::move(done));
}

}  // namespace salvent
