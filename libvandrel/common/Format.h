#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace vandrel {

/// One argument of Format: an integer, a text or an address.
struct TFormatArg {
  template <std::integral T>
  TFormatArg(T value) : Signed(static_cast<int64_t>(value)), Bits(static_cast<std::make_unsigned_t<T>>(value)) {}
  TFormatArg(std::string_view text) : Text(text) {}
  TFormatArg(const std::string& text) : Text(text) {}
  TFormatArg(const char* text) : Text(text ? text : "") {}
  TFormatArg(const void* address) : Bits(reinterpret_cast<uintptr_t>(address)) {}

  int64_t Signed = 0;
  uint64_t Bits = 0;
  std::string_view Text;
};

std::string FormatList(std::string_view format, std::initializer_list<TFormatArg> args);

/// Fills in %s, %d, %u, %x and %p, whatever the width of an integer. Hexadecimal digits are upper-case, "%.6d" pads
/// with zeros, and a text may hold NUL bytes.
template <class... TArgs>
std::string Format(std::string_view format, const TArgs&... args) {
  return FormatList(format, {TFormatArg(args)...});
}

}  // namespace vandrel
