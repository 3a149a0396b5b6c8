#include "libvandrel/log/LogFolder.h"

#include <algorithm>
#include <dlfcn.h>
#include <fnmatch.h>
#include <optional>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/Format.h"
#include "libvandrel/common/PreciseTime.h"
#include "libvandrel/common/Win1251.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;
using std::chrono::sys_days;
using std::chrono::year_month_day;

fs::path LibraryFolder() {
  Dl_info library{};
  dladdr(reinterpret_cast<const void*>(&LibraryFolder), &library);
  return fs::absolute(library.dli_fname ? library.dli_fname : ".").parent_path();
}

std::optional<sys_days> DateOfLog(const std::string& name) {
  if (fnmatch("vandrel_20[0-9][0-9][0-9][0-9][0-9][0-9]_*.log", name.c_str(), 0) != 0) return std::nullopt;
  const int digits = EStrToIntPChar(EWordNum('_', name, 2), 0);
  const year_month_day date = std::chrono::year(digits / 10000) / (digits / 100 % 100) / (digits % 100);
  if (!date.ok()) return std::nullopt;
  return date;
}

}  // namespace

TLogFolder::TLogFolder(std::string_view folder, std::string_view owner, year_month_day today)
    : fFolder(folder.empty() ? LibraryFolder() : fs::absolute(ToUtf8(folder))), fOwner(ToUtf8(owner)), fToday(today) {
  std::ranges::replace_if(fOwner, [](char c) { return c == '/' || c == '\\'; }, '_');
}

year_month_day TLogFolder::Today() {
  const TSystemTime now = PreciseTimeToSystemTime(PreciseGetTime());
  return std::chrono::year(now.wYear) / now.wMonth / now.wDay;
}

fs::path TLogFolder::FileName(std::string_view suffix) const {
  return fFolder / Format("vandrel_%.4d%.2d%.2d_%s%s.log", int(fToday.year()), unsigned(fToday.month()),
                          unsigned(fToday.day()), fOwner, suffix);
}

void TLogFolder::ClearLogHistory(int keepDays) const {
  if (keepDays < 1) return;
  const sys_days limit = sys_days(fToday) - std::chrono::days(keepDays);
  std::error_code error;
  for (fs::directory_iterator entry(fFolder, error); entry != fs::directory_iterator(); entry.increment(error)) {
    const std::optional<sys_days> date = DateOfLog(entry->path().filename());
    if (date && *date <= limit && !entry->is_directory(error)) fs::remove(entry->path(), error);
  }
}

}  // namespace vandrel
