#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "router/Dialect.h"
#include "router/packet/Wire.h"

namespace router {

/// A message of a reply. Its data stay valid until the next reply starts to arrive.
struct Message {
  MessageHeader header;
  std::string_view data;
};

/// The message at `offset` of a packet body, if it lies wholly inside the body.
std::optional<Message> MessageAt(std::string_view body, std::size_t offset);

/// Why a compacted body could not be restored.
struct InflateError {
  int zlibCode;  ///< 0 when the body did inflate, but to a length other than the one it states.
  long length;
  int origlen;
};

/// Assembles a reply from the bytes of a stream and reads its messages. It trusts no length that the peer states.
class Reply {
public:
  enum class Progress { Incomplete, Complete, WrongKind };

  /// Takes packets of up to `wireLimit` bytes, and compacted bodies that inflate to at most `bodyLimit` bytes.
  Reply(const Dialect& dialect, std::size_t wireLimit, std::size_t bodyLimit);

  /// Forgets a partly received reply. The last complete one can be read until new bytes arrive.
  void Restart() { received_ = 0; }

  /// Where the next bytes go. Empty once a stream that makes no sense has filled the area.
  std::span<char> Room() { return {wire_.get() + received_, wireLimit_ - received_}; }
  /// Takes note of `count` bytes written to `Room`.
  Progress Received(std::size_t count);

  /// Makes the messages of a complete reply readable, inflating them if need be. After a failure there are none.
  std::optional<InflateError> Open();

  const PacketHeader& Header() const { return header_; }
  const PacketTrailer& Trailer() const { return trailer_; }
  std::string_view Body() const { return body_; }
  std::size_t WireLength() const { return received_; }
  /// The length of the packet as it would be plain.
  std::size_t Length() const { return kEmptyPacketSize + body_.size(); }
  std::uint32_t Count() const { return count_; }

  /// Message `number`, from 0, unless the reply doesn't hold it. Reading in order takes one step per message.
  std::optional<Message> Read(std::uint32_t number);

private:
  struct Cursor {
    std::uint32_t number = 0;
    std::size_t offset = 0;
  };

  std::uint32_t Widened(std::uint8_t high, std::uint16_t low) const;
  std::optional<InflateError> Inflate(std::string_view compacted);

  bool extended_;
  std::size_t wireLimit_;
  std::size_t bodyLimit_;
  std::unique_ptr<char[]> wire_;
  std::unique_ptr<char[]> inflated_;
  std::size_t received_ = 0;

  PacketHeader header_;
  PacketTrailer trailer_;
  std::string_view body_;
  std::uint32_t count_ = 0;
  Cursor cursor_;
};

}  // namespace router
