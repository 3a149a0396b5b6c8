#pragma once

#include <optional>

#include <QString>
#include <QStringView>

#include "store/expressions/Operators.h"

namespace salvent {

struct TExpressionToken {
  enum class TKind { End, Name, String, Integer, Real, Operator, Symbol };

  bool IsSymbol(char16_t symbol) const { return Kind == TKind::Symbol && Text.front() == symbol; }

  TKind Kind = TKind::End;
  /// As written; for a string literal, its value.
  QString Text = {};
  TOperatorType Operator = {};
};

/// Cuts an expression into tokens, one at a time. Only the space is a blank.
class TExpressionScanner {
public:
  explicit TExpressionScanner(QStringView text) : fRest(text) {}

  const TExpressionToken& Peek();
  TExpressionToken Next();
  bool AtEnd() { return Peek().Kind == TExpressionToken::TKind::End; }
  /// Consumes the next token if it is this single character.
  bool Accept(char16_t symbol);

private:
  TExpressionToken Scan();
  TExpressionToken ScanName();
  TExpressionToken ScanString();
  TExpressionToken ScanNumber();
  QString ScanQuoted();
  QChar ScanCharacterCode();

  QString Take(qsizetype length);
  QString TakeWhile(bool (*belongs)(QChar));

  QStringView fRest;
  std::optional<TExpressionToken> fPeeked;
};

}  // namespace salvent
