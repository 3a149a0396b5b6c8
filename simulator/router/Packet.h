#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace simulator::routing {

struct Message {
  std::uint32_t type = 0;
  std::uint32_t userRef = 0;
  std::uint32_t ip = 0;
  std::uint32_t ref = 0;
  std::string data;
};

/// A packet of the message-router protocol, in the stand-in's own codec.
struct Packet {
  static constexpr int kCompacted = 1;
  static constexpr int kOffersCompaction = 2;

  int version = 0;
  int jumboSize = 0;  ///< In a logon request.
  std::uint32_t priority = 0;
  std::uint32_t seqnum = 0;
  int mark = 0;  ///< The trailer's compaction mark.
  std::vector<Message> messages;
};

/// The size of the request that `stream` starts with, once all of it is there.
std::optional<std::size_t> WholePacketSize(std::string_view stream);

/// Throws `std::runtime_error` for a request that is malformed in any way.
Packet Decode(std::string_view bytes);

/// Compacts the body when the mark says so. Lengths and counts beyond 16 bits spill into the jumbo bytes.
std::string Encode(const Packet& packet);

}  // namespace simulator::routing
