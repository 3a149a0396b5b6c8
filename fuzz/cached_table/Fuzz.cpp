// Reads the input as a table file that a session kept for the next logon, as that logon reads it once the file's
// digest has matched, and as the header of the session's snapshot: whatever the file holds, the logon must go on, and
// a table that could be read and is kept again must read again as it was.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QBuffer>
#include <QCoreApplication>

#include "engine/cache/CacheFiles.h"
#include "platform/Exceptions.h"
#include "platform/Streams.h"
#include "tests/store/streams/SampleTables.h"
#include "tests/support/Sandbox.h"

namespace salvent {
namespace {

const TCacheHeader Header{.SessionID = 7, .UserID = "TRADER01"};

/// The rows of a fresh sample table read from the file, or nothing when the logon would load the table afresh.
std::optional<QByteArray> LoadedRows(const QString& path) {
  const SampleTables sample{TVynTableOptions()};
  try {
    LoadTableFile(path, Header, true, false, *sample.Deals, {}, nullptr);
  } catch (const Exception&) {
    return std::nullopt;
  }
  return SaveToBytes(*sample.Deals);
}

void ReadAndKeep(const QByteArray& bytes) {
  static const QString folder = QString::fromStdString(test::NewFolder().string()) + '/';
  QBuffer snapshot;
  snapshot.setData(bytes);
  snapshot.open(QIODevice::ReadOnly);
  try {
    CheckCacheHeader(snapshot, {.UserID = Header.UserID}, false);
  } catch (const Exception&) {
    // Another user's or a damaged snapshot costs only the download of a new one.
  }

  WriteFile(folder + "DEALS", bytes);
  SaveTableDigest(folder + "DEALS");
  const std::optional<QByteArray> rows = LoadedRows(folder + "DEALS");
  if (!rows) return;
  const SampleTables sample{TVynTableOptions()};
  LoadFromBytes(*sample.Deals, *rows);
  SaveTableFile(folder + "KEPT", Header, *sample.Deals, nullptr);
  if (LoadedRows(folder + "KEPT") != rows) std::abort();
}

}  // namespace
}  // namespace salvent

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QCoreApplication(*argc, *argv);
  static const test::Sandbox sandbox;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  salvent::ReadAndKeep(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  return 0;
}
