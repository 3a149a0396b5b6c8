#include "simulator/exchange/topics/OrdersTopic.h"

#include "simulator/exchange/topics/Topics.h"
#include "simulator/exchange/trading/Instrument.h"

namespace simulator {
namespace {

constexpr int64_t kMaxLots = 1'000'000;
constexpr int64_t kMaxValue = 100'000'000'000;
constexpr int64_t kTradesOrders = 0x3;  // The bits of ORDERMETHODS for market and limit orders.

/// An order that has passed every check.
struct CheckedOrder {
  Row& security;
  OrderTerms terms;
  Record details;
};

Row& CheckSecurity(Market& market, const Call& call) {
  Row& security = market.Security(call["SECBOARD"], call["SECCODE"]);
  const Row* board = market["BOARDS"].Find({call["SECBOARD"]});
  if (!board || ((*board)["ORDERMETHODS"].Int() & kTradesOrders) == 0)
    Refuse(Code::NotTrading, "This board takes no orders");
  if (security["STATUS"] != "A" || (*board)["STATUS"] != "A") {
    Refuse(Code::NotTrading, "Trading in " + security["SECCODE"].Text() + " is suspended");
  }
  return security;
}

std::optional<Decimal> CheckPrice(const Row& security, const Call& call) {
  if (call["MKTLIMIT"] == "M") return {};
  const Decimal price = call["PRICE"].Number();
  if (call["PRICE"].IsNull() || (price <= 0 && !IsSwap(security))) Refuse(Code::BadPrice, "The order needs a price");
  if (!price.IsMultipleOf(security["MINSTEP"].Number())) {
    Refuse(Code::BadPrice, "The price is not a multiple of the price step " + security["MINSTEP"].Text());
  }
  if (const auto limits = PriceMoveLimits(security); limits && (price < limits->lower || price > limits->upper)) {
    Refuse(Code::BadPrice, "The price is outside the limits " + limits->lower.Text() + " - " + limits->upper.Text());
  }
  return price;
}

Remainder RemainderOf(const Value& letter) {
  if (letter == "W") return Remainder::Withdraw;
  if (letter == "N") return Remainder::FillOrKill;
  return letter == "B" ? Remainder::BookOrCancel : Remainder::Queue;
}

OrderTerms CheckTerms(const Row& security, const Call& call) {
  if (call["BUYSELL"] != "B" && call["BUYSELL"] != "S") Refuse(Code::BadParameter, "The order needs a direction");
  const OrderTerms terms{.side = call["BUYSELL"] == "B" ? Side::Buy : Side::Sell,
                         .price = CheckPrice(security, call),
                         .quantity = call["QUANTITY"].Int(),
                         .hidden = call["HIDDEN"].Int(),
                         .remainder = RemainderOf(call["IMMCANCEL"]),
                         .averagePrice = call["MKTLIMIT"] == "W",
                         .onePrice = call["SPLITFLAG"] == "O"};
  const int64_t lots = terms.quantity + terms.hidden;
  if (terms.quantity < 1 || terms.hidden < 0 || lots > kMaxLots) {
    Refuse(Code::BadQuantity, "The quantity must be from 1 to " + std::to_string(kMaxLots) + " lots");
  }
  if (TradeValue(security, terms.price.value_or(0), lots) > kMaxValue)
    Refuse(Code::BadQuantity, "The order's value is too large");
  return terms;
}

/// The firm whose account an order names, TRDACCFIRMID: the trader's own unless given, or one that it clears for.
const Value& CheckAccountFirm(const Market& market, const Row& trader, const Value& named) {
  const Value& own = trader["FIRMID"];
  if (named.IsNull()) return own;
  if (!market.ActsFor(trader, named)) {
    Refuse(Code::BadAccount, "Firm " + own.Text() + " does not clear for firm " + named.Text());
  }
  return named;
}

const Row& CheckAccount(Market& market, const Row& trader, const Call& call) {
  const Value& firm = CheckAccountFirm(market, trader, call["TRDACCFIRMID"]);
  const Value& id = call["ACCOUNT"];
  const Row* account = market["TRDACC"].Find({id, firm});
  if (!account) Refuse(Code::BadAccount, "Firm " + firm.Text() + " has no trading account '" + id.Text() + "'");
  if ((*account)["STATUS"] != "A") Refuse(Code::BadAccount, "Trading account '" + id.Text() + "' is suspended");
  return *account;
}

/// A client must be one of the firm's, and one that the account serves.
void CheckClient(Market& market, const Row& account, const Value& client) {
  if (client.IsNull()) return;
  if (!market["CLIENTCODES"].Find({client, account["FIRMID"]}))
    Refuse(Code::BadAccount, "The firm has no client '" + client.Text() + "'");
  bool linked = false;
  for (const Row& link : market["TRDACC_CLIENTCODE"].Rows()) {
    if (link["ACCOUNT"] != account["TRDACCID"]) continue;
    if (link["CLIENTCODE"] == client) return;
    linked = true;
  }
  if (linked)
    Refuse(Code::BadAccount,
           "Trading account '" + account["TRDACCID"].Text() + "' does not serve client '" + client.Text() + "'");
}

CheckedOrder CheckOrder(Market& market, const Call& call, const Row& trader) {
  if (trader["TRADINGSTATUS"] != "A") Refuse(Code::NotAllowed, trader["USERID"].Text() + " may not trade");
  Row& security = CheckSecurity(market, call);
  const OrderTerms terms = CheckTerms(security, call);
  const Row& account = CheckAccount(market, trader, call);
  CheckClient(market, account, call["CLIENTCODE"]);
  // The order is the account's firm's, whose positions it changes.
  Record details = {{"USERID", trader["USERID"]},
                    {"FIRMID", account["FIRMID"]},
                    {"BANKACCID", account["BANKACCID"]},
                    {"MKTLIMIT", call["MKTLIMIT"].IsNull() ? "L" : call["MKTLIMIT"]},
                    {"SPLITFLAG", terms.onePrice ? "O" : "S"},
                    {"ENTRYTYPE", "P"}};
  for (const char* field : {"ACCOUNT", "IMMCANCEL", "CLIENTCODE", "BROKERREF"}) details.Put(field, call[field]);
  return {security, terms, details};
}

std::string Enter(Market& market, const CheckedOrder& checked) {
  const Row& order = market.Desk().Enter(checked.security, checked.terms, checked.details);
  const int64_t traded = checked.terms.quantity + checked.terms.hidden - order["BALANCE"].Int();
  std::string text =
      (checked.terms.side == Side::Buy ? "Buy order #" : "Sell order #") + order["ORDERNO"].Text() + " accepted";
  if (traded > 0) text += ", " + std::to_string(traded) + " matched";
  if (order["STATUS"] == "C") text += ", " + order["BALANCE"].Text() + " cancelled";
  return Answer(Code::OrderAccepted, text, {{"ORDERNO", order["ORDERNO"]}});
}

/// An operator's order names the member's user in USERFIRMID.
Market::Handler EnterOrder(bool swap) {
  return [swap](Market& market, const Call& call) {
    const CheckedOrder order =
        CheckOrder(market, call, call["USERFIRMID"].IsNull() ? call.user : market.User(call["USERFIRMID"]));
    if (IsSwap(order.security) != swap)
      Refuse(Code::BadParameter, swap ? "The instrument is no swap" : "The instrument is a swap");
    return Enter(market, order);
  };
}

std::string AmendOrder(Market& market, const Call& call) {
  Row& old = ActiveOrder(market, call);
  const CheckedOrder order = CheckOrder(market, call, market.User(old["USERID"]));
  market.Desk().Withdraw(old);
  return Enter(market, order);
}

}  // namespace

Row& ActiveOrder(Market& market, const Call& call) {
  Row* order = market["ORDERS"].Find({call["ORDERNO"]});
  const std::string name = "Order #" + call["ORDERNO"].Text();
  if (!order || (!market.ActsFor(call.user, (*order)["FIRMID"]) && !call.ByOperator()))
    Refuse(Code::UnknownOrder, name + " is unknown");
  if ((*order)["STATUS"] != "O") Refuse(Code::UnknownOrder, name + " is not active");
  return *order;
}

void InstallOrders(Market& market) {
  market.Compute("ONEORDER", [](Market& market, const Call& call, Table& result) {
    const Row* order = market["ORDERS"].Find({call["ORDERNO"]});
    if (!order) return;
    Record values;
    for (const Field& field : result.Definition().outputs) values.Put(field.name, (*order)[field.name]);
    result.Put(values);
  });
  market.Handle("ORDER", EnterOrder(false));
  market.Handle("OPR_ORDER", EnterOrder(false));
  market.Handle("ORDER_SWAP", EnterOrder(true));
  market.Handle("OPR_ORDER_SWAP", EnterOrder(true));
  market.Handle("AMEND_ORDER", AmendOrder);
}

}  // namespace simulator
