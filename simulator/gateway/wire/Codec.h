#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "simulator/gateway/Gateway.h"
#include "simulator/gateway/wire/Compressors.h"

namespace simulator {

class Socket;

/// What the gateway sends back for one request, before it is packed.
struct WireReply {
  Status status = Status::Ok;
  std::string data{};
  /// The data ends in an extensions trailer.
  bool extended = false;
};

/// Turns the packets of one link into requests, and replies into packets.
class Codec {
public:
  explicit Codec(Compression compression) : compression_(compression) {}

  /// Only bridge mode has the flags and time code of the type word.
  bool Bridge() const { return bridge_; }
  void EnterBridgeMode() { bridge_ = true; }
  /// Null on a plain channel.
  ICipher* Cipher() const { return cipher_.get(); }
  void SetCipher(std::unique_ptr<ICipher> cipher) { cipher_ = std::move(cipher); }

  /// Null when the link has ended. Throws on a packet that can't be decoded. The request stays valid until the next
  /// call, which reuses its memory.
  const ReceivedRequest* Receive(Socket& socket);
  /// The packet that answers a request of the type, which took the given time. The codec keeps its memory for the next
  /// packet; till then the caller may change it.
  std::string& Encode(Request type, WireReply reply, std::chrono::microseconds elapsed);

  static std::string KeepAlive();

private:
  /// Returns the flag that tells how the payload was compressed.
  uint32_t Compress(std::string& payload);

  const Compression compression_;
  bool bridge_ = false;
  bool clientCompresses_ = false;
  DeflateStreams streams_;
  std::unique_ptr<ICipher> cipher_;
  ReceivedRequest request_;
  std::string packet_;
};

}  // namespace simulator
