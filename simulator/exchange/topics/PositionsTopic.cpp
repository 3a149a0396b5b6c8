#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/topics/Topics.h"
#include "simulator/exchange/trading/Instrument.h"

namespace simulator {
namespace {

/// The longest repo term in days, as many as the term's four digits hold.
constexpr int64_t kMaxRepoTerm = 9999;

/// What a deal brings in of one currency; negative when it is paid out.
struct Flow {
  Value currency;
  Decimal amount;
};

/// The flows of that many lots bought or sold at the price. The legs of a swap cancel out in the base currency.
std::array<Flow, 2> FlowsOf(const Row& security, Side side, Decimal price, int64_t lots) {
  const int sign = Sign(side);
  return {Flow{security["FACEUNIT"], IsSwap(security) ? 0 : Amount(security, lots) * sign},
          Flow{security["CURRENCYID"], -Cost(security, price, lots) * sign}};
}

/// The flows of that many lots of a row of TRADES.
std::array<Flow, 2> FlowsOf(const Row& security, const Row& trade, int64_t lots) {
  return FlowsOf(security, SideOf(trade), trade["PRICE"].Number(), lots);
}

/// The flows of that many lots of a row of ORDERS or NEGDEALS, at the price that it would deal at now.
std::array<Flow, 2> FlowsOf(Market& market, const Row& security, const Row& order, int64_t lots) {
  return FlowsOf(security, SideOf(order), DealtPrice(market, security, order["PRICE"].Number()), lots);
}

/// Works out the figures that follow from the others. What active orders would bring in is not counted on.
void Balance(Market& market, Row& position) {
  // A position of money holds a figure of each kind from the start, so that one which nothing has moved yet reads as
  // nought, as it does once an order has come and gone, rather than as empty beside it.
  if (position["POSNGROUP"] != "L") {
    for (const char* figure : {"OPENBAL", "NETOBL", "ORDERBUY", "ORDERSELL"})
      if (position[figure].IsNull()) position.Set({{figure, Decimal()}});
  }
  const Decimal current = position["OPENBAL"].Number() + position["NETOBL"].Number();
  position.Set({{"CURRENTPOS", current}, {"PLANNEDPOS", current - position["ORDERSELL"].Number()}});
  const Row* currency = market["CURRENCY"].Find({position["CURRCODE"]});
  if (currency && position["DESCRIPTION"].IsNull()) position.Set({{"DESCRIPTION", (*currency)["CURRENCYNAME"]}});
}

/// The day's risk position of a deposit, and its position for settlement today: deals settle at once here, so it has
/// the deposit's figures.
void UpdateRiskPosition(Market& market, const Row& position) {
  if (position["POSNGROUP"] != "D") return;
  market["POSITIONS"].Put({{"FIRMID", position["FIRMID"]},
                           {"CURRCODE", position["CURRCODE"]},
                           {"TAG", "SETL"},
                           {"BANKACCID", position["BANKACCID"]},
                           {"POSNGROUP", "S"},
                           {"DESCRIPTION", position["DESCRIPTION"]},
                           {"OPENBAL", position["OPENBAL"]},
                           {"NETOBL", position["NETOBL"]},
                           {"CURRENTPOS", position["CURRENTPOS"]},
                           {"ORDERBUY", position["ORDERBUY"]},
                           {"ORDERSELL", position["ORDERSELL"]},
                           {"PLANNEDPOS", position["PLANNEDPOS"]},
                           {"LIMIT1SET", "N"},
                           {"LIMIT2SET", "N"},
                           {"UPPERLIMITSET", "N"},
                           {"USERLIMITSET", "N"}});
  market["RM_POSN"].Put({{"FIRMID", position["FIRMID"]},
                         {"BANKACCID", position["BANKACCID"]},
                         {"ASSET", position["CURRCODE"]},
                         {"DATE", Value(market.Time().SessionDate())},
                         {"VALUE", Decimal()},
                         {"BALANCE", position["CURRENTPOS"]},
                         {"PLANNEDCOVERED", position["PLANNEDPOS"]}});
}

void Move(Market& market, const Value& firm, const Value& bankAcc, const Value& currency, const std::string& field,
          Decimal amount) {
  if (amount == 0) return;
  Row& position = market["POSITIONS"].Put(
      {{"FIRMID", firm}, {"CURRCODE", currency}, {"TAG", "CASH"}, {"BANKACCID", bankAcc}, {"POSNGROUP", "D"}});
  position.Add(field, amount);
  Balance(market, position);
  UpdateRiskPosition(market, position);
}

/// A band of the price of a unit for the holdings up to a volume; no end for the last one.
struct Band {
  std::optional<Decimal> end;
  Decimal low;
  Decimal central;
  Decimal high;
};

/// The firm's own bands of the asset, when it has active ones, by range.
std::vector<Band> OwnBands(Market& market, const Value& firm, const Value& bankAcc, const Value& currency) {
  std::vector<Band> bands;
  for (const Row& range : market["RM_TRDACC_PRICERANGE"].Rows()) {
    if (range["FIRMID"] != firm || range["BANKACCID"] != bankAcc || range["ASSET"] != currency) continue;
    if (range["STATUS"] != "A") continue;
    const size_t number = static_cast<size_t>(range["NUM"].Int());
    if (number == 0) continue;
    if (bands.size() < number) bands.resize(number);
    bands[number - 1] = {range["LIMIT"].IsNull() ? std::nullopt : std::optional(range["LIMIT"].Number()),
                         range["RTL_RUB"].Number(), Decimal(), range["RTH_RUB"].Number()};
  }
  return bands;
}

/// The exchange's bands of the asset, by level.
std::vector<Band> ExchangeBands(Market& market, const Value& currency) {
  std::vector<Band> bands;
  for (const Row& level : market["RM_PRICERANGE"].Rows()) {
    if (level["ASSET"] != currency) continue;
    const size_t number = static_cast<size_t>(level["NUM"].Int());
    if (bands.size() < number) bands.resize(number);
    bands[number - 1] = {level["LIMITEND"].IsNull() ? std::nullopt : std::optional(level["LIMITEND"].Number()),
                         level["RTL_RUB"].Number(), level["RCRUB"].Number(), level["RTH_RUB"].Number()};
  }
  return bands;
}

/// The factor by which the firm's coefficients of today widen the exchange's bands of the asset.
Decimal Widening(Market& market, const Value& firm, const Value& bankAcc, const Value& currency) {
  for (const Row& own : market["RM_PRICERANGE_FIRM"].Rows()) {
    if (own["FIRMID"] != firm || own["BANKACCID"] != bankAcc || own["ASSET"] != currency) continue;
    const Decimal user = own["K_USER"].IsNull() ? Decimal(1) : own["K_USER"].Number();
    const Decimal exchange = own["K_EXCH"].IsNull() ? Decimal(1) : own["K_EXCH"].Number();
    return user * exchange;
  }
  return 1;
}

/// A holding's worth at its worst prices, or, where a price or the worth passes the largest number, as a damaged band
/// or holding could make it, the side on which it passes it: 1 above, -1 below, 0 where that can't be told.
struct Worth {
  std::optional<Decimal> value;
  int beyond = 0;
};

/// A holding at its worst prices, band by band: the lowest when it is long, the highest when it is short. The firm's
/// own bands replace the exchange's; otherwise its coefficients widen them.
Worth WorstValue(Market& market, const Value& firm, const Value& bankAcc, const Value& currency, Decimal units) {
  if (currency == "RUB") {
    if (units > Decimal::Largest()) return {.beyond = 1};
    if (units < -Decimal::Largest()) return {.beyond = -1};
    return {.value = units};
  }
  const std::vector<Band> exchange = ExchangeBands(market, currency);
  if (exchange.empty()) return {.value = Decimal()};
  std::vector<Band> bands = OwnBands(market, firm, bankAcc, currency);
  const bool own = !bands.empty();
  if (!own) bands = exchange;
  const Decimal k = own ? Decimal(1) : Widening(market, firm, bankAcc, currency);
  const bool isLong = units > Decimal();
  const Decimal volume = isLong ? units : -units;
  Decimal value;
  Decimal taken;
  bool passed = false;
  // Only where every price is above zero does a worth that passes the largest number keep the holding's sign.
  bool positive = true;
  for (size_t index = 0; index < bands.size() && taken < volume; ++index) {
    const Band& band = bands[index];
    const Decimal central = exchange[std::min(index, exchange.size() - 1)].central;
    const Decimal part = band.end && *band.end - taken < volume - taken ? *band.end - taken : volume - taken;
    taken += part;
    const std::optional<Decimal> widening = Decimal::Product(k, isLong ? band.low - central : band.high - central);
    const std::optional<Decimal> price = widening ? Decimal::Sum(central, *widening) : std::nullopt;
    if (!price) return {};
    if (*price <= Decimal()) positive = false;
    if (passed) continue;
    const std::optional<Decimal> worth = Decimal::Product(part, *price);
    const std::optional<Decimal> sum = worth ? Decimal::Sum(value, *worth) : std::nullopt;
    if (sum) {
      value = *sum;
    } else {
      passed = true;
    }
  }
  if (passed) return {.beyond = positive ? (isLong ? 1 : -1) : 0};
  return {.value = (isLong ? value : -value).Rounded(2)};
}

/// The collateral of the asset without the firm's own terms: the single limit's commission is worked out from it.
Worth WorstValue(Market& market, const Value& currency, Decimal units) {
  return WorstValue(market, Value(), Value(), currency, units);
}

/// What holdings, pairs of a currency and its units, are worth to a single limit at their worst prices. Where the
/// worth of one of them, or the sum, passes the largest number, it is held at the largest number on its side, and the
/// sum is not `exact`; it is still the least that the holdings are worth unless one of them passes it below or on a
/// side that can't be told.
struct Collateral {
  Decimal worth;
  bool exact = true;
  bool atLeast = true;

  /// Whether the holdings are surely worth `least` or more.
  bool Covers(Decimal least) const { return atLeast && worth >= least; }
};

Collateral CollateralOf(Market& market, const Value& firm, const Value& bankAcc, const auto& holdings) {
  Collateral collateral;
  // Each worth lies within the largest number, far from the ends of 128 bits, so that the sum can't wrap.
  for (const auto& [currency, units] : holdings) {
    const Worth worth = WorstValue(market, firm, bankAcc, currency, units);
    if (worth.value) {
      collateral.worth += *worth.value;
      continue;
    }
    collateral.exact = false;
    if (worth.beyond <= 0) collateral.atLeast = false;
    collateral.worth += worth.beyond > 0 ? Decimal::Largest() : -Decimal::Largest();
  }
  const Decimal held = std::clamp(collateral.worth, -Decimal::Largest(), Decimal::Largest());
  if (held != collateral.worth) collateral.exact = false;
  if (held > collateral.worth) collateral.atLeast = false;
  collateral.worth = held;
  return collateral;
}

/// The account's single limit: its currencies at their worst prices, now and once its active orders have paid out.
/// Answers the planned one.
Collateral UpdateSingleLimit(Market& market, const Value& firm, const Value& bankAcc) {
  Row* limit = market["POSITIONS"].Find({firm, "RUB", "UTSL", bankAcc});
  if (!limit) return {};
  std::vector<std::pair<Value, Decimal>> current;
  std::vector<std::pair<Value, Decimal>> planned;
  for (const Row* position : market["POSITIONS"].FindAll({firm})) {
    if ((*position)["BANKACCID"] != bankAcc || (*position)["POSNGROUP"] != "D") continue;
    current.emplace_back((*position)["CURRCODE"], (*position)["CURRENTPOS"].Number());
    planned.emplace_back((*position)["CURRCODE"], (*position)["PLANNEDPOS"].Number());
  }
  const Decimal now = CollateralOf(market, firm, bankAcc, current).worth;
  const Collateral later = CollateralOf(market, firm, bankAcc, planned);
  limit->Set({{"OPENBAL", now}, {"CURRENTPOS", now}, {"PLANNEDPOS", later.worth}, {"MAXLIMIT", LargerLimit(*limit)}});
  return later;
}

void ReadCommission(Market& market, const Call& call, Table& result) {
  const Row* security = market["SECURITIES"].Find({call["SECBOARD"], call["SECCODE"]});
  if (!security || call["EXTREF"].IsNull()) return;
  // An order's hidden quantity is charged as its shown one is. One of more lots or of a greater value than an order
  // may have is refused when entered: it has no commission, and its value might pass the largest number.
  const std::optional<Decimal> value = OrderValue(*security, DealtPrice(market, *security, call["PRICE"].Number()),
                                                  call["QUANTITY"].Int(), call["HIDDEN"].Int());
  if (!value) return;
  result.Put({{"EXTREF", call["EXTREF"]}, {"COMMISSION", Commission(market, *security, *value)}});
}

/// The interest of `days` at `rate` percent a year, or none where it would pass the largest number.
std::optional<Decimal> Interest(Decimal value, Decimal rate, int64_t days) {
  const std::optional<Decimal> yearly = Decimal::Product(value, rate);
  const std::optional<Decimal> whole = yearly ? Decimal::Product(*yearly, days) : std::nullopt;
  if (!whole) return {};
  return (*whole / Decimal(36'500)).Rounded(2);
}

/// The fixings and interim payments of a floating-rate repo, at the order's own rate throughout. The security must
/// be known, and the term whole days, as many as its four digits hold.
void ReadRepoOrderParams(Market& market, const Call& call, Table& result) {
  market.Security(call["SECBOARD"], call["SECCODE"]);
  const Value& days = call["REPOTERM"];
  if (!days.IsNull() &&
      (days.Number() < Decimal() || days.Number() > Decimal(kMaxRepoTerm) || !days.Number().IsMultipleOf(Decimal(1)))) {
    Refuse(Code::BadParameter, "Invalid value '{1}' for {2}"_said(days, "REPOTERM"));
  }
  const int64_t term = days.Int();
  if (call["EXTREF"].IsNull() || term <= 0) return;
  const int64_t period = call["PERCENTPERIOD"].Int() > 0 ? std::min(call["PERCENTPERIOD"].Int(), term) : term;
  const Decimal value = call["VALUE"].Number();
  const Decimal rate = call["REPORATE"].Number();
  // The interest of the last period is paid with the second part. A repo whose figures would pass the largest number
  // has none.
  const std::optional<Decimal> whole = Interest(value, rate, term);
  const std::optional<Decimal> interim = Interest(value, rate, period);
  const std::optional<Decimal> last = Interest(value, rate, term - (term - 1) / period * period);
  const std::optional<Decimal> paidBack = last ? Decimal::Sum(value, *last) : std::nullopt;
  const std::optional<Decimal> openPaidBack = whole ? Decimal::Sum(value, *whole) : std::nullopt;
  if (!interim || !paidBack || !openPaidBack) return;
  const Clock& clock = market.Time();
  Record point;
  if (call["ISOPENREPO"] == "Y") {
    point = {{"OPENREPO2VALUE", *openPaidBack},
             {"OPENREPO3INCOME", *whole},
             {"OPENREPO2DATE", clock.SessionDate(static_cast<int>(term))},
             {"OPENREPO3DATE", clock.SessionDate(static_cast<int>(term) + 1)}};
  }
  point.Put("EXTREF", call["EXTREF"]);
  point.Put("REPO2VALUE", *paidBack);
  int number = 0;
  for (int64_t start = 0; start < term; start += period) {
    point.Put("NUM", ++number);
    point.Put("RM_DATE", clock.SessionDate(static_cast<int>(start)));
    point.Put("RM_VALUE", rate);
    point.Put("INTERIMPOSITIONTYPE", "B");
    result.Put(point);
    if (start + period >= term) break;
    point.Put("NUM", ++number);
    point.Put("RM_DATE", clock.SessionDate(static_cast<int>(start + period)));
    point.Put("RM_VALUE", *interim);
    point.Put("INTERIMPOSITIONTYPE", "I");
    result.Put(point);
  }
}

Reply SetLimit1(Market& market, const Call& call) {
  CheckMaySetLimits(call);
  Row* position = market["POSITIONS"].Find({call["FIRMID"], call["CURRCODE"], call["TAG"], call["BANKACCID"]});
  if (!position) Refuse(Code::BadAccount, "The firm has no such position"_said);
  if (call["LIMIT1"].IsNull()) Refuse(Code::BadParameter, "The limit is missing"_said);
  const bool checked = call["LIMIT1SET"] != "N";
  CheckBreachAllowed(call, checked ? call["LIMIT1"] : Value(), (*position)["PLANNEDPOS"].Number(),
                     (*position)["CURRCODE"], (*position)["BANKACCID"]);
  position->Set({{"LIMIT1", call["LIMIT1"]},
                 {"LIMIT1SET", checked ? "Y" : "N"},
                 {"EFFLIMIT1", checked ? call["LIMIT1"] : Value()}});
  position->Set({{"MAXLIMIT", LargerLimit(*position)}});
  UpdateSingleLimit(market, call["FIRMID"], call["BANKACCID"]);
  return Answer(Code::Done, "Limit set"_said);
}

/// Checks that the settlement account's collateral covers its active orders: when the single limit with them falls
/// below its first limit, the account's active orders are withdrawn.
Reply CheckSingleLimit(Market& market, const Call& call) {
  const Row* account = market["BANKACC"].Find({call["BANKACCID"]});
  if (!account) Refuse(Code::BadAccount, "Unknown settlement account '{1}'"_said(call["BANKACCID"]));
  const Value& firm = (*account)["FIRMID"];
  if (!call.ByOperator() && firm != call.user["FIRMID"] && (*account)["CLEARINGFIRMID"] != call.user["FIRMID"])
    Refuse(Code::NotAllowed, "The settlement account is another firm's"_said);
  // A planned limit held at the largest number covers the first limit only where the holdings are worth more.
  const Collateral planned = UpdateSingleLimit(market, firm, (*account)["BANKACCID"]);
  const Row* limit = market["POSITIONS"].Find({firm, "RUB", "UTSL", (*account)["BANKACCID"]});
  if (!limit || (*limit)["LIMIT1SET"] != "Y" || planned.Covers((*limit)["LIMIT1"].Number()))
    return Answer(Code::Done, "Collateral is sufficient"_said);
  int withdrawn = 0;
  for (Row& order : market["ORDERS"].Rows()) {
    if (order["STATUS"] != "O" || order["BANKACCID"] != (*account)["BANKACCID"]) continue;
    market.Desk().Withdraw(order);
    ++withdrawn;
  }
  return Answer(Code::Done, "Collateral is insufficient, {1} {1:order;orders} withdrawn"_said(withdrawn));
}

/// Moves the value of an executed transfer back to the account that it came from and marks the transfer cancelled.
Reply CancelTransfer(Market& market, const Call& call) {
  Row& transfer = *market["TRANSFERS"].Find({call["TRADENO"]});
  if (transfer["CANCELLED"] == "Y")
    Refuse(Code::BadParameter, "Transfer {1} is already cancelled"_said(call["TRADENO"]));
  const Value& currency = market.Security(transfer["SECBOARD"], transfer["SECCODE"])["FACEUNIT"];
  // A withdrawal took the value from ACCOUNT, an assignment from CPACCOUNT.
  const int sign = transfer["BUYSELL"] == "S" ? 1 : -1;
  const Decimal amount = transfer["VALUE"].Number();
  for (const auto& [firm, bankAcc, toward] :
       {std::tuple{"FIRMID", "BANKACCID", sign}, std::tuple{"CPFIRMID", "CPBANKACCID", -sign}}) {
    Move(market, transfer[firm], transfer[bankAcc], currency, "NETOBL", amount * Decimal(toward));
    UpdateSingleLimit(market, transfer[firm], transfer[bankAcc]);
  }
  transfer.Set({{"CANCELLED", "Y"}});
  return Answer(Code::Done, "Transfer cancelled"_said);
}

/// Cancels both sides of a trade: they stay in the table, marked cancelled, and what they moved in the positions
/// moves back.
Reply CancelTrade(Market& market, const Call& call) {
  if (market["TRANSFERS"].Find({call["TRADENO"]})) return CancelTransfer(market, call);
  std::vector<Row*> sides;
  for (Row& trade : market["TRADES"].Rows()) {
    if (trade["TRADENO"] == call["TRADENO"]) sides.push_back(&trade);
  }
  if (sides.empty()) Refuse(Code::BadParameter, "Unknown trade {1}"_said(call["TRADENO"]));
  if ((*sides.front())["CANCELLED"] == "Y")
    Refuse(Code::BadParameter, "Trade {1} is already cancelled"_said(call["TRADENO"]));
  for (Row* trade : sides) {
    const Row& security = market.Security((*trade)["SECBOARD"], (*trade)["SECCODE"]);
    for (const Flow& flow : FlowsOf(security, *trade, -(*trade)["QUANTITY"].Int()))
      Move(market, (*trade)["FIRMID"], (*trade)["BANKACCID"], flow.currency, "NETOBL", flow.amount);
    trade->Set({{"CANCELLED", "Y"}});
    UpdateSingleLimit(market, (*trade)["FIRMID"], (*trade)["BANKACCID"]);
  }
  return Answer(Code::Done, "Trade cancelled"_said);
}

/// The trading account's settlement account, or the one that the request names.
Value BankAccOf(Market& market, const Call& call) {
  if (!call["BANKACCID"].IsNull()) return call["BANKACCID"];
  const Row* account = market["TRDACC"].Find({call["TRDACCID"], call["FIRMID"]});
  if (!account) Refuse(Code::BadAccount, "Unknown trading account '{1}'"_said(call["TRDACCID"]));
  return (*account)["BANKACCID"];
}

/// A firm's manager sets its own terms of an asset and those of a firm that it clears for; those of other firms are
/// the clearing system's.
void CheckTermsOwner(const Market& market, const Call& call) {
  CheckManager(call);
  if (call["FIRMID"].IsNull() || call["ASSET"].IsNull())
    Refuse(Code::BadParameter, "The firm or the asset is missing"_said);
  if (!call.ByOperator() && !market.ActsFor(call.user, call["FIRMID"]))
    Refuse(Code::NotAllowed, "The terms of another firm are the clearing system's to set"_said);
}

/// The firm's row of its own terms: that of the trading account when there is one, else that of the settlement
/// account, else a new one of the trading account.
Row& OwnTerms(Market& market, const char* table, const Call& call) {
  CheckTermsOwner(market, call);
  const Value bankAcc = BankAccOf(market, call);
  if (Row* own = market[table].Find({call["FIRMID"], call["TRDACCID"], bankAcc, call["ASSET"]})) return *own;
  if (Row* shared = market[table].Find({call["FIRMID"], Value(), bankAcc, call["ASSET"]})) return *shared;
  return market[table].Put(
      {{"FIRMID", call["FIRMID"]}, {"ACCOUNT", call["TRDACCID"]}, {"BANKACCID", bankAcc}, {"ASSET", call["ASSET"]}});
}

/// The coefficient for tomorrow: the firm's own K_USER, or the clearing system's K_EXCH.
Reply SetOwnCoefficient(Market& market, const Call& call) {
  const bool exchange = !call["K_EXCH"].IsNull();
  const Value k = exchange ? call["K_EXCH"] : call["K_USER"];
  if (k.IsNull() || k.Number() <= Decimal()) Refuse(Code::BadParameter, "The coefficient must be above 0"_said);
  if (exchange && !call.ByOperator()) Refuse(Code::NotAllowed, "K_EXCH is the clearing system's to set"_said);
  OwnTerms(market, "RM_PRICERANGE_FIRM", call).Set({{exchange ? "K_EXCH_SET" : "K_USER_SET", k}});
  return Answer(Code::Done, "Individual risk coefficient for tomorrow set"_said);
}

/// Sets the firm's term of RM_TRDACC to the request's parameter, or clears it.
Market::Handler SetTrdAccTerm(const char* field, const char* parameter, const char* status, bool set) {
  return [field, parameter, status, set](Market& market, const Call& call) {
    Row& terms = OwnTerms(market, "RM_TRDACC", call);
    const Value value = set ? call[parameter] : Value();
    if (set && value.IsNull()) Refuse(Code::BadParameter, "{1} is missing"_said(parameter));
    terms.Set({{field, value}});
    if (status) terms.Set({{status, set ? "A" : "D"}});
    return Answer(Code::Done, set ? "Individual risk parameter set"_said : "Individual risk parameter cleared"_said);
  };
}

/// The firm's own bands of an asset in three ranges, from the discounts of the central rate; clearing them makes
/// the exchange's apply again at once.
Market::Handler SetOwnBands(bool set) {
  return [set](Market& market, const Call& call) {
    CheckTermsOwner(market, call);
    const Value bankAcc = BankAccOf(market, call);
    const Row* level = market["RM_PRICERANGE"].Find({call["ASSET"], 1});
    if (!level) Refuse(Code::BadParameter, "The asset has no market risk"_said);
    const Decimal central = (*level)["RCRUB"].Number();
    Table& ranges = market["RM_TRDACC_PRICERANGE"];
    const Value account = call["TRDACCID"];
    if (!set) {
      int cleared = 0;
      for (Row& range : ranges.Rows()) {
        if (range["FIRMID"] == call["FIRMID"] && range["BANKACCID"] == bankAcc && range["ASSET"] == call["ASSET"]) {
          range.Set({{"STATUS", "D"}});
          ++cleared;
        }
      }
      if (cleared == 0)
        Refuse(Code::BadParameter, "The firm has no market individual risk parameters of the asset"_said);
    } else {
      const std::array<Value, 4> bounds{Value(Decimal()), call["LIMIT1"], call["LIMIT2"], Value()};
      if (bounds[1].IsNull() || bounds[2].IsNull() || bounds[2].Number() <= bounds[1].Number())
        Refuse(Code::BadParameter, "The ranges must grow: the end of range 2 must be above the end of range 1"_said);
      const auto rate = [&](const char* side, int number) { return call[side + std::to_string(number)]; };
      for (int number = 1; number <= 3; ++number) {
        if (rate("DISCOUNT_L", number).IsNull() || rate("DISCOUNT_H", number).IsNull())
          Refuse(Code::BadParameter, "A risk rate is missing"_said);
      }
      // A fall of more than the whole price would put the band's lowest price below zero.
      for (int number = 1; number <= 3; ++number) {
        if (rate("DISCOUNT_L", number).Number() > Decimal(100))
          Refuse(Code::BadParameter,
                 "The risk rate for a price decrease of range {1} is above 100%: the price would fall below zero"_said(
                     number));
      }
      for (int number = 1; number <= 3; ++number) {
        const Value low = rate("DISCOUNT_L", number);
        const Value high = rate("DISCOUNT_H", number);
        ranges.Put({{"FIRMID", call["FIRMID"]},
                    {"ACCOUNT", account},
                    {"BANKACCID", bankAcc},
                    {"ASSET", call["ASSET"]},
                    {"NUM", number},
                    {"LIMITBEGIN", bounds[number - 1]},
                    {"LIMIT", bounds[number]},
                    {"DISCOUNT_L", low},
                    {"DISCOUNT_H", high},
                    {"RTL_RUB", (central - central * low.Number() / Decimal(100)).Rounded(6)},
                    {"RTH_RUB", (central + central * high.Number() / Decimal(100)).Rounded(6)},
                    {"STATUS", "A"}});
      }
    }
    UpdateSingleLimit(market, call["FIRMID"], bankAcc);
    return Answer(Code::Done, set ? "Market individual risk parameters set"_said
                                  : "Market individual risk parameters removed"_said);
  };
}

/// The bit of a board's ORDERMETHODS for transfers.
constexpr int64_t kTransferMethods = 0x8;

/// What a settlement account may give away of a currency: its position less what its active orders would pay out.
Decimal Available(Market& market, const Row& account, const Value& currency) {
  const Row* position = market["POSITIONS"].Find({account["FIRMID"], currency, "CASH", account["BANKACCID"]});
  return position ? (*position)["PLANNEDPOS"].Number() : Decimal();
}

/// The account on the other side: one of CPFIRMID, which is the trader's firm unless given. Both sides are the
/// trader's to move, so the other one is an account that he may trade from, for a client that he may trade for.
const Row& CheckTarget(Market& market, const Call& call, const Row& trader, const Value& ownFirm) {
  const Value firm = call["CPFIRMID"].IsNull() ? ownFirm : call["CPFIRMID"];
  if (!market["FIRMS"].Find({firm})) Refuse(Code::UnknownUser, "Unknown firm '{1}'"_said(firm));
  CheckSponsoredClient(market, trader, call["CPCLIENTCODE"]);
  const Row& target = CheckAccountOf(market, firm, call["CPACCOUNT"], call["CPCLIENTCODE"]);
  CheckSponsoredAccount(market, trader, target);
  return target;
}

Row& PutTransfer(Market& market, const Row& trader, const Row& from, const Row& to, Record details) {
  Table& transfers = market["SECTRANSFERS"];
  details.Put("TRANSFERNO", static_cast<int64_t>(transfers.Rows().size()) + 700001);
  Row& transfer = transfers.Put(details);
  transfer.Set({{"TRANSFERTIME", market.Time().Now().time},
                {"STATUS", "D"},
                {"USERID", trader["USERID"]},
                {"FIRMID", from["FIRMID"]},
                {"ACCOUNT", from["TRDACCID"]},
                {"BANKACCID", from["BANKACCID"]},
                {"CPFIRMID", to["FIRMID"]},
                {"CPACCOUNT", to["TRDACCID"]},
                {"CPBANKACCID", to["BANKACCID"]}});
  return transfer;
}

void HoldSingleLimit(Market& market, const Row& account, const std::vector<Flow>& changes);

/// Moves VALUE of the instrument's currency between two accounts that the trader's firm acts for. The member may ask
/// that the transfer skip the single limit of the settlement account that it leaves, or every limit, what it has
/// available too.
Reply Transfer(Market& market, const Call& call) {
  const RiskChecks checks = RiskChecksOf(call, true);
  const Row& trader = TraderOf(market, call);
  CheckMayTrade(market, trader);
  const Row& security = CheckSecurity(market, call, kTransferMethods, "This board takes no transfers"_said);
  CheckNotSuspendedOn(market, trader, security);
  const Side side = CheckSide(call);
  const Row& account = CheckAccount(market, trader, call);
  const Row& target = CheckTarget(market, call, trader, account["FIRMID"]);
  if (!market.ActsFor(trader, target["FIRMID"]))
    Refuse(Code::BadAccount, "Firm {1} does not clear for firm {2}"_said(trader["FIRMID"], target["FIRMID"]));
  if (target["TRDACCID"] == account["TRDACCID"] && target["FIRMID"] == account["FIRMID"])
    Refuse(Code::BadAccount, "A transfer needs two different trading accounts"_said);
  const Decimal asked = call["VALUE"].Number();
  if (call["VALUE"].IsNull() || asked <= Decimal()) Refuse(Code::BadQuantity, "The transfer needs an amount"_said);

  const Row& from = side == Side::Sell ? account : target;
  const Row& to = side == Side::Sell ? target : account;
  const Value& currency = security["FACEUNIT"];
  const auto money = [decimals = static_cast<int>(security["DECIMALS"].Int())](Decimal sum) {
    return Phrase::Amount(sum, decimals);
  };
  const Decimal available = Available(market, from, currency);
  const bool upTo = call["TRANSFERTYPE"] == "F";
  const Decimal amount = upTo ? std::min(asked, std::max(available, Decimal())) : asked;
  if (amount <= Decimal() || (amount > available && checks != RiskChecks::None)) {
    if (available <= Decimal()) {
      Refuse(Code::BadQuantity, "Trading account '{1}' has {2} {3} available: there is nothing to transfer"_said(
                                    from["TRDACCID"], money(available), currency));
    }
    Refuse(Code::BadQuantity,
           "Trading account '{1}' has {2} {3} available, less than the {4} asked: transfer at most {2}"_said(
               from["TRDACCID"], money(available), currency, money(asked)));
  }
  if (checks == RiskChecks::All && from["BANKACCID"] != to["BANKACCID"])
    HoldSingleLimit(market, from, {{currency, Decimal() - amount}});
  const Phrase info =
      "{1} {2} from {3} to {4}{5}"_said(money(amount), currency, from["TRDACCID"], to["TRDACCID"],
                                        amount < asked ? ", of {1} asked"_said(money(asked)) : Phrase::Verbatim(""));
  for (const auto& [row, sign] : {std::pair{&from, -1}, std::pair{&to, 1}}) {
    Move(market, (*row)["FIRMID"], (*row)["BANKACCID"], currency, "NETOBL", amount * Decimal(sign));
    UpdateSingleLimit(market, (*row)["FIRMID"], (*row)["BANKACCID"]);
  }
  const Row& transfer = PutTransfer(market, trader, account, target,
                                    {{"KIND", "T"},
                                     {"SECBOARD", security["SECBOARD"]},
                                     {"SECCODE", security["SECCODE"]},
                                     {"BUYSELL", Letter(side)},
                                     {"VALUE", amount},
                                     {"TRANSFERTYPE", upTo ? Value("F") : Value()},
                                     {"TRANINFO", "Transferred {1}"_said(info).Text()}});
  Table& executed = market["TRANSFERS"];
  executed.Put({{"TRADENO", static_cast<int64_t>(executed.Rows().size()) + 900001},
                {"TRANSFERNO", transfer["TRANSFERNO"]},
                {"TRADETIME", transfer["TRANSFERTIME"]},
                {"SECBOARD", transfer["SECBOARD"]},
                {"SECCODE", transfer["SECCODE"]},
                {"BUYSELL", transfer["BUYSELL"]},
                {"VALUE", amount},
                {"USERID", transfer["USERID"]},
                {"FIRMID", transfer["FIRMID"]},
                {"ACCOUNT", transfer["ACCOUNT"]},
                {"BANKACCID", transfer["BANKACCID"]},
                {"CPFIRMID", transfer["CPFIRMID"]},
                {"CPACCOUNT", transfer["CPACCOUNT"]},
                {"CPBANKACCID", transfer["CPBANKACCID"]},
                {"CANCELLED", "N"}});
  return Answer(Code::Done, "Transfer #{1}: {2}"_said(transfer["TRANSFERNO"], info),
                {{"TRANSFERNO", transfer["TRANSFERNO"]}});
}

/// Both accounts trade the quantity at the instrument's price: the trader's on BUYSELL, the counterparty's on the
/// other side.
Reply RiskTransfer(Market& market, const Call& call) {
  const Row& trader = TraderOf(market, call);
  CheckMayTrade(market, trader);
  Row& security = CheckSecurity(market, call, kDealMethods, "This board takes no risk transfers"_said);
  // A risk transfer is a complex deal on the deals board, held to the same lists of a restricted user.
  CheckSponsoredAccess(market, trader, security);
  CheckPermitted(market, trader, security);
  CheckSwap(security, false);
  const Side side = CheckSide(call);
  const Decimal price = (security["LAST"].IsNull() ? security["PREVPRICE"] : security["LAST"]).Number();
  const int64_t lots = call["QUANTITY"].Int();
  CheckQuantity(security, price, lots);
  const Row& account = CheckAccount(market, trader, call);
  CheckSponsoredAccountBoard(market, trader, account, security["SECBOARD"]);
  CheckPrefunded(market, security, side, price, lots, account);
  CheckSingleLimitCovers(market, security, side, price, lots, account);
  const Row* firm = market["FIRMS"].Find({call["CPFIRMID"]});
  if (call["CPFIRMID"].IsNull()) Refuse(Code::BadParameter, "The risk transfer needs a counterparty firm"_said);
  if (!firm) Refuse(Code::UnknownUser, "Unknown firm '{1}'"_said(call["CPFIRMID"]));
  if (call["CPFIRMID"] == account["FIRMID"])
    Refuse(Code::BadParameter, "Firm {1} cannot transfer risk to itself"_said(account["FIRMID"]));
  if (!IsTradingMember(*firm)) Refuse(Code::NotAllowed, "Firm {1} does not trade"_said(call["CPFIRMID"]));
  const Row& target = CheckAccountOf(market, call["CPFIRMID"], call["CPACCOUNT"], {});
  const auto party = [&](const Row& row, const Value& client, const Value& reference, const Value& counterparty) {
    return Record{{"USERID", trader["USERID"]}, {"FIRMID", row["FIRMID"]}, {"BANKACCID", row["BANKACCID"]},
                  {"ACCOUNT", row["TRDACCID"]}, {"CLIENTCODE", client},    {"BROKERREF", reference},
                  {"CPFIRMID", counterparty}};
  };
  market.Desk().EnterComplexDeal(security, side, price, lots,
                                 party(account, call["CLIENTCODE"], call["BROKERREF"], target["FIRMID"]),
                                 party(target, {}, {}, account["FIRMID"]));
  const Phrase info = (side == Side::Buy ? "Bought {1} {2} at {3} to {4}"_said : "Sold {1} {2} at {3} to {4}"_said)(
      Phrase::Amount(lots), security["SECCODE"], PriceOf(security, Value(price)), target["TRDACCID"]);
  const Row& transfer = PutTransfer(market, trader, account, target,
                                    {{"KIND", "R"},
                                     {"SECBOARD", security["SECBOARD"]},
                                     {"SECCODE", security["SECCODE"]},
                                     {"BUYSELL", Letter(side)},
                                     {"QUANTITY", lots},
                                     {"VALUE", TradeValue(security, price, lots)},
                                     {"TRANINFO", info.Text()}});
  return Answer(Code::Done, "Risk transfer #{1}: {2}"_said(transfer["TRANSFERNO"], info),
                {{"TRANSFERNO", transfer["TRANSFERNO"]}});
}

/// How a deal changes what the settlement account plans to hold: what it would pay out, what it would bring in not
/// counted on, and back what an amended order would have paid.
std::vector<Flow> ChangesOf(Market& market, const Row& security, Side side, Decimal price, int64_t lots,
                            const Row* replaced) {
  std::vector<Flow> changes;
  for (const Flow& flow : FlowsOf(security, side, price, lots)) {
    if (flow.amount < Decimal()) changes.push_back(flow);
  }
  if (replaced) {
    for (const Flow& flow : FlowsOf(market, security, *replaced, (*replaced)["BALANCE"].Int())) {
      if (flow.amount < Decimal()) changes.push_back({flow.currency, Decimal() - flow.amount});
    }
  }
  return changes;
}

/// The changes of a spot trade made outside the trading system's books, as SettleOutsideTrade settles it.
std::vector<Flow> OutsideChanges(bool buys, const Value& base, const Value& quote, Decimal amount, Decimal cost) {
  return {buys ? Flow{quote, Decimal() - cost} : Flow{base, Decimal() - amount}};
}

/// What the settlement account plans to hold of each currency once the changes and its active orders have paid out.
std::map<Value, Decimal> PlannedWith(Market& market, const Row& account, const std::vector<Flow>& changes) {
  std::map<Value, Decimal> planned;
  for (const Row* position : market["POSITIONS"].FindAll({account["FIRMID"]})) {
    if ((*position)["BANKACCID"] == account["BANKACCID"] && (*position)["POSNGROUP"] == "D")
      planned[(*position)["CURRCODE"]] += (*position)["PLANNEDPOS"].Number();
  }
  for (const Flow& flow : changes) planned[flow.currency] += flow.amount;
  return planned;
}

void HoldSingleLimit(Market& market, const Row& account, const std::vector<Flow>& changes) {
  const Value& firm = account["FIRMID"];
  const Value& bankAcc = account["BANKACCID"];
  const Row* limit = market["POSITIONS"].Find({firm, "RUB", "UTSL", bankAcc});
  if (!limit || (*limit)["LIMIT1SET"] != "Y") return;
  const Row* settlement = market["BANKACC"].Find({bankAcc});
  if (settlement && (*settlement)["ALLOWUTSLBREACH"] == "Y") return;
  const Collateral after = CollateralOf(market, firm, bankAcc, PlannedWith(market, account, changes));
  const Decimal least = (*limit)["LIMIT1"].Number();
  if (after.Covers(least)) return;
  if (!after.exact) {
    Refuse(Code::BadQuantity,
           "The single limit of settlement account '{1}' would pass the largest number"_said(bankAcc));
  }
  Refuse(Code::BadQuantity, "The single limit of settlement account '{1}' would fall to {2} RUB, below {3} RUB"_said(
                                bankAcc, Phrase::Amount(after.worth, 2), Phrase::Amount(least, 2)));
}

/// Holds the planned position of a currency that the deal gives away to the least that full pre-funding lets it fall
/// to, and a `sale` of it, where the trading account may not sell short, to what the settlement account holds.
void HoldPrefunded(Market& market, const Row& account, const Value& currency, Decimal planned, bool sale) {
  const Value& firm = account["FIRMID"];
  const Value& bankAcc = account["BANKACCID"];
  const Row* settlement = market["BANKACC"].Find({bankAcc});
  const Row* owner = market["FIRMS"].Find({firm});
  const bool firmWide = owner && (*owner)["FULLCOVEREDFLAG"] == "Y";
  const bool accountWide = settlement && (*settlement)["FULLCOVEREDBUY"] == "Y";
  // A limit of the currency puts the account under full pre-funding in it; a firm under it may owe nothing.
  std::optional<Decimal> least;
  if (firmWide || accountWide) least = Decimal();
  const Row* limit = market["BANKACC_FULLCOVERED_LIMITS"].Find({firm, bankAcc, currency});
  const bool accountLimited = limit && !(*limit)["MAXLIMIT"].IsNull();
  if (accountLimited) least = (*limit)["MAXLIMIT"].Number();
  // A currency traded with full pre-funding holds every account to its own limit, and one under full pre-funding by
  // itself to the larger of the two.
  const Row* asset = market["ASSETS"].Find({currency});
  if (asset && (*asset)["FULLCOVEREDFLAG"] == "Y") {
    const Decimal assetLimit = (*asset)["FULLCOVEREDLIMIT"].Number();
    least = accountWide || accountLimited ? std::max(*least, assetLimit) : assetLimit;
  }
  if (least && firmWide) least = std::max(*least, Decimal());
  if (least && planned < *least) {
    Refuse(Code::BadQuantity,
           "Settlement account '{1}' may not trade without full pre-funding: its planned {2} would fall to {3}, "
           "below {4}; trade less, or add at least {5} {2} to the settlement account"_said(
               bankAcc, currency, Phrase::Amount(planned, 2), Phrase::Amount(*least, 2),
               Phrase::Amount(*least - planned, 2)));
  }
  if (sale && account["FULLCOVEREDSELL"] == "Y" && planned < Decimal()) {
    Refuse(Code::BadQuantity,
           "Trading account '{1}' may not sell short: the planned {2} of settlement account '{3}' would fall to {4}, "
           "below {5}; sell less, or add at least {6} {2} to the settlement account"_said(
               account["TRDACCID"], currency, bankAcc, Phrase::Amount(planned, 2), Phrase::Amount(Decimal(), 2),
               Phrase::Amount(Decimal() - planned, 2)));
  }
}

}  // namespace

Decimal Commission(Market& market, const Row& security, Decimal value) {
  // A worth beyond the largest number is charged as the largest number.
  const Decimal worth =
      WorstValue(market, security["CURRENCYID"], value < Decimal() ? -value : value).value.value_or(Decimal::Largest());
  const Decimal fee = (worth * Decimal::FromDigits(1, 4)).Rounded(2);
  return fee < Decimal(1) ? Decimal(1) : fee;
}

RiskChecks RiskChecksOf(const Call& call, bool anyone) {
  constexpr int64_t kRelaxesRiskChecks = 0x10000000;
  const Value& flags = call["RMCHECKFLAGS"];
  if (flags.IsNull() || flags == " ") return RiskChecks::All;
  if (flags != "U" && flags != "C") Refuse(Code::BadParameter, "Unknown risk checks '{1}'"_said(flags));
  if (!anyone && (call.user["USERTYPE"].Int() & kRelaxesRiskChecks) == 0)
    Refuse(Code::NotAllowed, "{1} may not relax the risk checks"_said(call.user["USERID"]));
  return flags == "U" ? RiskChecks::AllButSingleLimit : RiskChecks::None;
}

Decimal PlannedPosition(Market& market, const Row& account, const Value& currency) {
  return PlannedWith(market, account, {})[currency];
}

void CheckSingleLimitCovers(Market& market, const Row& security, Side side, Decimal price, int64_t lots,
                            const Row& account, const Row* replaced) {
  HoldSingleLimit(market, account, ChangesOf(market, security, side, price, lots, replaced));
}

void CheckPrefunded(Market& market, const Row& security, Side side, Decimal price, int64_t lots, const Row& account,
                    const Row* replaced) {
  const Value& base = security["FACEUNIT"];
  const Value& quote = security["CURRENCYID"];
  std::map<Value, Decimal> after =
      PlannedWith(market, account, ChangesOf(market, security, side, price, lots, replaced));
  if (!IsSwap(security)) {
    const Value& given = side == Side::Buy ? quote : base;
    HoldPrefunded(market, account, given, after[given], side == Side::Sell);
    return;
  }
  // The first leg of a swap goes the other way and settles first, before anything the deal brings in; the difference
  // of the legs is paid on the second.
  std::map<Value, Decimal> before = PlannedWith(market, account, ChangesOf(market, security, side, price, 0, replaced));
  if (side == Side::Buy)
    HoldPrefunded(market, account, base, before[base] - Amount(security, lots), true);
  else
    HoldPrefunded(market, account, quote, before[quote] - Cost(security, security["BASEPRICE"].Number(), lots), false);
  if (after[quote] < before[quote]) HoldPrefunded(market, account, quote, after[quote], false);
}

void CheckOutsideTradeCovered(Market& market, const Row& account, bool buys, const Value& base, const Value& quote,
                              Decimal amount, Decimal cost) {
  const std::vector<Flow> changes = OutsideChanges(buys, base, quote, amount, cost);
  const Value& given = buys ? quote : base;
  HoldPrefunded(market, account, given, PlannedWith(market, account, changes)[given], !buys);
  HoldSingleLimit(market, account, changes);
}

void SettleOutsideTrade(Market& market, const Value& firm, const Value& bankAcc, bool buys, const Value& base,
                        const Value& quote, Decimal amount, Decimal cost) {
  const int sign = buys ? 1 : -1;
  Move(market, firm, bankAcc, base, "NETOBL", amount * sign);
  Move(market, firm, bankAcc, quote, "NETOBL", -cost * sign);
  UpdateSingleLimit(market, firm, bankAcc);
}

void InstallPositions(Market& market) {
  market.Handle("COMPLEX_TRANSFER", Transfer);
  market.Handle("OPR_COMPLEX_TRANSFER", Transfer);
  market.Handle("RISK_TRANSFER", RiskTransfer);
  market.Handle("SET_LIMIT1", SetLimit1);
  market.Handle("CHECK_SINGLE_LIMIT", CheckSingleLimit);
  market.Handle("OPR_CANCEL_TRADE", CancelTrade);
  market.Compute("COMMISSION_ORDER", ReadCommission);
  market.Compute("COMMISSION_NEGDEAL", ReadCommission);
  market.Handle("SET_RM_PRICERANGE_FIRM", SetOwnCoefficient);
  market.Handle("SET_RM_COLLATERAL", SetTrdAccTerm("COLLATERAL_TOM", "COLLATERAL", nullptr, true));
  market.Handle("CLEAR_RM_COLLATERAL", SetTrdAccTerm("COLLATERAL_TOM", "COLLATERAL", nullptr, false));
  market.Handle("SET_RM_PRODUCT_SPREAD", SetTrdAccTerm("SPREAD", "SPREAD", "SPREAD_STATUS", true));
  market.Handle("CLEAR_RM_PRODUCT_SPREAD", SetTrdAccTerm("SPREAD", "SPREAD", "SPREAD_STATUS", false));
  market.Handle("SET_RM_COLLATERALPERCENT", SetTrdAccTerm("COLLATERALPERCENT_TOM", "COLLATERALPERCENT", nullptr, true));
  market.Handle("CLEAR_RM_COLLATERALPERCENT",
                SetTrdAccTerm("COLLATERALPERCENT_TOM", "COLLATERALPERCENT", nullptr, false));
  market.Handle("SET_RM_TRDACC_PRICERANGE", SetOwnBands(true));
  market.Handle("CLEAR_RM_TRDACC_PRICERANGE", SetOwnBands(false));
  InstallAccountFlags(market);
  market.Compute("REPOORDER_PARAMS", ReadRepoOrderParams);
  std::vector<Row*> deposits;
  for (Row& position : market["POSITIONS"].Rows()) {
    Balance(market, position);
    deposits.push_back(&position);
  }
  for (const Row* position : deposits) UpdateRiskPosition(market, *position);
  // A new day has risk positions of its own, which start from the deposits as they stand.
  market.EachDay([](Market& market) {
    std::vector<const Row*> positions;
    for (const Row& position : market["POSITIONS"].Rows()) positions.push_back(&position);
    for (const Row* position : positions) UpdateRiskPosition(market, *position);
  });
  for (const Row& position : market["POSITIONS"].Rows()) {
    if (position["TAG"] == "UTSL") UpdateSingleLimit(market, position["FIRMID"], position["BANKACCID"]);
  }
  market.Desk().OnOrder([&market](const Row& security, const Row& order, int64_t change) {
    for (const Flow& flow : FlowsOf(market, security, order, change)) {
      const bool incoming = (flow.amount > 0) == (change > 0);
      Move(market, order["FIRMID"], order["BANKACCID"], flow.currency, incoming ? "ORDERBUY" : "ORDERSELL",
           incoming ? flow.amount : -flow.amount);
    }
    UpdateSingleLimit(market, order["FIRMID"], order["BANKACCID"]);
  });
  market.Desk().OnTrade([&market](const Row& security, const Row& trade) {
    for (const Flow& flow : FlowsOf(security, trade, trade["QUANTITY"].Int()))
      Move(market, trade["FIRMID"], trade["BANKACCID"], flow.currency, "NETOBL", flow.amount);
    UpdateSingleLimit(market, trade["FIRMID"], trade["BANKACCID"]);
  });
}

}  // namespace simulator
