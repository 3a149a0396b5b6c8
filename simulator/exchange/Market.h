#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "simulator/exchange/Replies.h"
#include "simulator/exchange/model/Clock.h"
#include "simulator/exchange/model/PlainText.h"
#include "simulator/exchange/model/Table.h"
#include "simulator/exchange/trading/OrderDesk.h"

namespace simulator {

/// A user's transaction, or request for a table.
struct Call {
  /// The row of USERS.
  const Row& user;
  Record params;
  /// One record for each time that the block of repeated parameters was sent.
  std::vector<Record> repeats;

  const Value& operator[](std::string_view param) const { return params[param]; }
  bool ByOperator() const;
};

/// The whole state of the exchange, and the code that the topics have attached to its tables and transactions.
/// It has no lock of its own.
class Market {
public:
  /// Runs a transaction: returns an `Answer`, or calls `Refuse` before it changes anything.
  using Handler = std::function<Reply(Market&, const Call&)>;
  /// Fills a table that is worked out anew for every request.
  using Query = std::function<void(Market&, const Call&, Table& result)>;
  /// Tells whether the caller may see a row.
  using Restriction = std::function<bool(const Call&, const Row&)>;
  /// Tells whether some fields of a row that the caller sees are kept from him.
  using Concealment = std::function<bool(const Call&, const Row&)>;
  /// The value of a field that tells how a row stands to the caller, such as his part in it.
  using Relation = std::function<Value(const Call&, const Row&)>;

  Market(const std::vector<DataFile>& files, Clock clock);

  const Schema& Interface() const { return schema_; }
  const Clock& Time() const { return clock_; }
  /// Moves the clock to that moment, as if the time between had passed.
  void MoveClockTo(Clock::Time moment) { clock_.MoveTo(moment); }
  /// Begins a new trading day once the clock has passed midnight: the dates that the data files give from today move
  /// on, and then each of the topics' day handlers runs.
  void FollowClock();
  /// Runs at the start of each new trading day.
  void EachDay(std::function<void(Market&)> handler) { dayHandlers_.push_back(std::move(handler)); }
  OrderDesk& Desk() { return desk_; }
  /// Throws for a table that the data files don't define.
  Table& operator[](std::string_view table);
  /// The row of SECURITIES; refuses an unknown one.
  Row& Security(const Value& board, const Value& code);
  /// The row of USERS; refuses an unknown one.
  Row& User(const Value& id);
  /// Whether `clearer` clears for `firm`: one of the firm's settlement accounts is a second-level one of the clearer's.
  bool ClearsFor(const Value& clearer, const Value& firm) const;
  /// Whether the user's firm is `firm`, or clears for it.
  bool ActsFor(const Row& user, const Value& firm) const;
  /// Whether the caller may change or withdraw the order: an operator any, a firm's manager or administrator those of
  /// the firms that he acts for, a sponsored client's master the client's, and any other user his own alone.
  bool Manages(const Call& call, const Row& order) const;

  /// Counts the trading system's sessions of each firm, as they open (1) and end (-1).
  void Attend(const Value& firm, int change) { sessions_[firm] += change; }
  /// Whether a user of the firm is logged on to the trading system.
  bool Attended(const Value& firm) const;
  /// Ends the user's sessions of both systems: the user must log on again.
  void LogOff(const Value& user) { ++logoffs_[user]; }
  /// How often the user has been logged off, so that a session can tell whether it still stands.
  int LogOffs(const Value& user) const;

  void Handle(const std::string& transaction, Handler handler);
  void Compute(const std::string& table, Query query);
  /// Adds a restriction of the table's rows: the caller sees a row that each of them lets him see.
  void Restrict(const std::string& table, Restriction restriction);
  /// Sends the fields empty to a caller whom `concealment` keeps from them.
  void Conceal(const std::string& table, std::set<std::string> fields, Concealment concealment);
  /// Sends each caller the field's value as `relation` gives it for him, in place of the one that the row keeps.
  void Relate(const std::string& table, const std::string& field, Relation relation);

  /// A transaction without a handler is accepted and has no effect.
  Reply Execute(const Message& transaction, const Call& call);
  /// Null for a table whose rows are stored.
  const Query* QueryOf(const Message& table) const;
  /// Whether the row is the caller's to see and has the values that the call asks for.
  bool Shows(const Message& table, const Row& row, const Call& call) const;
  /// Whether the caller is kept from the row's value of the field.
  bool Conceals(const Message& table, const Row& row, const Call& call, const std::string& field) const;
  /// The row's value of the field as the caller is sent it: none where it is concealed from him.
  Value Served(const Message& table, const Row& row, const Call& call, const std::string& field,
               const Value& kept) const;

private:
  Market(const std::vector<Block>& blocks, Clock clock);

  const Schema schema_;
  Clock clock_;
  std::vector<DayCell> dayCells_;
  std::vector<std::function<void(Market&)>> dayHandlers_;
  std::map<std::string, Table, std::less<>> tables_;
  OrderDesk desk_{*this};
  std::map<std::string, Handler> handlers_;
  std::map<std::string, Query> queries_;
  std::map<std::string, std::vector<Restriction>> restrictions_;
  std::map<std::string, std::pair<std::set<std::string>, Concealment>> concealments_;
  std::map<std::pair<std::string, std::string>, Relation> relations_;
  std::map<Value, int> sessions_;
  std::map<Value, int> logoffs_;
};

}  // namespace simulator
