#pragma once

#include <string_view>
#include <vector>

#include "router/net/Address.h"

namespace router {

/// A network, or with a full mask a single address.
struct IpMask {
  Address address;
  Address mask = kSingleAddressMask;

  bool IsSingle() const { return mask == kSingleAddressMask; }
  bool Contains(Address other) const { return ((address.value ^ other.value) & mask.value) == 0; }

  bool operator==(const IpMask&) const = default;
};

using AddressList = std::vector<IpMask>;

/// Whether an item without a prefix length stands for the network of its address class too.
enum class Classful { No, Yes };

/// Reads "address[/prefix length], ...". Each item gives its single address, followed by its network when a mask
/// applies. Throws `ConnException` with `errorCode`.
AddressList ParseIpMaskList(std::string_view text, Classful classful, int errorCode);

}  // namespace router
