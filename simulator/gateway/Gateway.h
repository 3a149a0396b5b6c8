#pragma once

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "simulator/gateway/Fault.h"
#include "simulator/gateway/Tls.h"
#include "simulator/gateway/TradingSystem.h"

namespace simulator {

class GatewayState;
class Link;
class Listener;

enum class Compression { None, Zlib, Bzip2 };

struct GatewayOptions {
  /// Must lie in 127.0.0.0/8.
  std::string address = "127.0.0.1";
  /// 0 takes a free port.
  uint16_t port = 0;
  std::string name = "Salvent simulator";
  /// An older version brings its older encodings.
  uint32_t version = kProtocolVersion;
  /// For long replies. Classic mode knows only zlib, and a bridge client gets zlib only if it compresses too.
  Compression compression = Compression::Zlib;
  /// Ends the replies of bridge mode with a trailer that holds the server's time and the router's execution time.
  bool extensions = false;
  /// How far the gateway's clock is ahead of the computer's.
  std::chrono::microseconds clockOffset{};

  /// What probes are told.
  bool engineUp = true;
  uint32_t minRequestMs = 0;
  uint32_t msPerClient = 1;

  /// A classic logon names no user: the gateway logs on for it with this account.
  std::string classicUser{};
  std::string classicPassword{};

  /// Offers TLS.
  std::optional<TlsIdentity> tls{};
  /// With `tls`, logs on only clients that encrypt with it, as the exchange's gateways do. Tests may leave plain
  /// clients in too.
  bool tlsOnly = false;
  /// Serves encryption providers other than TLS, by the name in the set-up record; null for an unknown one.
  std::function<std::unique_ptr<ICipher>(const std::string& provider)> makeCipher{};
  /// Takes the content out of a signed bridge request, or throws. Without it signed requests are refused.
  std::function<std::string(std::string_view message)> unwrapSigned{};

  /// Keeps every request for `Gateway::Requests`.
  bool recordRequests = false;
};

/// A request after decryption and decompression.
struct ReceivedRequest {
  Request type{};
  bool compressed = false;
  bool encrypted = false;
  bool isSigned = false;
  std::string body;
};

/// Stands in for the exchange's gateway: serves a trading system on a loopback port, with a thread for each client,
/// from construction to destruction. All members may be called from any thread.
class Gateway {
public:
  explicit Gateway(ITradingSystem& system, GatewayOptions options = {});
  ~Gateway();

  uint16_t Port() const;
  /// "address:port", as a client's HOST parameter takes it.
  std::string Host() const;

  /// Faults wait in the order given; a request suffers the first one that matches it.
  void Inject(Fault fault);
  void ClearFaults();
  /// Ends the stalls in progress and those of requests that have already arrived.
  void Resume();
  /// Cuts the link of every client.
  void DropLinks();
  /// Takes a new server identifier and forgets which transactions it has answered.
  void BecomeAnotherServer();

  /// How many requests of the type have arrived, whether they were run or not.
  int Count(Request type) const;
  /// Waits until `Count` reaches the number; false when the time runs out.
  bool WaitFor(Request type, int count = 1, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  std::vector<ReceivedRequest> Requests() const;
  /// How many links were cut after a client had logged on again over them and before the reply to its next request
  /// went out whole. That request is the one whose cut made the client reconnect, sent once more; the client gives
  /// the server up when it breaks again. (A client that found another server sends no transaction again.)
  int BrokenResends() const;

private:
  void AcceptLinks();

  std::unique_ptr<GatewayState> state_;
  std::unique_ptr<Listener> listener_;
  std::mutex linksLock_;
  std::list<std::unique_ptr<Link>> links_;
  std::thread acceptor_;
};

}  // namespace simulator
