#include "libvandrel/log/LoggingStream.h"

#include <fcntl.h>

#include "libvandrel/common/Format.h"
#include "libvandrel/common/Win1251.h"

namespace vandrel {
namespace {

namespace fs = std::filesystem;

constexpr size_t BufferSize = 32768;
constexpr int ShareViolationErrors = 100;
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

TDescriptor OpenForAppending(const fs::path& fileName) {
  std::error_code ignored;
  fs::create_directories(fileName.parent_path(), ignored);
  for (int attempt = 1; attempt <= ShareViolationErrors; ++attempt) {
    fs::path name = fileName;
    if (attempt > 1) name.replace_extension(Format(".%d%s", attempt, fileName.extension().string()));
    TDescriptor file(open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    if (file.IsOpen()) return file;
    if (!fs::exists(name, ignored)) break;
  }
  throw EFileCreateError(Format("Cannot create file %s", FromUtf8(fileName.string())));
}

}  // namespace

TLoggingStream::TLoggingStream(const fs::path& fileName) : fFile(OpenForAppending(fileName)) {
  if (lseek(fFile.Handle(), 0, SEEK_END) != 0) return;
  // Written at once, so that a second connection of the same user finds the file marked.
  fBuffer = ByteOrderMark;
  FlushBuffer();
}

TLoggingStream::~TLoggingStream() {
  FlushBuffer();
}

void TLoggingStream::Write(std::string_view bytes) {
  fBuffer += bytes;
  if (fBuffer.size() >= BufferSize) FlushBuffer();
}

void TLoggingStream::SyncBuffer() {
  if (std::chrono::steady_clock::now() - fWriteTime >= std::chrono::seconds(1)) FlushBuffer();
}

void TLoggingStream::FlushBuffer() {
  if (fBuffer.empty()) return;
  [[maybe_unused]] const ssize_t written = write(fFile.Handle(), fBuffer.data(), fBuffer.size());
  fBuffer.clear();
  fWriteTime = std::chrono::steady_clock::now();
}

}  // namespace vandrel
