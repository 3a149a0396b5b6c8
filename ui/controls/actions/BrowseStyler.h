#pragma once

#include <memory>
#include <optional>

#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/styles/KelmaGridStyle.h"
#include "ui/controls/vyngrid/VynGrid.h"

namespace salvent {

/// Styles the grid of a table window, and lends it the cell handlers of the action that opened the window.
class TVynBrowseStyler final : public TKelmaGridStyler {
public:
  explicit TVynBrowseStyler(TVynBrowseAction& action) : fAction(&action) {}
  ~TVynBrowseStyler() override { SetTarget(nullptr); }

protected:
  void AcquireTarget() override;
  void ReleaseTarget() override;

private:
  QPointer<TVynBrowseAction> fAction;
  // What the grid had before.
  std::shared_ptr<IKelmaPainter> fChained;
  std::optional<TVynGridTextEvent> fSavedGetText;
  std::optional<TVynGridSizeEvent> fSavedOptimize;
};

}  // namespace salvent
