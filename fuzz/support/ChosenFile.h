#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include <QByteArray>

namespace test {

/// The input of a fuzzer that reads files of several kinds: its first byte chooses the kind, and the rest is the file.
/// Nothing for an empty input.
template <class Kind, std::size_t Count>
std::optional<std::pair<const Kind&, QByteArray>> ChosenFile(const Kind (&kinds)[Count], const std::uint8_t* data,
                                                             std::size_t size) {
  if (size == 0) return std::nullopt;
  return std::pair<const Kind&, QByteArray>(
      kinds[data[0] % Count], QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
}

}  // namespace test
