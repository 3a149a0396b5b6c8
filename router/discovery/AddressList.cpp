#include "router/discovery/AddressList.h"

#include <arpa/inet.h>
#include <bit>
#include <string>

#include "router/ConnException.h"
#include "router/Text.h"

namespace router {
namespace {

Address PrefixMask(int length) {
  return {htonl(~std::uint32_t{0} << (32 - length))};
}

Address ClassMask(Address address) {
  const int leadingOnes = std::countl_one(ntohl(address.value));
  return leadingOnes < 3 ? PrefixMask(8 * (leadingOnes + 1)) : kSingleAddressMask;
}

}  // namespace

AddressList ParseIpMaskList(std::string_view text, Classful classful, int errorCode) {
  AddressList list;
  for (const std::string_view piece : SplitTrimmed(text, ",")) {
    const std::string item(piece);
    const std::size_t slash = item.find('/');
    const auto address = Address::Parse(Trim(piece.substr(0, slash)));
    if (!address) throw ConnException(errorCode, "PARSE_IP: Can't convert string '" + item + "' to IP address\n");
    list.push_back({*address});

    if (slash != item.npos) {
      const int length = LeadingInteger(item.c_str() + slash + 1);
      if (length < 1 || length > 32) {
        throw ConnException(errorCode, "PARSE_MASK_IP: Can't calculate IP mask in '" + item + "' to IP address\n");
      }
      list.push_back({*address, PrefixMask(length)});
    } else if (classful == Classful::Yes) {
      list.push_back({*address, ClassMask(*address)});
    }
  }
  return list;
}

}  // namespace router
