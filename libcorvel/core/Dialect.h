#pragma once

#include <cstdint>
#include <string_view>

#include "router/Dialect.h"
#include "router/log/Log.h"
#include "router/packet/Reply.h"
#include "router/params/ConnectionString.h"

namespace corvel {

extern const router::Dialect kDialect;

// The fields of a header's version byte, and the values that this library puts in them.
inline constexpr std::uint8_t kLengthFormatBits = 0x03;
inline constexpr std::uint8_t kJumboBits = 0x0C;
inline constexpr std::uint8_t kProtocolBits = 0xF0;
inline constexpr std::uint8_t kLongLengths = 0x01;
inline constexpr std::uint8_t kJumboCapable = 0x04;
inline constexpr std::uint8_t kProtocolVersion = 0x40;

/// Throws `ConnException`.
router::ParsedConnectionString PxoParseConnectionString(std::string_view text, router::WallTime now);

/// Logs a decompression failure and returns its result code.
int ReportInflateError(const router::Log& log, const router::InflateError& error);

}  // namespace corvel
