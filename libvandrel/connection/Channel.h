#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "libvandrel/connection/ConnectionContext.h"
#include "libvandrel/log/StatisticsLog.h"
#include "libvandrel/net/ZSocket.h"
#include "libvandrel/protocol/PacketCodec.h"
#include "libvandrel/protocol/Reply.h"

namespace vandrel {

/// A reply's header that no gateway would send.
struct EBadReplyHeader : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The times of the last exchange in microseconds; each includes the ones below it.
struct TBridgeTimings {
  int64_t LastTripTime = 0;
  int64_t GateExecTime = 0;
  int64_t KavrExecTime = 0;

  int64_t NetworkTime() const { return LastTripTime - GateExecTime; }

  /// Shares out the time of a call that began at the tick and ends now.
  TRequestTimes EndRequest(TPreciseTime startTick) const;
};

struct TServerTime {
  static constexpr size_t BlockSize = 16;

  TSystemTime Calendar;
  TPreciseTime Precise;

  /// A server that doesn't know the time sends 0 seconds.
  static bool IsSet(TPreciseTime time) { return time >= TPreciseTime(std::chrono::seconds(1)); }
};

/// The TCP link to a gateway, over which one request and its reply are exchanged at a time. It can be opened again.
class TChannel {
public:
  explicit TChannel(TConnectionContext& context);

  /// Chooses a server and connects to it. Throws ESocketError or EConfigError.
  void Open();

  /// Without `orderly` the peer is not told, since another process may share the socket.
  void Close(bool orderly = true);
  void Abort();

  /// Connects anew when the server has sent something that nobody asked for.
  void DiscardUnaskedData();

  /// Gives QEL_OK, QEL_WRITE or QEL_READ, and throws for a request that can't be encoded or a reply that can't be
  /// decoded. The request tells the server how long the one before spent on the network.
  TQELResult Exchange(TRequest& request, int64_t previousTripTime, TReply& reply);

  const TBridgeTimings& Timings() const { return fTimings; }
  uint32_t ServerVersion() const { return fServerVersion; }

  /// About the last read or write that failed.
  const std::string& IOErrorMsg() const { return fIOErrorMsg; }
  void LogIOError(bool writeOperation);

  /// In the form that the server's version expects.
  void WriteClientTime(TOutStream& body) const;

  /// Reads a time block of either form; the newer one also tells the server's version.
  TServerTime ReadServerTime(std::string_view block);

  /// Makes the connection's clock follow the server's. Throws for a time that is not set.
  void SynchronizeTime(TPreciseTime serverTime);

private:
  bool Write(std::string_view packet);
  bool Read(size_t count, std::string& bytes);
  bool Failed(int code, std::string_view message);
  std::optional<TPacketHdr> ReadHeader(TRequestType type);
  void Decode(const TPacketHdr& header, std::string& payload);
  void HandleExtensions(std::string& data);
  void HandleExtension(uint32_t type, std::string_view block);

  TConnectionContext& fContext;
  TPacketCodec fCodec;
  std::optional<TZSocket> fTcpStream;
  uint32_t fServerVersion = 0;
  TBridgeTimings fTimings;
  int fIOErrorCode = 0;
  std::string fIOErrorMsg;
};

}  // namespace vandrel
