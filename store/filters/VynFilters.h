#pragma once

#include <memory>
#include <vector>

#include "store/filters/ColumnTest.h"

namespace salvent {

/// A fast test of the records of one table. It matches every record while it is empty, and once the table is gone.
class TCustomFilter {
public:
  explicit TCustomFilter(TVynTable* table);
  virtual ~TCustomFilter() = default;

  TVynTable* Table() const { return fTable; }
  /// Whether it tests anything.
  bool Active() const { return fTable && !fItems.empty(); }
  void Clear() { fItems.clear(); }
  bool Match(const TVynRecord* record) const;
  /// Whether it tests the column, or a lookup key that the column shows.
  bool Contains(const TVynColumn* column) const;

protected:
  /// One criterion, tested on one or more columns.
  struct TFilterElement {
    bool Match(const TVynRecord& record) const;

    std::vector<TColumnTest> Tests;
    bool NeedsAll = false;  ///< Otherwise one column that passes is enough.
  };

  void Append(TFilterElement element) { fItems.push_back(std::move(element)); }

private:
  TVynPointer<TVynTable> fTable;
  std::vector<TFilterElement> fItems;
};

/// A filter compiled from criteria. The name of each is a column, or several separated by ";".
class TParamsFilter : public TCustomFilter {
public:
  using TCustomFilter::TCustomFilter;

  /// Replaces the tests by those of the enabled, valid criteria that name a column of the table. When a value doesn't
  /// suit its column, throws CannotConvertValue and keeps the tests before it.
  void Setup(const TVynParams& params);
};

/// Matches a record that all its filters match.
struct TFilterList : std::vector<std::unique_ptr<TCustomFilter>> {
  bool Match(const TVynRecord* record) const;
};

/// Matches a record that one of its filters matches, and every record while it is empty.
struct TAnyFilterList : std::vector<std::unique_ptr<TCustomFilter>> {
  bool Match(const TVynRecord* record) const;
};

/// Matches a record that both lists match.
struct TComplexFilter {
  bool Match(const TVynRecord* record) const { return AllFilters.Match(record) && AnyFilters.Match(record); }

  TFilterList AllFilters;
  TAnyFilterList AnyFilters;
};

}  // namespace salvent
