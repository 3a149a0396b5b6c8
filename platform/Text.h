#pragma once

#include <cstddef>

#include <QAnyStringView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace salvent {

// Names: only the case of ASCII letters is folded. Narrow arguments must be ASCII.

constexpr char16_t UpCase(char16_t character) {
  return character >= u'a' && character <= u'z' ? character - (u'a' - u'A') : character;
}
constexpr bool IsAsciiDigit(QChar character) {
  return character >= u'0' && character <= u'9';
}

QString UpperCase(QString text);
QString LowerCase(QString text);
/// Negative, zero or positive, by the code units of the upper-cased texts.
int CompareText(QAnyStringView a, QAnyStringView b);
bool SameText(QAnyStringView a, QAnyStringView b);
bool StartsText(QStringView prefix, QStringView text);
bool EndsText(QStringView suffix, QStringView text);
/// The index of the first item that is the SameText, or -1.
int IndexText(QAnyStringView text, const QStringList& items);

/// For containers keyed by names: `std::map<QString, T, TextLess>`, `std::unordered_map<QString, T, TextHash,
/// TextEqual>`.
struct TextLess {
  using is_transparent = void;
  bool operator()(QAnyStringView a, QAnyStringView b) const { return CompareText(a, b) < 0; }
};
struct TextEqual {
  using is_transparent = void;
  bool operator()(QAnyStringView a, QAnyStringView b) const { return SameText(a, b); }
};
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(QAnyStringView text) const;
};

// Texts for people: dictionary order, the same on every machine. Any thread may call these.

int AnsiCompareStr(QStringView a, QStringView b);
int AnsiCompareText(QStringView a, QStringView b);  ///< Ignores the case of all letters.
bool AnsiSameText(QStringView a, QStringView b);

// Trimming removes the characters with codes up to 32 and, unlike QString::trimmed, no others.
QString Trim(QStringView text);
QString TrimLeft(QStringView text);
QString TrimRight(QStringView text);

/// Wraps the text in quotes, doubling those inside.
QString QuotedStr(QString text, QChar quote = u'\'');
/// Undoes QuotedStr; a text that isn't quoted is returned as it is.
QString DequotedStr(const QString& text, QChar quote = u'\'');

/// The syntax of a delimited list. An item in quotes may hold anything, a quote being doubled.
struct TListSyntax {
  QChar Delimiter = u',';
  QChar Quote = u'"';   ///< The null character switches quoting off.
  bool Strict = false;  ///< Unless set, blanks separate items too and are dropped around them.
};

/// The empty text has no items; a delimiter at the end is followed by an empty one.
QStringList SplitDelimitedText(QStringView text, TListSyntax syntax = {});
QString JoinDelimitedText(const QStringList& items, TListSyntax syntax = {});
inline QStringList SplitCommaText(QStringView text) {
  return SplitDelimitedText(text);
}
inline QString JoinCommaText(const QStringList& items) {
  return JoinDelimitedText(items);
}

/// Splits at CR, LF and CR LF; a break at the very end starts no new line.
QStringList SplitLines(QStringView text);
/// Ends every line, the last included, with the break.
QString JoinLines(const QStringList& lines, QStringView lineBreak = u"\n");

// Lists of name=value items. Names are matched with SameText.

QString NameOf(QStringView item);   ///< Empty without a "=".
QString ValueOf(QStringView item);  ///< Empty without a "=".
int IndexOfName(const QStringList& list, QAnyStringView name);
/// The value as it stands; empty when the name is absent.
QString GetValue(const QStringList& list, QAnyStringView name);
/// Changes the item in place or appends it; an empty value removes it.
void SetValue(QStringList& list, const QString& name, const QString& value);

bool HasParam(const QStringList& list, QAnyStringView name);
/// The trimmed value; empty when the name is absent.
QString GetParam(const QStringList& list, QAnyStringView name);
void DeleteParam(QStringList& list, QAnyStringView name);
/// Appends the parameter unless its name is present. An empty value is appended only when `always` is set.
void AppendParam(QStringList& list, const QString& name, const QString& value, bool always = false);
/// DeleteParam, then AppendParam.
void ReplaceParam(QStringList& list, const QString& name, const QString& value, bool always = false);

}  // namespace salvent
