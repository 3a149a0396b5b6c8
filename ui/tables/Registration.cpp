#include "ui/tables/Registration.h"

#include "ui/tables/browse/BaseBrowse.h"
#include "ui/tables/quotes/BrowseQuotes.h"
#include "ui/tables/quotes/SetupQuotes.h"

namespace salvent {

void RegisterTables() {
  TfrBaseChild::RegisterFactory(ClassOf<TfrBaseBrowse>());
  RegisterClasses<TfrBaseBrowse, TfrBrowseQuotes, TfrBrowseOrderbook, TfrSetupQuotes, TfrSetupOrderbook>();
}

}  // namespace salvent
