#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "router/Dialect.h"

namespace router {

// What a log may show of the texts that hold a password: the same text, with asterisks in its place.

/// Also masks the password of a line that is commented out or malformed.
std::string MaskConnectionString(std::string_view text, const Dialect& dialect);

std::string MaskLogonString(std::string_view logon, std::size_t passwordLength);

/// In a string that fits no layout the password may be of any length, so all that follows the user id is masked.
std::string MaskClassicLogon(std::string_view logon);

std::string MaskMessageData(int type, std::string_view data);

}  // namespace router
