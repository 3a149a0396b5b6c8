#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

/// Reads leading blanks, an optional sign and digits. Anything else in the text, or an overflow, gives the default.
int32_t EStrToIntPChar(std::string_view text, int32_t defaultValue);

/// Field n (from 1) of a separated text; empty beyond the last.
std::string_view EWordNum(char separator, std::string_view text, int n);

/// The length of a C string, looking at no more than max bytes; 0 for a null pointer.
size_t EStrLLen(const char* text, size_t max);

/// The dotted form of an IPv4 address in network byte order.
std::string Einet_ntoa(uint32_t address);

/// The name of the user who runs the process.
std::string GetCurrentUser();

/// Cuts blanks and control characters off both ends.
std::string_view Trim(std::string_view text);

/// These three know only the Latin letters, whatever the host program's locale.
std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool SameText(std::string_view left, std::string_view right);

/// The fields between any of the separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators);

/// CR, LF and CR LF each end a line; a line end at the very end starts no further line.
std::vector<std::string_view> SplitLines(std::string_view text);

std::string Join(std::span<const std::string> parts, std::string_view separator);

/// What a regular file holds, or nothing with errno set. A named pipe, a device or a folder is refused at once: opening
/// a pipe would wait for a writer, and a device may never end.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path);

}  // namespace vandrel
