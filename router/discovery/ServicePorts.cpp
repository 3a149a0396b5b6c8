#include "router/discovery/ServicePorts.h"

#include <arpa/inet.h>
#include <charconv>
#include <netdb.h>
#include <optional>

#include "router/ConnException.h"
#include "router/Text.h"

namespace router {
namespace {

std::optional<std::uint16_t> ParsePort(std::string_view text) {
  text = Trim(text);
  std::uint16_t port = 0;
  if (std::from_chars(text.begin(), text.end(), port).ec != std::errc{}) return std::nullopt;
  return port;
}

std::optional<ServicePorts> ParsePorts(std::string_view service) {
  const std::size_t joint = service.find_first_of("/_");
  if (joint == service.npos) return std::nullopt;
  const auto tcp = ParsePort(service.substr(0, joint));
  const auto udp = ParsePort(service.substr(joint + 1));
  if (!tcp || !udp) return std::nullopt;
  return ServicePorts{*tcp, *udp};
}

std::optional<std::uint16_t> LookUpPort(const std::string& service, const char* protocol) {
  servent entry{};
  servent* found = nullptr;
  char strings[4096];
  getservbyname_r(service.c_str(), protocol, &entry, strings, sizeof strings, &found);
  if (!found) return std::nullopt;
  return ntohs(static_cast<std::uint16_t>(found->s_port));
}

}  // namespace

ServicePorts ResolveService(const std::string& service, const Dialect& dialect) {
  if (const auto ports = ParsePorts(service)) return *ports;
  const auto udp = LookUpPort(service, "udp");
  if (!udp) throw ConnException(dialect.codes.noUdpService, "SERVICE_UDP: no service in /etc/services");
  const auto tcp = LookUpPort(service, "tcp");
  if (!tcp) throw ConnException(dialect.codes.noTcpService, "SERVICE_TCP: no service in /etc/services");
  return {*tcp, *udp};
}

}  // namespace router
