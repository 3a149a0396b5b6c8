#include "router/packet/Request.h"

#include <zlib.h>

namespace router {

Request::Request(std::size_t limit) : limit_(limit) {
  plain_.reserve(limit);
}

void Request::Start(const PacketHeader& header) {
  header_ = header;
  bodyLength_ = 0;
  holdsLogon_ = false;
  plain_.resize(kHeaderSize);
}

bool Request::Add(MessageHeader message, std::string_view data) {
  if (message.type == kLogonRequest) holdsLogon_ = true;
  if (kEmptyPacketSize + bodyLength_ + kMessageHeaderSize + data.size() > limit_) return false;
  message.length = static_cast<std::uint16_t>(data.size());
  char encoded[kMessageHeaderSize];
  MsgOut(encoded, message);
  plain_.append(encoded, sizeof encoded).append(data);
  bodyLength_ += kMessageHeaderSize + data.size();
  ++header_.msgs;
  return true;
}

void Request::Finish(CompactionMark mark) {
  compacted_.clear();
  Frame(plain_, bodyLength_, mark);
}

int Request::Compact() {
  uLongf length = compressBound(bodyLength_);
  compacted_.resize(kHeaderSize + length + kCompactionHeaderSize);
  const int result = compress(reinterpret_cast<Bytef*>(&compacted_[kHeaderSize]), &length,
                              reinterpret_cast<const Bytef*>(&plain_[kHeaderSize]), bodyLength_);
  if (result != Z_OK || length >= bodyLength_ || kEmptyPacketSize + length + kCompactionHeaderSize > limit_) {
    compacted_.clear();
    return result;
  }
  CompHdrOut(&compacted_[kHeaderSize + length], static_cast<std::uint32_t>(bodyLength_));
  Frame(compacted_, length + kCompactionHeaderSize, CompactionMark::Compacted);
  return Z_OK;
}

void Request::Frame(std::string& packet, std::size_t bodyLength, CompactionMark mark) {
  packet.resize(kEmptyPacketSize + bodyLength);
  header_.len = static_cast<std::uint16_t>(packet.size());
  PacketHdrOut(packet.data(), header_);
  PacketTrlOut(&packet[kHeaderSize + bodyLength], {.c = mark});
}

}  // namespace router
