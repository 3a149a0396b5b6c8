#include "simulator/gateway/server/Dialogue.h"

namespace simulator {
namespace {

constexpr int32_t kEndOfEntries = -1;
constexpr uint32_t kTableIsOpen = 1;

std::string TablePart(int32_t reference, const Rows& rows) {
  return LittleEndian(reference) + LittleEndian(rows.count) + rows.bytes;
}

std::string CursorBytes(const Cursor& cursor) {
  return static_cast<char>(cursor.table) + ShortCounted(cursor.cookie);
}

Cursor ReadCursor(ByteReader& body) {
  return {body.Byte(), body.ShortString()};
}

}  // namespace

WireReply Dialogue::OpenTable(Request type, ByteReader body) {
  const std::string name = body.String();
  Cursor cursor = session_->Open(name, body.String());
  bool complete = true;
  if (type == Request::OpenTableAtSnapshot) {
    cursor.cookie = body.String();
  } else {
    complete = body.Byte() != 0;
  }
  const Rows rows = session_->Read(cursor, complete);
  if (codec_.Bridge()) {
    const std::string flags = options_.version >= kCookieFlagsVersion ? LittleEndian(kTableIsOpen) : "";
    return {Status::Data, Counted(TablePart(cursor.table, rows)) + CursorBytes(cursor) + flags};
  }
  const std::lock_guard lock(client_->lock);
  int32_t handle = 0;
  while (client_->tables.contains(handle)) ++handle;
  undelivered_[handle] = cursor;
  return {Status::Data, Counted(TablePart(handle, rows))};
}

WireReply Dialogue::RefreshTables(ByteReader body) {
  const bool bridge = codec_.Bridge();
  int32_t count = 0;
  std::string tables;
  std::string cookies;
  std::map<int32_t, Cursor> moved;
  for (int32_t handle = body.Int(); handle != kEndOfEntries; handle = body.Int(), ++count) {
    const int32_t reference = body.Int();
    Cursor cursor = bridge ? ReadCursor(body) : ClassicCursor(handle);
    const Rows rows = session_->Read(cursor, false);
    tables += TablePart(reference, rows);
    if (bridge) {
      const std::string size = options_.version >= kPreciseTimeVersion ? LittleEndian(rows.bytes.size()) : "";
      cookies += LittleEndian(handle) + size + ShortCounted(cursor.cookie);
    } else {
      moved[handle] = cursor;
    }
  }
  undelivered_ = std::move(moved);
  return {Status::Data, Counted(LittleEndian(count) + tables) + (bridge ? LittleEndian(count) + cookies : "")};
}

void Dialogue::ReplyDelivered() {
  if (undelivered_.empty()) return;
  const std::lock_guard lock(client_->lock);
  for (auto& [handle, cursor] : undelivered_) client_->tables[handle] = std::move(cursor);
  undelivered_.clear();
}

WireReply Dialogue::CloseTable(ByteReader body) {
  const std::lock_guard lock(client_->lock);
  if (client_->tables.erase(body.Int()) == 0) throw Refusal("Invalid table handle");
  return {Status::Ok, Counted("")};
}

WireReply Dialogue::GetSnapshot() {
  std::string snapshot = LittleEndian(state_.system.SessionId());
  const std::lock_guard lock(client_->lock);
  for (const auto& [handle, cursor] : client_->tables) snapshot += LittleEndian(handle) + CursorBytes(cursor);
  return {Status::Ok, Counted(snapshot)};
}

WireReply Dialogue::SetSnapshot(ByteReader body) {
  // A bridge client keeps its cursors itself.
  if (codec_.Bridge()) return {Status::Ok, Counted("")};
  std::map<int32_t, Cursor> tables;
  try {
    if (body.Int() != state_.system.SessionId()) throw Refusal("The snapshot belongs to another trading session");
    while (!body.AtEnd()) {
      const int32_t handle = body.Int();
      tables[handle] = ReadCursor(body);
    }
  } catch (const ProtocolError&) {
    throw Refusal("The snapshot is damaged");
  }
  const std::lock_guard lock(client_->lock);
  client_->tables = std::move(tables);
  return {Status::Ok, Counted("")};
}

Cursor Dialogue::ClassicCursor(int32_t handle) const {
  const std::lock_guard lock(client_->lock);
  const auto found = client_->tables.find(handle);
  if (found == client_->tables.end()) throw Refusal("Invalid table handle");
  return found->second;
}

}  // namespace simulator
