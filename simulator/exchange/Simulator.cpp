#include "simulator/exchange/Simulator.h"

namespace simulator {
namespace {

GatewayOptions WithPort(GatewayOptions options, uint16_t port) {
  options.port = port;
  return options;
}

}  // namespace

Simulator::Simulator(ExchangeOptions options, const GatewayOptions& gateways, uint16_t clearingPort, uint16_t rfsPort,
                     uint16_t algoPort)
    : Exchange(std::move(options)),
      trading_(tradingFront_, gateways),
      clearing_(clearingFront_, WithPort(gateways, clearingPort)),
      rfs_(rfsFront_, WithPort(gateways, rfsPort)),
      algo_(algoFront_, WithPort(gateways, algoPort)) {}

}  // namespace simulator
