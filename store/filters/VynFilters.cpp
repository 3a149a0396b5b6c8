#include "store/filters/VynFilters.h"

#include <algorithm>

#include "store/tables/VynTable.h"
#include "store/types/VynSplit.h"

namespace salvent {
namespace {

using TColumns = std::vector<TVynColumn*>;

bool AreCompatible(TVynDataType a, TVynDataType b) {
  return a == b || VynTextTypes.HasAll({a, b}) || VynNumericTypes.HasAll({a, b}) || VynDateTimeTypes.HasAll({a, b});
}

/// None when the first name isn't a column.
TColumns FindColumns(const TVynTable& table, const QString& names) {
  TColumns columns;
  for (const QString& name : Split(names, u';')) {
    TVynColumn* column = table.Columns().Find(name);
    if (column) columns.push_back(column);
    if (columns.empty()) break;
  }
  return columns;
}

/// A search of a lookup key also looks at what the key shows, and keeps to columns of one kind.
TColumns ColumnsToTest(const TColumns& named, const TVynParam& param) {
  if (!param.Items().empty() && named[0]->DataType() != dtCustomData) return named;
  const TVynRelation relation = param.Relation();
  const bool addsShown =
      named[0]->IsLookupKey() && (IsSearchRelation(relation) || relation == prEN || relation == prNN);
  TColumns columns;
  for (TVynColumn* column : named) {
    if (addsShown && column->IsLookupKey()) columns.push_back(column->TargetField());
    columns.push_back(column);
  }
  if (IsSearchRelation(relation)) {
    std::erase_if(columns,
                  [type = columns[0]->DataType()](auto* other) { return !AreCompatible(type, other->DataType()); });
  }
  return columns;
}

}  // namespace

TCustomFilter::TCustomFilter(TVynTable* table) : fTable(table) {}

bool TCustomFilter::TFilterElement::Match(const TVynRecord& record) const {
  bool result = true;
  for (const TColumnTest& test : Tests) {
    result = test.Match(record, result);
    if (result != NeedsAll) break;
  }
  return result;
}

bool TCustomFilter::Match(const TVynRecord* record) const {
  return !fTable || std::ranges::all_of(fItems, [&](const TFilterElement& item) { return item.Match(*record); });
}

bool TCustomFilter::Contains(const TVynColumn* column) const {
  const auto concerns = [&](const TColumnTest& test) {
    const TVynColumn* tested = test.Column();
    return tested &&
           (tested == column || (tested->IsLookupKey() && tested->TargetField() == column && column->Visible()));
  };
  return std::ranges::any_of(fItems, [&](const auto& item) { return std::ranges::any_of(item.Tests, concerns); });
}

void TParamsFilter::Setup(const TVynParams& params) {
  Clear();
  if (!Table()) return;
  for (int index = 0; index < params.Count(); ++index) {
    const TVynParam& param = params[index];
    if (!param.Enabled() || !param.Valid()) continue;
    const TColumns named = FindColumns(*Table(), param.Name());
    if (named.empty()) continue;

    TFilterElement element{.Tests = {}, .NeedsAll = param.Relation() == prNS};
    for (TVynColumn* column : ColumnsToTest(named, param)) {
      try {
        element.Tests.emplace_back(*column, param, named[0]->Attributes().Has(caZeroEmpty));
      } catch (const EVynError&) {
        // A further column that can't hold the value is left out.
        if (element.Tests.empty()) throw;
      }
    }
    Append(std::move(element));
  }
}

bool TFilterList::Match(const TVynRecord* record) const {
  return std::ranges::all_of(*this, [&](const auto& filter) { return filter->Match(record); });
}

bool TAnyFilterList::Match(const TVynRecord* record) const {
  return empty() || std::ranges::any_of(*this, [&](const auto& filter) { return filter->Match(record); });
}

}  // namespace salvent
