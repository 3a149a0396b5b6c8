#include "libcorvel/core/Dialect.h"

#include "libcorvel/corvel.h"
#include "router/Text.h"

namespace corvel {

constexpr router::Dialect kDialect{
    .codes = {.incorrectLine = PXO_ERR_INCORRECT_LINE,
              .omittedValue = PXO_ERR_OMITTED_VALUE,
              .repeatedParameter = PXO_ERR_REPEATED_PARAMETER,
              .passwordTooLong = PXO_ERR_PASSWORD_LENGTH,
              .badBroadcastList = PXO_ERR_BROADCAST_LIST,
              .badPreferredList = PXO_ERR_PREFERRED_LIST,
              .badSourceList = PXO_ERR_SOURCE_LIST,
              .noUdpService = PXO_ERR_UDP_SERVICE,
              .noTcpService = PXO_ERR_TCP_SERVICE,
              .noInterface = PXO_ERR_NO_INTERFACE,
              .sourceNotLocal = PXO_ERR_NO_LOCAL_ADDR,
              .parametersConflict = PXO_ERR_PARAMS_CONFLICT,
              .noSourceList = PXO_ERR_NO_SRCLIST,
              .udpSocket = PXO_ERR_SOCKET,
              .udpBind = PXO_ERR_BIND,
              .tcpSocket = PXO_ERR_SOCKET,
              .tcpBind = PXO_ERR_BIND,
              .tcpNonBlocking = PXO_ERR_FAILED,
              .unavailable = PXO_ERR_NETWORK,
              .badLogonString = PXO_ERR_LOGON_STRING,
              .logonRefused = PXO_ERR_LOGON_REFUSED},
    .lineSeparators = "\n;",
    .broadcastsOnAllInterfaces = false,
    .enoughAnswers = 5,
    .enoughRounds = 8,
    .extendedPackets = true,
    .logFileStem = "pxo",
    .codeText = [](int code) { return router::Format("Error Code(%d): ", code); },
    .flushesEverythingAbove = 10,
    .signsSharedLogLines = true,
};

router::ParsedConnectionString PxoParseConnectionString(std::string_view text, router::WallTime now) {
  static constexpr router::Key kOwnKeys[] = {
      {"jumbosize", router::RangeKey{&router::ConnectionParameters::jumbosize, 0, 8}},
  };
  return router::ParseConnectionString(text, kDialect, kOwnKeys, now);
}

int ReportInflateError(const router::Log& log, const router::InflateError& error) {
  if (error.zlibCode != 0) {
    return log.Report(router::Level::Error, PXO_ERR_DECOMPRESS, "uncompress zl error: %d\n", error.zlibCode);
  }
  return log.Report(router::Level::Error, PXO_ERR_DECOMPRESS, "Error length after decompress: %ld, should be %d",
                    error.length, error.origlen);
}

}  // namespace corvel
