#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/topics/OrdersTopic.h"
#include "simulator/exchange/topics/Topics.h"

namespace simulator {
namespace {

std::string Withdraw(Market& market, Row& order) {
  market.Desk().Withdraw(order);
  return Answer(Code::OrdersWithdrawn, "Order #" + order["ORDERNO"].Text() + " withdrawn",
                {{"ORDERNO", order["ORDERNO"]}});
}

std::string WithdrawOrder(Market& market, const Call& call) {
  return Withdraw(market, ActiveOrder(market, call));
}

bool MeetsPriceCondition(const Row& order, const Call& call) {
  if (call["CONDITION"] == "<") return order["PRICE"] < call["PRICE"];
  if (call["CONDITION"] == ">") return order["PRICE"] > call["PRICE"];
  return call["CONDITION"].IsNull() || order["PRICE"] == call["PRICE"];
}

/// Answers with a summary, then a line for each order; refuses conditions that pick none.
std::string WithdrawOrders(Market& market, const Call& call) {
  Record conditions = call.params;
  conditions.Put("USERID", call["TRADERID"]);
  conditions.Put("FIRMID", FirmNamed(market, call, call["FIRMID"]));
  conditions.Put("PRICE", {});
  conditions.Put("STATUS", "O");
  int count = 0;
  std::string lines;
  for (Row& order : market["ORDERS"].Rows()) {
    const bool allowed = market.ActsFor(call.user, order["FIRMID"]) || call.ByOperator();
    if (!allowed || !order.Matches(conditions) || !MeetsPriceCondition(order, call)) continue;
    lines += "\n" + Withdraw(market, order);
    ++count;
  }
  if (count == 0) Refuse(Code::UnknownOrder, "No active order meets the conditions");
  return Answer(Code::OrdersWithdrawn, "Orders withdrawn: " + std::to_string(count)) + lines;
}

}  // namespace

void InstallWithdrawals(Market& market) {
  market.Handle("WD_ORDER", WithdrawOrder);
  market.Handle("WD_ORDERS", WithdrawOrders);
}

}  // namespace simulator
