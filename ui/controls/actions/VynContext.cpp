#include "ui/controls/actions/VynContext.h"

#include "store/criteria/VynParams.h"

namespace salvent {

bool EqualContext(IVynContext& a, IVynContext& b) {
  return a.GetSource() == b.GetSource() && a.GetParams().Equal(b.GetParams(), cmComparable);
}

QString SourceOf(const IVynDisplay* display) {
  const PVynContext context = display ? display->GetContext() : nullptr;
  return context ? context->GetSource() : QString();
}

}  // namespace salvent
