#pragma once

#include "ui/controls/render/StatusRenderers.h"

namespace salvent {

/// The status of an algo order: one that waits for its start shows as waiting, a paused one as paused.
class TAlgoOrderStatusRenderer : public TOrderStatusRenderer {
public:
  int GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const override;
};

/// The status of an iteration: a planned one shows as waiting, a paused one as paused.
class TAlgoIterStatusRenderer : public TOrderStatusRenderer {
public:
  int GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const override;
};

/// Registers the renderers "AlgoOrderStatus" and "AlgoIterationStatus", and the algo session's store overlay.
void RegisterAlgoFormats();

}  // namespace salvent
