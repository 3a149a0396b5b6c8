#include "foundation/utils/Progress.h"

#include <QObject>

namespace salvent {

IProgressIndicator* FindProgress(QObject* component) {
  for (; component; component = component->parent()) {
    if (auto* indicator = dynamic_cast<IProgressIndicator*>(component)) return indicator;
  }
  return nullptr;
}

}  // namespace salvent
