#include "simulator/exchange/Exchange.h"

#include <algorithm>
#include <random>
#include <utility>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/topics/Topics.h"
#include "simulator/exchange/trading/AlgoDesk.h"
#include "simulator/exchange/trading/Colleague.h"
#include "simulator/exchange/trading/Crowd.h"
#include "simulator/exchange/trading/Dealers.h"
#include "simulator/exchange/trading/LoadBoard.h"
#include "simulator/exchange/trading/Reporters.h"
#include "simulator/exchange/trading/RfsMakers.h"

namespace simulator {
namespace {

using namespace std::chrono;

constexpr milliseconds kTick(10);

std::unique_ptr<Market> MakeMarket(const ExchangeOptions& options) {
  std::vector<DataFile> files = BuiltInData();
  files.push_back({"extra data", options.extraData});
  auto market = std::make_unique<Market>(files, Clock(options.clock, options.start));
  for (const auto install : kTopics) install(*market);
  return market;
}

/// Adds what a rate has earned in the time to `owed`, and takes the whole part out again.
int TakeDue(double& owed, int rate, duration<double> time) {
  owed += rate * time.count();
  const int due = static_cast<int>(owed);
  owed -= due;
  return due;
}

}  // namespace

Exchange::Exchange(ExchangeOptions options)
    : options_(std::move(options)), sessionId_(static_cast<int32_t>(1 + std::random_device()() % 999'999'999)) {
  Open();
  SetRates(options_.rate, options_.loadRate);
}

void Exchange::Open() {
  // Those who move the market go before the market that they hold on to.
  algoDesk_.reset();
  rfsMakers_.reset();
  reporters_.reset();
  dealers_.reset();
  colleague_.reset();
  crowd_.reset();
  loadBoard_.reset();
  market_ = MakeMarket(options_);
  loadBoard_ = std::make_unique<LoadBoard>(*market_, options_.loadSecurities, options_.seed);
  crowd_ = std::make_unique<Crowd>(*market_, options_.seed);
  if (!options_.emptyBooks) crowd_->OpenMarket();
  if (!options_.colleague.empty()) colleague_ = std::make_unique<Colleague>(*this, options_.colleague, options_.seed);
  dealers_ = std::make_unique<Dealers>(*market_, options_.seed, options_.emptyBooks);
  reporters_ = std::make_unique<Reporters>(*market_, options_.emptyBooks);
  rfsMakers_ = std::make_unique<RfsMakers>(*market_, options_.seed, !options_.emptyBooks);
  algoDesk_ = std::make_unique<AlgoDesk>(*market_);
}

void Exchange::StartClockAt(Clock::Time moment) {
  const std::lock_guard lock(lock_);
  options_.start = moment;
  Open();
}

Exchange::~Exchange() = default;

void Exchange::MoveClockTo(Clock::Time moment) {
  const std::lock_guard lock(lock_);
  market_->MoveClockTo(moment);
}

Exchange::LockedMarket Exchange::Lock() {
  std::unique_lock lock(lock_);
  market_->FollowClock();
  return {std::move(lock), *market_};
}

void Exchange::Step(int moves) {
  const std::lock_guard lock(lock_);
  market_->FollowClock();
  for (int i = 0; i < moves; ++i) {
    crowd_->Step();
    if (colleague_) colleague_->Step();
  }
  dealers_->Follow();
  reporters_->Follow();
  rfsMakers_->Follow();
  algoDesk_->Follow();
}

void Exchange::ChangeLoadRows(int count) {
  const std::lock_guard lock(lock_);
  loadBoard_->ChangeRows(count);
}

void Exchange::SetRates(int rate, int loadRate) {
  const std::lock_guard lock(lock_);
  rate_ = rate;
  loadRate_ = loadRate;
  if ((rate > 0 || loadRate > 0) && !mover_.joinable()) {
    mover_ = std::jthread([this](const std::stop_token& stop) { KeepMoving(stop); });
  }
}

std::vector<TextRecord> Exchange::Select(const std::string& name, const TextRecord& where) {
  const std::lock_guard lock(lock_);
  market_->FollowClock();
  const Table* table = &(*market_)[name];
  const Message& definition = table->Definition();
  std::vector<Field> fields = definition.outputs;
  fields.insert(fields.end(), definition.inputs.begin(), definition.inputs.end());
  const Record values = FromText(fields, where, market_->Time());

  Table computed(definition);
  if (const Market::Query* query = market_->QueryOf(definition)) {
    (*query)(*market_, {market_->User("OPERATOR"), values}, computed);
    table = &computed;
  }
  std::vector<TextRecord> rows;
  for (const Row& row : table->Rows()) {
    if (row.Matches(values)) rows.push_back(ToText(*table, row));
  }
  return rows;
}

void Exchange::Fail(const std::string& name, int nth, std::string text) {
  const std::lock_guard lock(lock_);
  failures_[name] = {nth, std::move(text)};
}

void Exchange::Withhold(const std::string& name, std::string text) {
  const std::lock_guard lock(lock_);
  failures_[name] = {.text = std::move(text), .withheld = true};
}

void Exchange::Release(const std::string& name) {
  const std::lock_guard lock(lock_);
  const auto failure = failures_.find(name);
  if (failure != failures_.end() && failure->second.withheld) failures_.erase(failure);
}

void Exchange::CheckFailure(const std::string& name) {
  const std::lock_guard lock(lock_);
  const auto failure = failures_.find(name);
  if (failure == failures_.end()) return;
  if (!failure->second.withheld && --failure->second.callsLeft > 0) return;
  const std::string text = failure->second.text;
  if (!failure->second.withheld) failures_.erase(failure);
  Refuse(Code::NotAllowed, Phrase::Verbatim(text));
}

void Exchange::Put(const std::string& name, const TextRecord& values) {
  const std::lock_guard lock(lock_);
  market_->FollowClock();
  Table& table = (*market_)[name];
  table.Put(FromText(table.Definition().outputs, values, market_->Time()));
}

std::string Exchange::Execute(const std::string& user, const std::string& name, const TextRecord& params) {
  const std::lock_guard lock(lock_);
  market_->FollowClock();
  const Message* transaction = FindNamed(market_->Interface().Transactions(), name);
  if (!transaction) throw std::logic_error("There is no transaction " + name);
  return market_->Execute(*transaction, {market_->User(user), FromText(transaction->inputs, params, market_->Time())})
      .Text();
}

std::vector<ReceivedTransaction> Exchange::Transactions(const std::string& name) {
  const std::lock_guard lock(lock_);
  std::vector<ReceivedTransaction> found;
  std::ranges::copy_if(transactions_, std::back_inserter(found), [&](const ReceivedTransaction& transaction) {
    return name.empty() || transaction.name == name;
  });
  return found;
}

void Exchange::Remember(const ReceivedTransaction& transaction) {
  const std::lock_guard lock(lock_);
  if (options_.recordTransactions) transactions_.push_back(transaction);
}

void Exchange::KeepMoving(const std::stop_token& stop) {
  double owedMoves = 0;
  double owedRows = 0;
  auto last = steady_clock::now();
  while (!stop.stop_requested()) {
    std::this_thread::sleep_for(kTick);
    const auto now = steady_clock::now();
    // A rate that the computer can't keep up with must not pile up work.
    const auto elapsed = std::min<steady_clock::duration>(now - std::exchange(last, now), 25 * kTick);
    const std::lock_guard lock(lock_);
    Step(TakeDue(owedMoves, rate_, elapsed));
    ChangeLoadRows(TakeDue(owedRows, loadRate_, elapsed));
  }
}

}  // namespace simulator
