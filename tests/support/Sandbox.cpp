#include "tests/support/Sandbox.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <system_error>

namespace test {
namespace {

std::filesystem::path NewFolderIn(const std::filesystem::path& parent) {
  std::string pattern = parent / "salvent-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
  return pattern;
}

}  // namespace

Sandbox::Sandbox() : home_(NewFolderIn(std::filesystem::temp_directory_path())) {
  for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) setenv(name, home_.c_str(), 1);
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) unsetenv(name);
  setenv("LC_ALL", "C.UTF-8", 1);
}

Sandbox::~Sandbox() {
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

ScopedTimeZone::ScopedTimeZone(const char* zone) {
  if (const char* outer = std::getenv("TZ")) outer_ = outer;
  setenv("TZ", zone, 1);
  tzset();
}

ScopedTimeZone::~ScopedTimeZone() {
  if (outer_) {
    setenv("TZ", outer_->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

std::filesystem::path NewFolder() {
  return NewFolderIn(std::getenv("HOME"));
}

std::filesystem::path ProgramFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace test
