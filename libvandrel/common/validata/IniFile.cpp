#include "libvandrel/common/validata/IniFile.h"

#include <cerrno>
#include <charconv>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <utility>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/Format.h"

namespace vandrel {
namespace {

std::optional<std::string_view> SectionName(std::string_view line) {
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  line = Trim(line.substr(line.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0));
  if (!line.starts_with('[') || !line.ends_with(']')) return std::nullopt;
  return Trim(line.substr(1, line.size() - 2));
}

}  // namespace

TIniFile::TIniFile(std::filesystem::path path) : fPath(std::move(path)) {
  // A file that cannot be read, a named pipe or a device among them, reads as empty rather than hold up the caller.
  std::istringstream file(ReadRegularFile(fPath).value_or(""));
  for (std::string line; std::getline(file, line);) fLines.push_back(line);
}

std::vector<int> TIniFile::SectionNumbers(std::string_view prefix, int64_t end) const {
  std::set<int> numbers;
  for (const std::string& line : fLines) {
    const auto name = SectionName(line);
    if (!name || !SameText(name->substr(0, prefix.size()), prefix)) continue;
    const std::string_view digits = name->substr(prefix.size());
    int number = 0;
    const auto [last, error] = std::from_chars(digits.begin(), digits.end(), number);
    // Only the number as it is written in the name looked for: "Profile_07" is no name of profile 7.
    if (error == std::errc() && last == digits.end() && number >= 0 && number < end &&
        std::to_string(number) == digits) {
      numbers.insert(number);
    }
  }
  return {numbers.begin(), numbers.end()};
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  const auto index = FindKey(section, key);
  if (!index) return std::string(defaultValue);
  const std::string_view line = fLines[*index];
  return std::string(Trim(line.substr(line.find('=') + 1)));
}

std::optional<int> TIniFile::ReadInteger(std::string_view section, std::string_view key) const {
  constexpr int NotANumber = std::numeric_limits<int>::min();
  const std::string text = ReadString(section, key);
  const int value = text.empty() ? NotANumber : EStrToIntPChar(text, NotANumber);
  return value == NotANumber ? std::nullopt : std::optional(value);
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  const auto header = FindSection(section);
  if (!header) return;
  const std::string line = Format("%s=%s%s", key, value, fLines[*header].ends_with('\r') ? "\r" : "");
  if (const auto index = FindKey(section, key)) {
    fLines[*index] = line;
  } else {
    fLines.insert(fLines.begin() + static_cast<ptrdiff_t>(*header) + 1, line);
  }
  Save();
}

std::optional<size_t> TIniFile::FindSection(std::string_view section) const {
  for (size_t index = 0; index < fLines.size(); ++index) {
    if (const auto name = SectionName(fLines[index]); name && SameText(*name, section)) return index;
  }
  return std::nullopt;
}

std::optional<size_t> TIniFile::FindKey(std::string_view section, std::string_view key) const {
  const size_t header = FindSection(section).value_or(fLines.size());
  for (size_t index = header + 1; index < fLines.size() && !SectionName(fLines[index]); ++index) {
    const std::string_view line = fLines[index];
    const size_t equals = line.find('=');
    if (equals != line.npos && SameText(Trim(line.substr(0, equals)), key)) return index;
  }
  return std::nullopt;
}

void TIniFile::Save() const {
  namespace fs = std::filesystem;
  const fs::path target = fs::canonical(fPath);
  const fs::path draft = target.string() + ".new";
  std::ofstream file(draft);
  for (const std::string& line : fLines) file << line << '\n';
  file.close();
  if (!file) throw fs::filesystem_error("Cannot write the file", draft, {errno, std::generic_category()});
  fs::permissions(draft, fs::status(target).permissions());
  fs::rename(draft, target);
}

}  // namespace vandrel
