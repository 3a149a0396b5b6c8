#include "libkavr/core/Dialect.h"

#include <climits>
#include <cstdio>
#include <utility>

#include "libkavr/kavr.h"
#include "router/Text.h"

namespace kavr {
namespace {

/// The protocol's whole vocabulary; this library itself produces only the codes of `KAVRResult`.
constexpr std::pair<int, const char*> kCodeNames[] = {
    {0, "ERR_OK"},
    {1001, "ERR_UDP_SERVICE"},
    {1002, "ERR_UDP_SOCKCR"},
    {1003, "ERR_UDP_BIND"},
    {1004, "ERR_UDP_SEND"},
    {1005, "ERR_UDP_RECV"},
    {1011, "ERR_TCP_SERVICE"},
    {1012, "ERR_TCP_SOCKCR"},
    {1013, "ERR_TCP_CONNECT"},
    {1014, "ERR_LOGON"},
    {1015, "ERR_LOGONSTRING"},
    {1016, "ERR_SOCKOPT"},
    {1020, "ERR_IF_CONF"},
    {1021, "ERR_IF_FLAGS"},
    {1022, "ERR_IF_BRDADDR"},
    {1023, "ERR_IF_DSTADDR"},
    {2000, "ERR_NWUNAVAILABLE"},
    {2001, "ERR_MAXCONNECTS"},
    {2002, "ERR_NOMEMORY"},
    {2003, "ERR_INVALIDMSG"},
    {2004, "ERR_INVALIDCONNECT"},
    {2005, "ERR_MSGTOOLONG"},
    {2006, "ERR_NOMESSAGE"},
    {2007, "ERR_REPLYEXPECTED"},
    {2008, "ERR_FORWARDED"},
    {2009, "ERR_PKTINPROGRESS"},
    {2010, "ERR_PKTNOTSTARTED"},
    {2011, "ERR_REPLYNOTEXPECTED"},
    {2013, "ERR_RECONNECT"},
    {2014, "ERR_INVALID_PRIORITY"},
    {2015, "ERR_BUFFERTOOSMALL"},
    {2016, "ERR_BUFFERTOOLARGE"},
    {5001, "ERR_QUEUECR"},
    {5002, "ERR_SHMGET"},
    {5003, "ERR_SHMAT"},
    {5004, "ERR_SHMCTL"},
    {6001, "ERR_NOCOMPRESSION "},
};

}  // namespace

constexpr router::Dialect kDialect{
    .codes = {.incorrectLine = KAVR_ERR_INCORRECT_LINE,
              .omittedValue = KAVR_ERR_OMITTED_VALUE,
              .repeatedParameter = KAVR_ERR_REPEATED_PARAMETER,
              .passwordTooLong = KAVR_ERR_LOGON_PARAMETER,
              .badBroadcastList = KAVR_ERR_BROADCAST_LIST,
              .badPreferredList = KAVR_ERR_PREFERRED_LIST,
              .badSourceList = KAVR_ERR_SOURCE_LIST,
              .noUdpService = KAVR_ERR_UDP_SERVICE,
              .noTcpService = KAVR_ERR_TCP_SERVICE,
              .noInterface = KAVR_ERR_NO_INTERFACE,
              .sourceNotLocal = KAVR_ERR_TCP_SERVICE,
              .parametersConflict = KAVR_ERR_PARAMS_CONFLICT,
              .noSourceList = KAVR_ERR_NO_SRCLIST,
              .udpSocket = KAVR_ERR_UDP_SOCKCR,
              .udpBind = KAVR_ERR_UDP_BIND,
              .tcpSocket = KAVR_ERR_TCP_SOCKCR,
              .tcpBind = KAVR_ERR_TCP_CONNECT,
              .tcpNonBlocking = KAVR_ERR_TCP_CONNECT,
              .unavailable = KAVR_ERR_NWUNAVAILABLE,
              .badLogonString = KAVR_ERR_LOGONSTRING,
              .logonRefused = KAVR_ERR_LOGON},
    .lineSeparators = "\n",
    .broadcastsOnAllInterfaces = true,
    .enoughAnswers = 4,
    .enoughRounds = 7,
    .extendedPackets = false,
    .logFileStem = "kavr",
    .codeText = kavrestr,
    .flushesEverythingAbove = INT_MAX,
    .signsSharedLogLines = false,
};

std::string kavrestr(int code) {
  for (const auto& [known, name] : kCodeNames) {
    if (known == code) return router::Format("%s(%d): ", name, code);
  }
  return router::Format("Error Code(%d): ", code);
}

void PrintZlibError(int code) {
  std::printf("ZLib error <%d>.\n", code);
}

void PrintInflateError(const router::InflateError& error) {
  if (error.zlibCode != 0) return PrintZlibError(error.zlibCode);
  std::printf("Error length after decompress: %ld, should be %d.\n", error.length, error.origlen);
}

}  // namespace kavr
