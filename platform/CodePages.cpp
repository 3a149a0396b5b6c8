#include "platform/CodePages.h"

#include <algorithm>
#include <string_view>

#include <QStringDecoder>

namespace salvent {
namespace {

// The characters of the bytes from 128 on. Qt converts these code pages only in builds that have ICU.
constexpr std::u16string_view UpperHalf1251 =
    u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"
    u"ђ‘’“”•–—\x98™љ›њќћџ"
    u"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї"
    u"°±Ііґµ¶·ё№є»јЅѕї"
    u"АБВГДЕЖЗИЙКЛМНОП"
    u"РСТУФХЦЧШЩЪЫЬЭЮЯ"
    u"абвгдежзийклмноп"
    u"рстуфхцчшщъыьэюя";
constexpr std::u16string_view UpperHalf866 =
    u"АБВГДЕЖЗИЙКЛМНОП"
    u"РСТУФХЦЧШЩЪЫЬЭЮЯ"
    u"абвгдежзийклмноп"
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    u"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"рстуфхцчшщъыьэюя"
    u"ЁёЄєЇїЎў°∙·√№¤■\u00A0";
constexpr unsigned AsciiCount = 128;
static_assert(UpperHalf1251.size() == AsciiCount && UpperHalf866.size() == AsciiCount);

std::u16string_view UpperHalf(TCodePage codePage) {
  return codePage == TCodePage::Oem866 ? UpperHalf866 : UpperHalf1251;
}

QChar Widen(char character, std::u16string_view upperHalf) {
  const auto byte = static_cast<unsigned char>(character);
  return byte < AsciiCount ? char16_t{byte} : upperHalf[byte - AsciiCount];
}

char Narrow(QChar character, std::u16string_view upperHalf, char fallback) {
  if (character.unicode() < AsciiCount) return character.toLatin1();
  const std::size_t index = upperHalf.rfind(character.unicode());
  return index == std::u16string_view::npos ? fallback : static_cast<char>(AsciiCount + index);
}

/// How many bytes of a character cut off at the end the UTF-8 text has: none when it ends whole.
qsizetype CutOffLength(QByteArrayView bytes) {
  for (qsizetype length = 1; length <= std::min<qsizetype>(3, bytes.size()); ++length) {
    const auto byte = static_cast<unsigned char>(bytes[bytes.size() - length]);
    if ((byte & 0xC0) == 0x80) continue;
    const qsizetype needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return needed > length ? length : 0;
  }
  return 0;
}

bool IsAscii(QByteArrayView bytes) {
  return std::ranges::all_of(bytes, [](char byte) { return static_cast<unsigned char>(byte) < AsciiCount; });
}

}  // namespace

QString Decode(QByteArrayView bytes, TCodePage codePage) {
  if (codePage == TCodePage::Utf8) return QString::fromUtf8(bytes);
  QString text(bytes.size(), Qt::Uninitialized);
  std::ranges::transform(bytes, text.data(), [half = UpperHalf(codePage)](char byte) { return Widen(byte, half); });
  return text;
}

QByteArray Encode(QStringView text, TCodePage codePage) {
  if (codePage == TCodePage::Utf8) return text.toUtf8();
  QByteArray bytes(text.size(), Qt::Uninitialized);
  std::ranges::transform(text, bytes.data(), [half = UpperHalf(codePage)](QChar c) { return Narrow(c, half, '?'); });
  return bytes;
}

QString DecodeText(QByteArrayView bytes, TCodePage fallback) {
  if (const auto marked = QStringConverter::encodingForData(bytes)) return QStringDecoder(*marked)(bytes);
  if (fallback != TCodePage::Utf8) return Decode(bytes, fallback);
  // Bytes that are no UTF-8 come from a program that writes the code page of 8-bit text, as a spreadsheet does. A
  // character cut off at the end of UTF-8 text is a file cut short, and is left out; but after ASCII alone it is the
  // last letter of text in that code page, which only looks like the start of a character.
  QStringDecoder utf8(QStringConverter::Utf8);
  QString text = utf8(bytes);
  const qsizetype cutOff = CutOffLength(bytes);
  if (utf8.hasError() || (cutOff > 0 && IsAscii(bytes.first(bytes.size() - cutOff))))
    return Decode(bytes, TCodePage::Windows1251);
  return text;
}

QChar AnsiToUnicode(char character) {
  return Widen(character, UpperHalf1251);
}

char UnicodeToAnsi(QChar character) {
  return Narrow(character, UpperHalf1251, '\0');
}

}  // namespace salvent
