#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace salvent {

enum class TCodePage { Oem866 = 866, Windows1251 = 1251, Utf8 = 65001 };

QString Decode(QByteArrayView bytes, TCodePage codePage);
/// A character that the code page lacks becomes "?".
QByteArray Encode(QStringView text, TCodePage codePage);
/// Decodes a file's content by its byte-order mark (UTF-8 or UTF-16), or by `fallback` when it has none. Bytes that
/// can't be the fallback UTF-8 are read in code page 1251, in which other programs write such files.
QString DecodeText(QByteArrayView bytes, TCodePage fallback = TCodePage::Windows1251);

// The program's 8-bit text is in code page 1251.

inline QString FromAnsi(QByteArrayView bytes) {
  return Decode(bytes, TCodePage::Windows1251);
}
inline QByteArray ToAnsi(QStringView text) {
  return Encode(text, TCodePage::Windows1251);
}

QChar AnsiToUnicode(char character);
/// The null character for one that the code page lacks.
char UnicodeToAnsi(QChar character);

}  // namespace salvent
