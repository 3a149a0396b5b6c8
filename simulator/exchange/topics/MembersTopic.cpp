#include <algorithm>
#include <arpa/inet.h>
#include <optional>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/topics/Topics.h"

namespace simulator {
namespace {

Reply ChangePassword(Market& market, const Call& call) {
  if (call["CURRENTPW"] != call.user["PASSWORD"]) Refuse(Code::BadPassword, "The current password is wrong"_said);
  if (call["NEWPW"].IsNull()) Refuse(Code::BadPassword, "The new password is empty"_said);
  market.User(call.user["USERID"]).Set({{"PASSWORD", call["NEWPW"]}, {"PASSWORDDAYS", Value()}});
  return Answer(Code::Done, "Password changed"_said);
}

/// An operator sets anybody's password, a firm's administrator those of the firm's users.
Reply SetUserPassword(Market& market, const Call& call) {
  constexpr int64_t kFirmAdministratorBit = 0x8000000;
  Row& user = market.User(call["USERID"]);
  const bool ownFirm = user["FIRMID"] == call.user["FIRMID"];
  if (!call.ByOperator() && !(ownFirm && (call.user["USERTYPE"].Int() & kFirmAdministratorBit) != 0))
    Refuse(Code::NotAllowed, "Only an administrator may set another user's password"_said);
  if (call["NEWPW"].IsNull()) Refuse(Code::BadPassword, "The new password is empty"_said);
  // A password that must be changed at the next logon has expired.
  user.Set({{"PASSWORD", call["NEWPW"]}, {"PASSWORDDAYS", call["CHANGEPWDLOGON"] == "Y" ? Value(0) : Value()}});
  return Answer(Code::Done, "Password set"_said);
}

/// The address of four dotted numbers from 0 to 255, as one number that orders the addresses; none for any other text.
std::optional<uint32_t> AddressOf(const Value& text) {
  in_addr address{};
  if (inet_pton(AF_INET, text.Text().c_str(), &address) != 1) return {};
  return ntohl(address.s_addr);
}

/// A range of addresses, which ends at its first one where it names no other.
void CheckRange(const Call& call) {
  const auto first = AddressOf(call["NEWIPFROM"]);
  if (!first) Refuse(Code::BadParameter, "Invalid value '{1}' for {2}"_said(call["NEWIPFROM"], "NEWIPFROM"));
  if (call["NEWIPTO"].IsNull()) return;
  const auto last = AddressOf(call["NEWIPTO"]);
  if (!last) Refuse(Code::BadParameter, "Invalid value '{1}' for {2}"_said(call["NEWIPTO"], "NEWIPTO"));
  if (*last < *first)
    Refuse(Code::BadParameter,
           "The range's last address {1} comes before its first {2}"_said(call["NEWIPTO"], call["NEWIPFROM"]));
}

Reply SetIpAddress(Market& market, const Call& call) {
  if (call["USERORFIRM"] != "U" && call["USERORFIRM"] != "F")
    Refuse(Code::BadParameter, "Invalid value '{1}' for {2}"_said(call["USERORFIRM"], "USERORFIRM"));
  const bool user = call["USERORFIRM"] == "U";
  Table& ranges = market[user ? "USER_IPADDR" : "FIRM_IPADDR"];
  const char* owner = user ? "USERID" : "FIRMID";
  const Value& id = call["USERFIRMID"];
  if (user) {
    market.User(id);
  } else if (!market["FIRMS"].Find({id})) {
    Refuse(Code::UnknownUser, "Unknown firm '{1}'"_said(id));
  }
  const std::string action = call["ACTION"].Text();
  if (action != "A" && action != "M" && action != "D") Refuse(Code::BadParameter, "Unknown action '{1}'"_said(action));
  auto old = ranges.Rows().end();
  if (action != "A") {
    old = std::ranges::find_if(ranges.Rows(), [&](const Row& range) {
      return range[owner] == id && range["IPFROM"] == call["OLDIPFROM"] && range["IPTO"] == call["OLDIPTO"] &&
             range["DELETED"] != "Y";
    });
    if (old == ranges.Rows().end()) Refuse(Code::BadParameter, "There is no such address range"_said);
  }
  if (action != "D") {
    if (call["NEWIPFROM"].IsNull()) Refuse(Code::BadParameter, "The range has no first address"_said);
    CheckRange(call);
  }
  if (action != "A") {
    // Rows stay, so that the others keep their places; a deleted one is no longer shown.
    old->Set({{"DELETED", "Y"}});
    if (action == "D") return Answer(Code::Done, "Address range deleted"_said);
  }
  ranges.Put({{owner, id},
              {"IPFROM", call["NEWIPFROM"]},
              {"IPTO", call["NEWIPTO"].IsNull() ? call["NEWIPFROM"] : call["NEWIPTO"]},
              {"EXTIPFLAG", call["EXTIPFLAG"].IsNull() ? Value("N") : call["EXTIPFLAG"]},
              {"DELETED", "N"}});
  return Answer(Code::Done, action == "A" ? "Address range added"_said : "Address range changed"_said);
}

}  // namespace

void InstallMembers(Market& market) {
  market.Handle("CHANGE_PASSWORD", ChangePassword);
  // The session speaks the language from then on.
  market.Handle("CHANGE_LANGUAGE", [](Market& market, const Call& call) {
    if (market.Interface().LanguageOf(call["LANGUAGEID"].Text()).empty())
      Refuse(Code::BadParameter, "Unknown language '{1}'"_said(call["LANGUAGEID"]));
    return Answer(Code::Done, "Language changed"_said);
  });
  market.Handle("OPR_USER_PASSWORD", SetUserPassword);
  market.Handle("OPR_SET_IPADDR", SetIpAddress);
  for (const char* table : {"FIRM_IPADDR", "USER_IPADDR"}) {
    market.Restrict(table, [](const Call&, const Row& range) { return range["DELETED"] != "Y"; });
  }
}

}  // namespace simulator
