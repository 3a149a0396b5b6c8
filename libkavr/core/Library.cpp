#include "libkavr/core/Library.h"

#include <cstdlib>
#include <utility>

#include "libkavr/core/Dialect.h"
#include "router/ConnException.h"
#include "router/Text.h"
#include "router/log/Secrets.h"

namespace kavr {

using router::Level;
using router::OrEmpty;

Library::Library(router::Host& host) : host_(host), systemLog_(host, kDialect) {}

void Library::InitSystemLog() {
  std::call_once(systemLogSetUp_, [this] {
    const auto settings = router::ReadSystemLogSettings("KAVR", kDialect);
    const router::LogFile file = settings.path ? router::OpenLogFile(*settings.path) : nullptr;
    systemLog_.Redirect(settings.level.value_or(0), file ? file : router::BorrowLogFile(stderr));
  });
}

const IniFile& Library::Ini() {
  std::call_once(iniRead_, [this] {
    const char* path = std::getenv("KAVRINI");
    ini_.emplace(path ? path : "./kavr.ini");
  });
  return *ini_;
}

/// `echo` ends the log line that reports success.
template <class MakeSettings>
int Library::Open(MakeSettings makeSettings, const std::string& echo, const ConnectOutput& output) {
  router::CopyOut("", output.errbuf, output.errlen);
  Table::Reservation slot(connections_);
  if (!slot) return KAVR_ERR_MAXCONNECTS;

  router::ParsedConnectionString settings;
  try {
    settings = makeSettings();
  } catch (const router::ConnException& failure) {
    router::CopyOut(failure.what(), output.errbuf, output.errlen);
    return failure.errcode();
  }

  auto connection = std::make_shared<Connection>(slot.Index(), systemLog_, settings.parameters);
  std::string text;
  const int result = connection->Open(host_, settings, text);
  router::CopyOut(text, output.errbuf, output.errlen);
  if (result != KAVR_OK) return result;

  connection->Log().Write(Level::Event, "Connected, idx=%d%s\n", slot.Index(), echo.c_str());
  *output.connectnum = slot.Index();
  slot.Fill(std::move(connection));
  return KAVR_OK;
}

std::shared_ptr<Connection> Library::Find(int idx, const char* function) {
  auto connection = connections_.Find(idx);
  if (!connection) {
    systemLog_.Report(Level::Error, KAVR_ERR_INVALIDCONNECT, "From %s::check_idx: idx = %d\n", function, idx);
  }
  return connection;
}

/// Runs `action` on a connection, and releases the connection if it loses its link for good.
template <class Action>
int Library::With(int idx, const char* function, Action action) {
  const auto connection = Find(idx, function);
  if (!connection) return KAVR_ERR_INVALIDCONNECT;
  const int result = action(*connection);
  if (result == KAVR_ERR_NWUNAVAILABLE) connections_.Release(idx);
  return result;
}

int Library::Connect(const char* connstr, const ConnectOutput& output) {
  InitSystemLog();
  const std::string shown = router::MaskConnectionString(OrEmpty(connstr), kDialect);
  systemLog_.Write(Level::Event, "KelmaConnect: ConnectionString:\n%s\n", shown.c_str());
  return Open([&] { return InitFromString(OrEmpty(connstr), host_.WallClock()); }, " with connection string:\n" + shown,
              output);
}

int Library::ConnectClassic(const ClassicArguments& arguments, const ConnectOutput& output) {
  InitSystemLog();
  systemLog_.Write(Level::Datagram,
                   "KAVRConnect:\n"
                   "   service     = '%s'\n"
                   "   hosttype    = '%s'\n"
                   "   logon       = '%s'\n"
                   "   timeout     = %d\n"
                   "   connecttime = %d\n"
                   "   connectnum  = %p\n"
                   "   errlen      = %d\n"
                   "   prefip      = '%s'\n"
                   "   bcstaddr    = '%s'\n"
                   "   bufsize     = %d\n"
                   "   logontype   = %d\n"
                   "   bchost      = '%s'\n",
                   OrEmpty(arguments.service), OrEmpty(arguments.hosttype),
                   router::MaskClassicLogon(OrEmpty(arguments.logon)).c_str(), arguments.timeout, arguments.connecttime,
                   static_cast<void*>(output.connectnum), output.errlen, OrEmpty(arguments.prefip),
                   OrEmpty(arguments.bcstaddr), arguments.bufsize, arguments.logontype, OrEmpty(arguments.bchost));
  const auto makeSettings = [&] {
    return router::ParsedConnectionString{InitFromArguments(Ini(), arguments, host_.WallClock()), {}};
  };
  return Open(makeSettings, "", output);
}

int Library::Disconnect(int idx) {
  return With(idx, "KAVRDisconnect", [&](Connection& connection) {
    connection.Log().Write(Level::Event, "Disconnected, idx=%d\n", idx);
    connections_.Release(idx);
    return KAVR_OK;
  });
}

int Library::LogonChange(int idx, const char* logon) {
  return With(idx, "KAVRLogonChange", [&](Connection& connection) { return connection.LogonChange(OrEmpty(logon)); });
}

int Library::GetServerIp(int idx, unsigned* ip) {
  return With(idx, "KAVRGetServerIp", [&](Connection& connection) {
    *ip = connection.ServerIp();
    return KAVR_OK;
  });
}

unsigned Library::SocketAddress(int idx, int* port) {
  const auto connection = Find(idx, "KAVRSocketAddress");
  if (!connection) return KAVR_ERR_INVALIDCONNECT;
  const router::Endpoint local = connection->SocketAddress();
  if (port) *port = local.port;
  return local.address.value;
}

int Library::StartPacket(int idx, const OutgoingMessage& first) {
  return With(idx, "KAVRStartPacketPriorityEx", [&](Connection& connection) { return connection.StartPacket(first); });
}

int Library::AddMessage(int idx, const OutgoingMessage& message) {
  return With(idx, "KAVRAddMessageEx2", [&](Connection& connection) { return connection.AddMessage(message); });
}

int Library::EndPacket(int idx) {
  return With(idx, "KAVREndPacket", [](Connection& connection) { return connection.EndPacket(); });
}

int Library::ResetPacket(int idx) {
  return With(idx, "KAVRResetPacket", [](Connection& connection) { return connection.ResetPacket(); });
}

int Library::Recv(int idx, int blockflag) {
  return With(idx, "KAVRRecv", [&](Connection& connection) { return connection.Recv(blockflag); });
}

int Library::NumMessages(int idx, unsigned* count) {
  return With(idx, "KAVRNumMessages", [&](Connection& connection) {
    *count = connection.NumMessages();
    return KAVR_OK;
  });
}

int Library::Message(int idx, int msgno, TKAVRMsg* msg, int* userref) {
  return With(idx, "KAVRMessage", [&](Connection& connection) { return connection.Message(msgno, msg, userref); });
}

}  // namespace kavr
