#include "foundation/utils/Utils.h"

#include <QFile>
#include <QFileInfo>

#include "platform/CommandLine.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace salvent {

QChar First(const Variant& value) {
  const QString text = value.IsString() ? value.ToString() : QString();
  return text.isEmpty() ? QChar() : text.front();
}

QString AddTrailingSpace(const QString& text) {
  return text.isEmpty() ? text : text + u' ';
}

QString CleanNumericString(QString text) {
  return text.removeIf([separator = FormatSettings().DecimalSeparator](QChar character) {
    return !IsAsciiDigit(character) && character != u'+' && character != u'-' && character != separator;
  });
}

bool MatchStr(const QString& text, const QStringList& items) {
  return items.contains(text);
}

QString ExtractStrHalf(const QString& text, bool second) {
  const qsizetype bar = text.indexOf(u'|');
  if (bar < 0) return text;
  return second ? text.sliced(bar + 1) : text.first(bar);
}

QString MainExecutablePath() {
  // Not from QCoreApplication, since settings are located before it exists. The link's target is read rather than
  // resolved: once the program file is replaced (an update, a rebuild) the target ends in " (deleted)" and doesn't
  // resolve, and the folder would become the current one.
  return QFileInfo(QFile::symLinkTarget("/proc/self/exe")).absolutePath() + u'/';
}

QString NormalizeFileName(QString name) {
  for (QChar& character : name) {
    if (character < u' ' || character == u'/' || character == u'~') character = u'-';
  }
  return name;
}

QString IpToStr(std::uint32_t address) {
  return Format("%d.%d.%d.%d", address & 0xFF, (address >> 8) & 0xFF, (address >> 16) & 0xFF, address >> 24);
}

bool IsDebugMode() {
  return FindCmdLineSwitch("debug");
}

}  // namespace salvent
