#pragma once

#include <string>
#include <string_view>

#include "simulator/exchange/Market.h"

// Values as the fixed-width texts of rows and parameter strings.
namespace simulator {

std::string EncodeField(const Field& field, const Value& value, int priceDecimals);

/// Reads a parameter string, which may stop short; refuses one that is too long or holds a bad value.
Call DecodeCall(Market& market, const Row& user, const Message& message, std::string_view text);

}  // namespace simulator
