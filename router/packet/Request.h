#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "router/packet/Wire.h"

namespace router {

/// The packet being built, and then in flight: it stays here until the next one starts, so that it can be resent.
class Request {
public:
  /// `limit` is the longest packet that may be sent.
  explicit Request(std::size_t limit);

  /// Starts an empty packet. The count and length of `header` are filled in as the packet grows.
  void Start(const PacketHeader& header);

  /// Appends a message, with the length of `data`. False, with nothing added, when it doesn't fit.
  bool Add(MessageHeader message, std::string_view data);

  /// Makes the packet ready to send, plain. May be repeated, also to take back a compaction.
  void Finish(CompactionMark mark);

  /// Compacts a finished packet if zlib shortens its body and the result keeps the limit. Returns zlib's code.
  int Compact();

  bool HoldsLogon() const { return holdsLogon_; }

  /// The finished packet as it goes on the wire.
  std::string_view Bytes() const { return compacted_.empty() ? plain_ : compacted_; }

private:
  void Frame(std::string& packet, std::size_t bodyLength, CompactionMark mark);

  std::size_t limit_;
  PacketHeader header_;
  std::size_t bodyLength_ = 0;
  bool holdsLogon_ = false;
  std::string plain_;
  std::string compacted_;
};

}  // namespace router
