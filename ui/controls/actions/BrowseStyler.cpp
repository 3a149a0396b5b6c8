#include "ui/controls/actions/BrowseStyler.h"

#include "store/VynData.h"
#include "ui/controls/grid/GridPainter.h"

namespace salvent {
namespace {

/// The tint of a record that has just changed, unless the window's colour set "Highlight" gives another.
constexpr QRgb HighlightTint = 0xFFFFE066;

class TVynGridPainter final : public TTavroGridPainter {
public:
  TVynGridPainter(TVynBrowseAction* action, TKelmaGridStyles& styles) : fAction(action), fStyles(styles) {}

protected:
  bool FormatDataCell(QRect& rect, QPoint cell) override {
    if (!TTavroGridPainter::FormatDataCell(rect, cell)) return false;
    const QRgb before = Canvas().Fill;
    if (fAction && fAction->OnFormat) fAction->OnFormat(Describe(rect, cell));
    // An action that colours the change itself, as the prices' rise and fall, needs no tint over it.
    if (Canvas().Fill == before) Highlight(cell);
    return true;
  }

  void RenderDataCell(QRect& rect, QPoint cell) override {
    const bool handled = fAction && fAction->OnRender && fAction->OnRender(Describe(rect, cell));
    if (!handled) TTavroGridPainter::RenderDataCell(rect, cell);
  }

private:
  /// A changed record stands out by a light tint over whatever text colours the action gave it.
  void Highlight(QPoint cell) const {
    const auto& grid = static_cast<const TVynGrid&>(Grid());
    const TVynRecord* row = grid.RecordAt(cell.y());
    if (!row || !row->RowFlags().Has(rfHighlight)) return;
    const TKelmaColors* own = fStyles.Items().Find("Highlight");
    const QRgb tint = own && own->HasBackColor() ? own->ActualBack() : HighlightTint;
    Canvas().Fill = MixColors(Canvas().Fill, tint);
  }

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
