#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "simulator/exchange/model/PlainText.h"

namespace simulator {

class AlgoDesk;
class Colleague;
class Crowd;
class Dealers;
class Reporters;
class RfsMakers;
class LoadBoard;
class Market;

struct ExchangeOptions {
  uint64_t seed = 1;
  /// Moves of the background traders a second. At 0 the market stands still between calls of `Exchange::Step`.
  int rate = 0;
  /// Opens with no orders, trades or negotiated deals, where otherwise the background traders have filled the books and
  /// the dealers have offered deals.
  bool emptyBooks = false;
  /// A user who trades along with the background traders, so that the firm has orders, trades and moving positions.
  std::string colleague{};

  /// The size of the board "LOAD", and how many of its rows change each second.
  int loadSecurities = 0;
  int loadRate = 0;

  /// A table that is not asked for complete comes in pages of about this size, which is at least 15000.
  size_t pageBytes = 60000;
  /// More definitions and rows, in the format of the data files. Rows with a known key change that row.
  std::string extraData{};
  /// External data by file name.
  std::map<std::string, std::string> externalFiles{};
  /// Keeps the clients' transactions for `Exchange::Transactions`.
  bool recordTransactions = true;
  /// Told of each client's transaction by name as it arrives, before it runs; on the gateway's thread.
  std::function<void(const std::string& name)> onArrival{};
  /// Told of each page of a table that a client reads, by the name that the client knows the table by, as the rows
  /// leave for it; on the gateway's thread.
  std::function<void(const std::string& table)> onRead{};
  Clock::Source clock = std::chrono::system_clock::now;
  /// Starts the exchange's clock at this moment, to run on from there at the pace of `clock`.
  std::optional<Clock::Time> start{};
};

/// A transaction that a client sent.
struct ReceivedTransaction {
  std::string user;
  std::string name;
  /// The parameter string as it came.
  std::string text;
  TextRecord params;
  std::vector<TextRecord> repeats;
  bool accepted = false;
  std::string reply;
};

/// The simulated exchange: a market behind a lock, and the thread that keeps it moving. All members may be called from
/// any thread.
class Exchange {
public:
  /// The market, held for as long as this lives.
  struct LockedMarket {
    std::unique_lock<std::recursive_mutex> lock;
    Market& market;

    Market& operator*() const { return market; }
    Market* operator->() const { return &market; }
  };

  explicit Exchange(ExchangeOptions options = {});
  ~Exchange();

  const ExchangeOptions& Options() const { return options_; }
  /// Differs from run to run, so that no client resumes from what it kept of another.
  int32_t SessionId() const { return sessionId_; }

  /// Lets the background traders make that many moves, and the dealers do what the clock has made due.
  void Step(int moves = 1);
  /// Changes that many rows of the board "LOAD".
  void ChangeLoadRows(int count);
  /// Opens the market afresh with its clock started at that moment, as `ExchangeOptions::start` does. For a test that
  /// needs a time of day or a date, before any client logs on.
  void StartClockAt(Clock::Time moment);
  /// Replaces the rates of the options. With both at 0, nothing changes by itself once this has returned.
  void SetRates(int rate, int loadRate = 0);

  /// The rows of all firms that have the given values. The values are also the parameters of a computed table.
  std::vector<TextRecord> Select(const std::string& table, const TextRecord& where = {});
  /// Changes the row that has the key among the values, or adds one.
  void Put(const std::string& table, const TextRecord& values);
  /// Runs a transaction as a user, past the gateways. Returns its reply or throws `Refusal`.
  std::string Execute(const std::string& user, const std::string& transaction, const TextRecord& params);
  /// What clients have sent, oldest first: all, or the transactions of one name.
  std::vector<ReceivedTransaction> Transactions(const std::string& name = {});

  /// Refuses, with the text, the n-th of the coming transactions of that name, or of the coming requests for rows of
  /// the table of that name (its load or a refresh).
  void Fail(const std::string& name, int nth = 1, std::string text = "Refused, as the test asked");
  /// Refuses every coming call of that name, as `Fail` does one, until `Release`: the rows of a table so withheld come
  /// in only with a request made after its release, whichever client or window asks first.
  void Withhold(const std::string& name, std::string text = "Refused, as the test asked");
  void Release(const std::string& name);
  /// Throws `Refusal` for the call that `Fail` or `Withhold` has ordered refused, and counts it otherwise.
  void CheckFailure(const std::string& name);

  /// Moves the clock to that moment, as if the time between had passed; the market goes on as it stood.
  void MoveClockTo(Clock::Time moment);

  /// The market, its trading day begun.
  LockedMarket Lock();
  void Remember(const ReceivedTransaction& transaction);

private:
  /// Makes the market and those who move it.
  void Open();
  void KeepMoving(const std::stop_token& stop);

  ExchangeOptions options_;
  const int32_t sessionId_;
  std::recursive_mutex lock_;
  std::unique_ptr<Market> market_;
  std::unique_ptr<LoadBoard> loadBoard_;
  std::unique_ptr<Crowd> crowd_;
  std::unique_ptr<Colleague> colleague_;
  std::unique_ptr<Dealers> dealers_;
  std::unique_ptr<Reporters> reporters_;
  std::unique_ptr<RfsMakers> rfsMakers_;
  std::unique_ptr<AlgoDesk> algoDesk_;
  std::vector<ReceivedTransaction> transactions_;
  struct OrderedFailure {
    /// Not counted down while the calls are withheld.
    int callsLeft = 0;
    std::string text;
    bool withheld = false;
  };
  std::map<std::string, OrderedFailure> failures_;
  int rate_ = 0;
  int loadRate_ = 0;
  std::jthread mover_;
};

}  // namespace simulator
