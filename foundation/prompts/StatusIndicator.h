#pragma once

#include "foundation/prompts/ProgressIndicator.h"

namespace salvent {

/// The status line, as the layers below the windows know it.
class IStatusIndicator : public IProgressIndicator {
public:
  /// An empty text gives the line back to its owner.
  virtual void SetStatusText(const QString& text) = 0;
};

}  // namespace salvent
