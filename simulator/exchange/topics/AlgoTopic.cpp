#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/topics/Topics.h"
#include "simulator/exchange/trading/AlgoDesk.h"
#include "simulator/gateway/TradingSystem.h"

namespace simulator {
namespace {

/// How far from the market's price a limit may stand before the exchange asks the user to confirm it.
constexpr int kConfirmPercent = 2;
/// The most lots that an algo order may trade, and the most child orders that it may place.
constexpr int64_t kMostLots = 1'000'000'000;
constexpr int64_t kMostOrders = 10'000;

int Seconds(int hhmmss) {
  return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

int TimeOfDay(int seconds) {
  return seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
}

/// The user's and the firm's rows of the algo system; refuses a suspended one.
const Row& CheckMember(Market& market, const Call& call) {
  const Row* user = market["ALGO_USERS"].Find({call.user["USERID"]});
  if (!user) Refuse(Code::UnknownUser, "The user does not trade by algorithms"_said);
  if ((*user)["STATUS"] != "A") Refuse(Code::NotAllowed, "The user is suspended"_said);
  const Row* firm = market["ALGO_FIRMS"].Find({(*user)["FIRMID"]});
  if (!firm || (*firm)["STATUS"] != "A") Refuse(Code::NotAllowed, "The firm is suspended"_said);
  return *user;
}

/// Refuses with a question: the same order is taken when it comes again with FORCE=Y. It names the field to change
/// where the user would rather not, as a refusal of a field does (`RefuseField`).
[[noreturn]] void AskToConfirm(const Phrase& text) {
  Refuse(Code::BadPrice, text, {{"CONFIRM", "Y"}, {"FIELD", "PRICELIMIT"}});
}

/// Refuses the value of one field of the call, which the reply's FIELD names, so that a terminal can take the user
/// to it.
[[noreturn]] void RefuseField(Code code, const Phrase& text, const char* field) {
  Refuse(code, text, {{"FIELD", field}});
}

/// A swap's price is in points, and may be below zero.
bool IsSwap(Market& market, const Call& call) {
  const Row* traded = market["SECURITIES"].Find({"DVNQ", call["SECCODE"]});
  return traded && (*traded)["INSTRID"] == "SWAP";
}

void CheckLimitNearMarket(Market& market, const Call& call) {
  if (call["MKTLIMIT"] != "L" || call["FORCE"] == "Y" || call["PRICELIMIT"].IsNull() || IsSwap(market, call)) return;
  const Row* traded = market["SECURITIES"].Find({"DVNQ", call["SECCODE"]});
  if (!traded) return;
  const Value& last = (*traded)["LAST"].IsNull() ? (*traded)["PREVPRICE"] : (*traded)["LAST"];
  if (last.IsNull()) return;
  const Decimal distance = call["PRICELIMIT"].Number() - last.Number();
  const Decimal bound = last.Number() * Decimal(kConfirmPercent) / Decimal(100);
  if (distance > bound || Decimal() - distance > bound) {
    AskToConfirm("The price limit is more than {1}% away from the market price {2}"_said(kConfirmPercent,
                                                                                         PriceOf(*traded, last)));
  }
}

Reply EnterTwap(Market& market, const Call& call) {
  const Row& user = CheckMember(market, call);
  const Row* security = market["ALGO_SECURITIES"].Find({call["SECBOARD"], call["SECCODE"]});
  if (!security) Refuse(Code::UnknownSecurity, "Unknown instrument {1}"_said(call["SECCODE"]));
  if ((*security)["STATUS"] != "A") Refuse(Code::NotTrading, "The instrument is suspended"_said);
  if (call["BUYSELL"] != "B" && call["BUYSELL"] != "S") Refuse(Code::BadParameter, "Invalid direction"_said);
  // The child orders are the user's on the trading system, which must take their account.
  CheckAccount(market, call.user, call);
  const Value& randomness = call["RANDOMCOEF"];
  if (!randomness.IsNull() && (randomness.Number() < Decimal() || randomness.Number() > Decimal(1)))
    RefuseField(Code::BadParameter, "The randomness must be from 0 to 1"_said, "RANDOMCOEF");
  const int64_t quantity = call["QUANTITY"].Int();
  if (quantity <= 0 || quantity > kMostLots)
    RefuseField(Code::BadQuantity, "The quantity must be from 1 to {1} lots"_said(Phrase::Amount(kMostLots)),
                "QUANTITY");
  const Value mktLimit = call["MKTLIMIT"].IsNull() ? Value("M") : call["MKTLIMIT"];
  if (mktLimit != "L" && mktLimit != "M") Refuse(Code::BadParameter, "The order type is L or M"_said);
  // A limit order's child orders are at its price limit, or else at a shift from the market's price.
  const bool shifted = call["PRICESHIFTENTRYTYPE"] == "P" || call["PRICESHIFTENTRYTYPE"] == "A";
  if (mktLimit == "L" && call["PRICELIMIT"].IsNull() && !shifted)
    RefuseField(Code::BadPrice, "A limit order needs its price limit or a price shift"_said, "PRICELIMIT");
  if (mktLimit == "L" && !call["PRICELIMIT"].IsNull() && call["PRICELIMIT"].Number() <= Decimal() &&
      !IsSwap(market, call))
    RefuseField(Code::BadPrice, "A limit order needs its price limit"_said, "PRICELIMIT");
  // Its child orders trade at the limit, which the trading system takes only on the instrument's price step.
  if (mktLimit == "L" && !call["PRICELIMIT"].IsNull() &&
      !call["PRICELIMIT"].Number().IsMultipleOf((*security)["MINSTEP"].Number()))
    RefuseField(Code::BadPrice,
                "The price is not a multiple of the price step {1}"_said(Phrase::Amount((*security)["MINSTEP"])),
                "PRICELIMIT");
  if (shifted && (call["PRICESHIFT"].IsNull() || call["PRICESHIFT"].Number() < Decimal()))
    RefuseField(Code::BadPrice, "The price shift must be zero or above"_said, "PRICESHIFT");

  const int now = Seconds(market.Time().Now().time);
  const bool fromNow = call["STARTENTRYTYPE"] != "U";
  const int start = fromNow ? now : Seconds(static_cast<int>(call["STARTTIME"].Int()));
  const int stop = Seconds(static_cast<int>(call["STOPTIME"].Int()));
  if (call["STOPTIME"].IsNull())
    RefuseField(Code::BadParameter, "The order needs the time its work ends"_said, "STOPTIME");
  if (stop <= now) {
    RefuseField(Code::BadParameter,
                "The order's work time ended at {1}, and it is {2} now: give a later end"_said(
                    ClockTime(TimeOfDay(stop)), ClockTime(TimeOfDay(now))),
                "STOPTIME");
  }
  if (stop <= start) {
    RefuseField(Code::BadParameter,
                "The order's work time ends at {1}, before it begins at {2}: give an end after the start"_said(
                    ClockTime(TimeOfDay(stop)), ClockTime(TimeOfDay(start))),
                "STOPTIME");
  }
  int64_t count = 0;
  const bool timed = call["INTERVALENTRYTYPE"] == "T";
  if (timed) {
    const int interval = Seconds(static_cast<int>(call["INTERVAL"].Int()));
    if (interval <= 0) RefuseField(Code::BadParameter, "The interval must be at least one second"_said, "INTERVAL");
    count = std::max(1, (stop - start) / interval);
    if (count > kMostOrders) {
      RefuseField(Code::BadParameter,
                  "The work time at this interval makes {1} orders, more than {2}: give a longer interval"_said(
                      Phrase::Amount(count), Phrase::Amount(kMostOrders)),
                  "INTERVAL");
    }
  } else {
    count = call["ORDERSCOUNT"].Int();
    if (count <= 0 || count > kMostOrders)
      RefuseField(Code::BadParameter,
                  "The number of orders must be from 1 to {1}: give fewer orders, or a time between them"_said(
                      Phrase::Amount(kMostOrders)),
                  "ORDERSCOUNT");
  }
  if (count > quantity && timed) {
    RefuseField(
        Code::BadQuantity,
        "There are {1} orders and {2} {2:lot;lots}: each order needs a lot; give more lots or a longer interval"_said(
            Phrase::Amount(count), Phrase::Amount(quantity)),
        "INTERVAL");
  }
  if (count > quantity) {
    RefuseField(
        Code::BadQuantity,
        "There are {1} orders and {2} {2:lot;lots}: each order needs a lot; give more lots or fewer orders"_said(
            Phrase::Amount(count), Phrase::Amount(quantity)),
        "ORDERSCOUNT");
  }
  CheckLimitNearMarket(market, call);

  Table& orders = market["ALGO_ALGOORDERS"];
  const int64_t number = static_cast<int64_t>(orders.Rows().size()) + 1;
  const auto reading = market.Time().Now();
  orders.Put({{"ALGOORDERNO", number},
              {"ALGOTYPEID", "TWAP"},
              {"STATUS", start > now ? "I" : "O"},
              {"ENTRYDATE", reading.date},
              {"ENTRYTIME", reading.time},
              {"STARTTIME", TimeOfDay(start)},
              {"STOPTIME", TimeOfDay(stop)},
              {"SECBOARD", call["SECBOARD"]},
              {"SECCODE", call["SECCODE"]},
              {"BUYSELL", call["BUYSELL"]},
              {"ACCOUNT", call["ACCOUNT"]},
              {"CLIENTCODE", call["CLIENTCODE"]},
              {"BROKERREF", call["BROKERREF"]},
              {"QUANTITY", quantity},
              {"BALANCE", quantity},
              {"FIRMID", user["FIRMID"]},
              {"USERID", user["USERID"]},
              {"INTERVALENTRYTYPE", call["INTERVALENTRYTYPE"].IsNull() ? Value("N") : call["INTERVALENTRYTYPE"]},
              // The time between the orders as it was given, or as the number of orders makes it.
              {"INTERVAL", TimeOfDay(timed ? Seconds(static_cast<int>(call["INTERVAL"].Int()))
                                           : (stop - start) / static_cast<int>(count))},
              {"ALGOITERATIONSCOUNT", count},
              {"PRICELIMIT", call["PRICELIMIT"]},
              {"MKTLIMIT", mktLimit},
              {"PRICESHIFTENTRYTYPE", call["PRICESHIFTENTRYTYPE"]},
              {"PRICESHIFT", call["PRICESHIFT"]},
              {"STARTENTRYTYPE", fromNow ? "C" : "U"},
              {"RANDOMCOEF", call["RANDOMCOEF"]}});
  // The lots are shared out evenly, the first iterations taking what doesn't divide; the last one fires a little
  // before the stop, so that its order has time to trade.
  Table& iterations = market["ALGO_ALGOITERATIONS"];
  const int step = (stop - start) / static_cast<int>(count);
  for (int64_t i = 0; i < count; ++i) {
    iterations.Put({{"ALGOORDERNO", number},
                    {"ALGOITERATIONNO", i + 1},
                    {"TYPE", "N"},
                    {"STATUS", "P"},
                    {"PLANNEDFIRETIME", TimeOfDay(start + static_cast<int>(i) * step)},
                    {"SECBOARD", call["SECBOARD"]},
                    {"SECCODE", call["SECCODE"]},
                    {"MKTLIMIT", mktLimit},
                    {"BUYSELL", call["BUYSELL"]},
                    {"PLANNEDQUANTITY", quantity / count + (i < quantity % count ? 1 : 0)},
                    {"FIRMID", user["FIRMID"]}});
  }
  return Answer(Code::Done, "TWAP order #{1} entered"_said(number), {{"ALGOORDERNO", number}});
}

void Withdraw(Market& market, Row& order) {
  order.Set({{"STATUS", "W"}});
  for (Row& iteration : market["ALGO_ALGOITERATIONS"].Rows()) {
    if (iteration["ALGOORDERNO"] == order["ALGOORDERNO"] && iteration["STATUS"] == "P")
      iteration.Set({{"STATUS", "W"}});
  }
  WithdrawChildren(market, order);
}

/// One order by ALGOORDERNO, a user's by USER, or without either all of the firm's (an operator's: all of them).
Reply WithdrawAlgoOrders(Market& market, const Call& call) {
  CheckMember(market, call);
  int withdrawn = 0;
  for (Row& order : market["ALGO_ALGOORDERS"].Rows()) {
    if (!call.ByOperator() && order["FIRMID"] != call.user["FIRMID"]) continue;
    if (!call["ALGOORDERNO"].IsNull() && order["ALGOORDERNO"] != call["ALGOORDERNO"]) continue;
    if (!call["USER"].IsNull() && order["USERID"] != call["USER"]) continue;
    if (order["STATUS"] != "O" && order["STATUS"] != "I" && order["STATUS"] != "L") continue;
    Withdraw(market, order);
    ++withdrawn;
  }
  if (withdrawn == 0) Refuse(Code::UnknownOrder, "No working algo order meets the conditions"_said);
  return Answer(Code::OrdersWithdrawn, "Algo orders withdrawn: {1}"_said(withdrawn));
}

/// Sets the status of the firm or user that the key names, and answers with `done`, which names the working algo orders
/// that a suspension withdraws.
Market::Handler SetStatus(std::string table, std::string key, Value value, Phrase done) {
  return [=](Market& market, const Call& call) {
    if (!call.ByOperator()) Refuse(Code::NotAllowed, "Only the exchange's operators may do that"_said);
    Row* row = market[table].Find({call[key]});
    if (!row) Refuse(Code::UnknownName, "Unknown {1}"_said(call[key]));
    row->Set({{"STATUS", value}});
    int withdrawn = 0;
    if (value != "A") {
      for (Row& order : market["ALGO_ALGOORDERS"].Rows()) {
        const bool working = order["STATUS"] == "O" || order["STATUS"] == "I" || order["STATUS"] == "L";
        if (!working || order[key] != call[key]) continue;
        Withdraw(market, order);
        ++withdrawn;
      }
    }
    return Answer(Code::Done,
                  done(withdrawn == 0 ? Phrase::Verbatim("") : ", {1} {1:order;orders} withdrawn"_said(withdrawn)));
  };
}

}  // namespace

void InstallAlgo(Market& market) {
  market.Handle("ALGO_ALGOORDER_TWAP", EnterTwap);
  market.Handle("ALGO_WD_ALGOORDERS", WithdrawAlgoOrders);
  market.Handle("ALGO_OPR_FIRM_SUSP", SetStatus("ALGO_FIRMS", "FIRMID", "S", "Firm suspended{1}"_said));
  market.Handle("ALGO_OPR_FIRM_UNSUSP", SetStatus("ALGO_FIRMS", "FIRMID", "A", "Firm unsuspended{1}"_said));
  market.Handle("ALGO_OPR_USER_SUSP", SetStatus("ALGO_USERS", "USERID", "S", "User suspended{1}"_said));
  market.Handle("ALGO_OPR_USER_UNSUSP", SetStatus("ALGO_USERS", "USERID", "A", "User unsuspended{1}"_said));
}

}  // namespace simulator
