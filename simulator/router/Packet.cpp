#include "simulator/router/Packet.h"

#include <stdexcept>
#include <zlib.h>

namespace simulator::routing {
namespace {

constexpr std::size_t kHeader = 28;
constexpr std::size_t kMessageHeader = 16;
constexpr std::size_t kTrailer = 8;
constexpr std::size_t kCompactionHeader = 8;
constexpr int kKind = 2;
constexpr int kMarker = 3;

void Require(bool holds, const char* rule) {
  if (!holds) throw std::runtime_error(std::string("malformed packet: ") + rule);
}

std::uint32_t Number(std::string_view bytes, std::size_t offset, std::size_t width) {
  Require(offset + width <= bytes.size(), "too short");
  std::uint32_t value = 0;
  for (const unsigned char byte : bytes.substr(offset, width)) value = value << 8 | byte;
  return value;
}

void Append(std::string& bytes, std::uint64_t value, int width) {
  while (width-- > 0) bytes += static_cast<char>(value >> (8 * width));
}

std::string Inflated(std::string_view body) {
  Require(body.size() >= kCompactionHeader, "no compaction header");
  const std::size_t streamSize = body.size() - kCompactionHeader;
  uLongf size = Number(body, streamSize, 4);
  Require(size <= UINT16_MAX, "inflates too far");
  std::string plain(size, '\0');
  const int result = uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                                reinterpret_cast<const Bytef*>(body.data()), streamSize);
  Require(result == Z_OK && size == plain.size(), "doesn't inflate");
  return plain;
}

std::string Deflated(const std::string& plain) {
  uLongf size = compressBound(plain.size());
  std::string body(size, '\0');
  compress(reinterpret_cast<Bytef*>(body.data()), &size, reinterpret_cast<const Bytef*>(plain.data()), plain.size());
  body.resize(size);
  Append(body, plain.size(), 4);
  Append(body, 0, 4);
  return body;
}

std::vector<Message> DecodeMessages(std::string_view body) {
  std::vector<Message> messages;
  while (!body.empty()) {
    const std::size_t size = Number(body, 2, 2);
    Require(kMessageHeader + size <= body.size(), "a message overruns the body");
    messages.push_back({.type = Number(body, 0, 2),
                        .userRef = Number(body, 4, 4),
                        .ip = Number(body, 8, 4),
                        .ref = Number(body, 12, 4),
                        .data = std::string(body.substr(kMessageHeader, size))});
    body.remove_prefix(kMessageHeader + size);
  }
  return messages;
}

std::string EncodeMessages(const std::vector<Message>& messages) {
  std::string body;
  for (const Message& message : messages) {
    Append(body, message.type, 2);
    Append(body, message.data.size(), 2);
    for (const std::uint32_t word : {message.userRef, message.ip, message.ref}) Append(body, word, 4);
    body += message.data;
  }
  return body;
}

}  // namespace

std::optional<std::size_t> WholePacketSize(std::string_view stream) {
  if (stream.size() < kHeader) return std::nullopt;
  const std::size_t size = Number(stream, 22, 2);
  return size <= stream.size() ? std::optional(size) : std::nullopt;
}

Packet Decode(std::string_view bytes) {
  Require(bytes.size() >= kHeader + kTrailer && bytes.size() <= Number(bytes, 24, 4), "wrong size");
  const std::string_view trailer = bytes.substr(bytes.size() - kTrailer);
  Require(bytes[0] == kKind && trailer[4] == kMarker, "wrong kind or marker");
  Packet packet{.version = bytes[1],
                .jumboSize = bytes[2],
                .priority = Number(bytes, 4, 4),
                .seqnum = Number(bytes, 16, 4),
                .mark = trailer[2]};
  const std::string_view body = bytes.substr(kHeader, bytes.size() - kHeader - kTrailer);
  packet.messages = packet.mark == Packet::kCompacted ? DecodeMessages(Inflated(body)) : DecodeMessages(body);
  Require(packet.messages.size() == Number(bytes, 20, 2), "wrong message count");
  return packet;
}

std::string Encode(const Packet& packet) {
  std::string body = EncodeMessages(packet.messages);
  if (packet.mark == Packet::kCompacted) body = Deflated(body);
  const std::size_t count = packet.messages.size();
  const std::size_t size = kHeader + body.size() + kTrailer;

  std::string bytes{kKind, static_cast<char>(packet.version), static_cast<char>(count >> 16),
                    static_cast<char>(size >> 16)};
  bytes.reserve(size);
  Append(bytes, packet.priority, 4);
  Append(bytes, 0, 8);  // The socket number and the address.
  Append(bytes, packet.seqnum, 4);
  Append(bytes, count, 2);
  Append(bytes, size, 2);
  Append(bytes, 0, 4);  // The buffer size.
  bytes += body;
  bytes += {0, 0, static_cast<char>(packet.mark), 0, kMarker, 0, 0, 0};
  return bytes;
}

}  // namespace simulator::routing
