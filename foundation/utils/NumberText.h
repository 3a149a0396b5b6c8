#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <QStringView>

#include "platform/Fixed.h"

namespace salvent {

/// Whether a displayed number is zero: nothing but blanks, a sign, zeros and separators.
bool EIsZero(QStringView text);

/// Reads a decimal of the engine's rows: leading spaces, a sign, digits and one ".". Gives nothing for any other text,
/// for more than 16 decimals and for digits beyond 64 bits.
std::optional<TFixed> EStrToFixedPChar(std::string_view text);

/// Reads an unsigned number of the engine's rows: leading spaces, a "+" and digits.
std::uint32_t EStrToUIntPChar(std::string_view text, std::uint32_t fallback);

}  // namespace salvent
