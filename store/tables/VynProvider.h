#pragma once

#include "store/VynFwd.h"
#include "store/expressions/Expression.h"

namespace salvent {

/// Offers the columns of a table's records to an expression as its variables.
class TVynProvider final : public IExpressionProvider {
public:
  explicit TVynProvider(const TVynColumnList& columns) : fColumns(columns) {}

  std::optional<int> Contains(const QString& name) override;
  /// Null when there is no current record.
  Variant Evaluate(int index) override;
  void Position(const TVynRecord* record) override { fPosition = record; }

private:
  const TVynColumnList& fColumns;
  const TVynRecord* fPosition = nullptr;
};

/// Parses an expression over these columns; it is good until they change. A blank text gives null.
std::unique_ptr<IExpressionEvaluator> ParseColumnExpression(const QString& text, const TVynColumnList& columns);

}  // namespace salvent
