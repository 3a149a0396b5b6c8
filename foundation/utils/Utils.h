#pragma once

#include <cstdint>

#include <QString>
#include <QStringList>

#include "platform/Variant.h"

namespace salvent {

/// The first character of a string value; the null character for an empty string or another type.
QChar First(const Variant& value);
/// Leaves the empty text empty.
QString AddTrailingSpace(const QString& text);
/// Keeps only digits, signs and the decimal separator.
QString CleanNumericString(QString text);
/// Whether the text is exactly one of the items.
bool MatchStr(const QString& text, const QStringList& items);
/// The part before, or after, the first "|"; the whole text when it has none.
QString ExtractStrHalf(const QString& text, bool second);

/// The folder of the running program, with a trailing separator.
QString MainExecutablePath();
/// Replaces the characters that a file name can't hold with "-".
QString NormalizeFileName(QString name);
/// The dotted form, lowest byte first.
QString IpToStr(std::uint32_t address);

/// Whether the command line holds the switch "debug".
bool IsDebugMode();

}  // namespace salvent
