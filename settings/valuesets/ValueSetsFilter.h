#pragma once

#include "store/tables/VynTable.h"

namespace salvent {

/// Keeps the rows that the engine layer has marked as belonging to the securities set, and all rows of a table that
/// has no such marks.
class TValueSetsFilter final : public IVynAccept {
public:
  explicit TValueSetsFilter(const TVynTable& table) : fMark(table.Columns().Find("SYS_INVALUESET")) {}

  bool Match(const TVynRecord* row) const {
    return !fMark || (!row->GetIsNullC(fMark) && row->GetDataC(fMark).ToBool());
  }
  bool Accept(TVynView*, TVynRecord* row) override { return Match(row); }

private:
  const TVynColumn* fMark;
};

}  // namespace salvent
