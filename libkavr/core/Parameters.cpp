#include "libkavr/core/Parameters.h"

#include <algorithm>

#include "libkavr/core/Dialect.h"
#include "libkavr/kavr.h"
#include "router/ConnException.h"
#include "router/Text.h"

namespace kavr {
namespace {

using router::ConnectionParameters;
using router::OrEmpty;

constexpr router::Key kOwnKeys[] = {
    {"useextkavrcompression", router::NumberKey{}},
    {"dontaddglobalbcast", router::FlagKey{}},
};

ConnectionParameters InitFromIniFile(const IniFile& ini) {
  ConnectionParameters parameters;
  const auto read = [&ini](const char* name, auto& field) { field = ini.GetInt(name, field); };
  // A time of none or less would end every wait at once: it means the default, as 0 does in a connection string.
  const auto readTime = [&ini](const char* name, int& field) {
    if (const int seconds = ini.GetInt(name, field); seconds > 0) field = seconds;
  };
  readTime("Timeout", parameters.timeout);
  readTime("ConnectTimeOut", parameters.connecttimeout);
  read("CompressionMode", parameters.compressionmode);
  read("CryptMode", parameters.cryptmode);
  read("LogLevel", parameters.loglevel);
  read("WriteUserLog", parameters.writeuserlog);
  read("TcpNoWait", parameters.tcpnowait);
  read("BCastToAllIFaces", parameters.bcasttoallifaces);
  read("DirectConnect", parameters.directconnect);
  read("SocketPerNet", parameters.socketpernet);
  read("RestrictList", parameters.restrictlist);
  parameters.bufsize = std::clamp(ini.GetInt("BufSize", parameters.bufsize), 1400, 60000);
  parameters.broadcast = ini.GetString("Broadcast", "255.255.255.255");
  parameters.prefbroadcast = ini.GetString("PrefBroadcast");
  parameters.ipsrcorder = ini.GetString("IpSrcOrder");
  parameters.writelogpath = ini.GetString("WriteLogPath");
  parameters.writelogprefix = ini.GetString("WriteLogPrefix");
  return parameters;
}

}  // namespace

router::ParsedConnectionString InitFromString(std::string_view text, router::WallTime now) {
  return router::ParseConnectionString(text, kDialect, kOwnKeys, now);
}

ConnectionParameters InitFromArguments(const IniFile& ini, const ClassicArguments& arguments, router::WallTime now) {
  ConnectionParameters parameters = InitFromIniFile(ini);
  const auto credentials = router::SplitClassicLogon(OrEmpty(arguments.logon), parameters.cryptmode, now);
  if (!credentials) {
    throw router::ConnException(KAVR_ERR_LOGON_PARAMETER,
                                "PARSE_PARAM_LOGON: Incorrect logon parameter (without client code?)\n");
  }
  parameters.credentials = *credentials;
  parameters.service = OrEmpty(arguments.service);
  parameters.server = OrEmpty(arguments.hosttype);
  if (arguments.timeout > 0) parameters.timeout = arguments.timeout;
  if (arguments.connecttime > 0) parameters.connecttimeout = arguments.connecttime;
  if (*OrEmpty(arguments.prefip)) parameters.prefbroadcast = arguments.prefip;
  if (*OrEmpty(arguments.bcstaddr)) parameters.broadcast = arguments.bcstaddr;
  if (arguments.bufsize > 1000 && arguments.bufsize < 65000) parameters.bufsize = arguments.bufsize;
  return parameters;
}

}  // namespace kavr
