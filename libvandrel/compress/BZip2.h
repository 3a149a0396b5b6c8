#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vandrel {

/// A failure on the bzip2 side.
struct CompressionError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr const char* BZip2Path = "libbz2.so.1";

/// Loads the library at first use. Without it only bzip2-compressed replies fail.
bool IsBZip2Loaded();

/// Throws CompressionError unless the input gives exactly `size` bytes.
void BZip2Decompress(std::string_view input, size_t size, std::string& output);

}  // namespace vandrel
