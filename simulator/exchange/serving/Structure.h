#pragma once

#include <string>

#include "simulator/exchange/model/Schema.h"

namespace simulator {

std::string InterfaceName(System system);

/// The reply to a structure request, its texts in the language that the logon asked for (English when the data has
/// no words of it). The trading system's also lists what the clearing system serves.
std::string EncodeStructure(const Schema& schema, System system, int version, const std::string& language = {});

}  // namespace simulator
