#include <cstdint>
#include <utility>
#include <vector>

#include <QScopedValueRollback>

#include "platform/Format.h"
#include "platform/Text.h"
#include "store/expressions/Elements.h"
#include "store/expressions/Expression.h"
#include "store/expressions/Scanner.h"

namespace salvent {
namespace {

using enum TOperatorType;
using enum TOperatorKind;
using TKind = TExpressionToken::TKind;

[[noreturn]] void Fail(const char* message, const QString& subject) {
  throw EExpressionError(Format(message, subject));
}

TExpressionNode Constant(Variant value) {
  return std::make_unique<TExpressionConstant>(std::move(value));
}

TExpressionNode Number(const TExpressionToken& token) {
  int integer = 0;
  double real = 0;
  if (token.Kind == TKind::Integer && TryStrToInt(token.Text, integer)) return Constant(integer);
  if (token.Kind == TKind::Real && TryStrToFloat(token.Text, real, TFormatSettings::Invariant())) return Constant(real);
  Fail("Invalid number format \"%s\"", token.Text);
}

/// Recursive descent over the precedence classes. A sign may stand only where an expression begins.
class TExpressionParser {
public:
  TExpressionParser(QString text, std::shared_ptr<IExpressionProvider> provider)
      : fExpression(std::move(text)), fScanner(fExpression), fProvider(std::move(provider)) {}

  TExpressionNode Parse() {
    if (fScanner.AtEnd()) return nullptr;
    TExpressionNode root = ParseOperator(zokAssign, true);
    if (!fScanner.AtEnd()) FailAsInvalid();
    return root;
  }

private:
  /// Bounds the recursion of parsing, and so that of evaluating.
  static constexpr int MaxNesting = 128;

  TExpressionNode ParseOperator(TOperatorKind kind, bool signAllowed) {
    TExpressionNode first = ParseOperand(kind, signAllowed);
    std::vector<TExpressionOperator::TStep> steps;
    while (fScanner.Peek().Kind == TKind::Operator && KindOf(fScanner.Peek().Operator) == kind) {
      const TExpressionToken token = fScanner.Next();
      NeedOperandOf(token);
      steps.push_back({token.Operator, kind == zokAssign ? ParseTerm(false) : ParseOperand(kind, false)});
    }
    if (steps.empty()) return first;
    return std::make_unique<TExpressionOperator>(std::move(first), std::move(steps));
  }

  /// Whatever binds more tightly than `kind`.
  TExpressionNode ParseOperand(TOperatorKind kind, bool signAllowed) {
    if (kind == zokShift) return ParseTerm(signAllowed);
    return ParseOperator(static_cast<TOperatorKind>(static_cast<int>(kind) + 1), signAllowed);
  }

  TExpressionNode ParseTerm(bool signAllowed) {
    const QScopedValueRollback nesting(fNesting, fNesting + 1);
    if (fNesting > MaxNesting) FailAsInvalid();

    const TExpressionToken token = fScanner.Next();
    switch (token.Kind) {
      case TKind::String: return Constant(token.Text);
      case TKind::Integer:
      case TKind::Real: return Number(token);
      case TKind::Operator: return ParseSigned(token, signAllowed);
      case TKind::Name: return SameText(token.Text, "NOT") ? ParseNot(token) : ParseEntry(token.Text);
      case TKind::Symbol: break;
      case TKind::End: FailAsUnclosed(u')');  // Every other caller has checked for the end.
    }
    if (token.IsSymbol(u'!')) return ParseNot(token);
    if (token.IsSymbol(u'(')) return Closed(ParseOperator(zokAssign, true), u')');
    if (token.IsSymbol(u'[')) return Closed(ParseBracketedName(), u']');
    if (token.IsSymbol(u'{')) return ParseDateTime();
    Fail("Unsupported symbol \"%s\"", token.Text);
  }

  /// The sign covers the whole sum after it: -1 + 2 is -3.
  TExpressionNode ParseSigned(const TExpressionToken& sign, bool signAllowed) {
    if (!signAllowed || KindOf(sign.Operator) != zokAdd) Fail("Illegal unary \"%s\" usage", sign.Text);
    NeedOperandOf(sign);
    TExpressionNode operand = ParseOperator(zokAdd, false);
    if (sign.Operator == zopAdd) return operand;
    std::vector<TExpressionOperator::TStep> steps;
    steps.push_back({zopSub, std::move(operand)});
    return std::make_unique<TExpressionOperator>(Constant(std::uint8_t{0}), std::move(steps));
  }

  TExpressionNode ParseNot(const TExpressionToken& token) {
    NeedOperandOf(token);
    std::vector<TExpressionNode> arguments;
    arguments.push_back(ParseTerm(false));
    return std::make_unique<TExpressionFunction>("NOT", LocateLibrary("NOT"), std::move(arguments));
  }

  /// A function hides a variable of the same name.
  TExpressionNode ParseEntry(const QString& name) {
    std::shared_ptr<TExpressionLibrary> library = LocateLibrary(name);
    if (!library) return Variable(name);
    return std::make_unique<TExpressionFunction>(name, std::move(library), ParseArguments(name));
  }

  /// The list may be absent, and the commas in it left out.
  std::vector<TExpressionNode> ParseArguments(const QString& function) {
    std::vector<TExpressionNode> arguments;
    if (!fScanner.Accept(u'(')) return arguments;
    while (!fScanner.Accept(u')')) {
      if (fScanner.Accept(u',') && arguments.empty()) Fail("Missing argument for \"%s\"", function.toUpper());
      arguments.push_back(ParseOperator(zokAssign, true));
    }
    return arguments;
  }

  TExpressionNode ParseBracketedName() {
    const TExpressionToken token = fScanner.Next();
    if (token.Kind != TKind::Name) Fail("Invalid bracket \"%s\" usage", "[");
    return Variable(token.Text);
  }

  TExpressionNode Variable(const QString& written) const {
    const QString name = written.toUpper();
    const std::optional<int> index = fProvider ? fProvider->Contains(name) : std::nullopt;
    if (!index) Fail("Unknown function or variable \"%s\"", written);
    return std::make_unique<TExpressionVariable>(name, fProvider, *index);
  }

  TExpressionNode ParseDateTime() {
    QString text;
    while (!fScanner.Accept(u'}')) {
      if (fScanner.AtEnd()) FailAsUnclosed(u'}');
      text += fScanner.Next().Text;
    }
    TDateTime value = 0;
    if (!TryStrToDateTime(text, value)) Fail("Invalid date/time format \"%s\"", text);
    return Constant(Variant::Date(value));
  }

  TExpressionNode Closed(TExpressionNode content, char16_t bracket) {
    if (!fScanner.Accept(bracket)) FailAsUnclosed(bracket);
    return content;
  }

  void NeedOperandOf(const TExpressionToken& token) {
    if (fScanner.AtEnd()) Fail("Missing argument for \"%s\"", token.Text);
  }

  [[noreturn]] static void FailAsUnclosed(QChar bracket) { Fail("Missing closing bracket \"%s\"", bracket); }
  [[noreturn]] void FailAsInvalid() const { Fail("Invalid expression:\r%s", fExpression); }

  QString fExpression;
  TExpressionScanner fScanner;
  std::shared_ptr<IExpressionProvider> fProvider;
  int fNesting = 0;
};

}  // namespace

std::unique_ptr<IExpressionEvaluator> ParseExpression(const QString& text,
                                                      std::shared_ptr<IExpressionProvider> provider) {
  return TExpressionParser(Trim(text), std::move(provider)).Parse();
}

}  // namespace salvent
