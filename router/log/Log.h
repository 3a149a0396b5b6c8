#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "router/Dialect.h"
#include "router/Host.h"

namespace router {

struct ConnectionParameters;

/// How detailed a line is. A log writes the lines below its own level.
enum class Level { Error = 1, Event = 2, Setup = 3, Call = 6, Message = 8, Compaction = 9, Send = 10, Datagram = 12 };

/// A log's stream. Logs that write to one file share it, and the last of them closes it.
using LogFile = std::shared_ptr<std::FILE>;

/// Opens a file for appending; null when that fails.
LogFile OpenLogFile(const std::string& path);
/// A stream that belongs to someone else and is never closed.
LogFile BorrowLogFile(std::FILE* stream);

/// What the environment asks of a system log.
struct SystemLogSettings {
  std::optional<int> level;
  std::optional<std::string> path;
};

/// Reads `prefix`_WriteSystemLog, _WriteLogPath and _WriteLogFilename.
SystemLogSettings ReadSystemLogSettings(const std::string& prefix, const Dialect& dialect);

/// The system log of a library, or the log of one connection. Any thread may write to it.
class Log {
public:
  /// The system log, silent until it is given a level and a file.
  Log(Host& host, const Dialect& dialect);
  /// A connection's log. If its own file can't be opened, it says so in `system` and shares that log's file.
  Log(const Log& system, const ConnectionParameters& parameters);

  void Redirect(int level, LogFile file);
  int Threshold() const { return level_; }
  LogFile File() const;

  bool Writes(Level level) const { return static_cast<int>(level) < level_; }

  [[gnu::format(printf, 3, 4)]] void Write(Level level, const char* format, ...) const;
  /// Writes a line that starts with the text of `code`, and returns the code.
  [[gnu::format(printf, 4, 5)]] int Report(Level level, int code, const char* format, ...) const;

private:
  void WriteLine(Level level, int code, const std::string& message) const;
  std::string TimeStamp() const;

  Host& host_;
  const Dialect& dialect_;
  std::string name_;
  bool showsName_ = true;
  bool showsTime_ = true;
  std::atomic<int> level_ = 0;
  mutable std::mutex fileMutex_;
  LogFile file_;
};

}  // namespace router
