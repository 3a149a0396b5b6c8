#include "store/model/VynItem.h"

#include <utility>

namespace salvent {

void TVynName::SetName(const QString& name) {
  if (name == fName) return;
  const QString former = std::exchange(fName, name);
  try {
    Notify(acPrepareRename);
  } catch (...) {
    fName = former;
    throw;
  }
  Notify(acConfirmRename);
}

void TVynName::AnnounceDestruction() {
  *fAlive = false;
  Notify(acObjectDestroy);
}

}  // namespace salvent
