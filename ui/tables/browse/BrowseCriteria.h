#pragma once

#include <memory>

#include "store/filters/VynFilters.h"

namespace salvent {

class TVynFilter;

/// The tests by which a table window keeps some of its table's rows: the criteria of its context, those of its master
/// windows, the user's own filter while it is active, and the user's value sets while they are used.
class TBrowseCriteria {
public:
  explicit TBrowseCriteria(TVynTable* table) : fContext(table), fLinks(table), fUser(table) {}

  /// Compiles them anew. A criterion of the context or a master whose value doesn't suit its column throws, and
  /// leaves the rest as it was; one of the user's filter, as a stored filter may hold, is left out.
  void Setup(const TVynParams& context, const TVynParams& links, const TVynFilter& user, bool valueSets);
  /// Why a criterion of the user's filter was left out, in the user's language; empty when none was.
  const QString& UserFault() const { return fUserFault; }
  bool Match(const TVynRecord* row) const;
  /// Whether the user's filter tests that column.
  bool Filters(const TVynColumn* column) const { return fUser.Contains(column); }

private:
  TParamsFilter fContext;
  TParamsFilter fLinks;
  TParamsFilter fUser;
  const TVynColumn* fValueSetMark = nullptr;
  QString fUserFault;
};

}  // namespace salvent
