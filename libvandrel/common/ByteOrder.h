#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace vandrel {

static_assert(std::endian::native == std::endian::little, "Little-endian fields are read and written as they lie");

constexpr uint32_t EBSwap(uint32_t value) {
  return __builtin_bswap32(value);
}

/// The value that lies at an offset, however it is aligned. Bytes beyond the end read as zero.
template <class T>
  requires std::is_trivially_copyable_v<T>
T Load(std::string_view bytes, size_t offset = 0) {
  T value{};
  bytes.copy(reinterpret_cast<char*>(&value), sizeof value, std::min(offset, bytes.size()));
  return value;
}

inline uint32_t LoadBigEndian(std::string_view bytes, size_t offset = 0) {
  return EBSwap(Load<uint32_t>(bytes, offset));
}

/// A view of the memory of a value that has no padding.
template <class T>
  requires std::has_unique_object_representations_v<T>
std::string_view BytesOf(const T& value) {
  return {reinterpret_cast<const char*>(&value), sizeof value};
}

}  // namespace vandrel
