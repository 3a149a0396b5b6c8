#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/topics/Topics.h"
#include "simulator/exchange/trading/Instrument.h"

namespace simulator {
namespace {

/// A deal that has passed every check but those of the deal that it accepts.
struct CheckedDeal {
  Row& security;
  Side side;
  Decimal price;
  int64_t lots;
  /// The values of its row, whose FIRMID is the account's firm.
  Record details;
};

/// The counterparty must be another member, and one that trades.
void CheckCounterparty(Market& market, const Value& counterparty, const Value& firm) {
  if (counterparty.IsNull()) Refuse(Code::BadParameter, "The negotiated deal needs a counterparty firm");
  const Row* row = market["FIRMS"].Find({counterparty});
  if (!row) Refuse(Code::UnknownUser, "Unknown firm '" + counterparty.Text() + "'");
  if (counterparty == firm) Refuse(Code::BadParameter, "Firm " + firm.Text() + " cannot deal with itself");
  if (!IsTradingMember(*row)) Refuse(Code::NotAllowed, "Firm " + counterparty.Text() + " does not trade");
}

CheckedDeal CheckDeal(Market& market, const Call& call, bool swap) {
  const Row& trader = TraderOf(market, call);
  CheckMayTrade(market, trader);
  Row& security = CheckSecurity(market, call, kDealMethods, "negotiated deals");
  CheckSwap(security, swap);
  const Side side = CheckSide(call);
  const Decimal price = CheckPrice(security, call).value();
  const int64_t lots = call["QUANTITY"].Int();
  CheckQuantity(security, price, lots);
  const Row& account = CheckAccount(market, trader, call);
  CheckCounterparty(market, call["CPFIRMID"], account["FIRMID"]);
  Record details = {{"USERID", trader["USERID"]},
                    {"FIRMID", account["FIRMID"]},
                    {"BANKACCID", account["BANKACCID"]},
                    {"CPFIRMID", call["CPFIRMID"]}};
  for (const char* field : {"ACCOUNT", "CLIENTCODE", "BROKERREF"}) details.Put(field, call[field]);
  return {security, side, price, lots, details};
}

/// The deal of ACCEPTEDORDERNO: active, addressed to the firm of `deal`, and on its terms from the other side.
Row& CheckAccepted(Market& market, const Call& call, const CheckedDeal& deal) {
  Table& deals = market["NEGDEALS"];
  Row* offer = deals.Find({call["ACCEPTEDORDERNO"]});
  const std::string name = "Negotiated deal #" + call["ACCEPTEDORDERNO"].Text();
  if (!offer || !market.Shows(deals.Definition(), *offer, {call.user, {}}))
    Refuse(Code::UnknownOrder, name + " is unknown");
  if ((*offer)["STATUS"] != "O") Refuse(Code::UnknownOrder, name + " is not active");
  const Value& firm = deal.details["FIRMID"];
  if ((*offer)["CPFIRMID"] != firm) {
    const std::string addressee = firm == call.user["FIRMID"] ? "your firm" : "firm " + firm.Text();
    Refuse(Code::NotAddressed, name + " is not addressed to " + addressee);
  }

  std::string differences;
  const auto differ = [&](bool differs, const std::string& text) {
    if (differs) differences += (differences.empty() ? ": " : ", ") + text;
  };
  differ((*offer)["SECBOARD"] != deal.security["SECBOARD"] || (*offer)["SECCODE"] != deal.security["SECCODE"],
         "it is for " + (*offer)["SECBOARD"].Text() + " " + (*offer)["SECCODE"].Text());
  differ(SideOf(*offer) == deal.side, std::string("it ") + (deal.side == Side::Buy ? "buys" : "sells") + " as well");
  differ((*offer)["PRICE"] != deal.price, "its price is " + (*offer)["PRICE"].Text());
  differ((*offer)["QUANTITY"] != deal.lots, "its quantity is " + (*offer)["QUANTITY"].Text() + " lots");
  differ((*offer)["FIRMID"] != deal.details["CPFIRMID"], "it comes from firm " + (*offer)["FIRMID"].Text());
  if (!differences.empty()) Refuse(Code::NoMatch, name + " does not match" + differences);
  return *offer;
}

/// An operator's deal names the member's user in USERFIRMID.
Market::Handler EnterDeal(bool swap) {
  return [swap](Market& market, const Call& call) {
    const CheckedDeal deal = CheckDeal(market, call, swap);
    const std::string side = deal.side == Side::Buy ? "Buy" : "Sell";
    if (call["ACCEPTEDORDERNO"].IsNull()) {
      const Row& row = market.Desk().EnterDeal(deal.security, deal.side, deal.price, deal.lots, deal.details);
      return Answer(Code::DealEntered,
                    side + " negotiated deal #" + row["DEALNO"].Text() + " offered to firm " + row["CPFIRMID"].Text(),
                    {{"DEALNO", row["DEALNO"]}});
    }
    Row& offer = CheckAccepted(market, call, deal);
    const Row& row = market.Desk().AcceptDeal(deal.security, offer, deal.details);
    return Answer(
        Code::DealEntered,
        side + " negotiated deal #" + row["DEALNO"].Text() + " accepts #" + offer["DEALNO"].Text() + " and is matched",
        {{"DEALNO", row["DEALNO"]}});
  };
}

}  // namespace

void InstallNegdeals(Market& market) {
  market.Handle("NEGDEAL", EnterDeal(false));
  market.Handle("OPR_NEGDEAL", EnterDeal(false));
  market.Handle("NEGDEAL_SWAP", EnterDeal(true));
  market.Handle("OPR_NEGDEAL_SWAP", EnterDeal(true));
}

}  // namespace simulator
