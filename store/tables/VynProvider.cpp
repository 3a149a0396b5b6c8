#include "store/tables/VynProvider.h"

#include "store/tables/VynColumnList.h"
#include "store/tables/VynRecord.h"

namespace salvent {

std::optional<int> TVynProvider::Contains(const QString& name) {
  const TVynColumn* column = fColumns.Find(name);
  return column ? std::optional(column->Index()) : std::nullopt;
}

Variant TVynProvider::Evaluate(int index) {
  return fPosition ? fPosition->GetDataC(fColumns[index]) : Null;
}

std::unique_ptr<IExpressionEvaluator> ParseColumnExpression(const QString& text, const TVynColumnList& columns) {
  return text.isEmpty() ? nullptr : ParseExpression(text, std::make_shared<TVynProvider>(columns));
}

}  // namespace salvent
