#include "ui/framework/dialogs/DialogTexts.h"

#include "foundation/translation/Texts.h"

namespace salvent {
namespace {

constexpr int ButtonFlag = 0x10000;

struct TButtonCaption {
  TModalResult identifier;
  const char* key;
  const char* english;
};

constexpr TButtonCaption ButtonCaptions[] = {
    {mrOk, "OKButton", "OK"},
    {mrCancel, "CancelButton", "Cancel"},
    {mrAbort, "AbortButton", "Abort"},
    {mrRetry, "RetryButton", "Retry"},
    {mrIgnore, "IgnoreButton", "Ignore"},
    {mrYes, "YesButton", "&Yes"},
    {mrNo, "NoButton", "&No"},
    {mrClose, "CloseButton", "Close"},
    {mrContinue, "ContinueButton", "&Continue"},
    {mrAll, "AllButton", "All"},
    {mrNoToAll, "NoToAllButton", "No to All"},
    {mrYesToAll, "YesToAllButton", "Yes to &All"},
};

bool InRange(char16_t c, int first, int last) {
  return c >= first && c <= last;
}

bool SeparatesWords(char16_t c) {
  return InRange(c, u'\t', u'\r') || c == u' ';
}

bool IsBlank(char16_t c) {
  return SeparatesWords(c) || c == QChar::Nbsp;
}

bool IsBreak(char16_t c) {
  return InRange(c, 14, u'!') || InRange(c, u'*', u'/') || InRange(c, u':', u';') || InRange(c, u'[', u'`');
}

bool WantsNoSpaceBefore(char16_t c) {
  return InRange(c, u'\t', u'!') || InRange(c, u'&', u',') || InRange(c, u'.', u'@') || InRange(c, u'[', u'_') ||
         c == QChar::Nbsp;
}

/// Whether the dot at `dot` ends a word of one letter that another one, dotted, follows after at most a blank, as in
/// "т.к." or "и т. д.": such an abbreviation reads as one word, and a line must not break inside it.
bool JoinsDottedLetters(QStringView text, qsizetype dot) {
  const auto letter = [text](qsizetype i) { return i >= 0 && i < text.size() && text[i].isLetter(); };
  if (!letter(dot - 1) || letter(dot - 2)) return false;
  const qsizetype next = dot + 1 < text.size() && text[dot + 1] == u' ' ? dot + 2 : dot + 1;
  return letter(next) && next + 1 < text.size() && text[next + 1] == u'.';
}

/// Whether a dot between these two characters joins the parts of a name, as the engine writes a table's field:
/// "ORDER.PRICE" reads as it stands, where "closed.The" wants a blank.
bool JoinsNameParts(char16_t before, char16_t after) {
  const auto capital = [](char16_t c) { return InRange(c, u'A', u'Z'); };
  return capital(before) && capital(after);
}

/// Rewrites a text one character at a time, knowing whether that stands in quotes.
class TPunctuator {
public:
  explicit TPunctuator(bool englishStyle) : fQuotes(englishStyle ? u"\u201C\u201D" : u"\u00AB\u00BB") {}

  QString Run(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t c = text[i].unicode();
      const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : u' ';
      if (c == u'&') {
        fResult += u"&&";
      } else if (fOpenQuote == 0) {
        AddOutsideQuotes(text, i);
      } else {
        AddInsideQuotes(c, next);
      }
    }
    return fResult;
  }

private:
  void AddOutsideQuotes(QStringView text, qsizetype i) {
    const char16_t previous = i > 0 ? text[i - 1].unicode() : u'\0';
    const char16_t c = text[i].unicode();
    const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : u' ';
    if ((c == u'\t' || c == u' ' || c == QChar::Nbsp) && IsBlank(next)) return;
    if (c == u' ' && previous == u'.' && JoinsDottedLetters(text, i - 1)) {
      fResult += QChar::Nbsp;
      return;
    }
    if (c == u'"' || (c == u'\'' && (i == 0 || IsBlank(previous)))) fOpenQuote = c;
    // A text may already quote a name in guillemets; a dot within one, as in a file's name, ends no sentence.
    if (c == u'\u00AB' || c == u'\u00BB') fInGuillemets = c == u'\u00AB';

    if (c == u' ' && fInGuillemets) {
      fResult += QChar::Nbsp;
    } else if (c == u'"') {
      fResult += fQuotes[0];
    } else if (c == u'-' && IsBlank(previous) && IsBlank(next)) {
      fResult += u'\u2014';
    } else {
      fResult += c;
      if (!fInGuillemets && QStringView(u",.:;").contains(c) && !WantsNoSpaceBefore(next) &&
          !(c == u'.' && JoinsNameParts(previous, next)))
        fResult += c == u'.' && JoinsDottedLetters(text, i) ? QChar::Nbsp : QChar(u' ');
    }
  }

  void AddInsideQuotes(char16_t c, char16_t next) {
    const bool closes = c == fOpenQuote && (c == u'"' || IsBlank(next) || IsBreak(next));
    fResult += closes && c == u'"' ? fQuotes[1] : c == u' ' ? QChar::Nbsp : QChar(c);
    if (closes) fOpenQuote = 0;
  }

  QStringView fQuotes;
  QString fResult;
  char16_t fOpenQuote = 0;
  bool fInGuillemets = false;
};

qsizetype CutLength(QStringView word, int maxCharCount) {
  for (qsizetype length = maxCharCount - 1; length > 0; --length) {
    if (IsBreak(word[length - 1].unicode()) || word[length - 1] == QChar::Nbsp) return length;
  }
  return maxCharCount;
}

QString BreakLongWords(QStringView rest, int maxCharCount) {
  QString result;
  qsizetype wordLength = 0;
  while (rest.size() > maxCharCount && wordLength < rest.size()) {
    if (SeparatesWords(rest[wordLength++].unicode())) {
      result += rest.first(wordLength);
      rest = rest.sliced(std::exchange(wordLength, 0));
    } else if (wordLength == maxCharCount) {
      const qsizetype cut = CutLength(rest, maxCharCount);
      result.append(rest.first(cut)).append(WordBreak);
      rest = rest.sliced(cut);
      wordLength = 0;
    }
  }
  return result.append(rest);
}

}  // namespace

TModalResult WithoutButtonFlag(TModalResult identifier) {
  return static_cast<TModalResult>(static_cast<int>(identifier) & ~ButtonFlag);
}

QString GetButtonCaption(TModalResult identifier) {
  identifier = WithoutButtonFlag(identifier);
  for (const auto& caption : ButtonCaptions) {
    if (caption.identifier == identifier) return Translate("Dialog_Default_Constants", caption.key, caption.english);
  }
  return Format("0x%x", static_cast<std::uint32_t>(identifier));
}

QString NormalizeQuotesAndDoubleSpaces(const QString& text, bool englishStyle, int maxCharCount) {
  return BreakLongWords(TPunctuator(englishStyle).Run(text), maxCharCount);
}

}  // namespace salvent
