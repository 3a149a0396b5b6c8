#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "libvandrel/common/ZlibErrors.h"

struct z_stream_s;

namespace vandrel {

/// One buffer in zlib format.
std::string CompressBuf(std::string_view input);

/// Inflates one whole buffer in zlib format. `estimate` is the size expected, 0 when unknown; the output grows past it
/// as far as the data go, but beyond `limit` bytes it throws EDecompressionError, as it does for incomplete input.
std::string DecompressBuf(std::string_view input, size_t estimate, size_t limit = std::numeric_limits<size_t>::max());

/// A raw deflate stream whose dictionary spans the packets of a channel.
class TDeflateStream {
public:
  TDeflateStream();
  ~TDeflateStream();

  void Reset();

  /// Replaces the output by all that the peer needs to recover the input.
  void Compress(std::string_view input, std::string& output);

private:
  std::unique_ptr<z_stream_s> fZRec;
};

/// The receiving end of a peer's deflate stream.
class TInflateStream {
public:
  TInflateStream();
  ~TInflateStream();

  void Reset();

  /// Throws EDecompressionError unless the input gives exactly `size` bytes.
  void Decompress(std::string_view input, size_t size, std::string& output);

private:
  std::unique_ptr<z_stream_s> fZRec;
};

}  // namespace vandrel
