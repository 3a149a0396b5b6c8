#pragma once

#include <memory>
#include <type_traits>

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

// A stream is a QIODevice (QBuffer in memory). These helpers turn its failures into exceptions.
namespace salvent {

/// Reads exactly `size` bytes or throws EReadError "Stream read error".
void ReadBuffer(QIODevice& stream, void* buffer, qint64 size);
/// As ReadBuffer. A size that the stream can't supply fails before anything is allocated, so it may be untrusted.
QByteArray ReadBytes(QIODevice& stream, qint64 size);
/// Writes everything or throws EWriteError.
void WriteBuffer(QIODevice& stream, const void* buffer, qint64 size);
void WriteBytes(QIODevice& stream, QByteArrayView bytes);

/// A plain value as it lies in memory, that is, little-endian.
template <class T>
  requires std::is_trivially_copyable_v<T>
T ReadValue(QIODevice& stream) {
  T value;
  ReadBuffer(stream, &value, sizeof value);
  return value;
}

template <class T>
  requires std::is_trivially_copyable_v<T>
void WriteValue(QIODevice& stream, const T& value) {
  WriteBuffer(stream, &value, sizeof value);
}

/// Opens a regular file or an embedded resource for reading, or throws EFOpenError: a named pipe, a device or a folder
/// is refused at once.
std::unique_ptr<QFile> OpenFile(const QString& path);
QByteArray ReadFile(const QString& path);

/// Starts a file that replaces `path` only at CommitFile, or throws EFCreateError.
std::unique_ptr<QSaveFile> CreateFile(const QString& path);
/// Throws EWriteError, leaving the former file alone, if anything couldn't be written.
void CommitFile(QSaveFile& file);
/// Replaces the file atomically.
void WriteFile(const QString& path, QByteArrayView bytes);

}  // namespace salvent
