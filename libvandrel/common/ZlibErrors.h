#pragma once

#include <stdexcept>
#include <string_view>

namespace vandrel {

struct EZlibError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ECompressionError : EZlibError {
  using EZlibError::EZlibError;
};

struct EDecompressionError : EZlibError {
  using EZlibError::EZlibError;
};

/// Pass a zlib result on, or throw ECompressionError or EDecompressionError naming the call when it is negative.
int CCheck(int code, std::string_view where);
int DCheck(int code, std::string_view where);

}  // namespace vandrel
