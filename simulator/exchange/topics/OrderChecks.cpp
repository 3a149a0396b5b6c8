#include "simulator/exchange/topics/OrderChecks.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "simulator/exchange/topics/Topics.h"
#include "simulator/exchange/trading/Instrument.h"

namespace simulator {
namespace {

constexpr int64_t kMemberType = 0x1;
constexpr int64_t kClearingAdministrator = 0x1000;
/// The bit of a user's type that lets him name the central counterparty's liability trade type.
constexpr int64_t kLiabilityTypes = 0x2000000;
constexpr int64_t kMaxLots = 1'000'000;
constexpr int64_t kMaxValue = 100'000'000'000;
/// The bit of a row of permissions that lets its firm or user trade.
constexpr int64_t kTradingPermission = 0x4;

/// The firm whose account an order names, TRDACCFIRMID: the trader's own unless given, or one that it clears for.
const Value& CheckAccountFirm(const Market& market, const Row& trader, const Value& named) {
  const Value& own = trader["FIRMID"];
  if (named.IsNull()) return own;
  if (!market.ActsFor(trader, named)) {
    Refuse(Code::BadAccount, "Firm {1} does not clear for firm {2}"_said(own, named));
  }
  return named;
}

/// A suspended firm trades on none of its accounts; an unknown one is left to the checks of its accounts.
void CheckFirmActive(Market& market, const Value& firm) {
  const Row* row = market["FIRMS"].Find({firm});
  if (row && (*row)["STATUS"] != "A") Refuse(Code::NotAllowed, "Firm {1} is suspended"_said(firm));
}

/// A client must be one of the firm's, as CLIENTCODES lists them.
void CheckListedClient(Market& market, const Value& firm, const Value& client) {
  if (!client.IsNull() && !market["CLIENTCODES"].Find({client, firm}))
    Refuse(Code::BadAccount, "The firm has no client '{1}': give one of the firm's client codes, or none"_said(client));
}

/// A client must be one of the firm's, and one that the account serves.
void CheckClient(Market& market, const Row& account, const Value& client) {
  if (client.IsNull()) return;
  CheckListedClient(market, account["FIRMID"], client);
  bool linked = false;
  for (const Row& link : market["TRDACC_CLIENTCODE"].Rows()) {
    if (link["ACCOUNT"] != account["TRDACCID"]) continue;
    if (link["CLIENTCODE"] == client) return;
    linked = true;
  }
  if (linked)
    Refuse(Code::BadAccount,
           "Trading account '{1}' does not serve client '{2}': choose an account that serves the client"_said(
               account["TRDACCID"], client));
}

}  // namespace

void CheckFirmsClient(Market& market, const Value& firm, const Value& account, const Value& client) {
  if (const Row* traded = market["TRDACC"].Find({account, firm})) {
    CheckClient(market, *traded, client);
  } else {
    CheckListedClient(market, firm, client);
  }
}

bool IsTradingMember(const Row& firm) {
  return (firm["TYPE"].Int() & kMemberType) != 0 && firm["STATUS"] == "A";
}

const Row& TraderOf(Market& market, const Call& call) {
  const Value& named = call["USERFIRMID"];
  if (named.IsNull()) return call.user;
  if (named != kCentralCounterparty) return market.User(named);
  // A liquidation-netting order names the central counterparty itself; only its clearing administrators enter them.
  if (call.user["FIRMID"] != named || (call.user["USERTYPE"].Int() & kClearingAdministrator) == 0)
    Refuse(Code::NotAllowed, "{1} may not enter orders for the central counterparty"_said(call.user["USERID"]));
  return call.user;
}

void CheckMayTrade(Market& market, const Row& trader) {
  if (trader["STATUS"] != "A") Refuse(Code::NotAllowed, "{1} is suspended"_said(trader["USERID"]));
  if (trader["TRADINGSTATUS"] != "A") Refuse(Code::NotAllowed, "{1} may not trade"_said(trader["USERID"]));
  CheckFirmActive(market, trader["FIRMID"]);
}

Scopes ScopesOf(const Row& security) {
  const Value board = security["SECBOARD"];
  std::string padded = board.Text();
  padded.insert(0, padded.size() < 4 ? 4 - padded.size() : 0, ' ');
  // SECUNIQ names the security on its board as "0", the board padded to four and the code.
  return {{"MARKETID", security["MARKETID"]},
          {"BOARDID", board},
          {"INSTRID", security["INSTRID"]},
          {"SECCODE", security["SECCODE"]},
          {"SECUNIQ", "0" + padded + security["SECCODE"].Text()}};
}

Scopes ScopesOf(const Call& call) {
  Scopes scopes;
  for (const char* field : {"MARKETID", "BOARDID", "INSTRID", "SECCODE", "SECUNIQ"})
    scopes.emplace_back(field, call[field]);
  return scopes;
}

void CheckScopesKnown(Market& market, const Call& call) {
  for (const auto& [table, field, unknown] : {std::tuple{"MARKETS", "MARKETID", "Unknown market {1}"_said},
                                              {"BOARDS", "BOARDID", "Unknown board {1}"_said},
                                              {"INSTRUMENTS", "INSTRID", "Unknown group of instruments {1}"_said}}) {
    const Value& named = call[field];
    if (!named.IsNull() &&
        std::ranges::none_of(market[table].Rows(), [&](const Row& row) { return row[field] == named; }))
      Refuse(Code::UnknownName, unknown(named));
  }
  CheckInstrumentKnown(market, "SECURITIES", call["BOARDID"], call["SECCODE"]);
  CheckInstrumentKnown(market, "SECURITIES", call["BOARDID"], call["SECUNIQ"],
                       [](const Row& security) { return ScopesOf(security).back().second; });
}

void CheckInstrumentKnown(Market& market, const char* securities, const Value& board, const Value& instrument,
                          Value (*of)(const Row& security)) {
  if (instrument.IsNull()) return;
  const bool known = std::ranges::any_of(market[securities].Rows(), [&](const Row& security) {
    return (of ? of(security) : security["SECCODE"]) == instrument && (board.IsNull() || security["SECBOARD"] == board);
  });
  if (!known) Refuse(Code::UnknownSecurity, "Unknown instrument {1}"_said(instrument));
}

int Closeness(const Row& row, const Scopes& scopes) {
  int narrowest = 0;
  int width = 0;
  for (const auto& [field, value] : scopes) {
    ++width;
    if (row[field].IsNull()) continue;
    if (row[field] != value) return -1;
    narrowest = width;
  }
  return narrowest;
}

const Row* ClosestPermissions(Market& market, const char* table, const char* owner, const Value& id,
                              const Scopes& scopes) {
  const Row* closest = nullptr;
  int closeness = -1;
  for (const Row& row : market[table].Rows()) {
    if (row[owner] != id) continue;
    const int own = Closeness(row, scopes);
    if (own > closeness) {
      closest = &row;
      closeness = own;
    }
  }
  return closest;
}

void CheckNotSuspendedOn(Market& market, const Row& trader, const Row& security) {
  const Scopes scopes = ScopesOf(security);
  const auto suspended = [&](const char* table, const char* owner, const Value& id) {
    return std::ranges::any_of(market[table].Rows(), [&](const Row& row) {
      return row[owner] == id && row["STATUS"] == "S" && Closeness(row, scopes) >= 0;
    });
  };
  if (suspended("FIRM_PERMS", "FIRMID", trader["FIRMID"]))
    Refuse(Code::NotAllowed, "Firm {1} is suspended"_said(trader["FIRMID"]));
  if (suspended("USER_PERMS", "USERID", trader["USERID"]))
    Refuse(Code::NotAllowed, "{1} is suspended"_said(trader["USERID"]));
}

void CheckPermitted(Market& market, const Row& trader, const Row& security) {
  CheckNotSuspendedOn(market, trader, security);
  const Scopes scopes = ScopesOf(security);
  const auto granted = [&](const char* table, const char* owner, const Value& id) {
    const Row* closest = ClosestPermissions(market, table, owner, id, scopes);
    return !closest || ((*closest)["PERMSCODE"].Int() & kTradingPermission) != 0;
  };
  if (!granted("FIRM_PERMS", "FIRMID", trader["FIRMID"]))
    Refuse(Code::NotAllowed, "Firm {1} may not trade {2}"_said(trader["FIRMID"], security["SECCODE"]));
  if (!granted("USER_PERMS", "USERID", trader["USERID"]))
    Refuse(Code::NotAllowed, "{1} may not trade {2}"_said(trader["USERID"], security["SECCODE"]));
}

Row& CheckSecurity(Market& market, const Call& call, int64_t methods, const Phrase& refusal) {
  Row& security = market.Security(call["SECBOARD"], call["SECCODE"]);
  const Row* board = market["BOARDS"].Find({call["SECBOARD"]});
  if (!board || ((*board)["ORDERMETHODS"].Int() & methods) == 0) Refuse(Code::NotTrading, refusal);
  if (security["STATUS"] != "A" || (*board)["STATUS"] != "A") {
    Refuse(Code::NotTrading, "Trading in {1} is suspended"_said(security["SECCODE"]));
  }
  return security;
}

void CheckSwap(const Row& security, bool swap) {
  if (IsSwap(security) != swap)
    Refuse(Code::BadParameter, swap ? "The instrument is no swap"_said : "The instrument is a swap"_said);
}

namespace {

/// A fixing order, whatever its kind, deals at the fixing price; the margin that a "_WAPV" one names is added to it.
Decimal CheckFixingPrice(Market& market, const Row& security, const Call& call) {
  const Value& margin = call["PRICE"];
  if (!HasFixingMargin(security)) {
    if (!margin.IsNull() && margin.Number() != Decimal())
      Refuse(Code::BadPrice, "A fixing order deals at the fixing price and names none"_said);
    return Decimal();
  }
  if (margin.IsNull()) Refuse(Code::BadPrice, "The order needs a margin over the fixing price"_said);
  if (!margin.Number().IsMultipleOf(security["MINSTEP"].Number())) {
    Refuse(Code::BadPrice,
           "The price is not a multiple of the price step {1}"_said(Phrase::Amount(security["MINSTEP"])));
  }
  if (DealtPrice(market, security, margin.Number()) <= Decimal())
    Refuse(Code::BadPrice, "The margin takes the price to nought or below"_said);
  return margin.Number();
}

}  // namespace

Side CheckSide(const Call& call) {
  if (call["BUYSELL"] != "B" && call["BUYSELL"] != "S") Refuse(Code::BadParameter, "The order needs a direction"_said);
  return call["BUYSELL"] == "B" ? Side::Buy : Side::Sell;
}

Phrase PriceOf(const Row& security, const Value& price) {
  const Value& decimals = security["DECIMALS"];
  if (price.IsNull() || decimals.IsNull()) return Phrase::Amount(price);
  // A price that the user gave with more decimals than the instrument has is said as it was given.
  const Decimal number = price.Number();
  const std::string exact = number.Text();
  const std::size_t point = exact.find('.');
  const int own = point == std::string::npos ? 0 : static_cast<int>(exact.size() - point - 1);
  return Phrase::Amount(number, std::max(own, static_cast<int>(decimals.Int())));
}

Decimal FixingPrice(Market& market, const Row& security) {
  const Row* asset = market["ASSETS"].Find({security["FACEUNIT"]});
  const Decimal rate = asset ? (*asset)["RCRUB"].Number() : Decimal();
  return (rate * security["FACEVALUE"].Number()).Rounded(static_cast<int>(security["DECIMALS"].Int()));
}

Decimal DealtPrice(Market& market, const Row& security, Decimal price) {
  if (!IsFixing(security)) return price;
  return FixingPrice(market, security) + (HasFixingMargin(security) ? price : Decimal());
}

std::optional<Decimal> CheckPrice(Market& market, const Row& security, const Call& call) {
  if (IsFixing(security)) return CheckFixingPrice(market, security, call);
  if (call["MKTLIMIT"] == "M") return {};
  const Decimal price = call["PRICE"].Number();
  if (call["PRICE"].IsNull() || (price <= 0 && !IsSwap(security)))
    Refuse(Code::BadPrice, "The order needs a price"_said);
  if (!price.IsMultipleOf(security["MINSTEP"].Number())) {
    Refuse(Code::BadPrice,
           "The price is not a multiple of the price step {1}"_said(Phrase::Amount(security["MINSTEP"])));
  }
  if (const auto limits = PriceMoveLimits(security); limits && (price < limits->lower || price > limits->upper)) {
    Refuse(Code::BadPrice, "The price is outside the limits {1} - {2}"_said(PriceOf(security, limits->lower),
                                                                            PriceOf(security, limits->upper)));
  }
  return price;
}

bool LotsInRange(int64_t quantity, int64_t hidden) {
  // Subtracted rather than added, so that a hidden quantity near the largest number can't wrap the sum.
  return quantity >= 1 && quantity <= kMaxLots && hidden >= 0 && hidden <= kMaxLots - quantity;
}

std::optional<Decimal> OrderValue(const Row& security, Decimal price, int64_t quantity, int64_t hidden) {
  if (!LotsInRange(quantity, hidden)) return {};
  const std::optional<Decimal> value = CheckedTradeValue(security, price, quantity + hidden);
  if (!value || *value > Decimal(kMaxValue) || *value < -Decimal(kMaxValue)) return {};
  // A swap's value is that of its first leg, at the base price; what its legs' difference costs at its own price,
  // which its positions and limits are reckoned by, must stay within the largest number too.
  if (IsSwap(security) && !CheckedCost(security, price, quantity + hidden)) return {};
  return value;
}

void CheckQuantity(const Row& security, Decimal price, int64_t quantity, int64_t hidden) {
  if (!LotsInRange(quantity, hidden)) {
    Refuse(Code::BadQuantity, "The quantity must be from 1 to {1} lots"_said(Phrase::Amount(kMaxLots)));
  }
  if (!OrderValue(security, price, quantity, hidden))
    Refuse(Code::BadQuantity, "The order's value is too large for the exchange: give fewer lots or a lower price"_said);
}

namespace {

/// The sponsored user's row and that of his group, each with the key of its restrictions, where those are on.
std::vector<std::pair<const Row*, Record>> RestrictedOwners(Market& market, const Row& trader) {
  std::vector<std::pair<const Row*, Record>> owners;
  const Value& firm = trader["FIRMID"];
  if (trader["RESTRICTIONON"] == "Y")
    owners.push_back({&trader, {{"FIRMID", firm}, {"SMALIMITSOWNERTYPE", "U"}, {"USERID", trader["USERID"]}}});
  const Row* group = trader["USERGROUP"].IsNull() ? nullptr : market["USERGROUPS"].Find({firm, trader["USERGROUP"]});
  if (group && (*group)["RESTRICTIONON"] == "Y")
    owners.push_back({group, {{"FIRMID", firm}, {"SMALIMITSOWNERTYPE", "G"}, {"USERID", trader["USERGROUP"]}}});
  return owners;
}

}  // namespace

bool IsSponsored(const Row& user) {
  return !user["MASTERUSER1"].IsNull() || !user["MASTERUSER2"].IsNull();
}

void CheckSponsoredAccess(Market& market, const Row& trader, const Row& security) {
  const struct {
    const char* table;
    const char* type;
    // The fields of an entry, each with that of the security which it must match.
    std::vector<std::pair<const char*, const char*>> fields;
    bool ofBoards;
  } lists[] = {
      {"U_BOARD_ACCESS", "BOARDACCESSTYPE", {{"BOARDID", "SECBOARD"}}, true},
      {"U_SECUNIQ_ACCESS", "SECUNIQACCESSTYPE", {{"SECCODE", "SECCODE"}}, false},
      {"U_SEC_ACCESS", "SECACCESSTYPE", {{"SECBOARD", "SECBOARD"}, {"SECCODE", "SECCODE"}}, false},
  };
  for (const auto& [owner, key] : RestrictedOwners(market, trader)) {
    for (const auto& [table, type, fields, ofBoards] : lists) {
      const Value& list = (*owner)[type];
      if (list != "W" && list != "B") continue;
      const bool listed = std::ranges::any_of(market[table].Rows(), [&](const Row& row) {
        return row.Matches(key) && row["DELETED"] != "Y" && std::ranges::all_of(fields, [&](const auto& field) {
                 return row[field.first] == security[field.second];
               });
      });
      if (listed != (list == "B")) continue;
      if (ofBoards) {
        Refuse(Code::NotAllowed,
               "{1} may not trade on board {2}: choose a board that his restrictions allow, or ask "
               "the firm's administrator to allow this one"_said(trader["USERID"], security["SECBOARD"]));
      }
      Refuse(Code::NotAllowed,
             "{1} may not trade {2}: choose an instrument that his restrictions allow, or ask the "
             "firm's administrator to allow this one"_said(trader["USERID"], security["SECCODE"]));
    }
  }
}

bool MayTradeFrom(Market& market, const Row& trader, const Row& account) {
  const auto& rows = market["U_TRDACC_BOARD_RESTR"].Rows();
  return std::ranges::all_of(RestrictedOwners(market, trader), [&](const auto& restricted) {
    const auto active = [&](const Row& row) { return row.Matches(restricted.second) && row["USERLIMITSTATUS"] == "A"; };
    return std::ranges::none_of(rows, active) || std::ranges::any_of(rows, [&](const Row& row) {
             return active(row) && row["TRDACCID"] == account["TRDACCID"] && row["FIRMID"] == account["FIRMID"];
           });
  });
}

void CheckSponsoredAccount(Market& market, const Row& trader, const Row& account) {
  if (!MayTradeFrom(market, trader, account)) {
    Refuse(Code::BadAccount,
           "{1} may not trade from trading account '{2}': choose an account that his restrictions allow, or ask the "
           "firm's administrator to allow this one"_said(trader["USERID"], account["TRDACCID"]));
  }
}

void CheckSponsoredAccountBoard(Market& market, const Row& trader, const Row& account, const Value& board) {
  const auto& rows = market["U_TRDACC_BOARD_RESTR"].Rows();
  for (const auto& [owner, key] : RestrictedOwners(market, trader)) {
    const auto ofAccount = [&](const Row& row) {
      return row.Matches(key) && row["USERLIMITSTATUS"] == "A" && row["TRDACCID"] == account["TRDACCID"] &&
             row["FIRMID"] == account["FIRMID"];
    };
    if (std::ranges::none_of(rows, ofAccount)) continue;
    if (std::ranges::none_of(rows, [&](const Row& row) { return ofAccount(row) && row["BOARDID"] == board; })) {
      Refuse(Code::BadAccount,
             "{1} may not trade on board {2} for trading account '{3}': choose another board or account, or ask the "
             "firm's administrator to allow this board for the account"_said(trader["USERID"], board,
                                                                             account["TRDACCID"]));
    }
  }
}

void CheckSponsoredLimits(Market& market, const Row& trader, const Row& security, const OrderTerms& terms) {
  CheckSponsoredAccess(market, trader, security);
  const Value& code = security["SECCODE"];
  const int64_t lots = terms.quantity + terms.hidden;
  const Value& other = security[terms.side == Side::Buy ? "OFFER" : "BID"];
  const Value price = terms.price ? Value(*terms.price) : !other.IsNull() ? other : security["LAST"];
  // A limit that names no board, or no security, holds on every one.
  const auto covers = [&](const Row& limit, const char* field) {
    return limit[field].IsNull() || limit[field] == security[field];
  };
  for (const auto& [owner, key] : RestrictedOwners(market, trader)) {
    for (const Row& limit : market["U_ORDER_LIMITS"].Rows()) {
      if (!limit.Matches(key) || !covers(limit, "SECBOARD") || !covers(limit, "SECCODE")) continue;
      if (limit["USERLIMITSTATUS"] != "A") continue;
      if (!limit["MAXQUANTITY"].IsNull() && lots > limit["MAXQUANTITY"].Int()) {
        Refuse(Code::BadQuantity,
               "The order exceeds the limit of {1} {1:lot;lots} in {2}: give fewer lots, or ask the firm's "
               "administrator to raise the limit"_said(Phrase::Amount(limit["MAXQUANTITY"]), code));
      }
      if (limit["MAXVALUE"].IsNull() || price.IsNull()) continue;
      // A value too large to work out is beyond any limit.
      const std::optional<Decimal> value = CheckedTradeValue(security, price.Number(), lots);
      if (!value || *value > limit["MAXVALUE"].Number()) {
        Refuse(Code::BadQuantity,
               "The order's value exceeds the limit of {1} in {2}: give fewer lots or a lower price, or ask the "
               "firm's administrator to raise the limit"_said(Phrase::Amount(limit["MAXVALUE"].Number(), 2), code));
      }
    }
  }
}

void CheckSponsoredClient(Market& market, const Row& trader, const Value& client) {
  if (client.IsNull() || !IsSponsored(trader) || trader["RESTRICTIONON"] != "Y") return;
  bool listed = false;
  for (const Row& row : market["USER_CLIENT"].Rows()) {
    if (row["USERID"] != trader["USERID"] || row["USERLIMITSTATUS"] != "A") continue;
    if (row["CLIENTCODE"] == client) return;
    listed = true;
  }
  if (listed)
    Refuse(Code::BadAccount,
           "{1} may not trade for client '{2}': choose a client that his restrictions allow, or ask "
           "the firm's administrator to allow this one"_said(trader["USERID"], client));
}

Value CheckLiabilityType(Market& market, const Row& trader, const Call& call) {
  const Value& type = call["CCPTRADETYPE"];
  if (type.Text().find_first_not_of(' ') == std::string::npos) return {};
  if (!market["CCPTRADETYPES"].Find({type}))
    Refuse(Code::BadParameter, "Unknown liability trade type '{1}'"_said(type));
  if ((trader["USERTYPE"].Int() & kLiabilityTypes) == 0)
    Refuse(Code::NotAllowed, "{1} may not name a liability trade type"_said(trader["USERID"]));
  return type;
}

const Row& CheckAccount(Market& market, const Row& trader, const Call& call) {
  CheckSponsoredClient(market, trader, call["CLIENTCODE"]);
  const Row& account = CheckAccountOf(market, CheckAccountFirm(market, trader, call["TRDACCFIRMID"]), call["ACCOUNT"],
                                      call["CLIENTCODE"]);
  CheckSponsoredAccount(market, trader, account);
  return account;
}

const Row& CheckAccountOf(Market& market, const Value& firm, const Value& id, const Value& client) {
  // The firm of a cleared account trades only while it is active, as the trader's own firm.
  CheckFirmActive(market, firm);
  const Row* account = market["TRDACC"].Find({id, firm});
  if (!account) Refuse(Code::BadAccount, "Firm {1} has no trading account '{2}'"_said(firm, id));
  if ((*account)["STATUS"] != "A") Refuse(Code::BadAccount, "Trading account '{1}' is suspended"_said(id));
  const Row* settlement = market["BANKACC"].Find({(*account)["BANKACCID"]});
  if (settlement && (*settlement)["STATUS"] != "A")
    Refuse(Code::BadAccount, "Settlement account '{1}' is suspended"_said((*account)["BANKACCID"]));
  CheckClient(market, *account, client);
  return *account;
}

void CheckTradingTime(Market& market, const std::string& table, const Value& board, const Value& code) {
  const auto events = [&](bool ownOnly) {
    std::vector<const Row*> found;
    for (const Row& event : market[table].Rows()) {
      if (event["STATUS"] != "A" || event["BOARDID"] != board) continue;
      if (ownOnly ? event["SECCODE"] == code : event["SECCODE"].IsNull()) found.push_back(&event);
    }
    return found;
  };
  std::vector<const Row*> found = events(true);
  if (found.empty()) found = events(false);
  if (found.empty()) return;
  const int now = market.Time().Now().time;
  const Row* latest = nullptr;
  for (const Row* event : found) {
    const int64_t time = (*event)["TIME"].Int();
    if (time <= now && (!latest || time >= (*latest)["TIME"].Int())) latest = event;
  }
  if (latest && (*latest)["EVENTTYPE"] != "C") return;
  // The refusal tells when the instrument opens again today, if it does.
  const Row* opening = nullptr;
  for (const Row* event : found) {
    const int64_t time = (*event)["TIME"].Int();
    if (time > now && (*event)["EVENTTYPE"] != "C" && (!opening || time < (*opening)["TIME"].Int())) opening = event;
  }
  if (!opening) Refuse(Code::NotTrading, "The instrument is not traded now and does not open again today"_said);
  Refuse(Code::NotTrading,
         "The instrument is not traded now: trading opens at {1}"_said(ClockTime((*opening)["TIME"].Int())));
}

std::string ClockTime(int64_t hhmmss) {
  char shown[9];
  std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", static_cast<int>(hhmmss / 10000 % 100),
                static_cast<int>(hhmmss / 100 % 100), static_cast<int>(hhmmss % 100));
  return shown;
}

const Value& FirmNamed(Market& market, const Call& call, const Value& named) {
  if (named.IsNull() || market["FIRMS"].Find({named}) || !call.ByOperator()) return named;
  const Row* user = market["USERS"].Find({named});
  return user ? (*user)["FIRMID"] : named;
}

}  // namespace simulator
