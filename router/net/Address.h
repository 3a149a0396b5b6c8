#pragma once

#include <cstdint>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <string_view>

namespace router {

/// An IPv4 address or mask.
struct Address {
  std::uint32_t value = 0;  ///< In network byte order.

  static std::optional<Address> Parse(std::string_view dotted);
  std::string Text() const;

  bool operator==(const Address&) const = default;
};

inline constexpr Address kSingleAddressMask{0xFFFFFFFF};

struct Endpoint {
  Address address;
  std::uint16_t port = 0;  ///< In host byte order.

  static Endpoint From(const sockaddr_in& native);
  sockaddr_in Native() const;
};

}  // namespace router
