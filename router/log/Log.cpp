#include "router/log/Log.h"

#include <cstdarg>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "router/Text.h"
#include "router/params/ConnectionParameters.h"

namespace router {
namespace {

constexpr int kHighestFlushedLevel = 4;
constexpr std::size_t kMaxPathLength = 499;
constexpr int kCannotOpenFile = 1;

}  // namespace

LogFile OpenLogFile(const std::string& path) {
  std::FILE* stream = std::fopen(path.c_str(), "a+e");
  return stream ? LogFile(stream, [](std::FILE* file) { std::fclose(file); }) : nullptr;
}

LogFile BorrowLogFile(std::FILE* stream) {
  return {LogFile(), stream};
}

SystemLogSettings ReadSystemLogSettings(const std::string& prefix, const Dialect& dialect) {
  const auto variable = [&prefix](const char* name) { return std::getenv((prefix + name).c_str()); };
  SystemLogSettings settings;
  if (const char* level = variable("_WriteSystemLog")) settings.level = LeadingInteger(level);
  if (const char* folder = variable("_WriteLogPath")) {
    const char* name = variable("_WriteLogFilename");
    settings.path =
        name ? Format("%.2000s%.1000s", folder, name) : Format("%.2000s%s-syslog.txt", folder, dialect.logFileStem);
  }
  return settings;
}

Log::Log(Host& host, const Dialect& dialect) : host_(host), dialect_(dialect), name_("SYSTEM") {}

Log::Log(const Log& system, const ConnectionParameters& parameters)
    : host_(system.host_),
      dialect_(system.dialect_),
      name_(parameters.credentials.userid),
      level_(parameters.loglevel),
      file_(BorrowLogFile(stdout)) {
  if (!parameters.writeuserlog) return;
  const std::string path = Format("%s%s-%slog-%.12s.txt", parameters.writelogpath.c_str(), dialect_.logFileStem,
                                  parameters.writelogprefix.c_str(), name_.c_str())
                               .substr(0, kMaxPathLength);
  showsName_ = false;
  file_ = OpenLogFile(path);
  if (file_) return;
  system.Report(Level::Error, kCannotOpenFile, "Can't open %s file for writting!\n", path.c_str());
  file_ = system.File();
  showsName_ = showsTime_ = dialect_.signsSharedLogLines;
}

void Log::Redirect(int level, LogFile file) {
  const std::lock_guard lock(fileMutex_);
  level_ = level;
  file_ = std::move(file);
}

LogFile Log::File() const {
  const std::lock_guard lock(fileMutex_);
  return file_;
}

void Log::Write(Level level, const char* format, ...) const {
  if (!Writes(level)) return;
  va_list arguments;
  va_start(arguments, format);
  WriteLine(level, 0, FormatList(format, arguments));
  va_end(arguments);
}

int Log::Report(Level level, int code, const char* format, ...) const {
  if (!Writes(level)) return code;
  va_list arguments;
  va_start(arguments, format);
  WriteLine(level, code, FormatList(format, arguments));
  va_end(arguments);
  return code;
}

void Log::WriteLine(Level level, int code, const std::string& message) const {
  const LogFile file = File();
  if (!file) return;
  std::string line = showsTime_ ? TimeStamp() : "";
  line += showsName_ ? Format("[%.12s]: ", name_.c_str()) : ": ";
  if (code != 0) line += dialect_.codeText(code);
  line += message;
  std::fwrite(line.data(), 1, line.size(), file.get());
  if (static_cast<int>(level) <= kHighestFlushedLevel || level_ > dialect_.flushesEverythingAbove) {
    std::fflush(file.get());
  }
}

std::string Log::TimeStamp() const {
  using namespace std::chrono;
  const WallTime now = host_.WallClock();
  const std::time_t second = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&second, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d/%m/%y %H:%M:%S", &local);
  return Format("%s.%06d:", text, static_cast<int>(now.time_since_epoch() % 1s / 1us));
}

}  // namespace router
