#include "simulator/gateway/wire/Codec.h"

#include "simulator/gateway/wire/Bytes.h"
#include "simulator/gateway/wire/Socket.h"

namespace simulator {
namespace {

constexpr size_t kHeaderSize = 12;
constexpr uint32_t kMaxRequestSize = 1 << 20;
constexpr size_t kLongestPlainReply = 128;

constexpr uint32_t kExtended = 1u << 27;
constexpr uint32_t kBzip2 = 1u << 28;
constexpr uint32_t kDeflated = 1u << 29;
constexpr uint32_t kSigned = 1u << 30;
constexpr uint32_t kEncrypted = 1u << 31;

/// Writes the header's three big-endian words over the first bytes of the packet.
void WriteHeader(std::string& packet, uint32_t typeWord, size_t payloadSize, size_t dataSize) {
  auto out = packet.begin();
  for (const auto word : {typeWord, static_cast<uint32_t>(payloadSize), static_cast<uint32_t>(dataSize)}) {
    for (int shift = 24; shift >= 0; shift -= 8) *out++ = static_cast<char>(word >> shift);
  }
}

/// Bits 16-25 of the type word: a 3-bit exponent of 4 and a 7-bit mantissa, rounded up.
uint32_t TimeCode(std::chrono::microseconds time) {
  constexpr uint32_t kOverflow = 896;
  int64_t mantissa = (time.count() + 3) / 4;
  uint32_t exponent = 0;
  for (; mantissa >= 128; ++exponent) mantissa = (mantissa + 3) / 4;
  return (exponent > 7 ? kOverflow : exponent * 128 + static_cast<uint32_t>(mantissa)) << 16;
}

bool IsSetUp(Request type) {
  using enum Request;
  return type == SetUp1 || type == SetUp2 || type == SetUp3 || type == SetUp4 || type == SetUpSecondStep;
}

}  // namespace

const ReceivedRequest* Codec::Receive(Socket& socket) {
  const auto header = socket.Receive(kHeaderSize);
  if (!header) return nullptr;
  ByteReader words(*header);
  const uint32_t typeWord = words.BigEndianInt();
  const uint32_t payloadSize = words.BigEndianInt();
  const uint32_t bodySize = words.BigEndianInt();
  if (payloadSize > kMaxRequestSize || bodySize > kMaxRequestSize) throw ProtocolError("The request is too long");
  const auto payload = socket.Receive(payloadSize);
  if (!payload) return nullptr;

  request_.type = static_cast<Request>(typeWord & 0xFFFF);
  request_.compressed = (typeWord & kDeflated) != 0;
  request_.encrypted = (typeWord & kEncrypted) != 0;
  request_.isSigned = (typeWord & kSigned) != 0;
  // The body goes into the memory of the request before, not into a new buffer.
  std::string& body = request_.body;
  if (request_.encrypted) {
    if (!cipher_) throw ProtocolError("An encrypted request on a plain channel");
    body.clear();
    cipher_->Decrypt(*payload, body);
  } else if (cipher_ && payloadSize > 0 && !IsSetUp(request_.type)) {
    throw ProtocolError("A plain request on an encrypted channel");
  } else {
    body = *payload;
  }
  if (request_.compressed) {
    clientCompresses_ = true;
    body = streams_.Inflate(body, bodySize);
  } else if (!bridge_ && body.size() < bodySize) {
    request_.compressed = true;
    body = ZlibExpand(body, bodySize);
  }
  if (request_.body.size() != bodySize) throw ProtocolError("The request does not have its stated length");
  return &request_;
}

std::string& Codec::Encode(Request type, WireReply reply, std::chrono::microseconds elapsed) {
  uint32_t typeWord = static_cast<uint32_t>(reply.status);
  const size_t dataSize = reply.data.size();
  std::string& payload = reply.data;
  bool encrypted = false;
  if (type != Request::Probe) {
    if (bridge_) typeWord |= TimeCode(elapsed);
    if (reply.extended) typeWord |= kExtended;
    if (dataSize > kLongestPlainReply) typeWord |= Compress(payload);
    encrypted = cipher_ && !IsSetUp(type) && !payload.empty();
    if (encrypted) typeWord |= kEncrypted;
  }
  // The payload goes in behind room for the header, which is written once the payload's length is known.
  packet_.assign(kHeaderSize, '\0');
  if (encrypted) {
    cipher_->Encrypt(payload, packet_);
  } else {
    packet_ += payload;
  }
  WriteHeader(packet_, typeWord, packet_.size() - kHeaderSize, dataSize);
  return packet_;
}

std::string Codec::KeepAlive() {
  std::string packet(kHeaderSize, '\0');
  WriteHeader(packet, static_cast<uint32_t>(Status::KeepAlive), 0, 0);
  return packet;
}

uint32_t Codec::Compress(std::string& payload) {
  if (compression_ == Compression::None) return 0;
  if (!bridge_) {
    // Classic mode has no flag: a payload shorter than its data is compressed.
    if (std::string packed = ZlibCompress(payload); packed.size() < payload.size()) payload = std::move(packed);
    return 0;
  }
  if (compression_ == Compression::Bzip2) {
    payload = Bzip2Compress(std::move(payload));
    return kBzip2;
  }
  if (!clientCompresses_) return 0;
  payload = streams_.Deflate(payload);
  return kDeflated;
}

}  // namespace simulator
