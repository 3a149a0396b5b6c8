#include "libvandrel/protocol/PacketCodec.h"

#include <utility>

#include "libvandrel/common/Format.h"
#include "libvandrel/compress/BZip2.h"

namespace vandrel {
namespace {

/// Bodies up to these sizes are not worth compressing.
constexpr size_t MaxPlainBridgeBody = 8;
constexpr size_t MaxPlainClassicBody = 128;

}  // namespace

TPacketCodec::TPacketCodec(TMedia media, bool compression, const TCipherProviders& providers)
    : fMedia(media), fProviders(providers) {
  if (compression) fZCompress.emplace();
}

void TPacketCodec::Reset() {
  if (fZCompress) fZCompress->Reset();
  fZDecompress.Reset();
}

std::string_view TPacketCodec::EncodeRequest(TRequest& request, uint32_t tripTimeBits) {
  Sign(request);
  std::string_view payload = request.Body.Bytes();
  TPacketHdr header{.MsgType = static_cast<uint32_t>(request.Type), .UncLen = static_cast<uint32_t>(payload.size())};
  uint32_t bits = request.Signed ? TPacketHdr::Signed : 0;

  if (request.Handling.Compression && TryStreamCompress(payload)) {
    payload = fCompressed;
    bits |= TPacketHdr::Deflated;
  }
  // The payload goes in behind room for the header, which is written once its length is known.
  fPacket.assign(sizeof header, '\0');
  if (request.Handling.Encryption && fProviders.Encrypt && !payload.empty()) {
    fProviders.Encrypt->Encrypt(payload, fPacket);
    bits |= TPacketHdr::Encrypted;
  } else {
    fPacket += payload;
  }

  header.MsgLen = static_cast<uint32_t>(fPacket.size() - sizeof header);
  if (IsBridge()) {
    header.MsgType |= bits | tripTimeBits;
  } else {
    header.MsgLen |= bits & TPacketHdr::Encrypted;
  }
  return fPacket.replace(0, sizeof header, BytesOf(HtonPacketHdr(header)));
}

void TPacketCodec::Sign(TRequest& request) const {
  if (!request.Handling.Signing || request.Signed || !fProviders.Signing || request.Body.Position() == 0) return;
  bool detached = !IsBridge();
  const TQELBuffer signature = fProviders.Signing->Sign(request.Body.Bytes(), detached);
  if (signature.empty()) return;
  if (!detached) request.Body.Rewind();
  request.Body.Write(signature);
  request.Signed = true;
}

bool TPacketCodec::TryStreamCompress(std::string_view body) {
  if (!fZCompress || body.size() <= (IsBridge() ? MaxPlainBridgeBody : MaxPlainClassicBody)) return false;
  if (IsBridge()) {
    fZCompress->Compress(body, fCompressed);
    return true;
  }
  fCompressed = CompressBuf(body);
  return fCompressed.size() < body.size() - body.size() / 8;
}

TPacketHdr TPacketCodec::DecodeReplyHeader(std::string_view bytes) const {
  TPacketHdr header = NtohPacketHdr(bytes);
  if (!IsBridge()) {
    header.MsgType &= ~(TPacketHdr::BZip2 | TPacketHdr::Deflated);
    header.MsgType |= header.MsgLen & TPacketHdr::Encrypted;
    header.MsgLen &= ~TPacketHdr::Encrypted;
  }
  return header;
}

void TPacketCodec::DecodeReplyData(const TPacketHdr& header, std::string& payload) {
  if (header.MsgType & TPacketHdr::Encrypted) {
    // The two buffers take turns, so that neither is made anew for each packet.
    fDecrypted.clear();
    fProviders.Encrypt->Decrypt(payload, fDecrypted);
    payload.swap(fDecrypted);
  }

  if (header.MsgType & TPacketHdr::BZip2) {
    BZip2Decompress(std::exchange(payload, {}), header.UncLen, payload);
  } else if (header.MsgType & TPacketHdr::Deflated) {
    fZDecompress.Decompress(std::exchange(payload, {}), header.UncLen, payload);
  } else if (payload.size() < header.UncLen) {
    payload = DecompressBuf(payload, header.UncLen, header.UncLen);
    if (payload.size() != header.UncLen) {
      throw EDecompressionError(Format("Decompressed data is not %d bytes long", header.UncLen));
    }
  } else {
    payload.resize(header.UncLen);
  }
}

}  // namespace vandrel
