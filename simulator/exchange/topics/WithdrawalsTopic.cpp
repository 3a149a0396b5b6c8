#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/topics/OrdersTopic.h"
#include "simulator/exchange/topics/Topics.h"

namespace simulator {
namespace {

Reply Withdraw(Market& market, Row& order) {
  market.Desk().Withdraw(order);
  return Answer(Code::OrdersWithdrawn, "Order #{1} withdrawn"_said(order["ORDERNO"]), {{"ORDERNO", order["ORDERNO"]}});
}

Reply WithdrawOrder(Market& market, const Call& call) {
  return Withdraw(market, ActiveOrder(market, call));
}

bool MeetsPriceCondition(const Row& order, const Call& call) {
  if (call["CONDITION"] == "<") return order["PRICE"] < call["PRICE"];
  if (call["CONDITION"] == ">") return order["PRICE"] > call["PRICE"];
  return call["CONDITION"].IsNull() || order["PRICE"] == call["PRICE"];
}

/// Answers with a summary, then a line for each order; refuses conditions that pick none.
Reply WithdrawOrders(Market& market, const Call& call) {
  const Value& condition = call["CONDITION"];
  if (!condition.IsNull() && condition != "=" && condition != "<" && condition != ">")
    Refuse(Code::BadParameter, "Invalid value '{1}' for {2}"_said(condition, "CONDITION"));
  Record conditions = call.params;
  conditions.Put("USERID", call["TRADERID"]);
  conditions.Put("FIRMID", FirmNamed(market, call, call["FIRMID"]));
  conditions.Put("PRICE", {});
  conditions.Put("STATUS", "O");
  int count = 0;
  std::vector<Reply> lines;
  for (Row& order : market["ORDERS"].Rows()) {
    if (!market.Manages(call, order) || !order.Matches(conditions) || !MeetsPriceCondition(order, call)) continue;
    lines.push_back(Withdraw(market, order));
    ++count;
  }
  if (count == 0) Refuse(Code::UnknownOrder, "No active order meets the conditions"_said);
  Reply reply = Answer(Code::OrdersWithdrawn, "Orders withdrawn: {1}"_said(count));
  for (const Reply& line : lines) reply += line;
  return reply;
}

}  // namespace

void InstallWithdrawals(Market& market) {
  market.Handle("WD_ORDER", WithdrawOrder);
  market.Handle("WD_ORDERS", WithdrawOrders);
}

}  // namespace simulator
