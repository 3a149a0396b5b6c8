#include "ui/tables/browse/BrowseCriteria.h"

#include "store/VynData.h"
#include "store/criteria/VynFilter.h"
#include "ui/tables/dialogs/FilterDialogs.h"

namespace salvent {

void TBrowseCriteria::Setup(const TVynParams& context, const TVynParams& links, const TVynFilter& user,
                            bool valueSets) {
  fContext.Setup(context);
  fLinks.Setup(links);
  TVynTable* table = fContext.Table();
  fUserFault.clear();
  if (user.Active() && table) {
    TVynParams params = user.Params();
    fUserFault = DropUnusableCriteria(*table, params);
    fUser.Setup(params);
  } else {
    fUser.Clear();
  }
  fValueSetMark = valueSets && table ? table->Columns().Find("SYS_INVALUESET") : nullptr;
}

bool TBrowseCriteria::Match(const TVynRecord* row) const {
  if (fValueSetMark && (row->GetIsNullC(fValueSetMark) || !row->GetDataC(fValueSetMark).ToBool())) return false;
  return fContext.Match(row) && fLinks.Match(row) && fUser.Match(row);
}

}  // namespace salvent
