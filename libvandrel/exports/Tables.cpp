#include <vector>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/exports/OpenTable.h"
#include "libvandrel/log/TableDump.h"
#include "libvandrel/tables/CookieTrailers.h"

using namespace vandrel;

namespace {

constexpr size_t MaxRefreshEntriesSize = 122880 - 2048;
constexpr int32_t RefreshEndMark = -1;

/// The cookie list belongs to the call that holds the connection.
std::string NameOfTable(const TCall& call, int handle) {
  return call.State == QEL_BUSY ? "N/A" : call.Connection.Cookies().GetTableName(handle);
}

TQELResult AddTable(TConnection& connection, int handle, int ref) {
  TCookieRec* table = connection.IsBridge() ? connection.Cookies().GetCookie(handle) : nullptr;
  if (connection.IsBridge() && !(table && table->TableFlags & TCookieRec::OpenFlag)) return QEL_INVALIDHANDLE;

  TOutStream& entries = connection.RefreshEntries();
  const size_t start = entries.Position();
  entries.WriteInt(handle);
  entries.WriteInt(ref);
  if (table) {
    entries.WriteByte(static_cast<uint8_t>(table->TableIndex));
    entries.WriteShortStr(table->TableCookie);
    ++table->Latest.CallCount;
  }
  if (entries.Position() < MaxRefreshEntriesSize) return QEL_OK;
  entries.Rewind(start);
  return QEL_CRITICAL;
}

std::string DescribeEntries(TConnection& connection) {
  std::vector<std::string> texts;
  for (TUlmarBuffer entries(connection.RefreshEntries().Bytes()); entries.BytesLeft() > 0;) {
    const int32_t handle = entries.ReadInt();
    const int32_t ref = entries.ReadInt();
    if (connection.IsBridge()) {
      entries.ReadByte();
      entries.ReadShortStr();
      texts.push_back(Format("%d='%s', 0x%x", handle, connection.Cookies().GetTableName(handle), ref));
    } else {
      texts.push_back(Format("%d, 0x%x", handle, ref));
    }
  }
  return Join(texts, "; ");
}

TAnswer Refresh(TConnection& connection, TPreciseTime startTick) {
  if (!connection.IsCollectingRefresh()) return {QEL_EMPTYREFRESH};
  connection.RefreshEntries().WriteInt(RefreshEndMark);
  const TAnswer answer = connection.RequestData(TRequestType::Refresh,
                                                {{TReplyStatus::Data, QEL_OK}, {TReplyStatus::BadData, QEL_CRITICAL}});
  if (answer.Result != QEL_OK) return answer;

  TReply& reply = connection.Reply();
  const std::string_view data = DataOf(answer.Msg);
  const bool hasCount = data.size() >= sizeof(TQELTables);
  const bool hasCookies =
      connection.IsBridge() && hasCount && (Load<TQELTables>(data).TblCount > 0 || !reply.Trailer().empty());
  if (hasCookies && !HandleCookies(connection.Cookies(), reply.Trailer(), connection.ServerVersion())) {
    return {QEL_CRITICAL, reply.StoreReplyStr("Invalid refresh cookies received")};
  }
  connection.LogRefreshStatistics(hasCount ? answer.Msg->DataLen - sizeof(TQELTables) : 0, startTick);
  return answer;
}

TQELResult CloseTable(TConnection& connection, int handle) {
  if (connection.IsCollectingRefresh()) return QEL_PKTINPROGRESS;
  if (connection.IsBridge()) return connection.Cookies().CloseTable(handle);
  connection.NewBody().WriteInt(handle);
  const TQELResult sent = connection.SendPacket(TRequestType::CloseTable).Result;
  if (sent != QEL_OK) return sent;
  return connection.Reply().Status == TReplyStatus::Ok ? QEL_OK : QEL_INVALIDHANDLE;
}

}  // namespace

TQELResult QELOpenTable(int Idx, const char* TableName, const char* Params, int Complete, TQELMsg** Msg) {
  const auto name = NameArg(TableName);
  const auto params = ParamsArg(Params);
  if (!Msg || !name || !params) return QEL_INVALIDARG;
  *Msg = nullptr;
  return WithConnection(__func__, Idx, [&](const TCall& call) {
    const std::string arguments = Format("'%s', '%s', %s", *name, *params, Complete ? "complete" : "not_complete");
    call.Log.Log(LogCalls, "--> vandrel.QELOpenTable(%s)", arguments);
    const TAnswer answer = call.IfConnected([&] {
      NewOpenTableBody(call.Connection, *name, *params).WriteByte(Complete ? 1 : 0);
      return SendOpenTable(call.Connection, TRequestType::OpenTable, *name, *params);
    });
    *Msg = answer.Msg;
    LogOpenTableResult(call, "QELOpenTable", arguments, answer);
    return answer.Result;
  });
}

TQELResult QELAddTable(int Idx, int HTable, int Ref) {
  return WithConnection(__func__, Idx, [&](const TCall& call) {
    const TQELResult result = call.State == QEL_OK ? AddTable(call.Connection, HTable, Ref) : call.State;
    if (result != QEL_OK) {
      call.Log.Log(LogErrors, "<-- vandrel.QELAddTable(%d = '%s', 0x%x): %d", HTable, NameOfTable(call, HTable), Ref,
                   result);
    }
    return result;
  });
}

TQELResult QELRefresh(int Idx, TQELMsg** Msg) {
  if (!Msg) return QEL_INVALIDARG;
  *Msg = nullptr;
  const TPreciseTime startTick = PreciseGetTickCount();
  return WithConnection(__func__, Idx, [&](const TCall& call) {
    TKavrLogFile& log = call.Log;
    if (log.Shows(LogCalls)) {
      log.Log(LogCalls, "--> vandrel.QELRefresh(%s)", call.State == QEL_OK ? DescribeEntries(call.Connection) : "");
    }
    const TAnswer answer = call.IfConnected([&] { return Refresh(call.Connection, startTick); });
    *Msg = answer.Msg;
    if (answer.Result != QEL_OK) {
      call.LogError("<-- vandrel.QELRefresh()", answer);
    } else if (log.Shows(LogCalls)) {
      const std::string_view data = DataOf(answer.Msg);
      log.Log(LogCalls, "<-- vandrel.QELRefresh(): Msg(DataLen: %d; TblCount: %d; %s)", data.size(),
              Load<TQELTables>(data).TblCount, ParseQELTables(data, log.Level()));
    }
    return answer.Result;
  });
}

TQELResult QELCloseTable(int Idx, int HTable) {
  return WithConnection(__func__, Idx, [&](const TCall& call) {
    const std::string arguments = Format("%d = '%s'", HTable, NameOfTable(call, HTable));
    call.Log.Log(LogCalls, "--> vandrel.QELCloseTable(%s)", arguments);
    const TQELResult result =
        call.IfTablesAreKnown([&] { return TAnswer{CloseTable(call.Connection, HTable)}; }).Result;
    call.Log.Log(ResultLineLevel(result), "<-- vandrel.QELCloseTable(%s): %d", call.ArgumentsToRepeat(arguments),
                 result);
    return result;
  });
}
