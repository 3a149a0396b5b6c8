#include "simulator/exchange/Market.h"
#include "simulator/exchange/topics/Topics.h"

namespace simulator {
namespace {

Reply SendMessage(Market& market, const Call& call) {
  const Value& user = call["USERIDTO"];
  const Value& firm = call["FIRMIDTO"];
  if (!user.IsNull()) market.User(user);
  if (!firm.IsNull() && !market["FIRMS"].Find({firm})) Refuse(Code::UnknownUser, "Unknown firm '{1}'"_said(firm));
  if (user.IsNull() && firm.IsNull() && !call.ByOperator())
    Refuse(Code::NotAllowed, "Only operators may write to everybody"_said);

  Table& messages = market["BCMESSAGES"];
  messages.Put({{"MSGNO", messages.Rows().size() + 1},
                {"MSGTIME", market.Time().Now().time},
                {"URGENCY", call["URGENCY"] == "U" ? "U" : "O"},
                {"FROMUSER", call.user["USERID"]},
                {"FIRMID", call.user["FIRMID"]},
                {"TOUSER", user},
                {"TOFIRM", firm},
                {"TOEXCHANGE", call["EXCHANGE"]},
                {"MSGTEXT", call["MESSAGE"]}});
  return Answer(Code::Done, "Message sent"_said);
}

bool IsSenderOrRecipient(const Call& call, const Row& message) {
  if (message["FROMUSER"] == call.user["USERID"]) return true;
  if (!message["TOUSER"].IsNull()) return message["TOUSER"] == call.user["USERID"];
  return message["TOFIRM"].IsNull() || message["TOFIRM"] == call.user["FIRMID"];
}

}  // namespace

void InstallMessages(Market& market) {
  for (Row& message : market["BCMESSAGES"].Rows()) message.Set({{"MSGTIME", market.Time().Now().time}});
  market.Handle("MESSAGE_SEND", SendMessage);
  market.Restrict("BCMESSAGES", IsSenderOrRecipient);
}

}  // namespace simulator
