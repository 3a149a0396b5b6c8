#include <optional>
#include <utility>

#include "libvandrel/exports/OpenTable.h"

using namespace vandrel;

namespace {

constexpr int MaxSnapshotSize = 131072;

std::optional<std::string_view> SnapshotArg(const unsigned char* bytes, int length) {
  if (!bytes || length < 1 || length > MaxSnapshotSize) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(bytes), length);
}

/// Nothing for a snapshot that is damaged or doesn't belong to the connection's session and interface.
std::optional<TCookieList> LoadSnapshot(TConnection& connection, std::string_view snapshot) {
  TCookieList list(connection.Cookies().SessionID(), connection.Cookies().IfaceName());
  if (!list.Load(snapshot)) return std::nullopt;
  return list;
}

void DumpSnapshot(const TCookieList& list, TKavrLogFile& log) {
  log.Log(LogCalls, "    snapshot at \"%s\", %d tables",
          PreciseTimeToString(list.TimeStamp(), TPreciseDateTimeFormat::dtDateTimeMicroseconds), list.Records().size());
  for (size_t i = 0; const TCookieRec& table : list.Records()) {
    log.Log(LogCalls, table.IsClosed() ? "    %d. <closed>" : "    %d. Table=\"%s\", Params=\"%s\", Cookie=\"%s\"", i++,
            table.TableName, table.TableParams, table.TableCookie);
  }
}

TAnswer GetSnapshot(TConnection& connection, std::string& snapshot) {
  if (connection.IsCollectingRefresh()) return {QEL_PKTINPROGRESS};
  if (connection.IsBridge()) {
    snapshot = connection.Cookies().Save(connection.Context().Clock.Now());
    return {};
  }
  connection.NewBody();
  const TAnswer answer = connection.SendPacket(TRequestType::GetSnapshot);
  if (answer.Result != QEL_OK) return answer;
  const TQELResult result = connection.Reply().Result({{TReplyStatus::Ok, QEL_OK}, {TReplyStatus::Data, QEL_OK}});
  if (result != QEL_OK) return {result, answer.Msg};
  const std::string_view data = DataOf(answer.Msg);
  if (data.empty() || data.size() > MaxSnapshotSize) return {QEL_CRITICAL};
  snapshot = data;
  return {};
}

TAnswer SetSnapshot(TConnection& connection, std::string_view snapshot) {
  if (connection.IsCollectingRefresh()) return {QEL_PKTINPROGRESS};
  TOutStream& body = connection.NewBody();
  std::optional<TCookieList> list;
  if (connection.IsBridge()) {
    list = LoadSnapshot(connection, snapshot);
    if (!list) {
      return {QEL_INVALIDARG, connection.Reply().StoreReplyStr(connection.Texts().Localize("vandrel_InvalidSeqNums"))};
    }
    DumpSnapshot(*list, connection.Log());
  } else {
    body.Write(snapshot);
  }

  const TAnswer answer =
      connection.KelmaExecute(TRequestType::SetSnapshot, {{TReplyStatus::Ok, QEL_OK},
                                                          {TReplyStatus::NotSupported, list ? QEL_OK : QEL_TSERROR},
                                                          {TReplyStatus::BadVersion, QEL_INVALIDARG}});
  if (answer.Result == QEL_OK && list) connection.Cookies().Records() = std::move(list->Records());
  return answer;
}

void AllocateSnapshotTables(TConnectionItem& item, TCookieList list) {
  item.SnapshotTables.clear();
  item.SnapshotCookie = std::move(list);
  for (int32_t handle = 0; const TCookieRec& table : item.SnapshotCookie.Records()) {
    if (table.TableIndex >= 0)
      item.SnapshotTables.push_back({handle, table.TableName.c_str(), table.TableParams.c_str()});
    ++handle;
  }
}

TAnswer OpenTableAtSnapshot(TConnection& connection, std::string_view name, std::string_view params,
                            std::string_view snapshot) {
  const std::optional<TCookieList> list = LoadSnapshot(connection, snapshot);
  if (!list) return {QEL_INVALIDARG};
  DumpSnapshot(*list, connection.Log());
  const TCookieRec* table = list->Find(name, params);
  if (!table)
    return {QEL_TSERROR, connection.Reply().StoreReplyStr(connection.Texts().Localize("vandrel_NoTableInSnap"))};
  connection.Log().Log(LogCalls, "    table found: cookie=\"%s\"", table->TableCookie);
  NewOpenTableBody(connection, name, params).WriteStr(table->TableCookie);
  return SendOpenTable(connection, TRequestType::OpenTableAtSnapshot, name, params);
}

}  // namespace

TQELResult QELGetSnapshot(int Idx, unsigned char** Snapshot, int* Len) {
  if (!Snapshot || !Len) return QEL_INVALIDARG;
  *Snapshot = nullptr;
  *Len = 0;
  return WithConnection(__func__, Idx, [&](const TCall& call) {
    call.Log.Log(LogCalls, "--> vandrel.QELGetSnapshot()");
    std::string& buffer = call.Item.SnapshotBuffer;
    const TAnswer answer = call.IfTablesAreKnown([&] { return GetSnapshot(call.Connection, buffer); });
    if (answer.Result == QEL_OK) {
      *Snapshot = reinterpret_cast<unsigned char*>(buffer.data());
      *Len = static_cast<int>(buffer.size());
      call.Log.Log(LogCalls, "<-- vandrel.QELGetSnapshot(): Len: %d", *Len);
    } else {
      call.LogError("<-- vandrel.QELGetSnapshot()", answer);
    }
    return answer.Result;
  });
}

TQELResult QELSetSnapshot(int Idx, const unsigned char* Snapshot, int SnapshotLen, char* ErrorMsg) {
  const auto snapshot = SnapshotArg(Snapshot, SnapshotLen);
  if (!snapshot) return QEL_INVALIDARG;
  StrToPChar({}, ErrorMsg);
  return WithConnection(__func__, Idx, [&](const TCall& call) {
    const std::string arguments = Format("0x%p, %d", Snapshot, SnapshotLen);
    call.Log.Log(LogCalls, "--> vandrel.QELSetSnapshot(%s)", arguments);
    const auto [result, msg] = call.IfConnected([&] { return SetSnapshot(call.Connection, *snapshot); });
    if (result == QEL_OK) {
      call.Log.Log(LogCalls, "<-- vandrel.QELSetSnapshot(): %d", result);
    } else {
      StrToPChar(call.TextOf({result, DataOf(msg).empty() ? nullptr : msg}), ErrorMsg);
      call.Log.Log(LogErrors, "<-- vandrel.QELSetSnapshot(%s): %d: %s", call.ArgumentsToRepeat(arguments), result,
                   ErrorMsg);
    }
    return result;
  });
}

TQELResult QELGetTablesFromSnapshot(int Idx, const unsigned char* Snapshot, int Len, TQELSnapTable** SnapTables) {
  const auto snapshot = SnapshotArg(Snapshot, Len);
  if (!snapshot || !SnapTables) return QEL_INVALIDARG;
  *SnapTables = nullptr;
  return WithConnection(__func__, Idx, [&](const TCall& call) -> TQELResult {
    if (call.State == QEL_BUSY) return QEL_BUSY;
    std::optional<TCookieList> list = LoadSnapshot(call.Connection, *snapshot);
    if (!list) return QEL_INVALIDARG;
    AllocateSnapshotTables(call.Item, std::move(*list));
    *SnapTables = call.Item.SnapshotTables.data();
    return static_cast<TQELResult>(call.Item.SnapshotTables.size());
  });
}

TQELResult QELOpenTableAtSnapshot(int Idx, const char* TableName, const char* Params, const unsigned char* Snapshot,
                                  int SnapshotLen, TQELMsg** Msg) {
  if (!Snapshot) return QELOpenTable(Idx, TableName, Params, 0, Msg);
  const auto name = NameArg(TableName);
  const auto params = ParamsArg(Params);
  const auto snapshot = SnapshotArg(Snapshot, SnapshotLen);
  if (!Msg || !name || !params || !snapshot) return QEL_INVALIDARG;
  *Msg = nullptr;
  return WithConnection(__func__, Idx, [&](const TCall& call) {
    const std::string arguments = Format("'%s', '%s', 0x%p, %d", *name, *params, Snapshot, SnapshotLen);
    call.Log.Log(LogCalls, "--> vandrel.QELOpenTableAtSnapshot(%s)", arguments);
    const TAnswer answer =
        call.IfConnected([&] { return OpenTableAtSnapshot(call.Connection, *name, *params, *snapshot); });
    *Msg = answer.Msg;
    LogOpenTableResult(call, "QELOpenTableAtSnapshot", arguments, answer);
    return answer.Result;
  });
}
