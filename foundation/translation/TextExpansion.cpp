#include "foundation/translation/TextExpansion.h"

#include <algorithm>
#include <optional>

#include "foundation/translation/TextStore.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {
namespace {

std::optional<QChar> Unescape(QChar code) {
  switch (code.unicode()) {
    case 'n':
    case 'N': return QChar('\n');
    case 'r':
    case 'R': return QChar('\r');
    case 't':
    case 'T': return QChar('\t');
    case '\\': return QChar('\\');
    case '_': return QChar(' ');
    default: return std::nullopt;
  }
}

bool IsAsciiLower(QChar character) {
  return character >= u'a' && character <= u'z';
}

QString CapitalisedLike(const QString& name, const QString& value) {
  if (IsAsciiLower(name.front())) return value;
  if (std::ranges::none_of(name, IsAsciiLower)) return value.toUpper();
  return value.left(1).toUpper() + value.mid(1);
}

}  // namespace

QString Convert(const QString& text) {
  if (!text.contains('\\')) return text;
  QString result;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const auto escaped = text[i] == '\\' && i + 1 < text.size() ? Unescape(text[i + 1]) : std::nullopt;
    result += escaped.value_or(text[i]);
    if (escaped) ++i;
  }
  return result;
}

QString ExpandVariables(const QString& text, const TKelmaTranslateSections& texts, const QString& section,
                        const QString& ident) {
  const auto error = [&](const char* message, const QString& subject) {
    return Exception(Format(message, subject) + Format("\n(%s\\%s)", section, ident));
  };

  QString result;
  qsizetype copied = 0;
  for (qsizetype start; (start = text.indexOf(u"${", copied)) >= 0;) {
    const qsizetype close = text.indexOf('}', start);
    if (close < 0) throw error("Wrong variable name syntax in translation: \"%s\"", text.mid(start));
    const QString name = Trim(text.mid(start + 2, close - start - 2));
    if (name.isEmpty()) throw error("Empty variable name in translation: \"%s\"", text.mid(start, close - start + 1));
    const QString* value = texts.Find("Variables", name);
    if (!value) throw error("Unknown variable in translation: \"%s\"", name);

    // An empty value takes one neighbouring space with it.
    const bool dropBefore = value->isEmpty() && start > copied && text[start - 1] == ' ';
    const bool dropAfter = value->isEmpty() && !dropBefore && close + 1 < text.size() && text[close + 1] == ' ';
    result += text.mid(copied, start - copied - (dropBefore ? 1 : 0)) + CapitalisedLike(name, *value);
    copied = close + (dropAfter ? 2 : 1);
  }
  return copied == 0 ? text : result + text.mid(copied);
}

}  // namespace salvent
