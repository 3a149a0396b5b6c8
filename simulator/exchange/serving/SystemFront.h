#pragma once

#include "simulator/exchange/model/Schema.h"
#include "simulator/gateway/TradingSystem.h"

namespace simulator {

class Exchange;

/// One of the exchange's two systems as a gateway sees it.
class SystemFront : public ITradingSystem {
public:
  SystemFront(Exchange& exchange, System system) : exchange_(exchange), system_(system) {}

  int32_t SessionId() override;
  std::unique_ptr<ISession> LogOn(const LogonParams& params) override;

private:
  Exchange& exchange_;
  const System system_;
};

}  // namespace simulator
