#pragma once

#include <string>
#include <string_view>
#include <zlib.h>

namespace simulator {

/// The two raw deflate streams of a bridge link, whose dictionaries span its packets.
class DeflateStreams {
public:
  DeflateStreams();
  DeflateStreams(const DeflateStreams&) = delete;
  DeflateStreams& operator=(const DeflateStreams&) = delete;
  ~DeflateStreams();

  std::string Deflate(std::string_view data);
  /// Throws `ProtocolError` unless exactly `size` bytes come out.
  std::string Inflate(std::string_view data, size_t size);

private:
  z_stream out_{};
  z_stream in_{};
};

std::string ZlibCompress(std::string_view data);
/// Throws `ProtocolError` unless exactly `size` bytes come out.
std::string ZlibExpand(std::string_view data, size_t size);
std::string Bzip2Compress(std::string data);

}  // namespace simulator
