#include "simulator/exchange/trading/OrderDesk.h"

#include <algorithm>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/topics/Topics.h"
#include "simulator/exchange/trading/Instrument.h"

namespace simulator {
namespace {

/// How many lots of the fills can be taken before their average gets worse than the order's price.
int64_t LotsWithinAverage(const std::vector<Book::Fill>& fills, const OrderTerms& terms) {
  int64_t lots = 0;
  Decimal saved;
  for (const Book::Fill& fill : fills) {
    const Decimal excess = (fill.price - *terms.price) * Sign(terms.side);
    if (excess * fill.quantity > saved) {
      int64_t affordable = (saved / excess).Digits(0);
      if (excess * affordable > saved) --affordable;
      return lots + affordable;
    }
    saved += -excess * fill.quantity;
    lots += fill.quantity;
  }
  return lots;
}

/// How many lots of the order could trade now.
int64_t TradableLots(const Book& book, const OrderTerms& terms) {
  const auto fills =
      book.Preview(terms.side, terms.averagePrice ? std::nullopt : terms.price, terms.quantity + terms.hidden);
  if (terms.averagePrice) return LotsWithinAverage(fills, terms);
  int64_t lots = 0;
  for (const Book::Fill& fill : fills) {
    if (!terms.onePrice || fill.price == fills.front().price) lots += fill.quantity;
  }
  return lots;
}

}  // namespace

Row& OrderDesk::Enter(Row& security, const OrderTerms& terms, Record details) {
  const int64_t number = ++lastOrderNumber_;
  const int64_t lots = terms.quantity + terms.hidden;
  details.Put("ORDERNO", number);
  Row& order = market_["ORDERS"].Put(details);
  order.Set({{"ORDERTIME", market_.Time().Now().time},
             {"STATUS", "O"},
             {"BUYSELL", Letter(terms.side)},
             {"SECBOARD", security["SECBOARD"]},
             {"SECCODE", security["SECCODE"]},
             {"QUANTITY", terms.quantity},
             {"HIDDEN", terms.hidden},
             {"BALANCE", lots},
             {"SETTLECODE", security["SETTLECODE"]}});
  if (terms.price) {
    const Decimal value = TradeValue(security, DealtPrice(market_, security, *terms.price), lots);
    order.Set({{"PRICE", *terms.price}, {"VALUE", value}, {"COMMISSION", Commission(market_, security, value)}});
  }

  if (const int64_t queued = Match(security, terms, number, &order); queued > 0) {
    NotifyResting(security, order, queued);
  } else if (order["BALANCE"] != 0) {
    order.Set({{"STATUS", "C"}, {"WITHDRAWTIME", order["ORDERTIME"]}});
  }
  return order;
}

void OrderDesk::Withdraw(Row& order) {
  Row& security = market_.Security(order["SECBOARD"], order["SECCODE"]);
  WithdrawAnonymous(security, SideOf(order), order["PRICE"].Number(), order["ORDERNO"].Int());
  order.Set({{"STATUS", "W"}, {"WITHDRAWTIME", market_.Time().Now().time}});
  NotifyResting(security, order, -order["BALANCE"].Int());
}

int64_t OrderDesk::EnterAnonymous(Row& security, const OrderTerms& terms) {
  const int64_t number = ++lastOrderNumber_;
  Match(security, terms, number, nullptr);
  return number;
}

void OrderDesk::WithdrawAnonymous(Row& security, Side side, Decimal price, int64_t number) {
  if (books_[&security].Remove(side, price, number)) PublishQuotes(security);
}

int64_t OrderDesk::Match(Row& security, const OrderTerms& terms, int64_t number, Row* order) {
  Book& book = books_[&security];
  const int64_t lots = terms.quantity + terms.hidden;
  const int64_t tradable = TradableLots(book, terms);
  const bool killed = (terms.remainder == Remainder::FillOrKill && tradable < lots) ||
                      (terms.remainder == Remainder::BookOrCancel && tradable > 0);
  const int64_t taken = killed ? 0 : tradable;

  Decimal dealt;
  for (const Book::Fill& fill : book.Take(terms.side, taken))
    dealt += Trade(security, terms.side, order, fill)["VALUE"].Number();
  // The rest of a one-price order may still cross the book, and then it can't stay.
  const bool stays = (terms.remainder == Remainder::Queue || terms.remainder == Remainder::BookOrCancel) &&
                     terms.price && !terms.averagePrice && book.Preview(terms.side, terms.price, 1).empty();
  const int64_t queued = stays ? lots - taken : 0;
  // An order is charged the commission of its value while it may still deal; a market order, a killed one or one whose
  // rest is cancelled, that of what it dealt, if anything.
  if (order && (!terms.price || (queued == 0 && taken < lots)))
    order->Set({{"COMMISSION", dealt > Decimal() ? Value(Commission(market_, security, dealt)) : Value()}});
  if (queued > 0) book.Add(terms.side, *terms.price, {number, queued, terms.quantity});
  if (!killed) PublishQuotes(security);
  return queued;
}

Record OrderDesk::Trade(Row& security, Side aggressor, Row* incoming, const Book::Fill& fill) {
  Record trade = PublishTrade(security, aggressor, fill.price, fill.quantity);
  if (Row* resting = market_["ORDERS"].Find({fill.number})) {
    FillOrder(security, *resting, trade);
    NotifyResting(security, *resting, -fill.quantity);
  }
  if (incoming) FillOrder(security, *incoming, trade);
  return trade;
}

void OrderDesk::FillOrder(const Row& security, Row& order, const Record& trade) {
  order.Add("BALANCE", -trade["QUANTITY"].Number());
  if (order["BALANCE"] == 0) order.Set({{"STATUS", "M"}});
  PutTrade(security, order, trade, order["ORDERNO"], kCentralCounterparty);
}

Row& OrderDesk::EnterDeal(Row& security, Side side, Decimal price, int64_t lots, Record details) {
  Row& deal = PutDeal(security, side, price, lots, std::move(details));
  NotifyResting(security, deal, lots);
  return deal;
}

Row& OrderDesk::AcceptDeal(Row& security, Row& offer, Record details) {
  const Side side = Opposite(SideOf(offer));
  const Decimal price = offer["PRICE"].Number();
  const int64_t lots = offer["QUANTITY"].Int();
  Row& acceptance = PutDeal(security, side, price, lots, std::move(details));
  offer.Set({{"STATUS", "M"}});
  acceptance.Set({{"STATUS", "M"}});
  NotifyResting(security, offer, -lots);
  const Record trade = PublishTrade(security, side, price, lots);
  PutTrade(security, offer, trade, offer["DEALNO"], offer["CPFIRMID"]);
  PutTrade(security, acceptance, trade, acceptance["DEALNO"], acceptance["CPFIRMID"]);
  return acceptance;
}

void OrderDesk::WithdrawDeal(Row& deal) {
  deal.Set({{"STATUS", "W"}, {"WITHDRAWTIME", market_.Time().Now().time}});
  NotifyResting(market_.Security(deal["SECBOARD"], deal["SECCODE"]), deal, -deal["QUANTITY"].Int());
}

void OrderDesk::RejectDeal(Row& deal) {
  deal.Set({{"STATUS", "R"}, {"WITHDRAWTIME", market_.Time().Now().time}});
  NotifyResting(market_.Security(deal["SECBOARD"], deal["SECCODE"]), deal, -deal["QUANTITY"].Int());
}

void OrderDesk::ClearDeal(Row& security, Row& deal) {
  const int64_t lots = deal["QUANTITY"].Int();
  deal.Set({{"STATUS", "M"}});
  NotifyResting(security, deal, -lots);
  const Record trade = PublishTrade(security, SideOf(deal), deal["PRICE"].Number(), lots);
  PutTrade(security, deal, trade, deal["DEALNO"], deal["CPFIRMID"]);
}

Row& OrderDesk::EnterComplexDeal(Row& security, Side side, Decimal price, int64_t lots, Record own, Record other) {
  Row& first = PutDeal(security, side, price, lots, std::move(own));
  Row& second = PutDeal(security, Opposite(side), price, lots, std::move(other));
  first.Set({{"STATUS", "M"}});
  second.Set({{"STATUS", "M"}});
  const Record trade = PublishTrade(security, side, price, lots);
  PutTrade(security, first, trade, first["DEALNO"], first["CPFIRMID"]);
  PutTrade(security, second, trade, second["DEALNO"], second["CPFIRMID"]);
  return first;
}

Row& OrderDesk::PutDeal(Row& security, Side side, Decimal price, int64_t lots, Record details) {
  details.Put("DEALNO", ++lastOrderNumber_);
  Row& deal = market_["NEGDEALS"].Put(details);
  deal.Set({{"DEALTIME", market_.Time().Now().time},
            {"STATUS", "O"},
            {"BUYSELL", Letter(side)},
            {"SECBOARD", security["SECBOARD"]},
            {"SECCODE", security["SECCODE"]},
            {"PRICE", price},
            {"QUANTITY", lots},
            {"VALUE", TradeValue(security, DealtPrice(market_, security, price), lots)}});
  // A deal may settle by a code of its own.
  if (deal["SETTLECODE"].IsNull()) deal.Set({{"SETTLECODE", security["SETTLECODE"]}});
  return deal;
}

Record OrderDesk::PublishTrade(Row& security, Side aggressor, Decimal named, int64_t lots) {
  const Decimal price = DealtPrice(market_, security, named);
  const Record trade = {{"TRADENO", ++lastTradeNumber_},
                        {"TRADETIME", market_.Time().Now().time},
                        {"SECBOARD", security["SECBOARD"]},
                        {"SECCODE", security["SECCODE"]},
                        {"BUYSELL", Letter(aggressor)},
                        {"PRICE", price},
                        {"QUANTITY", lots},
                        {"VALUE", TradeValue(security, price, lots)}};
  market_["ALL_TRADES"].Put(trade);
  CountTrade(security, price, lots, trade["TRADETIME"]);
  return trade;
}

void OrderDesk::PutTrade(const Row& security, const Row& party, Record trade, const Value& number,
                         const Value& counterparty) {
  for (const char* field :
       {"BUYSELL", "USERID", "FIRMID", "ACCOUNT", "BANKACCID", "CLIENTCODE", "BROKERREF", "SETTLECODE"})
    trade.Put(field, party[field]);
  trade.Put("ORDERNO", number);
  // A negotiated deal may settle by another code than its instrument's, and then on that code's date.
  const Row* terms = party["SETTLECODE"].IsNull() ? nullptr : market_["SETTLECODES"].Find({party["SETTLECODE"]});
  trade.Put("SETTLEDATE", terms ? (*terms)["SETTLEDATE"] : security["SETTLEDATE"]);
  trade.Put("CPFIRMID", counterparty);
  trade.Put("CANCELLED", "N");
  trade.Put("COMMISSION", Commission(market_, security, trade["VALUE"].Number()));
  const Row& row = market_["TRADES"].Put(trade);
  for (const TradeListener& listener : tradeListeners_) listener(security, row);
}

void OrderDesk::CountTrade(Row& security, Decimal price, int64_t lots, const Value& time) {
  if (security["OPEN"].IsNull()) security.Set({{"OPEN", price}, {"HIGH", price}, {"LOW", price}});
  security.Add("NUMTRADES", 1);
  security.Add("VOLTODAY", Amount(security, lots));
  security.Add("VALTODAY", TradeValue(security, price, lots).Rounded(0));
  security.Add("PRICEVOLUME", price * Amount(security, lots));
  const Decimal average = security["PRICEVOLUME"].Number() / security["VOLTODAY"].Number();
  security.Set({{"LAST", price},
                {"CHANGE", price - security["PREVPRICE"].Number()},
                {"QTY", lots},
                {"TIME", time},
                {"HIGH", std::max(security["HIGH"].Number(), price)},
                {"LOW", std::min(security["LOW"].Number(), price)},
                {"WAPRICE", average.Rounded(static_cast<int>(security["DECIMALS"].Int()))}});
}

void OrderDesk::PublishQuotes(Row& security) {
  for (const Side side : {Side::Buy, Side::Sell}) {
    const auto levels = books_[&security].Levels(side);
    int64_t quantity = 0;
    int64_t orders = 0;
    for (const Book::Level& level : levels) {
      quantity += level.quantity;
      orders += level.orders;
    }
    const std::string name = side == Side::Buy ? "BID" : "OFFER";
    security.Set({{name, levels.empty() ? Value() : levels[0].price},
                  {name + "DEPTH", levels.empty() ? Value() : levels[0].quantity},
                  {name + "DEPTHT", quantity},
                  {"NUM" + name + "S", orders}});
  }
}

void OrderDesk::NotifyResting(const Row& security, const Row& order, int64_t change) const {
  for (const OrderListener& listener : orderListeners_) listener(security, order, change);
}

}  // namespace simulator
