#include "simulator/exchange/Market.h"
#include "simulator/exchange/topics/Topics.h"

namespace simulator {
namespace {

std::string ChangePassword(Market& market, const Call& call) {
  if (call["CURRENTPW"] != call.user["PASSWORD"]) Refuse(Code::BadPassword, "The current password is wrong");
  if (call["NEWPW"].IsNull()) Refuse(Code::BadPassword, "The new password is empty");
  market.User(call.user["USERID"]).Set({{"PASSWORD", call["NEWPW"]}, {"PASSWORDDAYS", Value()}});
  return Answer(Code::Done, "Password changed");
}

/// An operator sets anybody's password, a firm's administrator those of the firm's users.
std::string SetUserPassword(Market& market, const Call& call) {
  constexpr int64_t kFirmAdministratorBit = 0x8000000;
  Row& user = market.User(call["USERID"]);
  const bool ownFirm = user["FIRMID"] == call.user["FIRMID"];
  if (!call.ByOperator() && !(ownFirm && (call.user["USERTYPE"].Int() & kFirmAdministratorBit) != 0))
    Refuse(Code::NotAllowed, "Only an administrator may set another user's password");
  if (call["NEWPW"].IsNull()) Refuse(Code::BadPassword, "The new password is empty");
  // A password that must be changed at the next logon has expired.
  user.Set({{"PASSWORD", call["NEWPW"]}, {"PASSWORDDAYS", call["CHANGEPWDLOGON"] == "Y" ? Value(0) : Value()}});
  return Answer(Code::Done, "Password set");
}

}  // namespace

void InstallMembers(Market& market) {
  market.Handle("CHANGE_PASSWORD", ChangePassword);
  market.Handle("OPR_USER_PASSWORD", SetUserPassword);
}

}  // namespace simulator
