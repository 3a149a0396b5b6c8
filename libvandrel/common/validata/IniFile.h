#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

/// A UTF-8 INI file as it was when the object was made. Sections and keys match whatever their case, and what is
/// missing, the file included, reads as empty.
class TIniFile {
public:
  explicit TIniFile(std::filesystem::path path);

  bool SectionExists(std::string_view section) const { return FindSection(section).has_value(); }
  /// In order, each number below `end` that follows the prefix in the name of a section, as "Profile_" + n: a count
  /// that a damaged file overstates costs no more than the sections that the file has.
  std::vector<int> SectionNumbers(std::string_view prefix, int64_t end) const;
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;

  /// Nothing unless the value is an integer.
  std::optional<int> ReadInteger(std::string_view section, std::string_view key) const;

  /// Sets a key and replaces the file, whose other lines stay as they are. Does nothing without such a section.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);

private:
  /// These two give the index of a line.
  std::optional<size_t> FindSection(std::string_view section) const;
  std::optional<size_t> FindKey(std::string_view section, std::string_view key) const;
  void Save() const;

  std::filesystem::path fPath;
  std::vector<std::string> fLines;
};

}  // namespace vandrel
