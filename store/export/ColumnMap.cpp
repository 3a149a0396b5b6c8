#include "store/export/ColumnMap.h"

#include <algorithm>

#include "foundation/translation/Texts.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

constexpr TText LookupKeySuffix{"Vyn.Consts", "LookupKeySuffix", "(ID)"};

void AppendListed(TVynList<TVynColumn>& columns, const TVynTable& source, const QStringList& fields) {
  for (const QString& name : fields) {
    if (Trim(name).isEmpty() || name.startsWith(u';')) continue;
    TVynColumn* column = source.Columns().Find(name);
    if (!column) VynError("Hey, developer, no %s column found", name);
    columns.Append(column);
  }
}

void AppendVisible(TVynList<TVynColumn>& columns, const TVynTable& source, const QStringList& hidden,
                   TColumnMapOptions options) {
  const auto isHidden = [&](const TVynColumn* column) { return column && IndexText(column->Name(), hidden) >= 0; };
  for (TVynColumn* column : source.Columns()) {
    TVynColumn* key = column->SourceField();
    if (!column->Visible() || isHidden(column) || isHidden(key)) continue;
    if (key) columns.Append(key);
    if (!key || options.Has(cmShowReference)) columns.Append(column);
  }
}

}  // namespace

std::vector<TColumnMapEntry> BuildColumnMap(const TVynTable& source, const QStringList& fields,
                                            const QStringList& hidden, const QStringList& naming,
                                            TColumnMapOptions options) {
  TVynList<TVynColumn> columns;
  fields.isEmpty() ? AppendVisible(columns, source, hidden, options) : AppendListed(columns, source, fields);

  std::vector<TColumnMapEntry> map;
  for (TVynColumn* column : columns)
    map.push_back({column, ColumnCaption(*column, naming, options.Has(cmLookupKeySuffix))});
  if (fields.isEmpty())
    std::ranges::sort(map, {}, [](const TColumnMapEntry& entry) { return entry.Column->IndexOrig(); });
  return map;
}

QString ColumnCaption(const TVynColumn& column, const QStringList& naming, bool markLookupKey) {
  if (QString caption = GetValue(naming, column.Name()); !caption.isEmpty()) return caption;
  return markLookupKey && column.IsLookupKey() ? column.DisplayLabel() + u' ' + LookupKeySuffix()
                                               : column.DisplayLabel();
}

}  // namespace salvent
