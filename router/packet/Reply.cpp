#include "router/packet/Reply.h"

#include <zlib.h>

namespace router {

std::optional<Message> MessageAt(std::string_view body, std::size_t offset) {
  if (offset + kMessageHeaderSize > body.size()) return std::nullopt;
  const MessageHeader header = MsgIn(&body[offset]);
  const std::string_view data = body.substr(offset + kMessageHeaderSize, header.length);
  if (data.size() != header.length) return std::nullopt;
  return Message{header, data};
}

Reply::Reply(const Dialect& dialect, std::size_t wireLimit, std::size_t bodyLimit)
    : extended_(dialect.extendedPackets),
      wireLimit_(wireLimit),
      bodyLimit_(bodyLimit),
      wire_(std::make_unique_for_overwrite<char[]>(wireLimit)),
      inflated_(std::make_unique_for_overwrite<char[]>(bodyLimit)) {}

Reply::Progress Reply::Received(std::size_t count) {
  body_ = {};
  count_ = 0;
  cursor_ = {};
  received_ += count;
  if (received_ < kEmptyPacketSize) return Progress::Incomplete;

  header_ = PacketHdrIn(wire_.get());
  const std::size_t length = Widened(header_.lengthHigh, header_.len);
  if (length == 0 || length > wireLimit_) return Progress::Incomplete;
  if (header_.kind != kPacketKind) return Progress::WrongKind;
  return received_ == length ? Progress::Complete : Progress::Incomplete;
}

std::optional<InflateError> Reply::Open() {
  using enum CompactionMark;
  trailer_ = PacketTrlIn(wire_.get() + received_ - kTrailerSize);
  const std::string_view body(wire_.get() + kHeaderSize, received_ - kEmptyPacketSize);
  if (trailer_.c == Compacted || (extended_ && trailer_.c == Offered)) {
    if (const auto error = Inflate(body)) return error;
  } else {
    body_ = body;
  }
  count_ = Widened(header_.countHigh, header_.msgs);
  return std::nullopt;
}

std::optional<Message> Reply::Read(std::uint32_t number) {
  if (number >= count_) return std::nullopt;
  for (Cursor at = number < cursor_.number ? Cursor{} : cursor_;;) {
    const auto message = MessageAt(body_, at.offset);
    if (!message) return std::nullopt;
    at.offset += kMessageHeaderSize + message->data.size();
    if (at.number++ == number) {
      cursor_ = at;
      return message;
    }
  }
}

std::uint32_t Reply::Widened(std::uint8_t high, std::uint16_t low) const {
  constexpr int kWithoutJumboBits = 0xF3;
  constexpr int kVersionWithLongLengths = 0x41;
  const bool wide = extended_ && (header_.version & kWithoutJumboBits) == kVersionWithLongLengths;
  return wide ? high << 16 | low : low;
}

std::optional<InflateError> Reply::Inflate(std::string_view compacted) {
  if (compacted.size() < kCompactionHeaderSize) return InflateError{Z_DATA_ERROR, 0, 0};
  const std::size_t streamLength = compacted.size() - kCompactionHeaderSize;
  const std::uint32_t origlen = CompHdrIn(&compacted[streamLength]);
  uLongf length = bodyLimit_;
  const int result = uncompress(reinterpret_cast<Bytef*>(inflated_.get()), &length,
                                reinterpret_cast<const Bytef*>(compacted.data()), streamLength);
  if (result != Z_OK || length != origlen) {
    return InflateError{result, static_cast<long>(length), static_cast<int>(origlen)};
  }
  body_ = {inflated_.get(), length};
  return std::nullopt;
}

}  // namespace router
