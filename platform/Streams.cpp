#include "platform/Streams.h"

#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {
namespace {

[[noreturn]] void ThrowReadError() {
  throw EReadError("Stream read error");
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
  if (size != 0 && stream.write(static_cast<const char*>(buffer), size) != size)
    throw EWriteError("Stream write error");
}

void WriteBytes(QIODevice& stream, QByteArrayView bytes) {
  WriteBuffer(stream, bytes.data(), bytes.size());
}

std::unique_ptr<QFile> OpenFile(const QString& path) {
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
  if (file.flush() && file.commit()) return;
  throw EWriteError(Format("Cannot write file \"%s\". %s", file.fileName(), file.errorString()));
}

void WriteFile(const QString& path, QByteArrayView bytes) {
  const std::unique_ptr<QSaveFile> file = CreateFile(path);
  WriteBytes(*file, bytes);
  CommitFile(*file);
}

}  // namespace salvent
