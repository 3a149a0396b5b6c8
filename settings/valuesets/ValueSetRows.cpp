#include "settings/valuesets/ValueSetRows.h"

#include "store/tables/VynTable.h"

namespace salvent {

std::vector<const TVynColumn*> ValueSetKeyColumns(const TVynTable& table, const QStringList& names) {
  std::vector<const TVynColumn*> columns;
  columns.reserve(names.size());
  for (const QString& name : names) columns.push_back(table.Columns().GetName(name));
  return columns;
}

QString ValueSetRowId(const TVynRecord& row, const std::vector<const TVynColumn*>& keyColumns) {
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(keyColumns.size()));
  for (const TVynColumn* column : keyColumns) texts << row.AsString(column);
  return texts.join(u'\t');
}

}  // namespace salvent
