#include "store/expressions/Elements.h"

#include <algorithm>

#include <QScopedValueRollback>

#include "platform/Format.h"
#include "platform/Text.h"

namespace salvent {

Variant TExpressionVariable::Value() {
  if (fEvaluating) throw EExpressionError(Format("Circular reference for %s detected", fName));
  if (!fCache) {
    const QScopedValueRollback evaluating(fEvaluating, true);
    fCache = fSource->Evaluate(fIndex);
  }
  return *fCache;
}

bool TExpressionVariable::Contains(const QString& name) const {
  return SameText(name, fName);
}

void TExpressionVariable::Position(const TVynRecord* record) {
  fCache.reset();
  fSource->Position(record);
}

Variant TExpressionFunction::Value() {
  const TExpressionArguments arguments(fArguments);
  if (!fFunction.Validate(arguments)) {
    throw EExpressionError(Format("Invalid arguments for function \"%s\"", fFunction.Name.toUpper()));
  }
  return fFunction.Evaluate(arguments);
}

bool TExpressionFunction::Contains(const QString& name) const {
  return std::ranges::any_of(fArguments, [&](const TExpressionNode& argument) { return argument->Contains(name); });
}

void TExpressionFunction::Position(const TVynRecord* record) {
  fLibrary->Position(record);
  for (const TExpressionNode& argument : fArguments) argument->Position(record);
}

Variant TExpressionOperator::Value() {
  Variant value = fFirst->Value();
  for (const TStep& step : fSteps) {
    value = ApplyOperator(step.Task, value, step.Operand->Value());
    if (step.Task == TOperatorType::zopAssign && &step == fSteps.data() && !value.IsEmpty()) fFirst->SetValue(value);
  }
  return value;
}

bool TExpressionOperator::Contains(const QString& name) const {
  return fFirst->Contains(name) ||
         std::ranges::any_of(fSteps, [&](const TStep& step) { return step.Operand->Contains(name); });
}

bool TExpressionOperator::ReadsVariablesOnly() const {
  return fFirst->ReadsVariablesOnly() && std::ranges::all_of(fSteps, [](const TStep& step) {
           return step.Task != TOperatorType::zopAssign && step.Operand->ReadsVariablesOnly();
         });
}

void TExpressionOperator::Position(const TVynRecord* record) {
  fFirst->Position(record);
  for (const TStep& step : fSteps) step.Operand->Position(record);
}

}  // namespace salvent
