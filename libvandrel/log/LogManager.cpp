#include "libvandrel/log/LogManager.h"

#include <csignal>
#include <utility>

#include "libvandrel/common/Format.h"
#include "libvandrel/common/Win1251.h"

namespace vandrel {
namespace {

constexpr size_t MaxQueuedLines = 127;
constexpr std::chrono::seconds SyncInterval{1};

std::string Prefix(const TLogRecord& record) {
  const std::string stamp =
      record.Time ? PreciseTimeToString(*record.Time, TPreciseDateTimeFormat::dtDateTimeMicroseconds) : "";
  if (record.Time && record.Thread) return Format("[%s 0x%x] ", stamp, *record.Thread);
  if (record.Thread) return Format("[0x%x] ", *record.Thread);
  return record.Time ? Format("[%s] ", stamp) : "";
}

void LogItem(TLoggingStream& stream, const TLogRecord& record) {
  try {
    stream.Write(Prefix(record) + ToUtf8(record.Msg) + (record.LineBreak ? "\n" : ""));
  } catch (const std::bad_alloc&) {
    // A line that is lost must not end the host program.
  }
}

/// The host program's signals are not this thread's business, and a file size limit must not kill the host.
void BlockSignals() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
}

}  // namespace

std::shared_ptr<TLogManager> TLogManager::Acquire() {
  static std::mutex guard;
  static std::weak_ptr<TLogManager> shared;
  const std::lock_guard lock(guard);
  std::shared_ptr<TLogManager> manager = shared.lock();
  if (!manager) shared = manager = std::make_shared<TLogManager>();
  return manager;
}

TLogManager::TLogManager() : fThread(&TLogManager::Execute, this) {}

TLogManager::~TLogManager() {
  {
    const std::lock_guard lock(fLock);
    fTerminated = true;
  }
  fNotEmpty.notify_one();
  fThread.join();
}

void TLogManager::RegisterLogFile(std::weak_ptr<TLoggingStream> stream) {
  const std::lock_guard lock(fLock);
  std::erase_if(fLogFiles, [](const auto& file) { return file.expired(); });
  fLogFiles.push_back(std::move(stream));
}

void TLogManager::AddLogMsg(std::shared_ptr<TLoggingStream> stream, TLogRecord record) {
  {
    std::unique_lock lock(fLock);
    fNotFull.wait(lock, [this] { return fQueue.size() < MaxQueuedLines; });
    fQueue.push_back({std::move(stream), std::move(record)});
  }
  fNotEmpty.notify_one();
}

void TLogManager::Execute() {
  BlockSignals();
  auto nextSync = std::chrono::steady_clock::now() + SyncInterval;
  std::deque<TQueuedLine> lines;
  for (bool ending = false; !ending;) {
    {
      std::unique_lock lock(fLock);
      fNotEmpty.wait_until(lock, nextSync, [this] { return fTerminated || !fQueue.empty(); });
      lines.swap(fQueue);
      ending = fTerminated;
    }
    fNotFull.notify_all();
    for (const TQueuedLine& line : lines) LogItem(*line.Stream, line.Record);
    lines.clear();

    if (const auto now = std::chrono::steady_clock::now(); now >= nextSync) {
      SyncLogFiles();
      nextSync = now + SyncInterval;
    }
  }
}

void TLogManager::SyncLogFiles() {
  std::unique_lock lock(fLock);
  for (size_t i = 0; i < fLogFiles.size(); ++i) {
    std::shared_ptr<TLoggingStream> stream = fLogFiles[i].lock();
    lock.unlock();  // A slow disk must not hold up the calls that queue lines.
    if (stream) std::exchange(stream, nullptr)->SyncBuffer();
    lock.lock();
  }
}

TLogFile::TLogFile(const std::filesystem::path& fileName) : fStream(std::make_shared<TLoggingStream>(fileName)) {
  fManager->RegisterLogFile(fStream);
}

}  // namespace vandrel
