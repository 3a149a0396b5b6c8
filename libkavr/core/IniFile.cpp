#include "libkavr/core/IniFile.h"

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "router/Text.h"

namespace kavr {
namespace {

constexpr int kMaxEntries = 32;
constexpr std::size_t kMaxLineLength = 255;
constexpr std::size_t kMaxNameLength = 31;
constexpr std::size_t kMaxValueLength = 222;

std::optional<std::pair<std::string, std::string>> SplitLine(std::string line) {
  std::erase_if(line, [](char c) { return c == ' ' || c == '\t'; });
  line = line.substr(0, line.find_first_of("\r\n"));
  if (line.empty() || line.front() == '#') return std::nullopt;
  const std::size_t equals = line.find('=');
  const std::string value = equals == line.npos ? "" : line.substr(equals + 1);
  return std::pair(line.substr(0, equals).substr(0, kMaxNameLength),
                   value.substr(0, value.find('#')).substr(0, kMaxValueLength));
}

/// Opening a named pipe would wait for a writer and a device may never end: only a regular file is read, and it is
/// looked at without waiting.
std::FILE* OpenRegularFile(const char* path) {
  const int handle = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) return nullptr;
  struct stat status{};
  std::FILE* file = fstat(handle, &status) == 0 && S_ISREG(status.st_mode) ? fdopen(handle, "r") : nullptr;
  if (!file) close(handle);
  return file;
}

}  // namespace

IniFile::IniFile(const char* path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(path), std::fclose);
  if (!file) {
    std::fprintf(stderr, "Can't find %s ini file\n", path);
    return;
  }
  char line[kMaxLineLength + 1];
  for (int count = 0; count < kMaxEntries && std::fgets(line, sizeof line, file.get());) {
    if (auto entry = SplitLine(line)) {
      entries_.insert(std::move(*entry));
      ++count;
    }
  }
}

int IniFile::GetInt(const std::string& name, int fallback) const {
  const std::string value = GetString(name);
  const int number = router::LeadingInteger(value.c_str());
  return number != 0 || value.starts_with('0') ? number : fallback;
}

std::string IniFile::GetString(const std::string& name, std::string_view fallback) const {
  const auto entry = entries_.find(name);
  return entry == entries_.end() ? std::string(fallback) : entry->second;
}

}  // namespace kavr
