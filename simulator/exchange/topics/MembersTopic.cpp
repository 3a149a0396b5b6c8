#include "simulator/exchange/Market.h"
#include "simulator/exchange/topics/Topics.h"

namespace simulator {
namespace {

std::string ChangePassword(Market& market, const Call& call) {
  if (call["CURRENTPW"] != call.user["PASSWORD"]) Refuse(Code::BadPassword, "The current password is wrong");
  if (call["NEWPW"].IsNull()) Refuse(Code::BadPassword, "The new password is empty");
  market.User(call.user["USERID"]).Set({{"PASSWORD", call["NEWPW"]}});
  return Answer(Code::Done, "Password changed");
}

}  // namespace

void InstallMembers(Market& market) {
  market.Handle("CHANGE_PASSWORD", ChangePassword);
}

}  // namespace simulator
