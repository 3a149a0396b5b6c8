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

void Move(Market& market, const Row& deal, const Value& currency, const std::string& field, Decimal amount) {
  if (amount == 0) return;
  Row& position = market["POSITIONS"].Put({{"FIRMID", deal["FIRMID"]},
                                           {"CURRCODE", currency},
                                           {"TAG", "CASH"},
                                           {"BANKACCID", deal["BANKACCID"]},
                                           {"POSNGROUP", "C"}});
  position.Add(field, amount);
  Balance(market, position);
}

std::string SetLimit1(Market& market, const Call& call) {
  Row* position = market["POSITIONS"].Find({call["FIRMID"], call["CURRCODE"], call["TAG"], call["BANKACCID"]});
  if (!position) Refuse(Code::BadAccount, "The firm has no such position");
  if (call["LIMIT1"].IsNull()) Refuse(Code::BadParameter, "The limit is missing");
  const bool checked = call["LIMIT1SET"] != "N";
  position->Set({{"LIMIT1", call["LIMIT1"]},
                 {"LIMIT1SET", checked ? "Y" : "N"},
                 {"EFFLIMIT1", checked ? call["LIMIT1"] : Value()}});
  return Answer(Code::Done, "Limit set");
}

}  // namespace

void InstallPositions(Market& market) {
  market.Handle("SET_LIMIT1", SetLimit1);
  for (Row& position : market["POSITIONS"].Rows()) Balance(market, position);
  market.Desk().OnOrder([&market](const Row& security, const Row& order, int64_t change) {
    for (const Flow& flow : FlowsOf(security, order, change)) {
      const bool incoming = (flow.amount > 0) == (change > 0);
      Move(market, order, flow.currency, incoming ? "ORDERBUY" : "ORDERSELL", incoming ? flow.amount : -flow.amount);
    }
  });
  market.Desk().OnTrade([&market](const Row& security, const Row& trade) {
    for (const Flow& flow : FlowsOf(security, trade, trade["QUANTITY"].Int()))
      Move(market, trade, flow.currency, "NETOBL", flow.amount);
  });
}

}  // namespace simulator
