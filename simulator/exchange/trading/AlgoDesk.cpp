#include "simulator/exchange/trading/AlgoDesk.h"

#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/gateway/TradingSystem.h"

namespace simulator {
namespace {

constexpr char kTradingBoard[] = "DVNQ";

bool Working(const Row& order) {
  return order["STATUS"] == "O" || order["STATUS"] == "I" || order["STATUS"] == "L";
}

/// Whether the clock has reached a time of the order's window, which lies on the day that the order was entered: an
/// order whose window ends just before midnight still runs to its end after it.
bool Reached(Clock::Time now, const Row& order, const Value& hhmmss) {
  return now >= Clock::At(static_cast<int>(order["ENTRYDATE"].Int()), static_cast<int>(hhmmss.Int()));
}

/// The number that the reply's parameters carry after the text.
Value ReplyParam(const std::string& reply, const std::string& name) {
  const std::string key = std::string(1, '\0') + name + "=";
  size_t at = reply.find(key);
  if (at == std::string::npos) at = reply.find(";" + name + "=");
  if (at == std::string::npos) return {};
  at += key.size();
  const size_t end = reply.find_first_of(std::string(";\0", 2), at);
  const auto number = Decimal::Parse(reply.substr(at, end == std::string::npos ? std::string::npos : end - at));
  return number ? Value(*number) : Value();
}

/// The code and text of an "ERROR: (307) text" reply.
std::pair<int, std::string> ErrorOf(const std::string& reply) {
  const size_t open = reply.find('(');
  const size_t close = reply.find(')', open);
  if (open == std::string::npos || close == std::string::npos) return {0, reply};
  std::string text = reply.substr(close + 1);
  text = text.substr(0, text.find('\0'));
  if (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return {std::stoi(reply.substr(open + 1, close - open - 1)), text};
}

}  // namespace

void WithdrawChildren(Market& market, const Row& order) {
  for (const Row& iteration : market["ALGO_ALGOITERATIONS"].Rows()) {
    if (iteration["ALGOORDERNO"] != order["ALGOORDERNO"] || iteration["LINKEDORDERNO"].IsNull()) continue;
    for (Row& child : market["ORDERS"].Rows()) {
      if (child["ORDERNO"] == iteration["LINKEDORDERNO"] && child["STATUS"] == "O") market.Desk().Withdraw(child);
    }
  }
}

void AlgoDesk::Follow() {
  const Clock::Time now = market_.Time().Instant();
  for (Row& order : market_["ALGO_ALGOORDERS"].Rows()) {
    if (!Working(order)) continue;
    if (order["STATUS"] == "I" && Reached(now, order, order["STARTTIME"])) order.Set({{"STATUS", "O"}});
    if (order["STATUS"] == "O") {
      for (Row& iteration : market_["ALGO_ALGOITERATIONS"].Rows()) {
        if (iteration["ALGOORDERNO"] == order["ALGOORDERNO"] && iteration["STATUS"] == "P" &&
            Reached(now, order, iteration["PLANNEDFIRETIME"])) {
          Fire(order, iteration);
        }
      }
    }
    Settle(order, now);
  }
}

namespace {

/// The price of a limit child order: the order's limit, or else the market's price moved by the order's shift, in
/// percent or in money, against the order's side, and rounded to the security's step.
Value ChildPrice(const Row& order, const Row* traded) {
  if (!order["PRICELIMIT"].IsNull() || !traded) return order["PRICELIMIT"];
  const Value& last = (*traded)["LAST"].IsNull() ? (*traded)["PREVPRICE"] : (*traded)["LAST"];
  const Value& kind = order["PRICESHIFTENTRYTYPE"];
  if (last.IsNull() || (kind != "P" && kind != "A")) return {};
  const Decimal base = last.Number();
  const Decimal shift = order["PRICESHIFT"].IsNull() ? Decimal() : order["PRICESHIFT"].Number();
  const Decimal amount = kind == "P" ? base * shift / Decimal(100) : shift;
  const Decimal price = order["BUYSELL"] == "B" ? base + amount : base - amount;
  const Decimal step = (*traded)["MINSTEP"].IsNull() ? Decimal() : (*traded)["MINSTEP"].Number();
  return step > Decimal() ? Value((price / step).Rounded(0) * step) : Value(price);
}

}  // namespace

void AlgoDesk::Fire(Row& order, Row& iteration) {
  const Row* traded = market_["SECURITIES"].Find({kTradingBoard, order["SECCODE"]});
  const bool swap = traded && (*traded)["INSTRID"] == "SWAP";
  const Message* enter = FindNamed(market_.Interface().Transactions(), swap ? "ORDER_SWAP" : "ORDER");
  const bool limit = swap || order["MKTLIMIT"] == "L";
  const Value price = limit ? ChildPrice(order, traded) : Value();
  Record params = {{"SECBOARD", kTradingBoard},
                   {"SECCODE", order["SECCODE"]},
                   {"BUYSELL", order["BUYSELL"]},
                   {"MKTLIMIT", limit ? Value("L") : order["MKTLIMIT"]},
                   {"QUANTITY", iteration["PLANNEDQUANTITY"]},
                   {"ACCOUNT", order["ACCOUNT"]},
                   {"CLIENTCODE", order["CLIENTCODE"]},
                   {"BROKERREF", order["BROKERREF"]}};
  if (limit) params.Put("PRICE", price);
  Record result = {{"FIRETIME", market_.Time().Now().time}, {"TYPE", "N"}};
  try {
    // The algo system places no child order while its own trading times close the instrument.
    CheckTradingTime(market_, "ALGO_TRADETIME", order["SECBOARD"], order["SECCODE"]);
    const std::string reply = market_.Execute(*enter, {market_.User(order["USERID"]), params}).Text();
    result.Put("STATUS", "M");
    result.Put("SUCCESS", "Y");
    result.Put("LINKEDORDERNO", ReplyParam(reply, "ORDERNO"));
    result.Put("QUANTITY", iteration["PLANNEDQUANTITY"]);
    result.Put("PRICE", price);
    result.Put("RESULTCODE", ErrorOf(reply).first);
    result.Put("RESULTMSG", ErrorOf(reply).second);
  } catch (const Refusal& refusal) {
    const auto [code, text] = ErrorOf(refusal.what());
    result.Put("STATUS", "R");
    result.Put("SUCCESS", "N");
    result.Put("RESULTCODE", code);
    result.Put("RESULTMSG", text);
  }
  iteration.Set(result);
  order.Set({{"ALGOITERATIONNO", iteration["ALGOITERATIONNO"]}});
}

void AlgoDesk::Settle(Row& order, Clock::Time now) {
  int64_t traded = 0;
  Decimal value;
  bool planned = false;
  for (const Row& iteration : market_["ALGO_ALGOITERATIONS"].Rows()) {
    if (iteration["ALGOORDERNO"] != order["ALGOORDERNO"]) continue;
    planned = planned || iteration["STATUS"] == "P";
    if (iteration["LINKEDORDERNO"].IsNull()) continue;
    for (const Row& trade : market_["TRADES"].Rows()) {
      if (trade["ORDERNO"] != iteration["LINKEDORDERNO"]) continue;
      traded += trade["QUANTITY"].Int();
      value = value + trade["PRICE"].Number() * Decimal(trade["QUANTITY"].Int());
    }
  }
  const int64_t quantity = order["QUANTITY"].Int();
  Record changes = {{"BALANCE", quantity - traded}};
  if (traded > 0) {
    // In the decimals of the instrument, as the trading system averages an order's trades.
    const Row* security = market_["ALGO_SECURITIES"].Find({order["SECBOARD"], order["SECCODE"]});
    const int decimals = security ? static_cast<int>((*security)["DECIMALS"].Int()) : 4;
    changes.Put("WAPRICE", (value / Decimal(traded)).Rounded(decimals));
  }
  if (traded >= quantity) {
    changes.Put("STATUS", "M");
  } else if (!planned && Reached(now, order, order["STOPTIME"])) {
    changes.Put("STATUS", "E");
    WithdrawChildren(market_, order);
  }
  order.Set(changes);
}

}  // namespace simulator
