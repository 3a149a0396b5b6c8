#pragma once

#include <cstdint>
#include <optional>

#include <QString>

#include "store/streams/TableStream.h"

// The names and formats of the files in which a session is kept. Readers and writers throw.
namespace salvent {

/// Whose data a file holds.
struct TCacheHeader {
  std::int32_t SessionID = 0;
  QString UserID = {};
};

/// The name of a session's own file: `kind` is "Snapshot", "Handles", "Interface" or "ServInfo".
QString GetCacheFileName(const QString& kind, const QString& engineID);
/// Nothing for a name that would lead out of the folder: table names come from the server.
std::optional<QString> GetCacheTableName(const QString& tableName, const QString& engineID);

void SaveCacheHeader(QIODevice& stream, const TCacheHeader& header);
/// Throws EQELError when the file is another user's or, if that is checked, another session's. Returns its session.
std::int32_t CheckCacheHeader(QIODevice& stream, const TCacheHeader& expected, bool checkSession);
/// These two throw EQELError, naming `source`, when the values differ.
void CheckSameSession(std::int32_t stored, std::int32_t expected, const QString& source);
void CheckSameUser(const QString& stored, const QString& expected, const QString& source);

/// A table file is kept with the digest of its bytes, in a file beside it, so that a damaged one is told from the
/// exchange's data without changing the file's layout. A file without its digest counts as damaged.
QString TableDigestFile(const QString& path);
/// Writes the digest of the file as it now lies on disk.
void SaveTableDigest(const QString& path);
/// Reads the whole file, or throws EQELError when its bytes don't match their digest. A file without one is taken only
/// when `undigested` allows it: from an offline session, which has nothing to load it again from.
QByteArray ReadCheckedTableFile(const QString& path, bool undigested = false);
/// Deletes the file and its digest; missing files are no error.
void RemoveTableFile(const QString& path);

void SaveTableFile(const QString& path, const TCacheHeader& header, TVynTable& table, IProgressIndicator* progress);
void LoadTableFile(const QString& path, const TCacheHeader& header, bool checkSession, bool undigested,
                   TVynTable& table, const TVynFilterRecordEvent& filter, IProgressIndicator* progress);

}  // namespace salvent
