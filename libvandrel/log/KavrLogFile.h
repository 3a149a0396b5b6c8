#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "libvandrel/common/Format.h"
#include "libvandrel/common/PreciseClock.h"
#include "libvandrel/log/LogManager.h"

namespace vandrel {

/// What a connection's log shows; each level adds to the one before.
enum TLogLevel { LogOff, LogErrors, LogCalls, LogData, LogFields };

/// A connection's log. It never fails a call: when a line can't be queued it goes silent for good.
class TKavrLogFile {
public:
  /// Lines are stamped by the clock, which must outlive the log. Nothing is written before Open.
  explicit TKavrLogFile(const TPreciseClock& clock) : fPreciseClock(clock) {}
  ~TKavrLogFile();

  /// Does nothing for a level below 1. Throws EFileCreateError.
  void Open(int level, const std::filesystem::path& fileName);

  int Level() const { return fLogLevel; }
  bool Shows(TLogLevel level) const { return fLogLevel >= level; }

  /// Formats and writes a line when the log shows its level.
  template <class... TArgs>
  void Log(TLogLevel level, std::string_view format, const TArgs&... args) noexcept {
    if (Shows(level)) LogFmt(format, {TFormatArg(args)...});
  }

  /// Writes a piece of a line, with or without the time and thread before it.
  void LogCustom(std::string text, bool writePrefix, bool lineBreak) noexcept;

private:
  void LogFmt(std::string_view format, std::initializer_list<TFormatArg> args) noexcept;

  const TPreciseClock& fPreciseClock;
  std::optional<TLogFile> fLogFile;
  std::atomic<int> fLogLevel = LogOff;
};

}  // namespace vandrel
