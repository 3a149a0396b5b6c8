#pragma once

#include <string>
#include <string_view>

namespace vandrel {

/// From code page 1251, in which the library holds all its text, to the UTF-8 of log files and paths.
std::string ToUtf8(std::string_view text);

/// The way back. A character that the code page lacks becomes "?".
std::string FromUtf8(std::string_view text);

/// The system's text for an errno value, in code page 1251.
std::string SysErrorMessage(int code);

}  // namespace vandrel
