#include "platform/Streams.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {
namespace {

[[noreturn]] void ThrowReadError() {
  throw EReadError("Stream read error");
}

/// What the system said of the failed write, such as "No space left on device"; Qt's own text for a write that it
/// buffered is often "Unknown error". Clear errno before the call that may fail.
QString WriteFailure(const QFileDevice& file) {
  const int error = errno;
  return error != 0 ? qt_error_string(error) : file.errorString();
}

[[noreturn]] void ThrowWriteError(const QFileDevice& file) {
  throw EWriteError(Format("Cannot write file \"%s\". %s", file.fileName(), WriteFailure(file)));
}

/// Opening a named pipe waits for a writer, and a device may never end: a file is looked at without waiting, and only a
/// regular one is read.
void CheckRegularFile(const QString& path) {
  const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (handle < 0) throw EFOpenError(Format("Cannot open file \"%s\". %s", path, qt_error_string(errno)));
  struct stat status{};
  const bool regular = ::fstat(handle, &status) == 0 && S_ISREG(status.st_mode);
  ::close(handle);
  if (!regular) throw EFOpenError(Format("Cannot open file \"%s\". It is not a regular file", path));
}

}  // namespace

void ReadBuffer(QIODevice& stream, void* buffer, qint64 size) {
  if (size != 0 && stream.read(static_cast<char*>(buffer), size) != size) ThrowReadError();
}

QByteArray ReadBytes(QIODevice& stream, qint64 size) {
  if (size < 0 || size > stream.bytesAvailable()) ThrowReadError();
  QByteArray bytes(size, Qt::Uninitialized);
  ReadBuffer(stream, bytes.data(), size);
  return bytes;
}

void WriteBuffer(QIODevice& stream, const void* buffer, qint64 size) {
  errno = 0;
  if (size == 0 || stream.write(static_cast<const char*>(buffer), size) == size) return;
  if (const auto* file = qobject_cast<const QFileDevice*>(&stream)) ThrowWriteError(*file);
  throw EWriteError("Stream write error");
}

void WriteBytes(QIODevice& stream, QByteArrayView bytes) {
  WriteBuffer(stream, bytes.data(), bytes.size());
}

std::unique_ptr<QFile> OpenFile(const QString& path) {
  // An embedded resource is no file of the system's.
  if (!path.startsWith(u':')) CheckRegularFile(path);
  auto file = std::make_unique<QFile>(path);
  if (file->open(QIODevice::ReadOnly)) return file;
  throw EFOpenError(Format("Cannot open file \"%s\". %s", path, file->errorString()));
}

QByteArray ReadFile(const QString& path) {
  const std::unique_ptr<QFile> file = OpenFile(path);
  QByteArray bytes = file->readAll();
  if (file->error() != QFile::NoError) ThrowReadError();
  return bytes;
}

std::unique_ptr<QSaveFile> CreateFile(const QString& path) {
  auto file = std::make_unique<QSaveFile>(path);
  if (file->open(QIODevice::WriteOnly)) return file;
  throw EFCreateError(Format("Cannot create file \"%s\". %s", path, file->errorString()));
}

void CommitFile(QSaveFile& file) {
  // Flushed first, since commit() overlooks a failure of its own last write.
  errno = 0;
  if (!file.flush()) ThrowWriteError(file);
  errno = 0;
  if (!file.commit()) ThrowWriteError(file);
}

void WriteFile(const QString& path, QByteArrayView bytes) {
  const std::unique_ptr<QSaveFile> file = CreateFile(path);
  WriteBytes(*file, bytes);
  CommitFile(*file);
}

}  // namespace salvent
