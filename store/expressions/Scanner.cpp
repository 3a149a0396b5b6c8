#include "store/expressions/Scanner.h"

#include <algorithm>
#include <utility>

#include "platform/Format.h"
#include "platform/Text.h"
#include "store/expressions/Expression.h"

namespace salvent {
namespace {

using enum TOperatorType;
using TKind = TExpressionToken::TKind;

/// A symbol stands before those that it begins with.
constexpr std::pair<QStringView, TOperatorType> OperatorMap[] = {
    {u"<<", zopShl},         {u"SHL", zopShl},        {u">>", zopShr},
    {u"SHR", zopShr},        {u"<>", zopUnequal},     {u"!=", zopUnequal},
    {u"<=", zopLessOrEqual}, {u"<", zopLess},         {u">=", zopGreaterOrEqual},
    {u">", zopGreater},      {u"==", zopEqual},       {u"=", zopEqual},
    {u"+", zopAdd},          {u"-", zopSub},          {u"OR", zopLogicalOr},
    {u"||", zopLogicalOr},   {u"AND", zopLogicalAnd}, {u"&&", zopLogicalAnd},
    {u"|", zopBitwiseOr},    {u"&", zopBitwiseAnd},   {u"XOR", zopBitwiseXor},
    {u"*", zopMul},          {u"/", zopDiv},          {u"%", zopMod},
    {u"^", zopPower},        {u":=", zopAssign},
};

constexpr int MaxCharacterCode = 254;

bool BeginsName(QChar character) {
  const char16_t code = UpCase(character.unicode());
  if (code == u'Й' || code == u'й') return false;
  return code == u'_' || (code >= u'A' && code <= u'Z') || (code >= u'А' && code <= u'я') || code == u'Ё' ||
         code == u'ё';
}

bool ContinuesName(QChar character) {
  return BeginsName(character) || IsAsciiDigit(character) || character == u'.';
}

bool BeginsString(QStringView text) {
  return text.startsWith(u'\'') || text.startsWith(u'#');
}

}  // namespace

const TExpressionToken& TExpressionScanner::Peek() {
  if (!fPeeked) fPeeked = Scan();
  return *fPeeked;
}

TExpressionToken TExpressionScanner::Next() {
  Peek();
  return *std::exchange(fPeeked, std::nullopt);
}

bool TExpressionScanner::Accept(char16_t symbol) {
  if (!Peek().IsSymbol(symbol)) return false;
  fPeeked.reset();
  return true;
}

TExpressionToken TExpressionScanner::Scan() {
  TakeWhile([](QChar character) { return character == u' '; });
  if (fRest.isEmpty()) return {};
  if (BeginsName(fRest.front())) return ScanName();
  if (BeginsString(fRest)) return ScanString();
  if (IsAsciiDigit(fRest.front())) return ScanNumber();
  for (const auto& [symbol, type] : OperatorMap) {
    if (fRest.startsWith(symbol)) return {TKind::Operator, Take(symbol.size()), type};
  }
  return {TKind::Symbol, Take(1)};
}

TExpressionToken TExpressionScanner::ScanName() {
  const QString name = TakeWhile(ContinuesName);
  for (const auto& [symbol, type] : OperatorMap) {
    if (SameText(symbol, name)) return {TKind::Operator, name, type};
  }
  return {TKind::Name, name};
}

TExpressionToken TExpressionScanner::ScanString() {
  QString value;
  while (BeginsString(fRest)) value += Take(1) == u'#' ? ScanCharacterCode() : ScanQuoted();
  return {TKind::String, value};
}

QString TExpressionScanner::ScanQuoted() {
  const qsizetype close = fRest.indexOf(u'\'');
  if (close < 0) throw EExpressionError("Unterminated string literal");
  // The closing quote is part of the value when another follows, which opens the next segment.
  const QString segment = Take(close + 1);
  return fRest.startsWith(u'\'') ? segment : segment.chopped(1);
}

QChar TExpressionScanner::ScanCharacterCode() {
  const QString digits = TakeWhile(IsAsciiDigit);
  int code = 0;
  if (!TryStrToInt(digits, code) || code > MaxCharacterCode) {
    throw EExpressionError(Format("Invalid character code in line:\r%s", digits));
  }
  return QChar(code);
}

TExpressionToken TExpressionScanner::ScanNumber() {
  TExpressionToken token{TKind::Integer, TakeWhile(IsAsciiDigit)};
  const auto digitsAfter = [&](QChar mark) {
    if (!fRest.startsWith(mark, Qt::CaseInsensitive)) return false;
    token.Kind = TKind::Real;
    token.Text += Take(1);
    token.Text += TakeWhile(IsAsciiDigit);
    return true;
  };
  digitsAfter(u'.');
  if (digitsAfter(u'E')) digitsAfter(u'.');
  return token;
}

QString TExpressionScanner::Take(qsizetype length) {
  return std::exchange(fRest, fRest.sliced(length)).first(length).toString();
}

QString TExpressionScanner::TakeWhile(bool (*belongs)(QChar)) {
  return Take(std::ranges::find_if_not(fRest, belongs) - fRest.begin());
}

}  // namespace salvent
