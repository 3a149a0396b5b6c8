#include "engine/model/ReplyReader.h"

#include "engine/QELError.h"
#include "platform/CodePages.h"

namespace salvent {

int TReplyReader::ReadCount() {
  const int count = ReadInteger();
  if (count < 0 || count > fRest.size()) Fail();
  return count;
}

QString TReplyReader::ReadString() {
  return FromAnsi(ReadBytes(ReadInteger()));
}

void TReplyReader::Fail() const {
  throw EQELError("Malformed reply from the trading system", fSource);
}

}  // namespace salvent
