#pragma once

#include <cstdint>
#include <initializer_list>

namespace salvent {

/// Whether a board's order methods include any of these, each given by the number of its bit.
constexpr bool HasOrderMethod(std::int64_t orderMethods, std::initializer_list<int> bits) {
  for (const int bit : bits) {
    if ((orderMethods >> bit) & 1) return true;
  }
  return false;
}

inline constexpr int NegdealMethodBit = 2;
inline constexpr int TransferMethodBit = 3;
/// Repo orders, whose price is a rate.
inline constexpr int RepoOrderMethodBit = 20;

}  // namespace salvent
