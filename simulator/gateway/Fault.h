#pragma once

#include <chrono>
#include <climits>
#include <functional>
#include <optional>
#include <string>

#include "simulator/gateway/Protocol.h"

namespace simulator {

/// A misbehaviour that a test orders from the gateway, for instance
/// `gateway.Inject(Fault::DropAfter().On(Request::Transaction).AsAnotherServer())`.
struct Fault {
  using Edit = std::function<void(std::string& bytes)>;
  static constexpr int kAlways = INT_MAX;

  /// Cuts the link without running the request.
  static Fault DropBefore();
  /// Runs the request and cuts the link after that many bytes of the reply, which never goes out whole.
  static Fault DropAfter(size_t replyBytes = 0);
  /// Holds the request, not yet run, until the time is up or `Gateway::Resume` is called.
  static Fault Stall(std::chrono::milliseconds time = std::chrono::hours(1));
  /// Sends the reply in pieces of that size.
  static Fault Dribble(size_t pieceSize = 1);
  static Fault KeepAlives(int count);
  /// Edits the reply as it goes on the wire, header included.
  static Fault CorruptPacket(Edit edit);
  /// Edits the reply's data before it is compressed and encrypted.
  static Fault CorruptData(Edit edit);
  /// Answers with a status and a text instead of running the request.
  static Fault Refuse(Status status, std::string text = "Refused");

  /// Waits for a request of this type. By default a fault strikes the next request that is not part of the probing.
  Fault& On(Request type);
  /// Lets that many matching requests pass first.
  Fault& After(int requests);
  Fault& Times(int count);
  /// When the fault strikes, the gateway also does `Gateway::BecomeAnotherServer`.
  Fault& AsAnotherServer();

  bool Matches(Request type) const;

  struct Answer {
    Status status;
    std::string text;
  };

  std::optional<Request> request{};
  int skip = 0;
  int times = 1;
  bool dropBefore = false;
  std::optional<size_t> dropAfter{};
  std::chrono::milliseconds stall{};
  size_t pieceSize = 0;
  int keepAlives = 0;
  Edit editPacket{};
  Edit editData{};
  std::optional<Answer> refusal{};
  bool anotherServer = false;
};

}  // namespace simulator
