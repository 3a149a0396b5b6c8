#include "ui/tables/Registration.h"

#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {

void RegisterTables() {
  TfrBaseChild::RegisterFactory(ClassOf<TfrBaseBrowse>());
  RegisterClasses<TfrBaseBrowse>();
}

}  // namespace salvent
