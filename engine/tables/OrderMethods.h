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
/// Negotiation: an order that accepts a quote or a deal of the board may take a part of it, or name a price of its own.
/// The trading system's quotes are negotiated so on any board.
inline constexpr int QuoteNegotiationBit = 27;

}  // namespace salvent
