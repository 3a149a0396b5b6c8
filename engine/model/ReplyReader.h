#pragma once

#include <cstdint>
#include <cstring>

#include <QByteArrayView>
#include <QString>

namespace salvent {

/// Reads an engine reply from its start, and throws EQELError instead of going beyond its end.
class TReplyReader {
public:
  /// `source` names the operation in errors.
  TReplyReader(QByteArrayView reply, const char* source) : fRest(reply), fSource(source) {}

  QByteArrayView Rest() const { return fRest; }

  QByteArrayView ReadBytes(qsizetype count) {
    if (count < 0 || count > fRest.size()) Fail();
    const QByteArrayView bytes = fRest.first(count);
    fRest = fRest.sliced(count);
    return bytes;
  }
  std::uint8_t ReadByte() { return static_cast<std::uint8_t>(ReadBytes(1).front()); }
  std::int32_t ReadInteger() {
    std::int32_t value = 0;
    std::memcpy(&value, ReadBytes(sizeof value).data(), sizeof value);
    return value;
  }
  /// The number of items that follow, each of at least one byte.
  int ReadCount();
  /// A length and that much 8-bit text.
  QString ReadString();

  [[noreturn]] void Fail() const;

private:
  QByteArrayView fRest;
  const char* fSource;
};

}  // namespace salvent
