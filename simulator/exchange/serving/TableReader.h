#pragma once

#include <set>
#include <string>

#include "simulator/exchange/Market.h"
#include "simulator/gateway/TradingSystem.h"

namespace simulator {

/// Where a client stands in a table. It travels in the cookie, so the exchange keeps nothing about opened tables.
struct Bookmark {
  /// The index of the table that the cookie was issued for.
  uint8_t table = 0;
  /// The client has every change up to this version. For a computed table: a hash of the rows it has.
  Version known = 0;
  /// A pass over the rows that a full reply cut short: the version at which it began, and its next row.
  Version passStart = 0;
  size_t nextRow = 0;
  std::string params;

  static Bookmark FromCookie(const std::string& cookie);
  std::string Cookie() const;
};

/// Encodes the rows of one table that are news to one user.
class TableReader {
public:
  /// `boards` are those that the user has selected; none means all.
  /// The names of fields marked `said` are in `language`, as the captions of the interface are.
  TableReader(Market& market, const Message& table, Call call, const std::set<std::string>& boards,
              const std::string& language = {})
      : market_(market), table_(table), call_(std::move(call)), boards_(boards), language_(language) {}

  /// Stops after the row that reaches `pageBytes`, and moves the bookmark.
  Rows Read(Bookmark& bookmark, size_t pageBytes);

private:
  Rows ReadChanges(const Table& table, Bookmark& bookmark, size_t pageBytes);
  Rows ReadWhole(const Table& table);
  Rows ReadComputed(const Market::Query& query, Bookmark& bookmark);
  /// Adds the row if the user sees it: whole when it is newer than `known`, else its keys and what changed since.
  void Add(Rows& rows, const Table& table, const Row& row, Version known);
  int PriceDecimals(const Table& table, const Row& row);

  Market& market_;
  const Message& table_;
  const Call call_;
  const std::set<std::string>& boards_;
  const std::string language_;
};

}  // namespace simulator
