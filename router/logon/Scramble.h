#pragma once

#include <string>
#include <string_view>

#include "router/Host.h"

namespace router {

/// The 13-character DES form of crypt(3), salted by the clock, that routers verify. Only the first 8 characters of the
/// password count.
std::string Scramble(std::string_view password, WallTime now);

/// Writes the terminated scramble to a caller's buffer. False, with the buffer untouched, when it is too short.
bool ScrambleInto(const char* password, char* out, int size, WallTime now);

}  // namespace router
