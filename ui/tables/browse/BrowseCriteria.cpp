#include "ui/tables/browse/BrowseCriteria.h"

#include "store/VynData.h"
#include "store/criteria/VynFilter.h"

namespace salvent {

void TBrowseCriteria::Setup(const TVynParams& context, const TVynParams& links, const TVynFilter& user,
                            bool valueSets) {
  fContext.Setup(context);
  fLinks.Setup(links);
  if (user.Active()) {
    fUser.Setup(user.Params());
  } else {
    fUser.Clear();
  }
  TVynTable* table = fContext.Table();
  fValueSetMark = valueSets && table ? table->Columns().Find("SYS_INVALUESET") : nullptr;
}

bool TBrowseCriteria::Match(const TVynRecord* row) const {
  if (fValueSetMark && (row->GetIsNullC(fValueSetMark) || !row->GetDataC(fValueSetMark).ToBool())) return false;
  return fContext.Match(row) && fLinks.Match(row) && fUser.Match(row);
}

}  // namespace salvent
