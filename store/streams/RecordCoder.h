#pragma once

#include <memory>
#include <vector>

#include "store/VynFwd.h"

class QIODevice;

namespace salvent {

/// Writes and reads the record entries of a table stream: the decimals, the flags, the buffer, and then what the buffer
/// only points at, namely memo texts, virtual keys and value objects.
class TRecordCoder {
public:
  TRecordCoder(TVynTable& table, QIODevice& stream);

  void Write(const TVynRecord& record) const;
  /// A detached record.
  std::unique_ptr<TVynRecord> Read() const;

private:
  using TColumns = std::vector<const TVynColumn*>;

  void WriteVirtualKey(const TVynRecord& record, const TVynColumn& key) const;
  void ReadVirtualKey(TVynRecord& record, const TVynColumn& key) const;
  void WriteObjects(const TVynRecord& record) const;
  void ReadObjects(TVynRecord& record) const;

  TVynTable& fTable;
  QIODevice& fStream;
  bool fStripsNulls;
  TColumns fMemos;
  TColumns fVirtualKeys;
  TColumns fReferences;  ///< But for those of virtual keys.
  TColumns fDelayed;
};

}  // namespace salvent
