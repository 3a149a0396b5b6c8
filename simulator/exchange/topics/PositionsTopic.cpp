#include <algorithm>
#include <array>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/topics/Topics.h"
#include "simulator/exchange/trading/Instrument.h"

namespace simulator {
namespace {

/// What a deal brings in of one currency; negative when it is paid out.
struct Flow {
  Value currency;
  Decimal amount;
};

/// The flows of that many lots of a row of ORDERS or TRADES. The legs of a swap cancel out in the base currency.
std::array<Flow, 2> FlowsOf(const Row& security, const Row& deal, int64_t lots) {
  const int sign = Sign(SideOf(deal));
  return {Flow{security["FACEUNIT"], IsSwap(security) ? 0 : Amount(security, lots) * sign},
          Flow{security["CURRENCYID"], -Cost(security, deal["PRICE"].Number(), lots) * sign}};
}

/// Works out the figures that follow from the others. What active orders would bring in is not counted on.
void Balance(Market& market, Row& position) {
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

void Move(Market& market, const Row& deal, const Value& currency, const std::string& field, Decimal amount) {
  if (amount == 0) return;
  Row& position = market["POSITIONS"].Put({{"FIRMID", deal["FIRMID"]},
                                           {"CURRCODE", currency},
                                           {"TAG", "CASH"},
                                           {"BANKACCID", deal["BANKACCID"]},
                                           {"POSNGROUP", "D"}});
  position.Add(field, amount);
  Balance(market, position);
  UpdateRiskPosition(market, position);
}

/// A holding at its worst price of the first level: the lowest when it is long, the highest when it is short.
Decimal WorstValue(Market& market, const Value& currency, Decimal units) {
  if (currency == "RUB") return units;
  const Row* level = market["RM_PRICERANGE"].Find({currency, 1});
  if (!level) return 0;
  return (units * (*level)[units < Decimal() ? "RTH_RUB" : "RTL_RUB"].Number()).Rounded(2);
}

/// The account's single limit: its currencies at their worst prices, now and once its active orders have paid out.
void UpdateSingleLimit(Market& market, const Value& firm, const Value& bankAcc) {
  Row* limit = market["POSITIONS"].Find({firm, "RUB", "UTSL", bankAcc});
  if (!limit) return;
  Decimal current;
  Decimal planned;
  for (const Row& position : market["POSITIONS"].Rows()) {
    if (position["FIRMID"] != firm || position["BANKACCID"] != bankAcc || position["POSNGROUP"] != "D") continue;
    current = current + WorstValue(market, position["CURRCODE"], position["CURRENTPOS"].Number());
    planned = planned + WorstValue(market, position["CURRCODE"], position["PLANNEDPOS"].Number());
  }
  const bool limited = (*limit)["LIMIT1SET"] == "Y";
  limit->Set({{"OPENBAL", current},
              {"CURRENTPOS", current},
              {"PLANNEDPOS", planned},
              {"MAXLIMIT", limited ? (*limit)["LIMIT1"] : Value()}});
}

/// A hundredth of a percent of the order's value in roubles, at least a rouble.
void ReadCommission(Market& market, const Call& call, Table& result) {
  const Row* security = market["SECURITIES"].Find({call["SECBOARD"], call["SECCODE"]});
  if (!security || call["EXTREF"].IsNull()) return;
  const Decimal cost = Cost(*security, call["PRICE"].Number(), call["QUANTITY"].Int());
  const Decimal fee =
      (WorstValue(market, (*security)["CURRENCYID"], cost < Decimal() ? -cost : cost) * Decimal::FromDigits(1, 4))
          .Rounded(2);
  result.Put({{"EXTREF", call["EXTREF"]}, {"COMMISSION", fee < Decimal(1) ? Decimal(1) : fee}});
}

/// The interest of `days` at `rate` percent a year.
Decimal Interest(Decimal value, Decimal rate, int64_t days) {
  return (value * rate * Decimal(days) / Decimal(36'500)).Rounded(2);
}

/// The fixings and interim payments of a floating-rate repo, at the order's own rate throughout. The security must
/// be known.
void ReadRepoOrderParams(Market& market, const Call& call, Table& result) {
  market.Security(call["SECBOARD"], call["SECCODE"]);
  const int64_t term = call["REPOTERM"].Int();
  if (call["EXTREF"].IsNull() || term <= 0) return;
  const int64_t period = call["PERCENTPERIOD"].Int() > 0 ? std::min(call["PERCENTPERIOD"].Int(), term) : term;
  const Decimal value = call["VALUE"].Number();
  const Decimal rate = call["REPORATE"].Number();
  const Clock& clock = market.Time();
  Record point;
  if (call["ISOPENREPO"] == "Y") {
    point = {{"OPENREPO2VALUE", value + Interest(value, rate, term)},
             {"OPENREPO3INCOME", Interest(value, rate, term)},
             {"OPENREPO2DATE", clock.SessionDate(static_cast<int>(term))},
             {"OPENREPO3DATE", clock.SessionDate(static_cast<int>(term) + 1)}};
  }
  point.Put("EXTREF", call["EXTREF"]);
  // The interest of the last period is paid with the second part.
  point.Put("REPO2VALUE", value + Interest(value, rate, term - (term - 1) / period * period));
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
    point.Put("RM_VALUE", Interest(value, rate, period));
    point.Put("INTERIMPOSITIONTYPE", "I");
    result.Put(point);
  }
}

std::string SetLimit1(Market& market, const Call& call) {
  Row* position = market["POSITIONS"].Find({call["FIRMID"], call["CURRCODE"], call["TAG"], call["BANKACCID"]});
  if (!position) Refuse(Code::BadAccount, "The firm has no such position");
  if (call["LIMIT1"].IsNull()) Refuse(Code::BadParameter, "The limit is missing");
  const bool checked = call["LIMIT1SET"] != "N";
  position->Set({{"LIMIT1", call["LIMIT1"]},
                 {"LIMIT1SET", checked ? "Y" : "N"},
                 {"EFFLIMIT1", checked ? call["LIMIT1"] : Value()}});
  UpdateSingleLimit(market, call["FIRMID"], call["BANKACCID"]);
  return Answer(Code::Done, "Limit set");
}

}  // namespace

void InstallPositions(Market& market) {
  market.Handle("SET_LIMIT1", SetLimit1);
  market.Compute("COMMISSION_ORDER", ReadCommission);
  market.Compute("COMMISSION_NEGDEAL", ReadCommission);
  market.Compute("REPOORDER_PARAMS", ReadRepoOrderParams);
  std::vector<Row*> deposits;
  for (Row& position : market["POSITIONS"].Rows()) {
    Balance(market, position);
    deposits.push_back(&position);
  }
  for (const Row* position : deposits) UpdateRiskPosition(market, *position);
  for (const Row& position : market["POSITIONS"].Rows()) {
    if (position["TAG"] == "UTSL") UpdateSingleLimit(market, position["FIRMID"], position["BANKACCID"]);
  }
  market.Desk().OnOrder([&market](const Row& security, const Row& order, int64_t change) {
    for (const Flow& flow : FlowsOf(security, order, change)) {
      const bool incoming = (flow.amount > 0) == (change > 0);
      Move(market, order, flow.currency, incoming ? "ORDERBUY" : "ORDERSELL", incoming ? flow.amount : -flow.amount);
    }
    UpdateSingleLimit(market, order["FIRMID"], order["BANKACCID"]);
  });
  market.Desk().OnTrade([&market](const Row& security, const Row& trade) {
    for (const Flow& flow : FlowsOf(security, trade, trade["QUANTITY"].Int()))
      Move(market, trade, flow.currency, "NETOBL", flow.amount);
    UpdateSingleLimit(market, trade["FIRMID"], trade["BANKACCID"]);
  });
}

}  // namespace simulator
