#include "ui/controls/actions/BrowseStyler.h"

#include "store/VynData.h"
#include "ui/controls/grid/GridPainter.h"

namespace salvent {
namespace {

class TVynGridPainter final : public TTavroGridPainter {
public:
  TVynGridPainter(TVynBrowseAction* action, TKelmaGridStyles& styles) : fAction(action), fStyles(styles) {}

protected:
  bool FormatDataCell(QRect& rect, QPoint cell) override {
    if (!TTavroGridPainter::FormatDataCell(rect, cell)) return false;
    if (fAction && fAction->OnFormat) fAction->OnFormat(Describe(rect, cell));
    return true;
  }

  void RenderDataCell(QRect& rect, QPoint cell) override {
    const bool handled = fAction && fAction->OnRender && fAction->OnRender(Describe(rect, cell));
    if (!handled) TTavroGridPainter::RenderDataCell(rect, cell);
  }

private:
  TVynCell Describe(QRect& rect, QPoint cell) const {
    return {static_cast<TVynGrid&>(Grid()), fStyles, Canvas(), rect, cell, States()};
  }

  QPointer<TVynBrowseAction> fAction;
  TKelmaGridStyles& fStyles;
};

}  // namespace

TVynRecord* TVynCell::Record() const {
  return Grid.View()->Records()[Cell.y()];
}

TVynColumn* TVynCell::Column() const {
  const TVynGridColumn* column = Grid.ColumnByCell(Cell.x());
  return column ? column->Binding() : nullptr;
}

void TVynCell::ApplyColors(const QString& name) const {
  salvent::ApplyColors(Canvas, Styles.Items().Find(name));
}

void TVynBrowseStyler::AcquireTarget() {
  auto* grid = qobject_cast<TVynGrid*>(Target());
  if (!grid || !fAction) return;
  fChained = grid->Painter();
  grid->SetPainter(std::make_shared<TVynGridPainter>(fAction, Styles()));
  if (fAction->OnGetText) fSavedGetText = std::exchange(grid->OnGetText, fAction->OnGetText);
  if (fAction->OnOptimize) fSavedOptimize = std::exchange(grid->OnOptimize, fAction->OnOptimize);
}

void TVynBrowseStyler::ReleaseTarget() {
  auto* grid = qobject_cast<TVynGrid*>(Target());
  if (!grid) return;
  grid->SetPainter(std::exchange(fChained, nullptr));
  if (fSavedGetText) grid->OnGetText = *std::exchange(fSavedGetText, std::nullopt);
  if (fSavedOptimize) grid->OnOptimize = *std::exchange(fSavedOptimize, std::nullopt);
}

}  // namespace salvent
