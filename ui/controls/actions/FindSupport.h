#pragma once

#include "ui/toolkit/forms/Form.h"

namespace salvent {

/// The first of the component and its owners that implements the interface, or null.
template <class Interface>
Interface* FindSupport(QObject* component) {
  for (; component; component = OwnerOf(component)) {
    if (auto* found = dynamic_cast<Interface*>(component)) return found;
  }
  return nullptr;
}

}  // namespace salvent
