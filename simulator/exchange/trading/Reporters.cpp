#include "simulator/exchange/trading/Reporters.h"

#include <algorithm>
#include <map>

namespace simulator {
namespace {

using namespace std::chrono_literals;

constexpr auto kAnswerPause = 2s;
constexpr char kCentralCounterparty[] = "KLZ000100000";

Value OtherSide(const Value& side) {
  return side == "B" ? "S" : "B";
}

}  // namespace

Reporters::Reporters(Market& market, bool quiet) : market_(market) {
  if (quiet) return;
  // The first firm has a report from the first member it traded with on one trade, and from the next on all of them.
  std::map<std::pair<Value, Value>, std::vector<const Row*>> byFirms;
  for (const Row& trade : market_["USTRADES"].Rows()) {
    if (trade["TYPE"] == "N") byFirms[{trade["FIRMID"], trade["CPFIRMID"]}].push_back(&trade);
  }
  if (byFirms.empty()) return;
  const Value first = market_["USTRADES"].Rows().front()["FIRMID"];
  int reported = 0;
  for (const auto& [firms, trades] : byFirms) {
    if (firms.first != first || firms.second == kCentralCounterparty) continue;
    Report(reported++ == 0 ? std::vector<const Row*>{trades.front()} : trades, "REPORT", {{"CLEARINGTYPE", "M"}});
    if (reported == 2) break;
  }
  seen_ = market_["REPORTS"].Rows().size();
}

void Reporters::Follow() {
  const Time now = market_.Time().Instant();
  Table& reports = market_["REPORTS"];
  for (; seen_ < reports.Rows().size(); ++seen_) {
    Row& report = reports.Rows()[seen_];
    if (report["STATUS"] == "O" && !own_.contains(report["REPORTNO"]) && !market_.Attended(report["CPFIRMID"]))
      waiting_.push_back({&report, now + kAnswerPause});
  }
  for (; !waiting_.empty() && waiting_.front().due <= now; waiting_.pop_front()) {
    if ((*waiting_.front().report)["STATUS"] == "O") Answer(*waiting_.front().report);
  }
}

void Reporters::Answer(const Row& report) {
  std::vector<const Row*> trades;
  const bool early = report["REPORTTYPE"] == "E";
  for (const Row& trade : market_["USTRADES"].Rows()) {
    if (trade[early ? "EARLYSETTLEREPORTNO" : "REPORTNO"] == report["REPORTNO"]) trades.push_back(&trade);
  }
  if (report["REPORTTYPE"] == "C") {
    // The compensation that one side pays, the other receives.
    const Value paid = report["COMPBS"].IsNull() ? Value() : OtherSide(report["COMPBS"]);
    Report(trades, "CANCEL_TRADE", {{"NUMTRADES", 1}, {"COMPBS", paid}, {"COMPVAL", report["COMPVAL"]}});
  } else {
    Report(trades, early ? "EARLY_SETTLE" : "REPORT", {{"CLEARINGTYPE", report["REPORTKIND"] == "S" ? "S" : "M"}});
  }
}

bool Reporters::Report(const std::vector<const Row*>& trades, const std::string& transaction, const Record& params) {
  if (trades.empty()) return false;
  // The practice firm's back office acts through the exchange's operator, in the name of the firm and its user.
  const Value& firm = (*trades.front())["CPFIRMID"];
  Table& users = market_["USERS"];
  const auto user =
      std::ranges::find_if(users.Rows(), [&](const Row& row) { return row["FIRMID"] == firm && row["STATUS"] == "A"; });
  const std::string name = (transaction == "CANCEL_TRADE" ? "OPR_CANCEL_USTRADE" : "OPR_" + transaction);
  const Message* definition = nullptr;
  for (const Message& message : market_.Interface().Transactions()) {
    if (message.name == name) definition = &message;
  }
  if (user == users.Rows().end() || !definition) return false;

  Call call{market_.User("OPERATOR"), params};
  call.params.Put("FIRMID", firm);
  call.params.Put("USERFIRMID", (*user)["USERID"]);
  if (trades.size() == 1 || transaction != "REPORT") {
    call.params.Put("TRADENO", (*trades.front())["TRADENO"]);
    call.params.Put("BUYSELL", OtherSide((*trades.front())["BUYSELL"]));
  } else {
    for (const Row* trade : trades)
      call.repeats.push_back({{"TRADENO", (*trade)["TRADENO"]}, {"BUYSELL", OtherSide((*trade)["BUYSELL"])}});
  }
  try {
    market_.Execute(*definition, call);
  } catch (const std::exception&) {
    return false;
  }
  own_.insert(market_["REPORTS"].Rows().back()["REPORTNO"]);
  return true;
}

}  // namespace simulator
