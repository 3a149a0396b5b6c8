#include "libvandrel/log/KavrLogFile.h"

#include <unistd.h>
#include <utility>

namespace vandrel {

TKavrLogFile::~TKavrLogFile() {
  Log(LogErrors, "***** Logging stopped *****");
}

void TKavrLogFile::Open(int level, const std::filesystem::path& fileName) {
  if (level < LogErrors) return;
  fLogFile.emplace(fileName);
  fLogLevel = level;
  Log(LogErrors, "***** Logging started *****");
}

void TKavrLogFile::LogCustom(std::string text, bool writePrefix, bool lineBreak) noexcept {
  if (!Shows(LogErrors)) return;
  try {
    TLogRecord record{.Msg = std::move(text), .LineBreak = lineBreak};
    if (writePrefix) {
      record.Time = fPreciseClock.Now();
      record.Thread = gettid();
    }
    fLogFile->Write(std::move(record));
  } catch (const std::exception&) {
    fLogLevel = LogOff;
  }
}

void TKavrLogFile::LogFmt(std::string_view format, std::initializer_list<TFormatArg> args) noexcept {
  try {
    LogCustom(FormatList(format, args), /*writePrefix=*/true, /*lineBreak=*/true);
  } catch (const std::exception&) {
    fLogLevel = LogOff;
  }
}

}  // namespace vandrel
