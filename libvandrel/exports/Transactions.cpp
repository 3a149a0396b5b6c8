#include <algorithm>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/exports/Call.h"

using namespace vandrel;

namespace {

constexpr std::string_view ChangePassword = "CHANGE_PASSWORD";
constexpr std::string_view PasswordTransactions[] = {ChangePassword, "OPR_USER_PASSWORD", "SET_USER_PASSWORD"};

/// Where the new password lies in the parameters of a password change.
constexpr size_t NewPasswordOffset = 10;
constexpr size_t PasswordSize = 10;

struct TTransaction {
  std::string_view Name;
  std::string_view Params;
  int ClientIp;

  std::string LoggedArguments() const {
    const bool secret = std::ranges::any_of(PasswordTransactions, [this](auto name) { return SameText(name, Name); });
    return Format("'%s', '%s', ip=%s", Name, secret ? "****" : Params, ClientIp == 0 ? "" : Einet_ntoa(ClientIp));
  }
};

TAnswer Execute(TConnection& connection, const TTransaction& transaction, TPreciseTime startTick) {
  const auto& [name, params, clientIp] = transaction;
  const TAnswer answer = connection.ExecuteTransaction(name, params, clientIp);
  if (answer.Result == QEL_OK && SameText(name, ChangePassword)) {
    connection.LogonChanged(Trim(params.substr(std::min(params.size(), NewPasswordOffset), PasswordSize)));
  }
  if (answer.Result == QEL_OK || answer.Result == QEL_TSREJECTED || answer.Result == QEL_TSERROR) {
    connection.LogExecuteStatistics(name, startTick);
  }
  return answer;
}

std::string LoggedText(const TKavrLogFile& log, const char* errorMsg, const TQELExecTransResult* reply) {
  if (errorMsg) return errorMsg;
  if (!reply || reply->ReplyCount == 0) return {};
  return log.Shows(LogData) ? DumpReplies(*reply) : reply->Replies[0].MsgText;
}

TQELResult DoExecTrans(const char* function, int handle, const char* nameArg, const char* paramsArg, int clientIp,
                       char* errorMsg, TQELExecTransResult* reply) {
  const auto name = NameArg(nameArg);
  const auto params = ParamsArg(paramsArg);
  if (!name || !params) return RefuseString(errorMsg);
  const TTransaction transaction{*name, *params, clientIp};
  const TPreciseTime startTick = PreciseGetTickCount();
  StrToPChar({}, errorMsg);
  if (reply) *reply = {};

  return WithConnection(function, handle, [&](const TCall& call) {
    TKavrLogFile& log = call.Log;
    if (log.Shows(LogCalls)) log.Log(LogCalls, "--> vandrel.%s(%s)", function, transaction.LoggedArguments());
    const TAnswer answer = call.IfConnected([&] { return Execute(call.Connection, transaction, startTick); });

    const std::string_view text = call.TextOf(answer);
    StrToPChar(text, errorMsg);
    if (reply && call.State != QEL_BUSY) *reply = call.Item.TransResult.Setup(answer.Result, text);
    if (log.Shows(ResultLineLevel(answer.Result))) {
      log.Log(LogErrors, "<-- vandrel.%s(%s): %d: %s", function, call.ArgumentsToRepeat(transaction.LoggedArguments()),
              answer.Result, LoggedText(log, errorMsg, reply));
    }
    return answer.Result;
  });
}

TAnswer SelectBoards(TConnection& connection, std::string_view boards) {
  if (!connection.IsBridge()) return {QEL_NOTSUPPORTED};
  connection.NewBody().WriteStr(boards);
  const TAnswer answer = connection.KelmaExecute(
      TRequestType::SelectBoards,
      {{TReplyStatus::Ok, QEL_OK}, {TReplyStatus::BadData, QEL_CRITICAL}, {TReplyStatus::Data, QEL_TSREJECTED}});
  if (answer.Result == QEL_OK) connection.AddBoardsToLogonString(boards);
  return answer;
}

}  // namespace

TQELResult QELExecTrans(int Idx, const char* TransName, const char* Params, char* ErrorMsg) {
  return DoExecTrans(__func__, Idx, TransName, Params, 0, ErrorMsg, nullptr);
}

TQELResult QELExecTransIP(int Idx, const char* TransName, const char* Params, char* ErrorMsg, int ClientIp) {
  return DoExecTrans(__func__, Idx, TransName, Params, ClientIp, ErrorMsg, nullptr);
}

TQELResult QELExecTransEx(int Idx, const char* TransName, const char* Params, int ClientIp,
                          TQELExecTransResult* Reply) {
  return DoExecTrans(__func__, Idx, TransName, Params, ClientIp, nullptr, Reply);
}

TQELResult QELSelectBoards(int Idx, const char* BoardList, char* ResultMsg) {
  const std::string_view boards = ParamsArg(BoardList).value_or("");
  if (boards.empty()) return RefuseString(ResultMsg);
  StrToPChar({}, ResultMsg);
  return WithConnection(__func__, Idx, [&](const TCall& call) {
    call.Log.Log(LogCalls, "--> vandrel.QELSelectBoards('%s')", boards);
    const TAnswer answer = call.IfConnected([&] { return SelectBoards(call.Connection, boards); });
    if (answer.Result == QEL_OK) {
      StrToPChar(DataOf(answer.Msg), ResultMsg);
      call.Log.Log(LogCalls, "<-- vandrel.QELSelectBoards(): QEL_OK");
    } else {
      StrToPChar(call.TextOf(answer), ResultMsg);
      call.Log.Log(LogErrors, "<-- vandrel.QELSelectBoards(): %d", answer.Result);
    }
    return answer.Result;
  });
}
