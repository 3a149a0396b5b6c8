#pragma once

#include "platform/FlagSet.h"
#include "settings/valuesets/ValueSet.h"

namespace salvent {

using TValueSetTypes = FlagSet<TValueSetType>;

/// Implemented by the windows that must react when the user's value sets, or their use, change.
class IValueSetObserver {
public:
  virtual ~IValueSetObserver() = default;

  virtual void ValueSetsChanged(bool used, TValueSetTypes types) = 0;
};

}  // namespace salvent
