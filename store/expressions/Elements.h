#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "store/expressions/Expression.h"
#include "store/expressions/ExpressionLibrary.h"
#include "store/expressions/Operators.h"

// The nodes of a parsed expression.
namespace salvent {

using TExpressionNode = std::unique_ptr<IExpressionEvaluator>;

class TExpressionConstant final : public IExpressionEvaluator {
public:
  explicit TExpressionConstant(Variant value) : fValue(std::move(value)) {}

  Variant Value() override { return fValue; }
  void SetValue(const Variant& value) override { fValue = value; }
  bool ReadsVariablesOnly() const override { return true; }

private:
  Variant fValue;
};

class TExpressionVariable final : public IExpressionEvaluator {
public:
  TExpressionVariable(QString name, std::shared_ptr<IExpressionProvider> source, int index)
      : fName(std::move(name)), fSource(std::move(source)), fIndex(index) {}

  Variant Value() override;
  bool Contains(const QString& name) const override;
  bool ReadsVariablesOnly() const override { return true; }
  void Position(const TVynRecord* record) override;

private:
  QString fName;
  std::shared_ptr<IExpressionProvider> fSource;
  int fIndex;
  std::optional<Variant> fCache;
  bool fEvaluating = false;
};

class TExpressionFunction final : public IExpressionEvaluator {
public:
  /// The library must have a function of that name.
  TExpressionFunction(const QString& name, std::shared_ptr<TExpressionLibrary> library,
                      std::vector<TExpressionNode> arguments)
      : fLibrary(std::move(library)), fFunction(*fLibrary->Find(name)), fArguments(std::move(arguments)) {}

  Variant Value() override;
  bool Contains(const QString& name) const override;
  void Position(const TVynRecord* record) override;

private:
  std::shared_ptr<TExpressionLibrary> fLibrary;
  const TLibraryFunction& fFunction;
  std::vector<TExpressionNode> fArguments;
};

/// A run of operators of one precedence, applied from left to right. It is flat, so that a long sum is not a deep tree.
class TExpressionOperator final : public IExpressionEvaluator {
public:
  struct TStep {
    TOperatorType Task;
    TExpressionNode Operand;
  };

  TExpressionOperator(TExpressionNode first, std::vector<TStep> steps)
      : fFirst(std::move(first)), fSteps(std::move(steps)) {}

  Variant Value() override;
  bool Contains(const QString& name) const override;
  bool ReadsVariablesOnly() const override;
  void Position(const TVynRecord* record) override;

private:
  TExpressionNode fFirst;
  std::vector<TStep> fSteps;
};

}  // namespace salvent
