#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kavr {

/// The name=value settings of a file. Blanks are dropped everywhere, "#" starts a remark, names are case-sensitive and
/// the first entry of a name holds.
class IniFile {
public:
  /// A missing file is reported on standard error and leaves every setting at its default.
  explicit IniFile(const char* path);

  int GetInt(const std::string& name, int fallback) const;
  std::string GetString(const std::string& name, std::string_view fallback = {}) const;

private:
  std::map<std::string, std::string> entries_;
};

}  // namespace kavr
