#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "libvandrel/common/PreciseTime.h"
#include "libvandrel/log/LoggingStream.h"

namespace vandrel {

/// One line on its way to a file.
struct TLogRecord {
  std::string Msg;
  std::optional<TPreciseTime> Time;  ///< Shown before the text when present, and so is the thread.
  std::optional<uint32_t> Thread;
  bool LineBreak = true;
};

/// The one thread that writes all log files, so that a call only has to queue its lines.
class TLogManager {
public:
  /// The manager lives while somebody holds it, and writes every queued line before it ends.
  static std::shared_ptr<TLogManager> Acquire();

  TLogManager();
  ~TLogManager();

  /// From then on the stream's buffer is written out every second, for as long as the stream lives.
  void RegisterLogFile(std::weak_ptr<TLoggingStream> stream);

  /// Waits while the queue is full.
  void AddLogMsg(std::shared_ptr<TLoggingStream> stream, TLogRecord record);

private:
  struct TQueuedLine {
    std::shared_ptr<TLoggingStream> Stream;
    TLogRecord Record;
  };

  void Execute();
  void SyncLogFiles();

  std::mutex fLock;
  std::condition_variable fNotEmpty;
  std::condition_variable fNotFull;
  std::deque<TQueuedLine> fQueue;
  std::vector<std::weak_ptr<TLoggingStream>> fLogFiles;
  bool fTerminated = false;
  std::thread fThread;
};

/// A log file, written through the manager. Any thread may write to it.
class TLogFile {
public:
  /// Throws EFileCreateError.
  explicit TLogFile(const std::filesystem::path& fileName);

  void Write(TLogRecord record) const { fManager->AddLogMsg(fStream, std::move(record)); }

private:
  std::shared_ptr<TLogManager> fManager = TLogManager::Acquire();
  std::shared_ptr<TLoggingStream> fStream;
};

}  // namespace vandrel
