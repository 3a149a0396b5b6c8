// A stand-in for the offline build of the client library. It hands the terminal the interface of a saved session and
// no rows: the terminal reads those from its own files. It must not export QELConnectionStatus, or the terminal would
// never take the connection for closed.

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "libvandrel/common/vandrel.h"
#include "simulator/offline/SavedSession.h"

namespace {

constexpr int kSavedStructureVersion = 3;
constexpr const char* kLogonText = "Working offline";
constexpr const char* kRefusalText = "No transactions can be sent offline";

/// A TQELMsg that holds one table without rows, or as a refresh reply no tables.
struct EmptyReply {
  TQELMsg head;
  int32_t data[2];
};

struct Connection {
  simulator::SavedSession saved;
  TQELTransParam firm{"FI", saved.firmId.c_str()};
  std::string snapshot{};
  EmptyReply reply{};
  /// Above the handles that the saved session may still use.
  int32_t nextTable = 1 << 20;
};

std::mutex connectionsLock;
std::map<int, std::unique_ptr<Connection>> connections;
int nextConnection = 0;

template <class Call>
TQELResult With(int handle, Call call) noexcept {
  try {
    const std::lock_guard lock(connectionsLock);
    const auto found = connections.find(handle);
    return found == connections.end() ? QEL_INVALIDCONNECT : call(*found->second);
  } catch (const std::exception&) {
    return QEL_CRITICAL;
  }
}

TQELResult Accept(int handle) {
  return With(handle, [](Connection&) { return QEL_OK; });
}

void CopyText(char* buffer, const char* text) {
  if (buffer) std::snprintf(buffer, QEL_TEXT_SIZE, "%s", text);
}

unsigned char* Bytes(std::string& bytes) {
  return reinterpret_cast<unsigned char*>(bytes.data());
}

}  // namespace

TQELResult QELConnect(const char* Params, char* ErrorMsg) {
  try {
    auto connection = std::make_unique<Connection>(simulator::SavedSession(Params ? Params : ""));
    const std::lock_guard lock(connectionsLock);
    connections[nextConnection] = std::move(connection);
    CopyText(ErrorMsg, kLogonText);
    return nextConnection++;
  } catch (const std::exception& error) {
    CopyText(ErrorMsg, error.what());
    return QEL_CONFIG;
  }
}

TQELResult QELConnectEx(const char* Params, TQELExecTransResult* Reply) {
  thread_local char text[QEL_TEXT_SIZE];
  thread_local TQELTransReply reply;
  const TQELResult handle = QELConnect(Params, text);
  reply = {handle, 0, text, 0, nullptr};
  With(handle, [](Connection& connection) {
    reply = {QEL_OK, 0, text, 1, &connection.firm};
    return QEL_OK;
  });
  *Reply = {1, &reply};
  return handle;
}

TQELResult QELDisconnect(int Idx) {
  return With(Idx, [&](Connection&) {
    connections.erase(Idx);
    return QEL_OK;
  });
}

TQELResult QELGetServInfo(int Idx, unsigned char** ServInfo, int* Len) {
  return With(Idx, [&](Connection& connection) {
    *ServInfo = Bytes(connection.saved.serverInfo);
    *Len = static_cast<int>(connection.saved.serverInfo.size());
    return QEL_OK;
  });
}

TQELResult QELStructureEx(int Idx, int Version, TQELMsg** Msg) {
  return With(Idx, [&](Connection& connection) {
    *Msg = Version == kSavedStructureVersion ? reinterpret_cast<TQELMsg*>(connection.saved.structure.data()) : nullptr;
    return *Msg ? QEL_OK : QEL_NOTSUPPORTED;
  });
}

TQELResult QELStructure(int Idx, TQELMsg** Msg) {
  return QELStructureEx(Idx, 0, Msg);
}

TQELResult QELOpenTable(int Idx, const char*, const char*, int, TQELMsg** Msg) {
  return With(Idx, [&](Connection& connection) {
    connection.reply = {{sizeof(TQELTable)}, {connection.nextTable, 0}};
    *Msg = &connection.reply.head;
    return connection.nextTable++;
  });
}

TQELResult QELRefresh(int Idx, TQELMsg** Msg) {
  return With(Idx, [&](Connection& connection) {
    connection.reply = {{sizeof(TQELTables)}, {}};
    *Msg = &connection.reply.head;
    return QEL_OK;
  });
}

TQELResult QELAddTable(int Idx, int, int) {
  return Accept(Idx);
}
TQELResult QELCloseTable(int Idx, int) {
  return Accept(Idx);
}
TQELResult QELFreeBuffer(int Idx) {
  return Accept(Idx);
}

TQELResult QELExecTrans(int Idx, const char*, const char*, char* ErrorMsg) {
  CopyText(ErrorMsg, kRefusalText);
  return With(Idx, [](Connection&) { return QEL_TSREJECTED; });
}

TQELResult QELSetSnapshot(int Idx, const unsigned char* Snapshot, int SnapshotLen, char* ErrorMsg) {
  CopyText(ErrorMsg, "");
  return With(Idx, [&](Connection& connection) {
    connection.snapshot.clear();
    if (Snapshot && SnapshotLen > 0) connection.snapshot.assign(Snapshot, Snapshot + SnapshotLen);
    return QEL_OK;
  });
}

TQELResult QELGetSnapshot(int Idx, unsigned char** Snapshot, int* Len) {
  return With(Idx, [&](Connection& connection) {
    *Snapshot = Bytes(connection.snapshot);
    *Len = static_cast<int>(connection.snapshot.size());
    return QEL_OK;
  });
}

const char* QELErrorMsg(int ErrCode) {
  switch (ErrCode) {
    case QEL_OK: return "No errors";
    case QEL_CONFIG: return "Error configuring connection";
    case QEL_INVALIDCONNECT: return "Invalid connection handle";
    case QEL_TSREJECTED: return "Rejected by Trading System";
    case QEL_TSUNAVAIL: return "Trading System is temporarily unavailable";
    case QEL_NOTSUPPORTED: return "Function is not supported";
    default: return "Unknown error";
  }
}
