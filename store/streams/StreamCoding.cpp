#include "store/streams/StreamCoding.h"

#include <cstdint>
#include <utility>

#include "platform/Checked.h"
#include "platform/Exceptions.h"

namespace salvent {
namespace {

enum class TTag : std::uint8_t {
  Int8 = 0x02,
  Int16 = 0x03,
  Int32 = 0x04,
  ShortAscii = 0x06,
  LongAscii = 0x0C,
  Utf16 = 0x12,
  Utf8 = 0x14,
};

template <class T>
void WriteTagged(QIODevice& stream, TTag tag, qsizetype value) {
  WriteValue(stream, tag);
  WriteValue(stream, CheckedCast<T>(value));
}

[[noreturn]] void ThrowUnknownTag() {
  throw EReadError("Invalid property value");
}

}  // namespace

void WriteEncodedInt(QIODevice& stream, int value) {
  if (std::in_range<std::int8_t>(value)) return WriteTagged<std::int8_t>(stream, TTag::Int8, value);
  if (std::in_range<std::int16_t>(value)) return WriteTagged<std::int16_t>(stream, TTag::Int16, value);
  WriteTagged<std::int32_t>(stream, TTag::Int32, value);
}

int ReadEncodedInt(QIODevice& stream) {
  switch (ReadValue<TTag>(stream)) {
    case TTag::Int8: return ReadValue<std::int8_t>(stream);
    case TTag::Int16: return ReadValue<std::int16_t>(stream);
    case TTag::Int32: return ReadValue<std::int32_t>(stream);
    default: ThrowUnknownTag();
  }
}

void WriteEncodedText(QIODevice& stream, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  if (utf8.size() >= 2 * text.size()) {
    WriteTagged<std::int32_t>(stream, TTag::Utf16, text.size());
    return WriteBuffer(stream, text.constData(), 2 * text.size());
  }
  const bool isAscii = utf8.size() == text.size();
  if (isAscii && std::in_range<std::uint8_t>(utf8.size())) {
    WriteTagged<std::uint8_t>(stream, TTag::ShortAscii, utf8.size());
  } else {
    WriteTagged<std::int32_t>(stream, isAscii ? TTag::LongAscii : TTag::Utf8, utf8.size());
  }
  WriteBytes(stream, utf8);
}

QString ReadEncodedText(QIODevice& stream) {
  switch (ReadValue<TTag>(stream)) {
    case TTag::ShortAscii: return QString::fromUtf8(ReadBytes(stream, ReadValue<std::uint8_t>(stream)));
    case TTag::LongAscii:
    case TTag::Utf8: return QString::fromUtf8(ReadBlock(stream));
    case TTag::Utf16: {
      const QByteArray units = ReadBytes(stream, qint64{2} * ReadValue<std::int32_t>(stream));
      return QString(reinterpret_cast<const QChar*>(units.constData()), units.size() / 2);
    }
    default: ThrowUnknownTag();
  }
}

void WriteBlock(QIODevice& stream, QByteArrayView bytes) {
  WriteValue(stream, CheckedCast<std::int32_t>(bytes.size()));
  WriteBytes(stream, bytes);
}

QByteArray ReadBlock(QIODevice& stream) {
  return ReadBytes(stream, ReadValue<std::int32_t>(stream));
}

}  // namespace salvent
