#include "platform/Text.h"

#include <algorithm>

#include <QCollator>
#include <QLocale>

#include "platform/Checked.h"

namespace salvent {
namespace {

bool IsBlank(QChar character) {
  return character <= u' ';
}

char16_t Folded(QChar character) {
  return UpCase(character.unicode());
}

char16_t Folded(char character) {
  return UpCase(static_cast<unsigned char>(character));
}

template <class A, class B>
int CompareFolded(A a, B b) {
  const qsizetype shared = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < shared; ++i) {
    if (const int difference = Folded(a.data()[i]) - Folded(b.data()[i])) return difference;
  }
  return CompareValue(a.size(), b.size());
}

/// English rules give Unicode's default order, which suits Cyrillic too, whatever the machine's locale is.
QCollator MakeCollator(Qt::CaseSensitivity sensitivity) {
  QCollator collator{QLocale(QLocale::English)};
  collator.setCaseSensitivity(sensitivity);
  return collator;
}

QStringView WithoutLeadingBlanks(QStringView text) {
  return {std::ranges::find_if_not(text, IsBlank), text.end()};
}

QStringView WithoutTrailingBlanks(QStringView text) {
  return {text.begin(), std::find_if_not(text.rbegin(), text.rend(), IsBlank).base()};
}

/// Consumes a quoted item, which ends with the text when its closing quote is missing.
QString TakeQuoted(QStringView& text, QChar quote) {
  QString item;
  qsizetype i = 1;
  for (; i < text.size(); ++i) {
    if (text[i] == quote && (++i == text.size() || text[i] != quote)) break;
    item += text[i];
  }
  text = text.sliced(i);
  return item;
}

bool EndsItem(QChar character, TListSyntax syntax) {
  return character == syntax.Delimiter || (!syntax.Strict && IsBlank(character));
}

QString TakeItem(QStringView& text, TListSyntax syntax) {
  if (!syntax.Quote.isNull() && text.startsWith(syntax.Quote)) return TakeQuoted(text, syntax.Quote);
  const QStringView item(text.begin(), std::ranges::find_if(text, [&](QChar c) { return EndsItem(c, syntax); }));
  text = text.sliced(item.size());
  return item.toString();
}

}  // namespace

QString UpperCase(QString text) {
  for (QChar& character : text) character = Folded(character);
  return text;
}

QString LowerCase(QString text) {
  for (QChar& character : text) {
    if (character >= u'A' && character <= u'Z') character = character.toLower();
  }
  return text;
}

int CompareText(QAnyStringView a, QAnyStringView b) {
  return a.visit([&](auto left) { return b.visit([&](auto right) { return CompareFolded(left, right); }); });
}

bool SameText(QAnyStringView a, QAnyStringView b) {
  return a.size() == b.size() && CompareText(a, b) == 0;
}

bool StartsText(QStringView prefix, QStringView text) {
  return SameText(prefix, text.left(prefix.size()));
}

bool EndsText(QStringView suffix, QStringView text) {
  return SameText(suffix, text.right(suffix.size()));
}

int IndexText(QAnyStringView text, const QStringList& items) {
  const auto found = std::ranges::find_if(items, [&](const QString& item) { return SameText(item, text); });
  return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

std::size_t TextHash::operator()(QAnyStringView text) const {
  return text.visit([](auto view) {
    std::size_t hash = 0;
    for (qsizetype i = 0; i < view.size(); ++i) hash = hash * 131 + Folded(view.data()[i]);
    return hash;
  });
}

int AnsiCompareStr(QStringView a, QStringView b) {
  thread_local const QCollator collator = MakeCollator(Qt::CaseSensitive);
  return collator.compare(a, b);
}

int AnsiCompareText(QStringView a, QStringView b) {
  thread_local const QCollator collator = MakeCollator(Qt::CaseInsensitive);
  return collator.compare(a, b);
}

bool AnsiSameText(QStringView a, QStringView b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Trim(QStringView text) {
  return TrimRight(WithoutLeadingBlanks(text));
}

QString TrimLeft(QStringView text) {
  return WithoutLeadingBlanks(text).toString();
}

QString TrimRight(QStringView text) {
  return WithoutTrailingBlanks(text).toString();
}

QString QuotedStr(QString text, QChar quote) {
  return quote + text.replace(quote, QString(2, quote)) + quote;
}

QString DequotedStr(const QString& text, QChar quote) {
  if (text.size() < 2 || !text.startsWith(quote) || !text.endsWith(quote)) return text;
  QStringView rest = text;
  return TakeQuoted(rest, quote);
}

QStringList SplitDelimitedText(QStringView text, TListSyntax syntax) {
  const auto skipBlanks = [&] {
    while (!syntax.Strict && !text.isEmpty() && IsBlank(text.front())) text = text.sliced(1);
  };
  QStringList items;
  for (skipBlanks(); !text.isEmpty();) {
    items += TakeItem(text, syntax);
    skipBlanks();
    if (!text.startsWith(syntax.Delimiter)) continue;
    text = text.sliced(1);
    if (text.isEmpty()) items += QString();
    skipBlanks();
  }
  return items;
}

QString JoinDelimitedText(const QStringList& items, TListSyntax syntax) {
  const auto isSpecial = [&](QChar character) { return character == syntax.Quote || EndsItem(character, syntax); };
  QStringList written;
  for (const QString& item : items) {
    const bool needsQuotes = item.isEmpty() ? items.size() == 1 : std::ranges::any_of(item, isSpecial);
    written += needsQuotes && !syntax.Quote.isNull() ? QuotedStr(item, syntax.Quote) : item;
  }
  return written.join(syntax.Delimiter);
}

QStringList SplitLines(QStringView text) {
  QStringList lines;
  while (!text.isEmpty()) {
    const QStringView line(text.begin(), std::ranges::find_if(text, [](QChar c) { return c == u'\r' || c == u'\n'; }));
    lines += line.toString();
    text = text.sliced(line.size());
    text = text.mid(text.startsWith(u"\r\n") ? 2 : 1);
  }
  return lines;
}

QString JoinLines(const QStringList& lines, QStringView lineBreak) {
  return lines.isEmpty() ? QString() : lines.join(lineBreak).append(lineBreak);
}

QString NameOf(QStringView item) {
  return item.first(std::max<qsizetype>(item.indexOf(u'='), 0)).toString();
}

QString ValueOf(QStringView item) {
  const qsizetype mark = item.indexOf(u'=');
  return mark < 0 ? QString() : item.sliced(mark + 1).toString();
}

int IndexOfName(const QStringList& list, QAnyStringView name) {
  const auto found = std::ranges::find_if(list, [&](QStringView item) {
    return item.indexOf(u'=') == name.size() && SameText(item.first(name.size()), name);
  });
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

QString GetValue(const QStringList& list, QAnyStringView name) {
  return ValueOf(list.value(IndexOfName(list, name)));
}

void SetValue(QStringList& list, const QString& name, const QString& value) {
  const int index = IndexOfName(list, name);
  if (index < 0) {
    AppendParam(list, name, value);
  } else if (value.isEmpty()) {
    list.removeAt(index);
  } else {
    list[index] = name + u'=' + value;
  }
}

bool HasParam(const QStringList& list, QAnyStringView name) {
  return IndexOfName(list, name) >= 0;
}

QString GetParam(const QStringList& list, QAnyStringView name) {
  return Trim(GetValue(list, name));
}

void DeleteParam(QStringList& list, QAnyStringView name) {
  if (const int index = IndexOfName(list, name); index >= 0) list.removeAt(index);
}

void AppendParam(QStringList& list, const QString& name, const QString& value, bool always) {
  if ((always || !value.isEmpty()) && !HasParam(list, name)) list += name + u'=' + value;
}

void ReplaceParam(QStringList& list, const QString& name, const QString& value, bool always) {
  DeleteParam(list, name);
  AppendParam(list, name, value, always);
}

}  // namespace salvent
