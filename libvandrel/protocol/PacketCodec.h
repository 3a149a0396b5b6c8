#pragma once

#include <optional>
#include <string>

#include "libvandrel/cipher/CipherProvider.h"
#include "libvandrel/compress/Zlib.h"
#include "libvandrel/protocol/Protocol.h"
#include "libvandrel/util/OutStream.h"

namespace vandrel {

/// What may be done to a request's body, as far as the connection is set up for it.
struct TDataHandling {
  bool Signing = false;
  bool Compression = true;
  bool Encryption = true;
};

struct TRequest {
  TRequestType Type;
  TOutStream& Body;
  TDataHandling Handling;

  /// The body holds its signature by now, and keeps it when the request is sent again.
  bool Signed = false;
};

/// Turns request bodies into packets, and the payloads of replies into their data.
class TPacketCodec {
public:
  /// The providers must outlive the codec; they may be filled in later.
  TPacketCodec(TMedia media, bool compression, const TCipherProviders& providers);

  /// Starts the compression streams afresh, as the server does on a new channel.
  void Reset();

  /// Signs, compresses and encrypts. The packet is good until the next call.
  std::string_view EncodeRequest(TRequest& request, uint32_t tripTimeBits);

  /// The header with its bits where bridge mode has them, whatever the mode.
  TPacketHdr DecodeReplyHeader(std::string_view bytes) const;

  /// Decrypts and decompresses the payload to exactly UncLen bytes. An encrypted one needs a provider.
  void DecodeReplyData(const TPacketHdr& header, std::string& payload);

private:
  bool IsBridge() const { return fMedia == TMedia::mdTcpIpServer; }
  void Sign(TRequest& request) const;

  /// Into fCompressed; false when the body is better sent as it is.
  bool TryStreamCompress(std::string_view body);

  TMedia fMedia;
  const TCipherProviders& fProviders;
  std::optional<TDeflateStream> fZCompress;  ///< Absent when compression is off.
  TInflateStream fZDecompress;
  std::string fCompressed;
  std::string fDecrypted;
  std::string fPacket;
};

}  // namespace vandrel
