#include "libvandrel/exports/OpenTable.h"

#include <cstring>

#include "libvandrel/log/TableDump.h"
#include "libvandrel/tables/CookieTrailers.h"

namespace vandrel {

TOutStream& NewOpenTableBody(TConnection& connection, std::string_view name, std::string_view params) {
  TOutStream& body = connection.NewBody();
  body.WriteStr(name);
  body.WriteStr(params);
  return body;
}

TAnswer SendOpenTable(TConnection& connection, TRequestType type, std::string_view name, std::string_view params) {
  const TAnswer answer = connection.KelmaExecute(type, {{TReplyStatus::Data, QEL_OK},
                                                        {TReplyStatus::BadData, QEL_CRITICAL},
                                                        {TReplyStatus::NotSupported, QEL_NOTSUPPORTED}});
  if (answer.Result != QEL_OK) return answer;
  const std::string_view data = DataOf(answer.Msg);
  if (data.size() < sizeof(TQELTable)) return {QEL_CRITICAL, answer.Msg};
  if (!connection.IsBridge()) {
    const int32_t handle = Load<TQELTable>(data).Ref;
    return handle < 0 ? TAnswer{QEL_CRITICAL} : TAnswer{handle, answer.Msg};
  }

  TReply& reply = connection.Reply();
  const TQELResult handle =
      HandleCookie(connection.Cookies(), reply.Trailer(), connection.ServerVersion(), name, params);
  if (handle < 0) return {handle, reply.StoreReplyStr("Invalid table cookie received")};
  std::memcpy(answer.Msg + 1, &handle, sizeof handle);
  return {handle, answer.Msg};
}

void LogOpenTableResult(const TCall& call, std::string_view function, std::string_view arguments,
                        const TAnswer& answer) {
  if (answer.Result < 0) {
    call.LogError(function, arguments, answer);
  } else if (call.Log.Shows(LogCalls)) {
    call.Log.LogCustom(
        Format("<-- vandrel.%s(): Handle: %d; Msg(DataLen: %d;", function, answer.Result, answer.Msg->DataLen),
        /*writePrefix=*/true, /*lineBreak=*/false);
    ParseQELTable(DataOf(answer.Msg), call.Log);
  }
}

}  // namespace vandrel
