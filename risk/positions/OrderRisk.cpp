#include "risk/positions/OrderRisk.h"

#include <utility>

namespace salvent {
namespace {

IOrderRisk* Installed = nullptr;

}  // namespace

IOrderRisk* OrderRisk() {
  return Installed;
}

IOrderRisk* InstallOrderRisk(IOrderRisk* risk) {
  return std::exchange(Installed, risk);
}

}  // namespace salvent
