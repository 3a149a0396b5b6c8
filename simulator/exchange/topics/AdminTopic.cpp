#include <algorithm>
#include <map>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/topics/OrderChecks.h"
#include "simulator/exchange/topics/Topics.h"

namespace simulator {
namespace {

constexpr int64_t kFirmAdministratorBit = 0x8000000;
constexpr int kPermissionDigits = 17;
/// What a firm or user without any row of permissions may do: see prices, the order book and the firm's data; trade.
constexpr int64_t kPermissionsWithoutARow = 15;

/// Withdraws the active orders that match `owner` on an instrument that the scopes cover, and says how many.
Phrase WithdrawOrdersOf(Market& market, const Record& owner, const Scopes& scopes) {
  int count = 0;
  for (Row& order : market["ORDERS"].Rows()) {
    if (order["STATUS"] != "O" || !order.Matches(owner)) continue;
    // The scopes of an instrument come in the same order as those of a call.
    const Scopes own = ScopesOf(market.Security(order["SECBOARD"], order["SECCODE"]));
    bool covered = true;
    for (size_t scope = 0; scope < scopes.size(); ++scope)
      covered = covered && (scopes[scope].second.IsNull() || scopes[scope].second == own[scope].second);
    if (!covered) continue;
    market.Desk().Withdraw(order);
    ++count;
  }
  return count == 0 ? Phrase::Verbatim("") : ", {1} {1:order;orders} withdrawn"_said(count);
}

Row& Firm(Market& market, const Value& id) {
  Row* firm = market["FIRMS"].Find({id});
  if (!firm) Refuse(Code::UnknownUser, "Unknown firm '{1}'"_said(id));
  return *firm;
}

/// A firm's administrator acts on the users of the firm only.
Row& UserOfFirm(Market& market, const Call& call) {
  Row& user = market.User(call["USERID"]);
  const bool administrator = (call.user["USERTYPE"].Int() & kFirmAdministratorBit) != 0;
  if (!call.ByOperator() && !(administrator && user["FIRMID"] == call.user["FIRMID"]))
    Refuse(Code::NotAllowed, "Only the firm's administrator may do this for {1}"_said(user["USERID"]));
  return user;
}

/// The key of a permission row: the firm or the user, then board, market, group, instrument and unique instrument.
std::vector<Value> PermsKey(const Call& call, const char* owner) {
  return {call[owner], call["BOARDID"], call["MARKETID"], call["INSTRID"], call["SECCODE"], call["SECUNIQ"]};
}

/// A suspension on a market, board, group or instrument sets the STATUS of the firm's or the user's row of permissions
/// of that scope, which a new one adds with the permissions of the closest wider row, or those held without any row,
/// so that what the firm or user may do stays as it was and the row shows it.
void SetSuspension(Market& market, const Call& call, const char* table, const char* owner, const std::string& status) {
  Row* row = market[table].Find(PermsKey(call, owner));
  if (row) {
    row->Set({{"STATUS", status}});
    return;
  }
  if (status == "A") Refuse(Code::BadParameter, "There is no such suspension to lift"_said);
  const Scopes scopes = ScopesOf(call);
  const Row* wider = ClosestPermissions(market, table, owner, call[owner], scopes);
  Record values = {{owner, call[owner]},
                   {"STATUS", status},
                   {"PERMSCODE", wider ? (*wider)["PERMSCODE"] : Value(kPermissionsWithoutARow)}};
  for (const auto& [field, value] : scopes) values.Put(field, value);
  market[table].Put(values);
}

bool NamesAScope(const Call& call) {
  return std::ranges::any_of(ScopesOf(call), [](const auto& scope) { return !scope.second.IsNull(); });
}

/// Suspends or unsuspends the firm (`owner` FIRMID) or the user (USERID) that the call names.
Market::Handler Suspend(const char* owner, const char* status) {
  return [owner, status](Market& market, const Call& call) {
    const bool firm = std::string(owner) == "FIRMID";
    Row& row = firm ? Firm(market, call[owner]) : market.User(call[owner]);
    CheckScopesKnown(market, call);
    if (NamesAScope(call)) {
      SetSuspension(market, call, firm ? "FIRM_PERMS" : "USER_PERMS", owner, status);
    } else {
      row.Set({{"STATUS", status}});
    }
    const Phrase withdrawn = call["WITHDRAW"] == "Y" ? WithdrawOrdersOf(market, {{owner, row[owner]}}, ScopesOf(call))
                                                     : Phrase::Verbatim("");
    const bool suspended = status == std::string("S");
    const auto said = firm ? (suspended ? "Firm suspended{1}"_said : "Firm unsuspended{1}"_said)
                           : (suspended ? "User suspended{1}"_said : "User unsuspended{1}"_said);
    return Answer(Code::Done, said(withdrawn));
  };
}

Market::Handler SuspendUserTrading(const char* status) {
  return [status](Market& market, const Call& call) {
    Row& user = UserOfFirm(market, call);
    user.Set({{"TRADINGSTATUS", status}});
    const Phrase withdrawn =
        call["WITHDRAW"] == "Y" ? WithdrawOrdersOf(market, {{"USERID", user["USERID"]}}, {}) : Phrase::Verbatim("");
    return Answer(Code::Done, (status == std::string("S") ? "Trading suspended{1}"_said
                                                          : "Trading unsuspended{1}"_said)(withdrawn));
  };
}

/// Sets STATUS of the rows that match, of which there must be one at least.
/// A security trades while it and its board are active: a suspended board suspends its securities.
Value TradingStatusOf(Market& market, const Row& security) {
  const Row* board = market["BOARDS"].Find({security["SECBOARD"]});
  return board && (*board)["STATUS"] == "S" ? Value("S") : security["STATUS"];
}

/// Runs the operator's `handler` and writes a row of TRADINGSTATUS, at the exchange's time, for each security whose
/// trading status it has changed, with the `event` that changed it.
Market::Handler RecordingStatus(const char* event, Market::Handler handler) {
  return [event, handler = std::move(handler)](Market& market, const Call& call) {
    std::map<std::pair<Value, Value>, Value> before;
    for (const Row& security : market["SECURITIES"].Rows())
      before[{security["SECBOARD"], security["SECCODE"]}] = TradingStatusOf(market, security);
    Reply reply = handler(market, call);
    Table& history = market["TRADINGSTATUS"];
    for (const Row& security : market["SECURITIES"].Rows()) {
      const Value status = TradingStatusOf(market, security);
      if (before[{security["SECBOARD"], security["SECCODE"]}] == status) continue;
      history.Put({{"RECID", static_cast<int64_t>(history.Rows().size()) + 1},
                   {"TIME", market.Time().Now().time},
                   {"SECBOARD", security["SECBOARD"]},
                   {"SECCODE", security["SECCODE"]},
                   {"TRADINGSTATUS", status},
                   {"EVENTTYPE", event}});
    }
    return reply;
  };
}

Market::Handler SetStatus(const char* table, std::vector<const char*> keys, const char* status, Phrase what) {
  return [=](Market& market, const Call& call) {
    Record wanted;
    for (const char* key : keys) wanted.Put(key, call[key]);
    int count = 0;
    for (Row& row : market[table].Rows()) {
      if (!row.Matches(wanted)) continue;
      row.Set({{"STATUS", status ? Value(status) : call["STATUS"]}});
      ++count;
    }
    if (count == 0) Refuse(Code::BadParameter, "Unknown {1}"_said(what));
    const Value set = status ? Value(status) : call["STATUS"];
    if (set == "A") return Answer(Code::Done, "{1} unsuspended"_said(what));
    return Answer(Code::Done, (set == "S" ? "{1} suspended"_said : "{1} changed"_said)(what));
  };
}

Reply SetOrderType(Market& market, const Call& call) {
  Row* account = market["TRDACC"].Find({call["TRDACCID"], call["FIRMID"]});
  if (!account) Refuse(Code::BadAccount, "Unknown trading account '{1}'"_said(call["TRDACCID"]));
  const std::string digits = call["ORDERTYPE"].Text();
  if (digits.empty() || digits.find_first_not_of("01") != std::string::npos)
    Refuse(Code::BadParameter, "The order types must be digits 0 and 1"_said);
  account->Set({{"TRDACCORDERTYPE", static_cast<int64_t>(std::stoll(digits, nullptr, 2))}});
  return Answer(Code::Done, "Order types set"_said);
}

/// The exchange's staff and the clearing managers of a firm that clears the account alone change its holdings check.
Reply SetCheckHoldings(Market& market, const Call& call) {
  constexpr int64_t kStaffOrClearingManager = 0x800008;
  if ((call.user["USERTYPE"].Int() & kStaffOrClearingManager) == 0)
    Refuse(Code::NotAllowed, "{1} may not change the holdings check"_said(call.user["USERID"]));
  const Value firm = call["FIRMID"].IsNull() ? call.user["FIRMID"] : call["FIRMID"];
  Row* account = market["TRDACC"].Find({call["TRDACCID"], firm});
  if (!account || (!market.ActsFor(call.user, firm) && !call.ByOperator()))
    Refuse(Code::BadAccount, "Unknown trading account '{1}'"_said(call["TRDACCID"]));
  account->Set({{"CHECK_HOLDINGS", call["CHECK_HOLDINGS"] == "Y" ? "Y" : "N"}});
  return Answer(Code::Done, "Holdings check set"_said);
}

Reply EnableSetLimit(Market& market, const Call& call) {
  market.User(call["USERID"]).Set({{"SETLIMITS", call["YESNO"] == "Y" ? "Y" : "N"}});
  return Answer(Code::Done, call["YESNO"] == "Y" ? "Setting limits enabled"_said : "Setting limits disabled"_said);
}

Reply LogOff(Market& market, const Call& call) {
  const Row& user = market.User(call["USERID"]);
  market.LogOff(user["USERID"]);
  return Answer(Code::Done, "User {1} logged off"_said(user["USERID"]));
}

Reply LogOffFirmUser(Market& market, const Call& call) {
  const Row& user = UserOfFirm(market, call);
  market.LogOff(user["USERID"]);
  return Answer(Code::Done, "User {1} logged off"_said(user["USERID"]));
}

Reply ForcePasswordChange(Market& market, const Call& call) {
  UserOfFirm(market, call).Set({{"PASSWORDDAYS", 0}});
  return Answer(Code::Done, "The user must change the password at the next logon"_said);
}

Reply SetFirmUserPassword(Market& market, const Call& call) {
  Row& user = UserOfFirm(market, call);
  if (call["NEWPW"].IsNull()) Refuse(Code::BadPassword, "The new password is empty"_said);
  user.Set({{"PASSWORD", call["NEWPW"]}, {"PASSWORDDAYS", call["CHANGEPWDLOGON"] == "Y" ? Value(0) : Value()}});
  return Answer(Code::Done, "Password set"_said);
}

Market::Handler SetPermissions(const char* table, const char* owner) {
  return [=](Market& market, const Call& call) {
    if (std::string(owner) == "FIRMID") {
      Firm(market, call[owner]);
    } else {
      market.User(call[owner]);
    }
    CheckScopesKnown(market, call);
    const std::string digits = call["PERMISSION"].Text();
    if (digits.empty() || digits.size() > kPermissionDigits || digits.find_first_not_of("01") != std::string::npos)
      Refuse(Code::BadParameter, "The permissions must be at most 17 digits 0 and 1"_said);
    const std::vector<Value> key = PermsKey(call, owner);
    Row& row = market[table].Put({{owner, key[0]},
                                  {"BOARDID", key[1]},
                                  {"MARKETID", key[2]},
                                  {"INSTRID", key[3]},
                                  {"SECCODE", key[4]},
                                  {"SECUNIQ", key[5]},
                                  {"PERMSCODE", static_cast<int64_t>(std::stoll(digits, nullptr, 2))}});
    // New permissions are active; changed ones keep a suspension of their scope.
    if (row["STATUS"].IsNull()) row.Set({{"STATUS", "A"}});
    return Answer(Code::Done, "Permissions set"_said);
  };
}

const Row& BankAccount(Market& market, const Value& id) {
  const Row* account = market["BANKACC"].Find({id});
  if (!account) Refuse(Code::BadAccount, "Unknown settlement account '{1}'"_said(id));
  return *account;
}

/// The larger of the limits that are set, as the terminal shows it. Whether the planned position may break the limit
/// is kept with it, as the dialog shows it again.
Market::Handler SetFullCoveredLimit(const char* which) {
  return [which](Market& market, const Call& call) {
    CheckMaySetLimits(call);
    CheckManager(call);
    const std::string limit = std::string("LIMIT") + which;
    const Row& account = BankAccount(market, call["BANKACCID"]);
    if (!call.ByOperator() && account["FIRMID"] != call.user["FIRMID"])
      Refuse(Code::NotAllowed, "The settlement account is another firm's"_said);
    if (call[limit].IsNull()) Refuse(Code::BadParameter, "The limit is missing"_said);
    // Trading without full pre-funding pays in currencies and precious metals alone.
    const Row* asset = market["ASSETS"].Find({call["ASSET"]});
    if (!asset || ((*asset)["ASSETTYPE"] != "C" && (*asset)["ASSETTYPE"] != "P"))
      Refuse(Code::BadParameter, "'{1}' is neither a currency nor a precious metal"_said(call["ASSET"]));
    const bool set = call[limit + "SET"] == "Y";
    CheckBreachAllowed(call, set ? call[limit] : Value(), PlannedPosition(market, account, call["ASSET"]),
                       call["ASSET"], account["BANKACCID"]);
    Row& row = market["BANKACC_FULLCOVERED_LIMITS"].Put({{"FIRMID", account["FIRMID"]},
                                                         {"BANKACCID", account["BANKACCID"]},
                                                         {"ASSET", call["ASSET"]},
                                                         {limit, call[limit]},
                                                         {limit + "SET", set ? "Y" : "N"},
                                                         {"EFF" + limit, set ? call[limit] : Value()},
                                                         {"ALLOWBREACH", call["ALLOWBREACH"] == "N" ? "N" : "Y"}});
    row.Set({{"MAXLIMIT", LargerLimit(row)}});
    return Answer(Code::Done, "Limit set"_said);
  };
}

Reply SetBankAccMode(Market& market, const Call& call) {
  Row& account = const_cast<Row&>(BankAccount(market, call["BANKACCID"]));
  const bool set = call["BANKACCFLAG"] == "S";
  if (!set && call["BANKACCFLAG"] != "R") Refuse(Code::BadParameter, "BANKACCFLAG must be S or R"_said);
  switch (call["MODE"].Int()) {
    case 1: account.Set({{"DEFAULTER", set ? "Y" : "N"}}); break;
    case 4: account.Set({{"STATUS", set ? "S" : "A"}}); break;
    case 2: break;
    default: Refuse(Code::BadParameter, "Unknown mode {1}"_said(call["MODE"]));
  }
  return Answer(Code::Done, set ? "Mode set"_said : "Mode reset"_said);
}

Reply SetBankAccChecks(Market& market, const Call& call) {
  Row& account = const_cast<Row&>(BankAccount(market, call["BANKACCID"]));
  for (const char* flag : {"ALLOWUTSLBREACH", "ALLOWDEFAULTPROC"}) {
    if (!call[flag].IsNull()) account.Set({{flag, call[flag] == "Y" ? "Y" : "N"}});
  }
  return Answer(Code::Done, "Checks set"_said);
}

/// A manager of the firm sets what its users may spend.
Reply SetUserCashLimit(Market& market, const Call& call) {
  CheckMaySetLimits(call);
  CheckManager(call);
  const Row& user = market.User(call["USERID"]);
  if (!call.ByOperator() && user["FIRMID"] != call.user["FIRMID"])
    Refuse(Code::NotAllowed, "{1} is a user of another firm"_said(user["USERID"]));
  if (call["CASHLIMIT"].IsNull()) Refuse(Code::BadParameter, "The limit is missing"_said);
  market["USERCASH"].Put({{"USERID", user["USERID"]},
                          {"CURRCODE", call["CURRCODE"]},
                          {"TAG", call["TAG"]},
                          {"BANKACCID", call["BANKACCID"]},
                          {"FIRMID", user["FIRMID"]},
                          {"CASHLIMIT", call["CASHLIMIT"]},
                          {"CHECKLIMIT", call["CHECKLIMIT"] == "Y" ? "Y" : "N"}});
  return Answer(Code::Done, "Cash limit set"_said);
}

Row& Position(Market& market, const Call& call, const Value& firm) {
  Row* position = market["POSITIONS"].Find({firm, call["CURRCODE"], call["TAG"], call["BANKACCID"]});
  if (!position) Refuse(Code::BadAccount, "The firm has no such position"_said);
  return *position;
}

Reply SetLimit2(Market& market, const Call& call) {
  CheckMaySetLimits(call);
  CheckManager(call);
  const Value firm = call["FIRMID"].IsNull() ? call.user["FIRMID"] : call["FIRMID"];
  if (!call.ByOperator() && firm != call.user["FIRMID"])
    Refuse(Code::NotAllowed, "The position is another firm's"_said);
  Row& position = Position(market, call, firm);
  if (call["LIMIT2"].IsNull()) Refuse(Code::BadParameter, "The limit is missing"_said);
  const bool set = call["LIMIT2SET"] == "Y";
  CheckBreachAllowed(call, set ? call["LIMIT2"] : Value(), position["PLANNEDPOS"].Number(), position["CURRCODE"],
                     position["BANKACCID"]);
  position.Set(
      {{"LIMIT2", call["LIMIT2"]}, {"LIMIT2SET", set ? "Y" : "N"}, {"EFFLIMIT2", set ? call["LIMIT2"] : Value()}});
  position.Set({{"MAXLIMIT", LargerLimit(position)}});
  return Answer(Code::Done, "Limit set"_said);
}

Reply LoadPosition(Market& market, const Call& call) {
  CheckMaySetLimits(call);
  Row& position = Position(market, call, call["FIRMID"]);
  const bool first = call["LIMIT1SET"] == "Y";
  const bool upper = call["UPPERLIMITSET"] == "Y";
  CheckBreachAllowed(call, first ? call["LIMIT1"] : Value(), position["PLANNEDPOS"].Number(), position["CURRCODE"],
                     position["BANKACCID"]);
  position.Set({{"LIMIT1", call["LIMIT1"]},
                {"LIMIT1SET", first ? "Y" : "N"},
                {"EFFLIMIT1", first ? call["LIMIT1"] : Value()},
                {"UPPERLIMIT", call["UPPERLIMIT"]},
                {"UPPERLIMITSET", upper ? "Y" : "N"},
                {"EFFUPPERLIMIT", upper ? call["UPPERLIMIT"] : Value()}});
  position.Set({{"MAXLIMIT", LargerLimit(position)}});
  return Answer(Code::Done, "Limits set"_said);
}

/// The firm whose trading account's holding of a security the call sets the limits of: its own unless an operator
/// names another.
Value CheckHoldingOwner(Market& market, const Call& call) {
  CheckManager(call);
  const Value firm = call["FIRMID"].IsNull() ? call.user["FIRMID"] : call["FIRMID"];
  if (!call.ByOperator() && !market.ActsFor(call.user, firm))
    Refuse(Code::NotAllowed, "The account is another firm's"_said);
  if (!market["TRDACC"].Find({call["TRDACCID"], firm}))
    Refuse(Code::BadAccount, "Unknown trading account '{1}'"_said(call["TRDACCID"]));
  return firm;
}

/// The limits of a trading account's holding of a security, of the firm that CheckHoldingOwner gave.
Row& HoldingLimits(Market& market, const Call& call, const Value& firm) {
  if (Row* limits = market["HOLDING_LIMITS"].Find({firm, call["SECCODE"], call["TRDACCID"]})) return *limits;
  return market["HOLDING_LIMITS"].Put({{"FIRMID", firm},
                                       {"SECCODE", call["SECCODE"]},
                                       {"ACCOUNT", call["TRDACCID"]},
                                       {"LIMIT1SET", "N"},
                                       {"LIMIT2SET", "N"}});
}

Market::Handler SetHoldingLimit(const char* which) {
  return [which](Market& market, const Call& call) {
    const std::string limit = std::string("LIMIT") + which;
    if (call[limit].IsNull()) Refuse(Code::BadParameter, "The limit is missing"_said);
    Row& holding = HoldingLimits(market, call, CheckHoldingOwner(market, call));
    holding.Set({{limit, call[limit]}, {limit + "SET", call[limit + "SET"] == "Y" ? "Y" : "N"}});
    holding.Set({{"MAXLIMIT", LargerLimit(holding)}});
    return Answer(Code::Done, "Limit set"_said);
  };
}

/// The sell limit, the least that the account's planned holding of the security may fall to. One above the planned
/// holding is refused (308) unless the holding may break it (an ALLOWBREACHSELL other than N); a soft limit
/// (SOFTLIMITSELL Y) is rather set no higher than the planned holding.
Reply SetSellLimit(Market& market, const Call& call) {
  const Value firm = CheckHoldingOwner(market, call);
  Value limit = call["LIMITSELLSET"] == "Y" ? call["QTYLIMITSELL"] : Value();
  const Decimal planned = PlannedHolding(market, firm, call["SECCODE"], call["TRDACCID"]);
  const bool above = !limit.IsNull() && limit.Number() > planned;
  if (above && call["SOFTLIMITSELL"] == "Y") {
    // The limit is a number of whole units.
    Decimal whole = planned.Rounded(0);
    if (whole > planned) whole = whole - 1;
    limit = whole;
  } else if (above && call["ALLOWBREACHSELL"] == "N") {
    Refuse(Code::BadQuantity,
           "The planned holding of {1} on trading account '{2}' is {3}, below the sell limit of {4}, which it may not "
           "break: set at most {3}, or let the planned holding break the limit"_said(
               call["SECCODE"], call["TRDACCID"], Phrase::Amount(planned), Phrase::Amount(limit.Number())));
  }
  HoldingLimits(market, call, firm).Set({{"LIMITSELL", limit}});
  if (above && call["SOFTLIMITSELL"] == "Y")
    return Answer(Code::Done, "Sell limit set at the planned holding, {1}"_said(Phrase::Amount(limit.Number())));
  return Answer(Code::Done, "Sell limit set"_said);
}

Market::Handler SetSession(const char* status) {
  return [status](Market& market, const Call& call) {
    market.Security(call["SECBOARD"], call["SECCODE"]).Set({{"STATUS", status}});
    return Answer(Code::Done,
                  status == std::string("A") ? "Trading session opened"_said : "Trading session closed"_said);
  };
}

Market::Handler SetRelation(const char* status) {
  return [status](Market& market, const Call& call) {
    if (call["FIRMID"] != call.user["FIRMID"]) Refuse(Code::NotAllowed, "A firm names its own partners only"_said);
    Firm(market, call["CPFIRMID"]);
    if (call["CPFIRMID"] == call["FIRMID"]) Refuse(Code::BadParameter, "A firm can't be its own partner"_said);
    const Row* board = market["BOARDS"].Find({call["BOARDID"]});
    if (!board || ((*board)["ORDERMETHODS"].Int() & 0x80000) == 0)
      Refuse(Code::NotTrading, "Board {1} has no partners"_said(call["BOARDID"]));
    market["FIRM_RELATIONS"].Put({{"FIRMID", call["FIRMID"]},
                                  {"CPFIRMID", call["CPFIRMID"]},
                                  {"BOARDID", call["BOARDID"]},
                                  {"RELTYPE", call["RELTYPE"].IsNull() ? Value("P") : call["RELTYPE"]},
                                  {"STATUS", status}});
    return Answer(Code::Done, status == std::string("A") ? "Partner named"_said : "Partner taken back"_said);
  };
}

/// The row of USERS or USERGROUPS that holds the general restrictions of a sponsored user or group. An operator
/// restricts the users of any firm, a firm's administrator those of his own.
Row& SponsoredOwner(Market& market, const Call& call) {
  const Value& firm = call["FIRMID"];
  const bool administrator = (call.user["USERTYPE"].Int() & kFirmAdministratorBit) != 0;
  if (!call.ByOperator() && !(administrator && firm == call.user["FIRMID"]))
    Refuse(Code::NotAllowed, "Only the firm's administrator may restrict its sponsored users"_said);
  const Value& owner = call["USERID"];
  if (call["SMALIMITSOWNERTYPE"] == "G") {
    Row* group = market["USERGROUPS"].Find({firm, owner});
    if (!group) Refuse(Code::UnknownUser, "Unknown user group '{1}'"_said(owner));
    return *group;
  }
  if (call["SMALIMITSOWNERTYPE"] != "U") Refuse(Code::BadParameter, "SMALIMITSOWNERTYPE must be U or G"_said);
  Row& user = market.User(owner);
  if (user["FIRMID"] != firm) Refuse(Code::UnknownUser, "User {1} is not of firm {2}"_said(owner, firm));
  return user;
}

Reply SetSponsoredParams(Market& market, const Call& call) {
  Row& owner = SponsoredOwner(market, call);
  const Value& rate = call["TRATELIMIT"];
  if (!rate.IsNull() && rate.Int() < 0)
    Refuse(Code::BadParameter, "Invalid value '{1}' for {2}"_said(rate, "TRATELIMIT"));
  owner.Set({{"RESTRICTIONON", call["RESTRICTIONON"] == "Y" ? "Y" : "N"}, {"TRATELIMIT", call["TRATELIMIT"]}});
  return Answer(Code::Done, "Restrictions set"_said);
}

/// A restriction, or an entry of an access list, names a board, an instrument, a currency and a trading account of the
/// firm that the exchange knows, and sets no limit below nought.
void CheckRestricted(Market& market, const Record& terms, const Value& firm) {
  const Value& board = terms["SECBOARD"].IsNull() ? terms["BOARDID"] : terms["SECBOARD"];
  if (!board.IsNull() && !market["BOARDS"].Find({board})) Refuse(Code::UnknownName, "Unknown board {1}"_said(board));
  CheckInstrumentKnown(market, "SECURITIES", board, terms["SECCODE"]);
  const Value& currency = terms["CURRCODE"];
  if (!currency.IsNull() && !market["CURRENCY"].Find({currency}))
    Refuse(Code::UnknownName, "Unknown currency {1}"_said(currency));
  const Value& account = terms["TRDACCID"];
  if (!account.IsNull() && !market["TRDACC"].Find({account, firm}))
    Refuse(Code::BadAccount, "Unknown trading account '{1}'"_said(account));
  for (const char* limit : {"MAXQUANTITY", "MAXVALUE", "MAXBUY", "MAXSELL"}) {
    if (!terms[limit].IsNull() && terms[limit].Number() < Decimal())
      Refuse(Code::BadParameter, "Invalid value '{1}' for {2}"_said(terms[limit], limit));
  }
}

/// Stores a row of a limit table as the transaction sends it; USERLIMITSTATUS D marks the stored row deleted.
void PutRestriction(Market& market, const Call& call, const char* table, Record values) {
  const Value& status = call["USERLIMITSTATUS"];
  if (status != "A" && status != "S" && status != "D")
    Refuse(Code::BadParameter, "USERLIMITSTATUS must be A, S or D"_said);
  if (status != "D") CheckRestricted(market, call.params, call["FIRMID"].IsNull() ? values["FIRMID"] : call["FIRMID"]);
  Table& rows = market[table];
  for (const Field& field : rows.Definition().outputs) {
    if (values[field.name].IsNull()) values.Put(field.name, call[field.name]);
  }
  if (status == "D") {
    std::vector<Value> key;
    for (const Field& field : rows.Definition().outputs) {
      if (field.key) key.push_back(values[field.name]);
    }
    Row* row = rows.Find(key);
    if (!row || (*row)["USERLIMITSTATUS"] == "D") Refuse(Code::BadParameter, "There is no such restriction"_said);
    row->Set({{"USERLIMITSTATUS", status}});
    return;
  }
  rows.Put(values);
}

Market::Handler SetRestriction(const char* table) {
  return [table](Market& market, const Call& call) {
    SponsoredOwner(market, call);
    PutRestriction(market, call, table, {});
    return Answer(Code::Done, call["USERLIMITSTATUS"] == "D" ? "Restriction deleted"_said : "Restriction set"_said);
  };
}

/// The client codes of a user: the client must be one of the user's firm.
Reply SetSponsoredClient(Market& market, const Call& call) {
  const Row& user = market.User(call["USERID"]);
  if (!market["CLIENTCODES"].Find({call["CLIENTCODE"], user["FIRMID"]}))
    Refuse(Code::BadParameter, "Unknown client code '{1}'"_said(call["CLIENTCODE"]));
  PutRestriction(market, call, "USER_CLIENT", {{"FIRMID", user["FIRMID"]}});
  return Answer(Code::Done, call["USERLIMITSTATUS"] == "D" ? "Client code deleted"_said : "Client code set"_said);
}

/// Replaces an owner's black or white list by the repeated entries, or deletes it (SETMODE D); the owner's access
/// column then says which list it has.
Market::Handler SetAccessList(const char* table, const char* accessType, std::vector<const char*> fields) {
  return [=](Market& market, const Call& call) {
    Row& owner = SponsoredOwner(market, call);
    const Value& mode = call["SETMODE"];
    if (mode != "D" && mode != "B" && mode != "W") Refuse(Code::BadParameter, "SETMODE must be D, B or W"_said);
    const bool deleting = mode == "D";
    for (const Record& entry : call.repeats) {
      for (const char* field : fields) {
        if (!deleting && entry[field].IsNull()) Refuse(Code::BadParameter, "An entry has no {1}"_said(field));
      }
      if (!deleting) CheckRestricted(market, entry, call["FIRMID"]);
    }
    const Record ownerKey = {
        {"FIRMID", call["FIRMID"]}, {"SMALIMITSOWNERTYPE", call["SMALIMITSOWNERTYPE"]}, {"USERID", call["USERID"]}};
    Table& rows = market[table];
    for (Row& row : rows.Rows()) {
      if (row.Matches(ownerKey)) row.Set({{"DELETED", "Y"}});
    }
    if (!deleting) {
      for (const Record& entry : call.repeats) {
        Record values = ownerKey;
        for (const char* field : fields) values.Put(field, entry[field]);
        values.Put("DELETED", "N");
        rows.Put(values);
      }
    }
    owner.Set({{accessType, deleting ? Value("N") : mode}});
    return Answer(Code::Done, deleting ? "List deleted"_said : "List set"_said);
  };
}

}  // namespace

void InstallAdmin(Market& market) {
  market.Handle("SET_U_LIMIT_PARAMS", SetSponsoredParams);
  market.Handle("SET_U_ORDER_LIMIT", SetRestriction("U_ORDER_LIMITS"));
  market.Handle("SET_U_HOLD_LIMIT", SetRestriction("U_HOLD_LIMITS"));
  market.Handle("SET_U_POSN_LIMIT", SetRestriction("U_POSN_LIMITS"));
  market.Handle("SET_U_TRDACC_BOARD_RESTR", SetRestriction("U_TRDACC_BOARD_RESTR"));
  market.Handle("OPR_USER_CLIENT_SET", SetSponsoredClient);
  market.Handle("SET_U_BOARD_ACCESS", SetAccessList("U_BOARD_ACCESS", "BOARDACCESSTYPE", {"BOARDID"}));
  market.Handle("SET_U_SECUNIQ_ACCESS", SetAccessList("U_SECUNIQ_ACCESS", "SECUNIQACCESSTYPE", {"SECCODE"}));
  market.Handle("SET_U_SEC_ACCESS", SetAccessList("U_SEC_ACCESS", "SECACCESSTYPE", {"SECBOARD", "SECCODE"}));
  for (const char* table : {"U_BOARD_ACCESS", "U_SECUNIQ_ACCESS", "U_SEC_ACCESS"}) {
    market.Restrict(table, [](const Call&, const Row& row) { return row["DELETED"] != "Y"; });
  }
  market.Handle("SET_FIRMRELATION", SetRelation("A"));
  market.Handle("DEL_FIRMRELATION", SetRelation("S"));
  market.Handle("SET_HOLD_FCLIMIT1", SetHoldingLimit("1"));
  market.Handle("SET_HOLD_FCLIMIT2", SetHoldingLimit("2"));
  market.Handle("SET_HOLD_LIMITS", SetSellLimit);
  market.Handle("OPR_SEC_NORMAL", RecordingStatus("4", SetSession("A")));
  market.Handle("OPR_SEC_CLOSE", RecordingStatus("G", SetSession("S")));
  market.Handle("OPR_FIRM_SUSP", Suspend("FIRMID", "S"));
  market.Handle("OPR_FIRM_UNSUSP", Suspend("FIRMID", "A"));
  market.Handle("OPR_USER_SUSP", Suspend("USERID", "S"));
  market.Handle("OPR_USER_UNSUSP", Suspend("USERID", "A"));
  market.Handle("USER_TRADE_SUSP", SuspendUserTrading("S"));
  market.Handle("USER_TRADE_UNSUSP", SuspendUserTrading("A"));
  market.Handle("OPR_BANKACC_SUSP", SetStatus("BANKACC", {"BANKACCID"}, "S", "Settlement account"_said));
  market.Handle("OPR_BANKACC_UNSUSP", SetStatus("BANKACC", {"BANKACCID"}, "A", "Settlement account"_said));
  market.Handle("OPR_TRDACC_SUSP", SetStatus("TRDACC", {"FIRMID", "TRDACCID"}, "S", "Trading account"_said));
  market.Handle("OPR_TRDACC_UNSUSP", SetStatus("TRDACC", {"FIRMID", "TRDACCID"}, "A", "Trading account"_said));
  market.Handle("OPR_BOARD_SUSP", RecordingStatus("B", SetStatus("BOARDS", {"BOARDID"}, "S", "Board"_said)));
  market.Handle("OPR_BOARD_UNSUSP", RecordingStatus("E", SetStatus("BOARDS", {"BOARDID"}, "A", "Board"_said)));
  market.Handle("OPR_SEC_SUSP", RecordingStatus("S", SetStatus("SECURITIES", {"SECCODE"}, "S", "Instrument"_said)));
  market.Handle("OPR_SEC_UNSUSP", RecordingStatus("R", SetStatus("SECURITIES", {"SECCODE"}, "A", "Instrument"_said)));
  market.Handle("OPR_SEC_STATUS",
                RecordingStatus("C", SetStatus("SECURITIES", {"SECCODE"}, nullptr, "Instrument"_said)));
  market.Handle("OPR_ENABLE_SET_LIMIT", EnableSetLimit);
  market.Handle("OPR_TRDACC_ORDERTYPE", SetOrderType);
  market.Handle("SET_TRDACC_CHECK_HOLDINGS", SetCheckHoldings);
  market.Handle("OPR_USER_LOGOFF", LogOff);
  market.Handle("RISK_OPR_USER_LOGOFF", LogOff);
  market.Handle("USER_LOGOFF", LogOffFirmUser);
  market.Handle("FORCE_USER_CHANGE_PASSWORD", ForcePasswordChange);
  market.Handle("SET_USER_PASSWORD", SetFirmUserPassword);
  market.Handle("OPR_FIRM_PERMS", SetPermissions("FIRM_PERMS", "FIRMID"));
  market.Handle("OPR_USER_PERMS", SetPermissions("USER_PERMS", "USERID"));
  market.Handle("SET_BANKACC_FCLIMIT1", SetFullCoveredLimit("1"));
  market.Handle("SET_BANKACC_FCLIMIT2", SetFullCoveredLimit("2"));
  market.Handle("OPR_SET_BANKACCMODE", SetBankAccMode);
  market.Handle("OPR_SET_BANKACC_RMCHECK", SetBankAccChecks);
  market.Handle("USERCASHLIMIT", SetUserCashLimit);
  market.Handle("SET_LIMIT2", SetLimit2);
  market.Handle("OPR_LOAD_POSN", LoadPosition);
}

void CheckMaySetLimits(const Call& call) {
  if (call.user["SETLIMITS"] == "N")
    Refuse(Code::NotAllowed, "{1} may not change money limits"_said(call.user["USERID"]));
}

void CheckManager(const Call& call) {
  CheckManager(call, "Only a manager of the firm changes its limits and risk terms"_said);
}

void CheckManager(const Call& call, const Phrase& refusal) {
  constexpr int64_t kManagerBit = 0x2;
  if (!call.ByOperator() && (call.user["USERTYPE"].Int() & kManagerBit) == 0) Refuse(Code::NotAllowed, refusal);
}

void CheckBreachAllowed(const Call& call, const Value& limit, Decimal planned, const Value& currency,
                        const Value& bankAcc) {
  if (call["ALLOWBREACH"] != "N" || limit.IsNull() || planned >= limit.Number()) return;
  Refuse(Code::BadQuantity,
         "The planned {1} of settlement account '{2}' is {3}, below the limit of {4}, which it may not break: set at "
         "most {3}, or let the planned positions break the limit"_said(currency, bankAcc, Phrase::Amount(planned, 2),
                                                                       Phrase::Amount(limit.Number(), 2)));
}

Value LargerLimit(const Row& row) {
  const bool first = row["LIMIT1SET"] == "Y";
  const bool second = row["LIMIT2SET"] == "Y";
  if (first && second) return std::max(row["LIMIT1"].Number(), row["LIMIT2"].Number());
  if (first) return row["LIMIT1"];
  return second ? row["LIMIT2"] : Value();
}

}  // namespace simulator
