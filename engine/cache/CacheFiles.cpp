#include "engine/cache/CacheFiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "engine/QELError.h"
#include "platform/CodePages.h"
#include "platform/Format.h"
#include "platform/Streams.h"
#include "platform/Text.h"
#include "store/VynData.h"

namespace salvent {
namespace {

constexpr int UserIDSize = 12;
constexpr qint64 CompressAbove = 16384;
constexpr char HeaderSource[] = "TQelTableCache.CheckCacheHeader";
constexpr char DigestSource[] = "TQelTableCache.LoadCachedTable";
constexpr char DigestSuffix[] = ".sha256";

QByteArray DigestOf(QByteArrayView bytes) {
  return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Qt puts a guess of the plain size before the zlib stream.

QByteArray Compress(const QByteArray& bytes) {
  return qCompress(bytes, 1).sliced(sizeof(quint32));
}

QByteArray Decompress(const QByteArray& bytes) {
  QByteArray guess(sizeof(quint32), Qt::Uninitialized);
  qToBigEndian(static_cast<quint32>(bytes.size() * 4), guess.data());
  return qUncompress(guess + bytes);
}

}  // namespace

QString GetCacheFileName(const QString& kind, const QString& engineID) {
  return kind + (engineID == "TE" ? "" : engineID == "RE" ? "1" : engineID) + ".bin";
}

std::optional<QString> GetCacheTableName(const QString& tableName, const QString& engineID) {
  if (tableName.contains(u'/') || tableName.contains(u'\\') || tableName.contains("..")) return std::nullopt;
  return engineID == "TE" || engineID == "RE" ? tableName : engineID + '_' + tableName;
}

void SaveCacheHeader(QIODevice& stream, const TCacheHeader& header) {
  WriteValue(stream, header.SessionID);
  WriteBytes(stream, ToAnsi(header.UserID).leftJustified(UserIDSize, '\0', true));
}

std::int32_t CheckCacheHeader(QIODevice& stream, const TCacheHeader& expected, bool checkSession) {
  if (stream.bytesAvailable() < qint64{sizeof(std::int32_t)}) {
    throw EQELError("Error reading saved SessionId from cache", HeaderSource);
  }
  const auto session = ReadValue<std::int32_t>(stream);
  if (checkSession) CheckSameSession(session, expected.SessionID, HeaderSource);
  const QByteArray user = stream.read(UserIDSize);
  CheckSameUser(user.size() == UserIDSize ? Trim(FromAnsi(user.constData())) : QString(),
                expected.UserID.left(UserIDSize), HeaderSource);
  return session;
}

void CheckSameSession(std::int32_t stored, std::int32_t expected, const QString& source) {
  if (stored == expected) return;
  throw EQELError(Format("Session ID has changed (%d -> %d). Cannot use cached data", stored, expected), source);
}

void CheckSameUser(const QString& stored, const QString& expected, const QString& source) {
  if (stored == expected) return;
  throw EQELError(Format("User ID has changed (%s -> %s). Cannot use cached data", stored, expected), source);
}

QString TableDigestFile(const QString& path) {
  return path + DigestSuffix;
}

void SaveTableDigest(const QString& path) {
  WriteFile(TableDigestFile(path), DigestOf(ReadFile(path)));
}

QByteArray ReadCheckedTableFile(const QString& path, bool undigested) {
  QByteArray bytes = ReadFile(path);
  const QString digest = TableDigestFile(path);
  if (undigested && !QFileInfo::exists(digest)) return bytes;
  std::unique_ptr<QFile> stored;
  try {
    stored = OpenFile(digest);
  } catch (const EFOpenError&) {
  }
  if (!stored || stored->read(256).trimmed() != DigestOf(bytes)) {
    throw EQELError(Format("The cached table file %s is damaged. Cannot use cached data", path), DigestSource);
  }
  return bytes;
}

void RemoveTableFile(const QString& path) {
  QFile::remove(path);
  QFile::remove(TableDigestFile(path));
}

void SaveTableFile(const QString& path, const TCacheHeader& header, TVynTable& table, IProgressIndicator* progress) {
  const bool compressed = qint64{table.Records().Count()} * table.Columns().RecordSize() > CompressAbove;
  QBuffer rows;
  rows.open(QIODevice::WriteOnly);
  SaveToStream(table, rows, true, progress);

  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  SaveCacheHeader(bytes, header);
  WriteValue<std::uint8_t>(bytes, compressed);
  WriteBytes(bytes, compressed ? Compress(rows.data()) : rows.data());
  // A file left without its new digest, by a kill between the two, is damaged and is loaded afresh.
  WriteFile(path, bytes.data());
  WriteFile(TableDigestFile(path), DigestOf(bytes.data()));
}

void LoadTableFile(const QString& path, const TCacheHeader& header, bool checkSession, bool undigested,
                   TVynTable& table, const TVynFilterRecordEvent& filter, IProgressIndicator* progress) {
  QBuffer file;
  file.setData(ReadCheckedTableFile(path, undigested));
  file.open(QIODevice::ReadOnly);
  CheckCacheHeader(file, header, checkSession);
  const bool compressed = ReadValue<std::uint8_t>(file) == 1;
  QBuffer rows;
  rows.setData(compressed ? Decompress(file.readAll()) : file.readAll());
  rows.open(QIODevice::ReadOnly);
  LoadFromStream(table, rows, filter, progress);
}

}  // namespace salvent
