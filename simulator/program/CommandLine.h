#pragma once

#include <string>
#include <vector>

#include "simulator/exchange/Simulator.h"

namespace simulator {

/// What the program's arguments ask for.
struct CommandLine {
  ExchangeOptions exchange{.rate = 40, .recordTransactions = false};
  GatewayOptions gateways{};
  uint16_t clearingPort = 0;
  uint16_t rfsPort = 0;
  uint16_t algoPort = 0;
  /// Where to write the certificate of the throw-away TLS identity.
  std::string certificateOutput{};
  bool help = false;

  /// Throws on an argument that it doesn't understand.
  static CommandLine Parse(const std::vector<std::string>& arguments);
  static const char* Usage();
};

}  // namespace simulator
