#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libvandrel/common/PreciseTime.h"
#include "libvandrel/common/vandrel.h"

namespace vandrel {

/// How a table was refreshed since the statistics log last looked.
struct TTableCounters {
  uint32_t CallCount = 0;  ///< Requests that asked for it.
  uint32_t FillCount = 0;  ///< Replies that renewed its cookie.
  uint32_t TableSize = 0;  ///< The sum of the sizes that those reported.
};

/// One slot of a cookie list; a closed one is as constructed by default.
struct TCookieRec {
  static constexpr uint32_t OpenFlag = 1;

  int32_t TableIndex = -1;  ///< The server's number for the table.
  std::string TableName;
  std::string TableParams;
  std::string TableCookie;  ///< At most 255 opaque bytes by which the gateway knows how far the table was read.
  uint32_t TableFlags = 0;

  TTableCounters Latest;
  TTableCounters Total;
  uint32_t MaxTableSize = 0;

  bool IsClosed() const { return TableName.empty(); }
};

/// The tables that a bridge-mode connection has open. A table's handle is its position, and a snapshot is the whole
/// list as bytes.
class TCookieList {
public:
  explicit TCookieList(int32_t sessionId = 0, std::string ifaceName = {});

  /// 0 and empty while they are not known.
  int32_t SessionID() const { return fSessionID; }
  const std::string& IfaceName() const { return fIfaceName; }
  void SetSessionID(int32_t sessionId) { fSessionID = sessionId; }
  void SetIfaceName(std::string_view name) { fIfaceName = name; }

  /// When the snapshot that was loaded had been made.
  TPreciseTime TimeStamp() const { return fTimeStamp; }

  std::vector<TCookieRec>& Records() { return fList; }
  const std::vector<TCookieRec>& Records() const { return fList; }

  bool InRange(int32_t handle) const { return handle >= 0 && static_cast<size_t>(handle) < fList.size(); }

  /// Null for a handle out of range or a closed slot.
  TCookieRec* GetCookie(int32_t handle);
  const TCookieRec* Find(std::string_view name, std::string_view params) const;

  /// "N/A" for a handle out of range or a closed slot.
  std::string GetTableName(int32_t handle) const;

  /// Takes the first closed slot, or a new one, and returns its handle.
  int32_t OpenTable(TCookieRec table);

  /// Renews the cookie of a handle that is in range.
  void Refresh(std::string_view cookie, int32_t handle, uint32_t size);
  TQELResult CloseTable(int32_t handle);

  std::string Save(TPreciseTime now) const;

  /// False, with the list unchanged, for a snapshot that is damaged or belongs to another session or interface.
  bool Load(std::string_view snapshot);

private:
  std::vector<TCookieRec> fList;
  int32_t fSessionID;
  std::string fIfaceName;
  TPreciseTime fTimeStamp;
};

}  // namespace vandrel
