#include <algorithm>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/topics/Topics.h"
#include "simulator/exchange/trading/Instrument.h"

namespace simulator {
namespace {

constexpr int64_t kDefaultDepth = 20;

void ReadClock(Market& market, const Call&, Table& result) {
  const Clock& clock = market.Time();
  const Clock::Reading now = clock.Now();
  result.Put({{"DATE", now.date},
              {"TIME", now.time},
              {"MICROSECONDS", now.microseconds},
              {"LASTTRTIME", now.time},
              {"LASTTRMSEC", now.microseconds},
              {"TRADESESSIONDATE", clock.SessionDate()},
              {"TOMORROWDATE", clock.SessionDate(1)},
              {"RATEDATE", clock.SessionDate()}});
}

void ReadOrderBook(Market& market, const Call& call, Table& result) {
  const Row& security = market.Security(call["SECBOARD"], call["SECCODE"]);
  const size_t depth = call["DEPTH"].Int() > 0 ? call["DEPTH"].Int() : kDefaultDepth;
  for (const Side side : {Side::Buy, Side::Sell}) {
    auto levels = market.Desk().BookOf(security).Levels(side);
    levels.resize(std::min(levels.size(), depth));
    if (side == Side::Buy) std::ranges::reverse(levels);
    for (const Book::Level& level : levels) {
      result.Put({{"SECBOARD", call["SECBOARD"]},
                  {"SECCODE", call["SECCODE"]},
                  {"BUYSELL", Letter(side)},
                  {"PRICE", level.price},
                  {"QUANTITY", level.quantity},
                  {"NUMORDERS", level.orders}});
    }
  }
}

/// A security settles by its own code; a negotiated deal in a spot instrument by any code of one leg too.
constexpr char kNegotiatedBoard[] = "CNGD";

void ReadSettleCodes(Market& market, const Call&, Table& result) {
  const Table& securities = market["SECURITIES"];
  for (const Row& security : securities.Rows()) {
    Record values = {{"UPDATETIME", market.Time().Now().time}};
    for (const Field& field : result.Definition().outputs) {
      if (securities.Has(field.name)) values.Put(field.name, security[field.name]);
    }
    result.Put(values);
    if (security["SECBOARD"] != kNegotiatedBoard || !security["SETTLEDATE2"].IsNull()) continue;
    for (const Row& terms : market["SETTLECODES"].Rows()) {
      if (!terms["SETTLEDATE2"].IsNull() || terms["SETTLECODE"] == security["SETTLECODE"]) continue;
      values.Put("SETTLECODE", terms["SETTLECODE"]);
      values.Put("SETTLEDATE", terms["SETTLEDATE"]);
      result.Put(values);
    }
  }
}

void ReadPriceMoveLimits(Market& market, const Call&, Table& result) {
  for (const Row& security : market["SECURITIES"].Rows()) {
    if (const auto limits = PriceMoveLimits(security)) {
      result.Put({{"SECBOARD", security["SECBOARD"]},
                  {"SECCODE", security["SECCODE"]},
                  {"LOWERLIMIT", limits->lower},
                  {"UPPERLIMIT", limits->upper}});
    }
  }
}

/// The settlement dates of the security's code, which move on with the trading day. A swap settles on its far leg
/// and begins on its code's first leg; any other security settles and begins on its code's one date.
void DateSecurity(Market& market, Row& security) {
  const Row* terms = market["SETTLECODES"].Find({security["SETTLECODE"]});
  if (!terms) throw std::runtime_error(security["SECCODE"].Text() + " has an unknown SETTLECODE");
  const Value& firstLeg = (*terms)["SETTLEDATE1"].IsNull() ? (*terms)["SETTLEDATE"] : (*terms)["SETTLEDATE1"];
  security.Set(
      {{"SETTLEDATE", (*terms)["SETTLEDATE"]}, {"SETTLEDATE1", firstLeg}, {"SETTLEDATE2", (*terms)["SETTLEDATE2"]}});
}

/// A new trading day: the last trade and the day's average become the previous session's, and the day's figures
/// begin again. The last trade itself stays, as the price that the security last traded at.
void BeginSession(Row& security) {
  if (security["LAST"].IsNull() && security["NUMTRADES"].IsNull()) return;
  Record session = {{"CHANGE", Decimal()}, {"OPEN", Value()},     {"HIGH", Value()},
                    {"LOW", Value()},      {"WAPRICE", Value()},  {"NUMTRADES", Value()},
                    {"VOLTODAY", Value()}, {"VALTODAY", Value()}, {"PRICEVOLUME", Value()}};
  if (!security["LAST"].IsNull()) session.Put("PREVPRICE", security["LAST"]);
  if (!security["WAPRICE"].IsNull()) session.Put("PREVWAPRICE", security["WAPRICE"]);
  security.Set(session);
}

/// Fills in what follows from the values that the data file gives.
void CompleteSecurity(Market& market, Row& security) {
  const Row* group = market["INSTRUMENTS"].Find({security["INSTRID"]});
  if (!group) throw std::runtime_error(security["SECCODE"].Text() + " has an unknown INSTRID");
  security.Set({{"SHORTNAME", security["SECCODE"]},
                {"LATNAME", security["SECNAME"]},
                {"ASSET", security["FACEUNIT"]},
                {"INSTRTYPE", (*group)["INSTRTYPE"]},
                {"PREVWAPRICE", security["PREVPRICE"]},
                {"PREVSETTLEPRICE", security["PREVPRICE"]}});
  DateSecurity(market, security);
}

constexpr const char* kScope[] = {"MARKETID", "BOARDID", "INSTRID", "SECCODE"};
/// "C" alone sets an event this many seconds from now.
constexpr int kCurrentDelay = 3;

int AddSeconds(int hhmmss, int seconds) {
  const int total = (hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100 + seconds) % 86400;
  return total / 3600 * 10000 + total / 60 % 60 * 100 + total % 60;
}

/// The narrowest level that the call names.
const char* GroupOf(const Call& call) {
  if (!call["SECCODE"].IsNull()) return "S";
  if (!call["INSTRID"].IsNull()) return "I";
  return call["BOARDID"].IsNull() ? "M" : "B";
}

bool SameScope(const Row& event, const Call& call) {
  for (const char* field : kScope) {
    if (event[field] != call[field]) return false;
  }
  return event["TYPE"] == call["TYPE"];
}

Reply SetTime(Market& market, const Call& call) {
  const Row* type = market["TRDTIMETYPES"].Find({call["TYPE"]});
  if (!type) Refuse(Code::BadParameter, "Unknown event type '{1}'"_said(call["TYPE"]));
  CheckScopesKnown(market, call);
  const std::string time = call["TIME"].Text();
  const int now = market.Time().Now().time;

  // An unconfirmed event that is set again is confirmed: set for now, it takes place now, and given back with its own
  // time, as the trading schedule's row holds it, it keeps that time.
  const bool current = time == "U" || time.starts_with('C');
  for (Row& waiting : market["TRADETIME"].Rows()) {
    if (waiting["STATUS"] != "U" || !SameScope(waiting, call) || !(current || waiting["TIME"] == call["TIME"]))
      continue;
    waiting.Set(current ? Record{{"TIME", now}, {"STATUS", "A"}} : Record{{"STATUS", "A"}});
    return Answer(Code::Done, "Time event confirmed"_said);
  }
  const bool confirm = (*type)["CONFIRMATION"] == "Y";
  Value at;
  if (time == "C") {
    at = AddSeconds(now, kCurrentDelay);
  } else if (time.starts_with('C')) {
    at = AddSeconds(now, std::stoi(time.substr(1)));
  } else if (time == "U") {
    at = 0;
  } else {
    at = call["TIME"];
  }
  Table& schedule = market["TRADETIME"];
  Record event = {{"RECID", schedule.Rows().size() + 1},
                  {"TIME", at},
                  {"TYPE", call["TYPE"]},
                  {"STATUS", confirm ? "U" : "A"},
                  {"GROUPTYPE", GroupOf(call)},
                  {"CONFIRMATION", confirm ? "Y" : "N"}};
  for (const char* field : kScope) event.Put(field, call[field]);
  schedule.Put(event);
  return Answer(Code::Done, "Time event set"_said);
}

Reply ResetTime(Market& market, const Call& call) {
  for (Row& event : market["TRADETIME"].Rows()) {
    const std::string status = event["STATUS"].Text();
    if (!SameScope(event, call) || status == "D") continue;
    if (call["TIME"].Text() != "U" && event["TIME"] != call["TIME"]) continue;
    if (status == "L")
      Refuse(Code::NotAllowed, "The event has already taken place: only an event still to come can be deleted"_said);
    event.Set({{"STATUS", "D"}});
    return Answer(Code::Done, "Time event deleted"_said);
  }
  Refuse(Code::BadParameter, "There is no such time event"_said);
}

}  // namespace

void InstallMarket(Market& market) {
  for (Row& security : market["SECURITIES"].Rows()) CompleteSecurity(market, security);
  market.EachDay([](Market& market) {
    for (Row& security : market["SECURITIES"].Rows()) {
      DateSecurity(market, security);
      BeginSession(security);
    }
  });
  market.Compute("TESYSTIME", ReadClock);
  market.Compute("RESYSTIME", ReadClock);
  // The request-for-stream and algo systems keep the exchange's time, which their clients' clocks follow.
  market.Compute("RFS_SYSTIME", ReadClock);
  market.Compute("ALGO_SYSTIME", ReadClock);
  market.Compute("EXT_ORDERBOOK", ReadOrderBook);
  market.Compute("SEC_SETTLECODE", ReadSettleCodes);
  market.Compute("PRICEMOVELIMIT", ReadPriceMoveLimits);
  market.Handle("OPR_TIME_SET", SetTime);
  market.Handle("OPR_TIME_RESET", ResetTime);
}

std::optional<PriceLimits> PriceMoveLimits(const Row& security) {
  const Decimal step = security["MINSTEP"].Number();
  const Value& previous = security["PREVPRICE"];
  // A swap's price is the difference of its legs, and a fixing order's is the fixing's or a margin over it.
  if (IsSwap(security) || IsFixing(security) || previous.IsNull() || step <= Decimal()) return {};
  const Decimal band = previous.Number() * Decimal::FromDigits(15, 2);
  const auto onStep = [&](Decimal price) { return step * Decimal((price / step).Digits(0)); };
  return PriceLimits{onStep(previous.Number() - band), onStep(previous.Number() + band)};
}

}  // namespace simulator
