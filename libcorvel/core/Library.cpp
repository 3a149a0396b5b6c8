#include "libcorvel/core/Library.h"

#include <functional>
#include <memory>

#include "libcorvel/core/Dialect.h"
#include "router/ConnException.h"
#include "router/Text.h"
#include "router/log/Secrets.h"
#include "router/logon/Scramble.h"

namespace corvel {

using router::Level;

Library::Library(router::Host& host) : host_(host), systemLog_(host, kDialect) {}

int Library::Init(int apiVersion) {
  if (apiVersion != 0) return PXO_ERR_UNSUPPORTED;
  const auto settings = router::ReadSystemLogSettings("PXO", kDialect);
  if (const router::LogFile file = settings.path ? router::OpenLogFile(*settings.path) : nullptr) {
    systemLog_.Redirect(settings.level.value_or(systemLog_.Threshold()), file);
  } else {
    systemLog_.Redirect(0, systemLog_.File());
  }
  systemLog_.Write(Level::Setup, "PXOInit: API%d\n", apiVersion);
  return PXO_OK;
}

int Library::LogSettings(int level, std::FILE* file) {
  systemLog_.Redirect(level, router::BorrowLogFile(file));
  return PXO_OK;
}

int Library::LogonScramble(const char* password, char* out, int outSize) {
  return router::ScrambleInto(password, out, outSize, host_.WallClock()) ? PXO_OK : PXO_ERR_FAILED;
}

int Library::ConnNew(const char* connstr, int flags, Listener listener, const ConnectOutput& output) {
  if (flags != 0) return PXO_ERR_UNSUPPORTED;
  if (!connstr) return PXO_ERR_NO_CONNECTION_STRING;
  systemLog_.Write(Level::Event, "PXOConnNew: ConnectionString:\n%s\n",
                   router::MaskConnectionString(connstr, kDialect).c_str());
  std::string text;
  const int result = Open(connstr, listener, output.cidx, text);
  if (output.textSize) *output.textSize = static_cast<unsigned>(router::CopyOut(text, output.text, *output.textSize));
  return result;
}

int Library::Open(const char* connstr, Listener listener, int* cidx, std::string& text) {
  Table::Reservation slot(connections_);
  if (!slot) return PXO_ERR_NO_SLOT;

  router::ParsedConnectionString settings;
  try {
    settings = PxoParseConnectionString(connstr, host_.WallClock());
  } catch (const router::ConnException& failure) {
    text = failure.what();
    return failure.errcode();
  }

  const auto connection = std::make_shared<Connection>(slot.Index(), systemLog_, settings.parameters);
  if (const int result = connection->Open(host_, settings, listener, text)) return result;
  slot.Fill(connection);
  *cidx = slot.Index();
  connection->ReportConnected();
  return PXO_OK;
}

int Library::BadIndex(const char* function, int cidx) const {
  return systemLog_.Report(Level::Error, PXO_ERR_HANDLE, "%s incorrect cidx = %d\n", function, cidx);
}

template <class Action>
int Library::WithIndex(const char* function, int cidx, Action action) {
  const auto connection = connections_.Find(cidx);
  return connection && connection->IsConnected() ? action(*connection) : BadIndex(function, cidx);
}

template <class Action>
int Library::WithHandle(const char* function, const char* handleName, int handle, Action action) {
  const auto connection = connections_.Find(handle >> kHandleShift);
  if (!connection || !connection->IsConnected()) {
    return systemLog_.Report(Level::Error, PXO_ERR_HANDLE, "%s: incorrect %s = %d\n", function, handleName, handle);
  }
  if (const int lowBits = handle & ((1 << kHandleShift) - 1)) {
    return connection->Log().Report(Level::Error, PXO_ERR_HANDLE, "%s: incorrect seqidx %x\n", function, lowBits);
  }
  return std::invoke(action, *connection);
}

int Library::ConnDestroy(int cidx) {
  const auto connection = connections_.Find(cidx);
  if (!connection) return BadIndex("PXOConnDestroy", cidx);
  connection->Log().Write(Level::Event, "Disconnected, idx=%d\n", cidx);
  connections_.Release(cidx);
  return PXO_OK;
}

int Library::ConnLogonChange(int cidx, const char* logon) {
  return WithIndex("PXOConnLogonChange", cidx,
                   [&](Connection& connection) { return connection.LogonChange(router::OrEmpty(logon)); });
}

int Library::SndpktNew(int cidx, unsigned flags, int* sidx) {
  return WithIndex("PXOSndpktNew", cidx, [&](Connection& connection) { return connection.StartPacket(flags, sidx); });
}

int Library::SndpktAddMsg(int sidx, const TPXOMsg* msg, const char* data) {
  return WithHandle("PXOSndpktAddMsg", "sidx", sidx,
                    [&](Connection& connection) { return connection.AddMessage(*msg, data); });
}

int Library::SndpktSend(int sidx) {
  return WithHandle("PXOSndpktSend", "sidx", sidx, &Connection::SendPacket);
}

int Library::SndpktCancel(int sidx) {
  return WithHandle("PXOSndpktCancel", "sidx", sidx, &Connection::Cancel);
}

int Library::RcvpktWait(int cidx, unsigned timeout, int* ridx) {
  return WithIndex("PXORcvpktWait", cidx, [&](Connection& connection) { return connection.WaitPacket(timeout, ridx); });
}

int Library::RcvpktGetMsg(int ridx, TPXOMsg* msg, const char** data) {
  return WithHandle("PXORcvpktGetMsg", "ridx", ridx,
                    [&](Connection& connection) { return connection.GetMessage(msg, data); });
}

int Library::RcvpktToFront(int ridx) {
  return WithHandle("PXORcvpktToFront", "ridx", ridx, &Connection::ToFront);
}

int Library::RcvpktInfo(int ridx, TPXORcvpktInfo* info) {
  return WithHandle("PXORcvpktInfo", "ridx", ridx, [&](Connection& connection) { return connection.Info(info); });
}

int Library::RcvpktRelease(int ridx) {
  return WithHandle("PXORcvpktRelease", "ridx", ridx, &Connection::Release);
}

}  // namespace corvel
