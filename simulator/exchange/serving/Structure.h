#pragma once

#include <string>

#include "simulator/exchange/model/Schema.h"

namespace simulator {

std::string InterfaceName(System system);

/// The reply to a structure request. The trading system's also lists what the clearing system serves.
std::string EncodeStructure(const Schema& schema, System system, int version);

}  // namespace simulator
