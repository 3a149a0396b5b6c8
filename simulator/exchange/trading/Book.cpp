#include "simulator/exchange/trading/Book.h"

#include <algorithm>

namespace simulator {

void Book::Add(Side side, Decimal price, Order order) {
  QueuesOf(side)[Rank(side, price)].push_back(order);
}

bool Book::Remove(Side side, Decimal price, int64_t number) {
  Queues& queues = QueuesOf(side);
  const auto queue = queues.find(Rank(side, price));
  if (queue == queues.end()) return false;
  const bool removed = std::erase_if(queue->second, [&](const Order& order) { return order.number == number; }) > 0;
  if (queue->second.empty()) queues.erase(queue);
  return removed;
}

std::vector<Book::Fill> Book::Preview(Side side, std::optional<Decimal> limit, int64_t quantity) const {
  const Side resting = Opposite(side);
  std::vector<Fill> fills;
  for (const auto& [rank, queue] : QueuesOf(resting)) {
    if (limit && rank > Rank(resting, *limit)) break;
    for (const Order& order : queue) {
      if (quantity == 0) return fills;
      fills.push_back({order.number, Rank(resting, rank), std::min(quantity, order.balance)});
      quantity -= fills.back().quantity;
    }
  }
  return fills;
}

std::vector<Book::Fill> Book::Take(Side side, int64_t quantity) {
  std::vector<Fill> fills = Preview(side, {}, quantity);
  Queues& queues = QueuesOf(Opposite(side));
  for (const Fill& fill : fills) {
    auto& queue = queues.begin()->second;
    if ((queue.front().balance -= fill.quantity) == 0) queue.pop_front();
    if (queue.empty()) queues.erase(queues.begin());
  }
  return fills;
}

std::vector<Book::Level> Book::Levels(Side side) const {
  std::vector<Level> levels;
  for (const auto& [rank, queue] : QueuesOf(side)) {
    Level& level = levels.emplace_back(Rank(side, rank), 0, std::ssize(queue));
    for (const Order& order : queue) level.quantity += std::min(order.balance, order.shown);
  }
  return levels;
}

}  // namespace simulator
