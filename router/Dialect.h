#pragma once

#include <string>
#include <string_view>

namespace router {

/// The result code that a library gives to each failure that the shared code detects.
struct ResultCodes {
  int incorrectLine;
  int omittedValue;
  int repeatedParameter;
  int passwordTooLong;
  int badBroadcastList;
  int badPreferredList;
  int badSourceList;
  int noUdpService;
  int noTcpService;
  int noInterface;
  int sourceNotLocal;
  int parametersConflict;
  int noSourceList;
  int udpSocket;
  int udpBind;
  int tcpSocket;
  int tcpBind;
  int tcpNonBlocking;
  int unavailable;
  int badLogonString;
  int logonRefused;
};

/// Everything in which the two transports differ inside the code that they share.
struct Dialect {
  ResultCodes codes;

  std::string_view lineSeparators;  ///< Each of these ends a line of a connection string.
  bool broadcastsOnAllInterfaces;   ///< The default of `bcasttoallifaces`.

  /// Discovery leaves a socket alone once it has this many answers and this many rounds have been sent.
  int enoughAnswers;
  int enoughRounds;

  /// Whether the version byte, 24-bit lengths and the wider meaning of the compaction mark are understood.
  bool extendedPackets;

  const char* logFileStem;
  std::string (*codeText)(int code);  ///< What a log line with a result code starts with.
  int flushesEverythingAbove;         ///< A log with a higher level than this flushes every line.
  bool signsSharedLogLines;  ///< Whether a connection that falls back on the system log shows its name and the time.
};

}  // namespace router
