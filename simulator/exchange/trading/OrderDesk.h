#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "simulator/exchange/model/Table.h"
#include "simulator/exchange/trading/Book.h"

namespace simulator {

class Market;

/// What becomes of the part of an order that does not trade at once.
enum class Remainder {
  Queue,
  Withdraw,
  /// The order trades whole or not at all.
  FillOrKill,
  /// The order is cancelled if any of it would trade at once.
  BookOrCancel,
};

struct OrderTerms {
  Side side;
  /// None for a market order.
  std::optional<Decimal> price;
  int64_t quantity;
  /// Lots on top of the quantity that the book does not show.
  int64_t hidden = 0;
  Remainder remainder = Remainder::Queue;
  /// The price limits the average of the trades, not each of them.
  bool averagePrice = false;
  /// Trades at the best price only.
  bool onePrice = false;
};

/// Matches orders and negotiated deals that have been checked, and keeps ORDERS, NEGDEALS, TRADES, ALL_TRADES and the
/// figures of SECURITIES. Orders and deals are numbered in one series.
class OrderDesk {
public:
  /// Told when the lots that an order has resting in the book change, or those of an active deal.
  using OrderListener = std::function<void(const Row& security, const Row& order, int64_t change)>;
  /// Told of each new row of TRADES.
  using TradeListener = std::function<void(const Row& security, const Row& trade)>;

  explicit OrderDesk(Market& market) : market_(market) {}

  void OnOrder(OrderListener listener) { orderListeners_.push_back(std::move(listener)); }
  void OnTrade(TradeListener listener) { tradeListeners_.push_back(std::move(listener)); }

  const Book& BookOf(const Row& security) { return books_[&security]; }

  /// Enters a user's order. `details` are the values of its row that matching doesn't decide, such as the account.
  Row& Enter(Row& security, const OrderTerms& terms, Record details);
  void Withdraw(Row& order);

  /// Offers a negotiated deal: a row of NEGDEALS, active until it is accepted or withdrawn. `details` are the values of
  /// its row that its terms don't decide, such as the account and the counterparty.
  Row& EnterDeal(Row& security, Side side, Decimal price, int64_t lots, Record details);
  /// Enters the deal that accepts an active one on its terms, from the other side, and trades the two.
  Row& AcceptDeal(Row& security, Row& offer, Record details);
  void WithdrawDeal(Row& deal);
  /// The counterparty turns an active deal down.
  void RejectDeal(Row& deal);
  /// The central counterparty takes an active deal over the counter, and trades it; it keeps no row of its own.
  void ClearDeal(Row& security, Row& deal);
  /// Enters a deal between two accounts that needs no acceptance: a matched deal on each side, `own` on `side` and
  /// `other` on the opposite one, and their trade. Returns the first.
  Row& EnterComplexDeal(Row& security, Side side, Decimal price, int64_t lots, Record own, Record other);

  /// Enters an order of the crowd, which gets no row, and returns its number.
  int64_t EnterAnonymous(Row& security, const OrderTerms& terms);
  void WithdrawAnonymous(Row& security, Side side, Decimal price, int64_t number);

private:
  /// Trades the order and queues what may stay of it; returns the lots queued. `order` is null for the crowd.
  int64_t Match(Row& security, const OrderTerms& terms, int64_t number, Row* order);
  /// Returns the trade as ALL_TRADES has it.
  Record Trade(Row& security, Side aggressor, Row* incoming, const Book::Fill& fill);
  void FillOrder(const Row& security, Row& order, const Record& trade);
  Row& PutDeal(Row& security, Side side, Decimal price, int64_t lots, Record details);
  /// Numbers a trade of orders or deals that name the price, adds it to ALL_TRADES at the price that it deals at and
  /// counts it in the security's figures.
  Record PublishTrade(Row& security, Side aggressor, Decimal named, int64_t lots);
  /// The row of TRADES of one side, whose order or deal is `party`.
  void PutTrade(const Row& security, const Row& party, Record trade, const Value& number, const Value& counterparty);
  void CountTrade(Row& security, Decimal price, int64_t lots, const Value& time);
  void PublishQuotes(Row& security);
  void NotifyResting(const Row& security, const Row& order, int64_t change) const;

  Market& market_;
  std::map<const Row*, Book> books_;
  int64_t lastOrderNumber_ = 100000;
  int64_t lastTradeNumber_ = 500000;
  std::vector<OrderListener> orderListeners_;
  std::vector<TradeListener> tradeListeners_;
};

}  // namespace simulator
