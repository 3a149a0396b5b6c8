#include "simulator/gateway/Fault.h"

#include <utility>

namespace simulator {

Fault Fault::DropBefore() {
  return {.dropBefore = true};
}
Fault Fault::DropAfter(size_t replyBytes) {
  return {.dropAfter = replyBytes};
}
Fault Fault::Stall(std::chrono::milliseconds time) {
  return {.stall = time};
}
Fault Fault::Dribble(size_t pieceSize) {
  return {.pieceSize = pieceSize};
}
Fault Fault::KeepAlives(int count) {
  return {.keepAlives = count};
}
Fault Fault::CorruptPacket(Edit edit) {
  return {.editPacket = std::move(edit)};
}
Fault Fault::CorruptData(Edit edit) {
  return {.editData = std::move(edit)};
}
Fault Fault::Refuse(Status status, std::string text) {
  return {.refusal = Answer{status, std::move(text)}};
}

Fault& Fault::On(Request type) {
  request = type;
  return *this;
}
Fault& Fault::After(int requests) {
  skip = requests;
  return *this;
}
Fault& Fault::Times(int count) {
  times = count;
  return *this;
}
Fault& Fault::AsAnotherServer() {
  anotherServer = true;
  return *this;
}

bool Fault::Matches(Request type) const {
  return request ? type == *request : type != Request::Probe && type != Request::WinnerNotice;
}

}  // namespace simulator
