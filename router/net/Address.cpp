#include "router/net/Address.h"

#include <arpa/inet.h>

namespace router {

std::optional<Address> Address::Parse(std::string_view dotted) {
  Address address;
  if (inet_pton(AF_INET, std::string(dotted).c_str(), &address.value) != 1) return std::nullopt;
  return address;
}

std::string Address::Text() const {
  char text[INET_ADDRSTRLEN];
  return inet_ntop(AF_INET, &value, text, sizeof text);
}

Endpoint Endpoint::From(const sockaddr_in& native) {
  return {{native.sin_addr.s_addr}, ntohs(native.sin_port)};
}

sockaddr_in Endpoint::Native() const {
  return {.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {address.value}, .sin_zero = {}};
}

}  // namespace router
