#pragma once

#include <cstdint>
#include <string>

#include "router/Dialect.h"
#include "router/packet/Reply.h"

namespace kavr {

extern const router::Dialect kDialect;

/// The priority of every packet that this library sends.
inline constexpr std::uint32_t kPriority = 1;

/// The text of a result code, as log lines show it.
std::string kavrestr(int code);

// zlib's failures go to standard output, not to a log.
void PrintZlibError(int code);
void PrintInflateError(const router::InflateError& error);

}  // namespace kavr
