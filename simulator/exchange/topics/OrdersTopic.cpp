#include "simulator/exchange/topics/OrdersTopic.h"

#include <algorithm>

#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/topics/Topics.h"

namespace simulator {
namespace {

/// The bits of a trading account's TRDACCORDERTYPE.
constexpr int64_t kBuyOrders = 0x1;
constexpr int64_t kSellOrders = 0x2;
constexpr int64_t kAveragePriceOrders = 0x4;

/// An order that has passed every check.
struct CheckedOrder {
  Row& security;
  OrderTerms terms;
  Record details;
};

Remainder RemainderOf(const Value& letter) {
  if (letter == "W") return Remainder::Withdraw;
  if (letter == "N") return Remainder::FillOrKill;
  return letter == "B" ? Remainder::BookOrCancel : Remainder::Queue;
}

OrderTerms CheckTerms(Market& market, const Row& security, const Call& call) {
  const OrderTerms terms{.side = CheckSide(call),
                         .price = CheckPrice(market, security, call),
                         .quantity = call["QUANTITY"].Int(),
                         .hidden = call["HIDDEN"].Int(),
                         .remainder = RemainderOf(call["IMMCANCEL"]),
                         .averagePrice = call["MKTLIMIT"] == "W",
                         .onePrice = call["SPLITFLAG"] == "O"};
  CheckQuantity(security, DealtPrice(market, security, terms.price.value_or(0)), terms.quantity, terms.hidden);
  return terms;
}

/// The account's order types let it buy, sell, and enter an order at the weighted average price.
void CheckOrderType(const Row& account, const OrderTerms& terms) {
  const int64_t types = account["TRDACCORDERTYPE"].Int();
  const bool buy = terms.side == Side::Buy;
  if ((types & (buy ? kBuyOrders : kSellOrders)) == 0) {
    Refuse(Code::BadAccount, (buy ? "Trading account '{1}' may not buy"_said
                                  : "Trading account '{1}' may not sell"_said)(account["TRDACCID"]));
  }
  if (terms.averagePrice && (types & kAveragePriceOrders) == 0) {
    Refuse(Code::BadAccount,
           "Trading account '{1}' may not enter orders at the weighted average price"_said(account["TRDACCID"]));
  }
}

/// A market order is reckoned at the instrument's last price, or else at the previous session's.
Decimal ReckonedPrice(Market& market, const Row& security, const OrderTerms& terms) {
  if (terms.price) return DealtPrice(market, security, *terms.price);
  return (security["LAST"].IsNull() ? security["PREVPRICE"] : security["LAST"]).Number();
}

/// An amendment's order takes the place of `replaced`.
CheckedOrder CheckOrder(Market& market, const Call& call, const Row& trader, const Row* replaced = nullptr) {
  CheckMayTrade(market, trader);
  Row& security = CheckSecurity(market, call, kOrderMethods, "This board takes no orders"_said);
  CheckPermitted(market, trader, security);
  const OrderTerms terms = CheckTerms(market, security, call);
  const Value liability = CheckLiabilityType(market, trader, call);
  CheckSponsoredLimits(market, trader, security, terms);
  const Row& account = CheckAccount(market, trader, call);
  CheckSponsoredAccountBoard(market, trader, account, security["SECBOARD"]);
  CheckOrderType(account, terms);
  const int64_t lots = terms.quantity + terms.hidden;
  const RiskChecks checks = RiskChecksOf(call);
  if (checks != RiskChecks::None)
    CheckPrefunded(market, security, terms.side, ReckonedPrice(market, security, terms), lots, account, replaced);
  if (checks == RiskChecks::All)
    CheckSingleLimitCovers(market, security, terms.side, ReckonedPrice(market, security, terms), lots, account,
                           replaced);
  // The order is the account's firm's, whose positions it changes.
  Record details = {{"USERID", trader["USERID"]},
                    {"FIRMID", account["FIRMID"]},
                    {"BANKACCID", account["BANKACCID"]},
                    {"MKTLIMIT", call["MKTLIMIT"].IsNull() ? "L" : call["MKTLIMIT"]},
                    {"SPLITFLAG", terms.onePrice ? "O" : "S"},
                    {"ENTRYTYPE", "P"},
                    {"CCPTRADETYPE", liability}};
  for (const char* field : {"ACCOUNT", "IMMCANCEL", "CLIENTCODE", "BROKERREF"}) details.Put(field, call[field]);
  return {security, terms, details};
}

Reply Enter(Market& market, const CheckedOrder& checked) {
  const Row& order = market.Desk().Enter(checked.security, checked.terms, checked.details);
  const int64_t traded = checked.terms.quantity + checked.terms.hidden - order["BALANCE"].Int();
  const Phrase accepted =
      checked.terms.side == Side::Buy ? "Buy order #{1} accepted{2}{3}"_said : "Sell order #{1} accepted{2}{3}"_said;
  const Phrase matched = traded > 0 ? ", {1} matched"_said(Phrase::Amount(traded)) : Phrase::Verbatim("");
  const Phrase cancelled =
      order["STATUS"] == "C" ? ", {1} cancelled"_said(Phrase::Amount(order["BALANCE"])) : Phrase::Verbatim("");
  return Answer(Code::OrderAccepted, accepted(order["ORDERNO"], matched, cancelled), {{"ORDERNO", order["ORDERNO"]}});
}

/// An operator's order names the member's user in USERFIRMID.
Market::Handler EnterOrder(bool swap) {
  return [swap](Market& market, const Call& call) {
    const CheckedOrder order = CheckOrder(market, call, TraderOf(market, call));
    CheckSwap(order.security, swap);
    return Enter(market, order);
  };
}

/// A new price or quantity for an order: the caller must be one who may trade, and the order keeps what it trades and
/// the account that it trades on.
Reply AmendOrder(Market& market, const Call& call) {
  Row& old = ActiveOrder(market, call);
  if (!call.ByOperator()) CheckMayTrade(market, call.user);
  for (const char* kept : {"SECBOARD", "SECCODE", "BUYSELL", "ACCOUNT"}) {
    if (call[kept] != old[kept])
      Refuse(Code::BadParameter, "An amendment keeps the order's instrument, direction and account"_said);
  }
  const CheckedOrder order = CheckOrder(market, call, market.User(old["USERID"]), &old);
  market.Desk().Withdraw(old);
  return Enter(market, order);
}

}  // namespace

Row& ActiveOrder(Market& market, const Call& call) {
  Row* order = market["ORDERS"].Find({call["ORDERNO"]});
  const Phrase name = "Order #{1}"_said(call["ORDERNO"]);
  if (!order || !market.Manages(call, *order)) Refuse(Code::UnknownOrder, "{1} is unknown"_said(name));
  if ((*order)["STATUS"] != "O") Refuse(Code::UnknownOrder, "{1} is not active"_said(name));
  return *order;
}

void InstallOrders(Market& market) {
  market.Compute("ONEORDER", [](Market& market, const Call& call, Table& result) {
    const Row* order = market["ORDERS"].Find({call["ORDERNO"]});
    if (!order) return;
    Record values;
    for (const Field& field : result.Definition().outputs) values.Put(field.name, (*order)[field.name]);
    result.Put(values);
  });
  // A sponsored client sees the orders, trades, deals, transfers and reports that he made alone, not those of the
  // firm's other clients and traders, in the request-for-stream and algo systems as here; his master, as the firm's
  // other users, sees his among the firm's.
  for (const char* table : {"ORDERS", "ONEORDER", "TRADES", "NEGDEALS", "SECTRANSFERS", "TRANSFERS", "REPORTS",
                            "RFS_TRADES", "ALGO_ALGOORDERS"}) {
    market.Restrict(table, [](const Call& call, const Row& row) {
      return !IsSponsored(call.user) || row["USERID"] == call.user["USERID"];
    });
  }
  // A request-for-stream quote is the client's where he made it or where it stands in his own auction, never one of
  // his firm's other users' quotes or of their auctions.
  market.Restrict("RFS_QUOTES", [&market](const Call& call, const Row& quote) {
    if (!IsSponsored(call.user) || quote["USERID"] == call.user["USERID"]) return true;
    const Row* auction = market["RFS_AUCTIONS"].Find({quote["AUCTIONID"]});
    return auction && (*auction)["USERID"] == call.user["USERID"];
  });
  // An iteration names no user: it is of the user whose algo order it works.
  market.Restrict("ALGO_ALGOITERATIONS", [&market](const Call& call, const Row& iteration) {
    if (!IsSponsored(call.user)) return true;
    const Row* order = market["ALGO_ALGOORDERS"].Find({iteration["ALGOORDERNO"]});
    return order && (*order)["USERID"] == call.user["USERID"];
  });
  // A side of an unsettled trade names no user: it is the client's where he made that side of the trade. The sides
  // of the days before and the central counterparty's margin calls are none of his.
  market.Restrict("USTRADES", [&market](const Call& call, const Row& side) {
    if (!IsSponsored(call.user)) return true;
    const Row* trade = market["TRADES"].Find({side["TRADENO"], side["BUYSELL"]});
    return trade && (*trade)["USERID"] == call.user["USERID"];
  });
  // His positions are those of the trading accounts that he may trade from: their money at their settlement
  // accounts, and their holdings.
  for (const char* table : {"POSITIONS", "RM_POSN"}) {
    market.Restrict(table, [&market](const Call& call, const Row& position) {
      if (!IsSponsored(call.user)) return true;
      return std::ranges::any_of(market["TRDACC"].Rows(), [&](const Row& account) {
        return account["FIRMID"] == position["FIRMID"] && account["BANKACCID"] == position["BANKACCID"] &&
               MayTradeFrom(market, call.user, account);
      });
    });
  }
  market.Restrict("ACCOUNT_BALANCE", [&market](const Call& call, const Row& holding) {
    if (!IsSponsored(call.user)) return true;
    const Row* account = market["TRDACC"].Find({holding["ACCOUNT"], holding["FIRMID"]});
    return account && MayTradeFrom(market, call.user, *account);
  });
  // The trading accounts that he is served, in each system that holds them, are those alone, so that no list of his
  // offers one that the exchange would refuse.
  for (const char* table : {"TRDACC", "RFS_TRDACC"}) {
    market.Restrict(table, [&market](const Call& call, const Row& account) {
      return !IsSponsored(call.user) || MayTradeFrom(market, call.user, account);
    });
  }
  market.Handle("ORDER", EnterOrder(false));
  market.Handle("OPR_ORDER", EnterOrder(false));
  market.Handle("ORDER_SWAP", EnterOrder(true));
  market.Handle("OPR_ORDER_SWAP", EnterOrder(true));
  market.Handle("AMEND_ORDER", AmendOrder);
}

}  // namespace simulator
