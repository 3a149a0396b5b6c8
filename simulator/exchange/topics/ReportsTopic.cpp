#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/topics/Topics.h"
#include "simulator/exchange/trading/Instrument.h"

namespace simulator {
namespace {

/// The trades of the days before the session are numbered below those of the session.
constexpr int64_t kFirstEarlierTrade = 400001;
constexpr int64_t kFirstReport = 4501;
/// What each practice firm holds of each currency at the start.
constexpr int64_t kStartingHolding = 5'000'000;
constexpr char kCentralCounterparty[] = "KLZ000100000";
/// The bank that settles the money of the trades that settle on their trade date, and the clearing centre, which
/// settles the later ones; each has its group of settlement positions.
constexpr char kSameDayBank[] = "HDQ";
constexpr char kClearingBank[] = "KLZ";

Value OtherSide(const Value& side) {
  return side == "B" ? "S" : "B";
}

/// The status of a side that has no report of its own and none of the counterparty's: a member's side of a margin call
/// awaits its answer, as if the central counterparty had reported it; any other side is not reported.
Value Unreported(const Value& type, const Value& firm) {
  return type == "D" && firm != kCentralCounterparty ? "U" : "G";
}

const Row* DefaultAccount(Market& market, const Value& firm) {
  for (const Row& account : market["TRDACC"].Rows()) {
    if (account["FIRMID"] == firm && account["TYPE"] == "D" && account["STATUS"] == "A") return &account;
  }
  return nullptr;
}

Value InstrumentType(Market& market, const Row& security) {
  if (!security["INSTRTYPE"].IsNull()) return security["INSTRTYPE"];
  const Row* group = market["INSTRUMENTS"].Find({security["INSTRID"]});
  return group ? (*group)["INSTRTYPE"] : Value("B");
}

/// One side of a trade for USTRADES, of `firm` on `account`, with `counterparty` on the other side, settled by the
/// code on its date.
Record UnsettledSide(Market& market, const Row& security, const Value& tradeNo, const Value& side, int64_t lots,
                     const Value& amount, const Value& firm, const Value& account, const Value& counterparty,
                     const Value& cpAccount, const Value& settleCode, const Value& settleDate) {
  const Row* trdAcc = account.IsNull() ? nullptr : market["TRDACC"].Find({account, firm});
  const bool today = settleDate == Value(market.Time().SessionDate());
  return {{"TRADENO", tradeNo},
          {"BUYSELL", side},
          {"TYPE", "N"},
          {"STATUS", "G"},
          {"URGENCYFLAG", today ? "Y" : "N"},
          {"SECBOARD", security["SECBOARD"]},
          {"SECCODE", security["SECCODE"]},
          {"INSTRTYPE", InstrumentType(market, security)},
          {"SETTLECODE", settleCode},
          {"SETTLEDATE", settleDate},
          {"BALANCE", lots},
          {"PRECISEBALANCE", Amount(security, lots)},
          {"AMOUNT", amount},
          {"CURRENCYID", security["CURRENCYID"]},
          {"FIRMID", firm},
          {"TRDACCID", account},
          {"BANKACCID", trdAcc ? (*trdAcc)["BANKACCID"] : Value()},
          {"BANKID", today ? kSameDayBank : kClearingBank},
          {"CPFIRMID", counterparty},
          {"CPTRDACCID", cpAccount}};
}

/// Both sides of a trade of `firm`, which buys or sells, with `counterparty`.
void PutBothSides(Market& market, const Row& security, const Value& tradeNo, Side side, int64_t lots, const Value& firm,
                  const Value& counterparty, const Value& settleDate) {
  const Value amount = TradeValue(security, security["PREVPRICE"].Number(), lots);
  const Row* account = DefaultAccount(market, firm);
  const Row* cpAccount = DefaultAccount(market, counterparty);
  const Value accountId = account ? (*account)["TRDACCID"] : Value();
  const Value cpAccountId = cpAccount ? (*cpAccount)["TRDACCID"] : Value();
  market["USTRADES"].Put(UnsettledSide(market, security, tradeNo, Letter(side), lots, amount, firm, accountId,
                                       counterparty, cpAccountId, security["SETTLECODE"], settleDate));
  market["USTRADES"].Put(UnsettledSide(market, security, tradeNo, OtherSide(Letter(side)), lots, amount, counterparty,
                                       cpAccountId, firm, accountId, security["SETTLECODE"], settleDate));
}

/// The settlement positions of POSITIONS follow the unsettled trades: each has what it had at the start with what its
/// settled trades have brought and taken, and plans for what the trades that the firm has reported will pay out. A
/// buy pays its amount, a sell brings it in. Rows of settlement accounts that the data doesn't name start with nothing.
///
/// Each side of a trade keeps its share of one position's sums, counted again whenever its row changes, so that
/// settling costs what has changed since the last time rather than the whole day's trades. A report's type never
/// changes, so the share of a side whose row stands still stands too.
class Settlement {
public:
  explicit Settlement(Market& market) : market_(market) {
    for (const Row& position : market["POSITIONS"].Rows()) {
      if (position["POSNGROUP"] == "T" || position["POSNGROUP"] == "Y")
        touched_.push_back(
            Position({position["FIRMID"], position["CURRCODE"], position["TAG"], position["BANKACCID"]}));
    }
    for (const Row& trade : market["USTRADES"].Rows()) changed_.push_back(&trade);
  }

  /// Takes note of a row of USTRADES that has been added or changed.
  void Follow(const Row& trade) { changed_.push_back(&trade); }

  /// Brings the positions up to the trades as they stand.
  void Settle() {
    std::ranges::sort(changed_);
    changed_.erase(std::ranges::unique(changed_).begin(), changed_.end());
    for (const Row* trade : changed_) Recount(*trade);
    changed_.clear();
    std::ranges::sort(touched_, [](Positions::iterator a, Positions::iterator b) { return a->first < b->first; });
    touched_.erase(std::ranges::unique(touched_).begin(), touched_.end());
    for (const Positions::iterator position : touched_) Write(position->first, position->second);
    touched_.clear();
  }

private:
  using Key = std::vector<Value>;
  struct Money {
    Decimal settled;
    Decimal payable;
  };
  using Positions = std::map<Key, Money>;
  /// What a side of a trade adds to one position.
  struct Share {
    Positions::iterator position;
    Money money;
  };

  Positions::iterator Position(Key key) { return positions_.try_emplace(std::move(key)).first; }

  void Recount(const Row& trade) {
    if (const auto counted = shares_.find(&trade); counted != shares_.end()) {
      Money& money = counted->second.position->second;
      money.settled = money.settled - counted->second.money.settled;
      money.payable = money.payable - counted->second.money.payable;
      touched_.push_back(counted->second.position);
      shares_.erase(counted);
    }
    if (trade["BANKACCID"].IsNull()) return;
    const bool sameDay = trade["BANKID"] == kSameDayBank;
    Share share{Position({trade["FIRMID"], trade["CURRENCYID"], sameDay ? "BANK" : "CLRG", trade["BANKACCID"]}), {}};
    const Decimal amount = trade["BUYSELL"] == "B" ? -trade["AMOUNT"].Number() : trade["AMOUNT"].Number();
    if (trade["STATUS"] == "S") {
      // A trade that both sides have rejected settles without its money.
      const Row* report = market_["REPORTS"].Find({trade["REPORTNO"]});
      if (!report || (*report)["REPORTTYPE"] != "C") share.money.settled = amount;
    } else if ((trade["STATUS"] == "P" || trade["STATUS"] == "N") && amount < 0) {
      share.money.payable = amount;
    }
    Money& money = share.position->second;
    money.settled += share.money.settled;
    money.payable += share.money.payable;
    touched_.push_back(share.position);
    shares_.emplace(&trade, share);
  }

  void Write(const Key& key, const Money& money) {
    Table& table = market_["POSITIONS"];
    Row* position = table.Find(key);
    if (!position) {
      const bool sameDay = key[2] == "BANK";
      position = &table.Put({{"FIRMID", key[0]},
                             {"CURRCODE", key[1]},
                             {"TAG", key[2]},
                             {"BANKACCID", key[3]},
                             {"POSNGROUP", sameDay ? "T" : "Y"},
                             {"DESCRIPTION", sameDay ? "Same-day settlement" : "Clearing settlement"},
                             {"OPENBAL", Decimal()},
                             {"ORDERBUY", Decimal()},
                             {"LIMIT1SET", "Y"},
                             {"LIMIT1", Decimal()},
                             {"LIMIT2SET", "N"},
                             {"UPPERLIMITSET", "N"},
                             {"USERLIMITSET", "N"}});
    }
    const Decimal settled = (*position)["OPENBAL"].Number() + money.settled;
    position->Set({{"NETOBL", money.settled},
                   {"CURRENTPOS", settled},
                   {"SETTLEBAL", settled},
                   {"ORDERSELL", -money.payable},
                   {"PLANNEDPOS", settled + money.payable},
                   {"MAXLIMIT", LargerLimit(*position)}});
  }

  Market& market_;
  Positions positions_;
  std::unordered_map<const Row*, Share> shares_;
  /// The rows of USTRADES added or changed since the last settling, and the positions whose sums have moved.
  std::vector<const Row*> changed_;
  std::vector<Positions::iterator> touched_;
};

/// A trade that has not settled yet joins USTRADES, and so does the central counterparty's side of a trade in the
/// order book, which TRADES doesn't show.
void FollowTrade(Market& market, Settlement& settlement, const Row& security, const Row& trade) {
  Table& trades = market["USTRADES"];
  const Value& counterparty = trade["CPFIRMID"];
  const Row* cpAccount = DefaultAccount(market, counterparty);
  const Value cpAccountId = cpAccount ? (*cpAccount)["TRDACCID"] : Value();
  // A negotiated deal may settle by another code than its instrument's, on whose date the trade settles.
  const Value& code = trade["SETTLECODE"].IsNull() ? security["SETTLECODE"] : trade["SETTLECODE"];
  trades.Put(UnsettledSide(market, security, trade["TRADENO"], trade["BUYSELL"], trade["QUANTITY"].Int(),
                           trade["VALUE"], trade["FIRMID"], trade["ACCOUNT"], counterparty, cpAccountId, code,
                           trade["SETTLEDATE"]));
  if (!trades.Find({trade["TRADENO"], OtherSide(trade["BUYSELL"])})) {
    trades.Put(UnsettledSide(market, security, trade["TRADENO"], OtherSide(trade["BUYSELL"]), trade["QUANTITY"].Int(),
                             trade["VALUE"], counterparty, cpAccountId, trade["FIRMID"], trade["ACCOUNT"], code,
                             trade["SETTLEDATE"]));
  }
  settlement.Settle();
}

/// The practice firms come with trades of the days before, two with each other member and the central counterparty,
/// and a margin call of the central counterparty.
void PutEarlierTrades(Market& market) {
  std::vector<Value> members;
  for (const Row& firm : market["FIRMS"].Rows()) {
    if (IsTradingMember(firm)) members.push_back(firm["FIRMID"]);
  }
  const Row& dollar = market.Security("DVNQ", "USDRUB_TOM");
  const Row& euro = market.Security("DVNQ", "EURRUB_TOD");
  const Value today = market.Time().SessionDate();
  const Value tomorrow = market.Time().SessionDate(1);
  int64_t number = kFirstEarlierTrade;
  for (size_t i = 0; i < members.size(); ++i) {
    for (size_t j = i + 1; j < members.size(); ++j) {
      PutBothSides(market, dollar, number++, Side::Buy, 5 + static_cast<int64_t>(i + j), members[i], members[j],
                   tomorrow);
      PutBothSides(market, euro, number++, Side::Sell, 3, members[i], members[j], today);
    }
    PutBothSides(market, dollar, number++, Side::Sell, 2, members[i], kCentralCounterparty, tomorrow);
    PutBothSides(market, euro, number, Side::Buy, 1, members[i], kCentralCounterparty, today);
    for (const Value& side : {Value("B"), Value("S")}) {
      Row& call = *market["USTRADES"].Find({number, side});
      call.Set({{"TYPE", "D"}, {"STATUS", Unreported("D", call["FIRMID"])}});
    }
    ++number;
  }
  // The first sale of euros between two members awaits the word of the custodian of both.
  for (const Value& side : {Value("B"), Value("S")}) {
    if (Row* trade = market["USTRADES"].Find({kFirstEarlierTrade + 1, side})) trade->Set({{"CUSTODIANCONFIRM", "W"}});
  }
}

/// A custodian's confirmation or refusal of a side of a trade that awaits it.
Reply ConfirmAsCustodian(Market& market, const Call& call) {
  Row* side = market["USTRADES"].Find({call["TRADENO"], call["BUYSELL"]});
  if (!side) Refuse(Code::BadParameter, "Unknown trade {1}"_said(call["TRADENO"]));
  if ((*side)["CUSTODIANCONFIRM"].IsNull())
    Refuse(Code::NotAllowed, "Trade {1} awaits no custodian"_said(call["TRADENO"]));
  const bool confirmed = call["ACCEPTDECLINE"] == "A";
  side->Set({{"CUSTODIANCONFIRM", confirmed ? "A" : "D"}});
  return Answer(Code::Done, confirmed ? "Trade confirmed"_said : "Trade declined"_said);
}

/// The firm in whose name the call reports: the caller's, or for an operator the member of FIRMID, else that of the
/// member's user in USERFIRMID, else the firm whose side of a trade the call names alone. `refusal` answers a member's
/// user who is not a manager.
Value ReportingFirm(Market& market, const Call& call,
                    const Phrase& refusal = "Only a manager of the firm reports its trades"_said) {
  if (!call.ByOperator()) {
    CheckManager(call, refusal);
    return call.user["FIRMID"];
  }
  Value firm = call["FIRMID"];
  if (firm.IsNull() && !call["USERFIRMID"].IsNull()) {
    if (const Row* user = market["USERS"].Find({call["USERFIRMID"]})) firm = (*user)["FIRMID"];
  }
  if (firm.IsNull() && !call["TRADENO"].IsNull() && call.repeats.empty()) {
    if (const Row* side = market["USTRADES"].Find({call["TRADENO"], call["BUYSELL"]})) firm = (*side)["FIRMID"];
  }
  if (firm.IsNull()) Refuse(Code::BadParameter, "The report needs the member's firm"_said);
  if (!market["FIRMS"].Find({firm})) Refuse(Code::UnknownUser, "Unknown firm '{1}'"_said(firm));
  return firm;
}

/// The sides that the call names, TRADENO and BUYSELL once or in each repeat.
std::vector<Row*> NamedTrades(Market& market, const Call& call, const Value& firm, const Value& type) {
  std::vector<Record> named;
  if (!call["TRADENO"].IsNull()) named.push_back({{"TRADENO", call["TRADENO"]}, {"BUYSELL", call["BUYSELL"]}});
  for (const Record& repeat : call.repeats) named.push_back(repeat);
  if (named.empty()) Refuse(Code::BadParameter, "The report names no trades"_said);
  if (!call["NUMTRADES"].IsNull() && call["NUMTRADES"].Int() != std::ssize(named)) {
    Refuse(Code::BadParameter, "The report names {1} {1:trade;trades}, not {2}"_said(named.size(), call["NUMTRADES"]));
  }
  std::vector<Row*> trades;
  std::set<Value> numbers;
  for (const Record& side : named) {
    const Phrase name = "Trade #{1} ({2})"_said(side["TRADENO"], side["BUYSELL"]);
    Row* trade = market["USTRADES"].Find({side["TRADENO"], side["BUYSELL"]});
    if (!trade || (*trade)["FIRMID"] != firm)
      Refuse(Code::UnknownOrder, "{1} is not an unsettled trade of the firm"_said(name));
    if ((*trade)["STATUS"] == "S") Refuse(Code::NoMatch, "{1} is settled already"_said(name));
    if ((*trade)["STATUS"] == "P" || ((*trade)["STATUS"] == "N" && type != "S"))
      Refuse(Code::NoMatch, "{1} is in report #{2} already"_said(name, (*trade)["REPORTNO"]));
    if (!numbers.insert(side["TRADENO"]).second)
      Refuse(Code::NoMatch, "Both sides of trade #{1} are named"_said(side["TRADENO"]));
    if (!trades.empty() && (*trade)["CPFIRMID"] != (*trades.front())["CPFIRMID"])
      Refuse(Code::NoMatch, "The trades are with more than one counterparty"_said);
    trades.push_back(trade);
  }
  return trades;
}

/// The report of the counterparty that names exactly the other sides of `trades`, or null.
Row* MatchingReport(Market& market, const std::vector<Row*>& trades, const Value& type) {
  Table& ustrades = market["USTRADES"];
  Value number;
  for (const Row* trade : trades) {
    const Row* other = ustrades.Find({(*trade)["TRADENO"], OtherSide((*trade)["BUYSELL"])});
    if (!other) return nullptr;
    const Value& reported = type == "E" ? (*other)["EARLYSETTLEREPORTNO"] : (*other)["REPORTNO"];
    if (reported.IsNull() || (!number.IsNull() && reported != number)) return nullptr;
    number = reported;
  }
  Row* report = market["REPORTS"].Find({number});
  if (!report || (*report)["STATUS"] != "O" || (*report)["REPORTTYPE"] != type) return nullptr;
  const auto named = std::ranges::count_if(ustrades.Rows(), [&](const Row& row) {
    return (type == "E" ? row["EARLYSETTLEREPORTNO"] : row["REPORTNO"]) == number;
  });
  return named == std::ssize(trades) ? report : nullptr;
}

/// What a trading account of a firm holds of a security, by FIRMID, SECCODE and ACCOUNT: its holding at the start,
/// with what its settled trades brought and took; and plans for what the sales that the firm has reported will take,
/// as the money positions plan for what their purchases will pay.
struct Holding {
  Value bankAcc;
  Decimal settled = Decimal(kStartingHolding);
  Decimal deliverable;

  Decimal Planned() const { return settled + deliverable; }
};
using HoldingKey = std::vector<Value>;

std::map<HoldingKey, Holding> Holdings(Market& market) {
  std::map<HoldingKey, Holding> holdings;
  for (const Row& trade : market["USTRADES"].Rows()) {
    if (trade["TYPE"] != "N" || trade["TRDACCID"].IsNull()) continue;
    Holding& holding = holdings[{trade["FIRMID"], trade["SECCODE"], trade["TRDACCID"]}];
    holding.bankAcc = trade["BANKACCID"];
    const Decimal quantity = trade["PRECISEBALANCE"].Number();
    if (trade["STATUS"] == "S") {
      holding.settled += trade["BUYSELL"] == "B" ? quantity : -quantity;
    } else if ((trade["STATUS"] == "P" || trade["STATUS"] == "N") && trade["BUYSELL"] == "S") {
      holding.deliverable += Decimal() - quantity;
    }
  }
  return holdings;
}

/// Refuses (308) a report whose sales would take the planned holding of a trading account whose sales are checked
/// against its holdings (CHECK_HOLDINGS) below the sell limit of HOLDING_LIMITS, or below nothing where it has none.
/// A side whose reports differ counts already.
void CheckHoldingsCover(Market& market, const std::vector<Row*>& trades) {
  std::map<HoldingKey, Decimal> sold;
  for (const Row* trade : trades) {
    if ((*trade)["TYPE"] != "N" || (*trade)["BUYSELL"] != "S" || (*trade)["STATUS"] == "N") continue;
    const Row* account = market["TRDACC"].Find({(*trade)["TRDACCID"], (*trade)["FIRMID"]});
    if (account && (*account)["CHECK_HOLDINGS"] == "Y")
      sold[{(*trade)["FIRMID"], (*trade)["SECCODE"], (*trade)["TRDACCID"]}] += (*trade)["PRECISEBALANCE"].Number();
  }
  if (sold.empty()) return;
  const std::map<HoldingKey, Holding> holdings = Holdings(market);
  for (const auto& [key, quantity] : sold) {
    const Decimal planned = holdings.at(key).Planned() - quantity;
    const Row* limits = market["HOLDING_LIMITS"].Find(key);
    const Decimal least = limits ? (*limits)["LIMITSELL"].Number() : Decimal();
    if (planned >= least) continue;
    Refuse(Code::BadQuantity, "The planned holding of {1} on trading account '{2}' would fall to {3}, below {4}"_said(
                                  key[1], key[2], Phrase::Amount(planned), Phrase::Amount(least)));
  }
}

void Withdraw(Market& market, Row& report);

Reply Enter(Market& market, Settlement& settlement, const Call& call, const Value& type) {
  // A report is held to no money limit, yet only a user who may relax the risk checks asks for that.
  RiskChecksOf(call);
  const Value firm = ReportingFirm(market, call);
  const std::vector<Row*> trades = NamedTrades(market, call, firm, type);
  if (type == "S") CheckHoldingsCover(market, trades);
  Table& reports = market["REPORTS"];
  // A new report on a trade whose reports differ takes the place of the firm's earlier one.
  if (type == "S") {
    for (const Row* trade : trades) {
      Row* earlier = (*trade)["STATUS"] == "N" ? reports.Find({(*trade)["REPORTNO"]}) : nullptr;
      if (earlier && (*earlier)["STATUS"] == "O") Withdraw(market, *earlier);
    }
  }
  const int64_t number = kFirstReport + std::ssize(reports.Rows());
  const std::string kind = call["CLEARINGTYPE"] == "S" ? "S" : trades.size() == 1 ? "1" : "N";
  Decimal value;
  for (const Row* trade : trades) value += (*trade)["AMOUNT"].Number();
  const Row& first = *trades.front();
  Row& report = reports.Put(
      {{"REPORTNO", number},
       {"REPORTTIME", market.Time().Now().time},
       {"STATUS", "O"},
       {"REPORTTYPE", type},
       {"REPORTKIND", kind},
       {"VALUE", value},
       {"FIRMID", firm},
       {"TRDACCID", first["TRDACCID"]},
       {"CPFIRMID", first["CPFIRMID"]},
       {"CPTRDACCID", first["CPTRDACCID"]},
       {"USERID", call.ByOperator() && !call["USERFIRMID"].IsNull() ? call["USERFIRMID"] : call.user["USERID"]},
       {"COMMISSION", Decimal()},
       {"COMPBS", call["COMPBS"]},
       {"COMPVAL", call["COMPVAL"]}});
  Row* matched = MatchingReport(market, trades, type);
  const std::string reportField = type == "E" ? "EARLYSETTLEREPORTNO" : "REPORTNO";
  const std::string cpReportField = type == "E" ? "EARLYSETTLECPREPORTNO" : "CPREPORTNO";
  for (Row* trade : trades) {
    Row& other = *market["USTRADES"].Find({(*trade)["TRADENO"], OtherSide((*trade)["BUYSELL"])});
    // Where the counterparty's own report on the trade stands and this one doesn't match it, the reports differ.
    const bool differs = !matched && type == "S" && !other["REPORTNO"].IsNull();
    trade->Set({{reportField, number}, {"STATUS", matched ? "S" : differs ? "N" : "P"}});
    other.Set({{cpReportField, number}});
    if (matched || differs) {
      other.Set({{"STATUS", matched ? "S" : "N"}});
    } else if (other["STATUS"] == "G") {
      other.Set({{"STATUS", "U"}});
    }
  }
  settlement.Settle();
  if (!matched) return Answer(Code::Done, "Report on {1} {1:trade;trades} entered as #{2}"_said(trades.size(), number));
  matched->Set({{"STATUS", "M"}});
  report.Set({{"STATUS", "M"}});
  return Answer(Code::Done, "Report matches #{1}, {2} {2:trade;trades} settled; entered as #{3}"_said(
                                (*matched)["REPORTNO"], trades.size(), number));
}

Market::Handler EnterReport(const std::shared_ptr<Settlement>& settlement, const Value& type) {
  return [settlement, type](Market& market, const Call& call) { return Enter(market, *settlement, call, type); };
}

/// A report no longer stands: its trades may be reported again.
void Withdraw(Market& market, Row& report) {
  const Value& number = report["REPORTNO"];
  const bool early = report["REPORTTYPE"] == "E";
  for (Row& trade : market["USTRADES"].Rows()) {
    if (trade[early ? "EARLYSETTLEREPORTNO" : "REPORTNO"] == number) {
      trade.Set({{early ? "EARLYSETTLEREPORTNO" : "REPORTNO", Value()}});
      if (!early) {
        trade.Set({{"STATUS", trade["CPREPORTNO"].IsNull() ? Unreported(trade["TYPE"], trade["FIRMID"]) : Value("U")}});
      }
    } else if (trade[early ? "EARLYSETTLECPREPORTNO" : "CPREPORTNO"] == number) {
      trade.Set({{early ? "EARLYSETTLECPREPORTNO" : "CPREPORTNO", Value()}});
      if (!early && trade["STATUS"] == "U") trade.Set({{"STATUS", Unreported(trade["TYPE"], trade["FIRMID"])}});
      if (!early && trade["STATUS"] == "N") trade.Set({{"STATUS", "P"}});
    }
  }
  report.Set({{"STATUS", "W"}, {"WITHDRAWTIME", market.Time().Now().time}});
}

/// A manager withdraws the firm's reports, an operator those of FIRMID or of every firm.
Reply WithdrawReports(Market& market, Settlement& settlement, const Call& call) {
  const Value firm = call.ByOperator()
                         ? call["FIRMID"]
                         : ReportingFirm(market, call, "Only a manager of the firm withdraws its reports"_said);
  std::vector<Row*> chosen;
  if (!call["REPORTNO"].IsNull()) {
    Row* report = market["REPORTS"].Find({call["REPORTNO"]});
    if (!report || (!call.ByOperator() && (*report)["FIRMID"] != firm))
      Refuse(Code::UnknownOrder, "Report #{1} is unknown"_said(call["REPORTNO"]));
    if ((*report)["STATUS"] != "O") Refuse(Code::UnknownOrder, "Report #{1} is not active"_said(call["REPORTNO"]));
    chosen.push_back(report);
  } else {
    for (Row& report : market["REPORTS"].Rows()) {
      if (report["STATUS"] == "O" && (firm.IsNull() || report["FIRMID"] == firm) &&
          (call["TRADERID"].IsNull() || report["USERID"] == call["TRADERID"]))
        chosen.push_back(&report);
    }
  }
  for (Row* report : chosen) Withdraw(market, *report);
  settlement.Settle();
  return Answer(Code::Done,
                (chosen.size() == 1 ? "{1} report withdrawn"_said : "{1} reports withdrawn"_said)(chosen.size()));
}

void ReadHoldings(Market& market, const Call&, Table& result) {
  for (const auto& [key, holding] : Holdings(market)) {
    result.Put({{"FIRMID", key[0]},
                {"SECCODE", key[1]},
                {"ACCOUNT", key[2]},
                {"BANKACCID", holding.bankAcc},
                {"PLANNED", holding.Planned()},
                {"PLANBAL", holding.Planned()},
                {"CURRENTPOS", holding.settled},
                {"SETTLEBAL", holding.settled},
                {"LIMITSELL", Decimal()},
                {"LIMIT2", Decimal()},
                {"LIMIT2SET", "N"},
                {"MAXLIMIT", Decimal()}});
  }
  // The limits that administrators have set. A security that the account has never traded is held from none, through
  // the account's settlement account.
  for (const Row& limits : market["HOLDING_LIMITS"].Rows()) {
    Record values;
    if (!result.Find({limits["FIRMID"], limits["SECCODE"], limits["ACCOUNT"]})) {
      const Row* account = market["TRDACC"].Find({limits["ACCOUNT"], limits["FIRMID"]});
      values = {{"BANKACCID", account ? (*account)["BANKACCID"] : Value()},
                {"PLANNED", Decimal()},
                {"PLANBAL", Decimal()},
                {"CURRENTPOS", Decimal()},
                {"SETTLEBAL", Decimal()}};
    }
    for (const char* field :
         {"FIRMID", "SECCODE", "ACCOUNT", "LIMITSELL", "LIMIT1", "LIMIT1SET", "LIMIT2", "LIMIT2SET", "MAXLIMIT"})
      values.Put(field, limits[field]);
    result.Put(values);
  }
}

}  // namespace

Decimal PlannedHolding(Market& market, const Value& firm, const Value& security, const Value& account) {
  const std::map<HoldingKey, Holding> holdings = Holdings(market);
  const auto holding = holdings.find({firm, security, account});
  return holding == holdings.end() ? Decimal() : holding->second.Planned();
}

void InstallReports(Market& market) {
  PutEarlierTrades(market);
  const auto settlement = std::make_shared<Settlement>(market);
  market["USTRADES"].Watch([settlement](const Row& trade) { settlement->Follow(trade); });
  settlement->Settle();
  market.Desk().OnTrade([&market, settlement](const Row& security, const Row& trade) {
    FollowTrade(market, *settlement, security, trade);
  });
  for (const char* name : {"REPORT", "COMPLEX_REPORT", "OPR_REPORT", "OPR_COMPLEX_REPORT"})
    market.Handle(name, EnterReport(settlement, "S"));
  for (const char* name : {"CANCEL_TRADE", "OPR_CANCEL_USTRADE"}) market.Handle(name, EnterReport(settlement, "C"));
  for (const char* name : {"EARLY_SETTLE", "OPR_EARLY_SETTLE"}) market.Handle(name, EnterReport(settlement, "E"));
  market.Handle("CONFIRM_TRADE", ConfirmAsCustodian);
  market.Handle("WD_REPORT",
                [settlement](Market& market, const Call& call) { return WithdrawReports(market, *settlement, call); });
  market.Compute("ACCOUNT_BALANCE", ReadHoldings);
}

}  // namespace simulator
