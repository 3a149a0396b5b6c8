#include "store/criteria/VynFilter.h"

namespace salvent {

TVynFilter::TVynFilter() {
  fParams.AppendHandler(this, [this](TVynParam*) { Changed(); });
}

void TVynFilter::Assign(const TVynFilter& source) {
  Batch([&] {
    SetActive(source.fActive);
    SetParams(source.fParams);
  });
}

void TVynFilter::SetActive(bool active) {
  if (std::exchange(fActive, active) != active) Changed();
}

void TVynFilter::SetParams(const TVynParams& params) {
  fParams = params;
  if (fActive) Changed();
}

void TVynFilter::LeaveChanges() {
  if (--fLockedCount == 0 && std::exchange(fChangedInBatch, false)) Changed();
}

void TVynFilter::Changed() {
  if (Locked()) {
    fChangedInBatch = true;
  } else if (OnChange) {
    OnChange();
  }
}

}  // namespace salvent
