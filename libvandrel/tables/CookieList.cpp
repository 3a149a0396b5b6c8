#include "libvandrel/tables/CookieList.h"

#include <algorithm>
#include <utility>

#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/util/OutStream.h"
#include "libvandrel/util/UlmarBuffer.h"

namespace vandrel {
namespace {

constexpr std::string_view SnapshotMagic = "QELLOC14";
constexpr size_t SnapshotHeaderSize = 24;

TCookieRec ReadRecord(TUlmarBuffer& input) {
  TCookieRec record;
  record.TableIndex = input.ReadInt();
  record.TableName = input.ReadStr();
  record.TableParams = input.ReadStr();
  record.TableCookie = input.ReadStr();
  record.TableFlags = input.ReadInt();
  return record;
}

}  // namespace

TCookieList::TCookieList(int32_t sessionId, std::string ifaceName)
    : fSessionID(sessionId), fIfaceName(std::move(ifaceName)) {}

TCookieRec* TCookieList::GetCookie(int32_t handle) {
  return InRange(handle) && !fList[handle].IsClosed() ? &fList[handle] : nullptr;
}

const TCookieRec* TCookieList::Find(std::string_view name, std::string_view params) const {
  const auto found = std::ranges::find_if(
      fList, [&](const TCookieRec& table) { return table.TableName == name && table.TableParams == params; });
  return found == fList.end() ? nullptr : &*found;
}

std::string TCookieList::GetTableName(int32_t handle) const {
  return InRange(handle) && !fList[handle].IsClosed() ? fList[handle].TableName : "N/A";
}

int32_t TCookieList::OpenTable(TCookieRec table) {
  const auto handle = static_cast<int32_t>(std::ranges::find_if(fList, &TCookieRec::IsClosed) - fList.begin());
  if (!InRange(handle)) fList.emplace_back();
  fList[handle] = std::move(table);
  return handle;
}

void TCookieList::Refresh(std::string_view cookie, int32_t handle, uint32_t size) {
  TCookieRec& table = fList.at(handle);
  table.TableCookie = cookie;
  ++table.Latest.FillCount;
  table.Latest.TableSize += size;
}

TQELResult TCookieList::CloseTable(int32_t handle) {
  TCookieRec* table = GetCookie(handle);
  if (!table) return QEL_INVALIDHANDLE;
  *table = {};
  while (!fList.empty() && fList.back().IsClosed()) fList.pop_back();
  return QEL_OK;
}

std::string TCookieList::Save(TPreciseTime now) const {
  TOutStream content(TByteOrder::Network);
  content.WriteInt(fSessionID);
  content.WriteStr(fIfaceName);
  for (const TCookieRec& table : fList) {
    content.WriteInt(table.TableIndex);
    content.WriteStr(table.TableName);
    content.WriteStr(table.TableParams);
    content.WriteStr(table.TableCookie);
    content.WriteInt(table.TableFlags);
  }

  TOutStream snapshot(TByteOrder::Network);
  snapshot.Write(SnapshotMagic);
  snapshot.WriteInt(static_cast<uint32_t>(SnapshotHeaderSize + content.Position()));
  snapshot.WriteInt(static_cast<uint32_t>(fList.size()));
  snapshot.Write(BytesOf(HtoNPreciseTime(now)));
  snapshot.Write(content.Bytes());
  return std::string(snapshot.Bytes());
}

bool TCookieList::Load(std::string_view snapshot) try {
  TUlmarBuffer input(snapshot, TByteOrder::Network);
  if (input.ReadBytes(SnapshotMagic.size()) != SnapshotMagic) return false;
  if (static_cast<uint32_t>(input.ReadInt()) != snapshot.size()) return false;
  const auto count = static_cast<uint32_t>(input.ReadInt());
  const TPreciseTime made = NtoHPreciseTime(vandrel::Load<uint64_t>(input.ReadBytes(sizeof(uint64_t))));

  const int32_t sessionId = input.ReadInt();
  if (sessionId == 0 || (fSessionID != 0 && sessionId != fSessionID)) return false;
  const std::string_view ifaceName = input.ReadStr();
  if (ifaceName.empty() || (!fIfaceName.empty() && !SameText(ifaceName, fIfaceName))) return false;

  std::vector<TCookieRec> records;
  while (records.size() < count) {
    records.push_back(ReadRecord(input));
    if (records.back().TableCookie.size() > UINT8_MAX) return false;
  }
  if (input.BytesLeft() != 0) return false;
  fList = std::move(records);
  fTimeStamp = made;
  return true;
} catch (const EInputError&) {
  return false;
}

}  // namespace vandrel
