#pragma once

#include <cstdint>
#include <string>

#include "router/Dialect.h"

namespace router {

struct ServicePorts {
  std::uint16_t tcp = 0;
  std::uint16_t udp = 0;
};

/// Reads "3000/3001" or "3000_3001", TCP first, or else looks the name up in the services database.
/// Throws `ConnException`.
ServicePorts ResolveService(const std::string& service, const Dialect& dialect);

}  // namespace router
