#include "ui/desktop/dialogs/WindowsRearrangeDialog.h"

#include <QPainter>
#include <QScopeGuard>

#include "ui/desktop/manager/Arrangement.h"
#include "ui/desktop/manager/Boards.h"
#include "ui/framework/mdi/MDISystem.h"

namespace salvent {
namespace {

constexpr QSize PreviewSize{208, 140};

/// Draws the sheet's windows, scaled, at `bounds`, or where they are when that is empty.
void DrawLayerPreview(QPainter& painter, const TMDILayer& layer, const std::vector<QRect>& bounds, double scale) {
  for (int index = layer.Count() - 1; index >= 0; --index) {
    const TMDIFrame* frame = layer.MRU(index);
    const QRect full = bounds.empty() ? frame->geometry() : bounds[index];
    const QRect rect(full.topLeft() * scale, (full.bottomRight() + QPoint(1, 1)) * scale - QPoint(1, 1));
    const QRect inside = rect.adjusted(1, 4, -1, -1);
    painter.fillRect(rect, TCaptionPanel::FrameColor(frame->HoldsFocus()).darker(115));
    painter.fillRect(inside, Qt::white);
    if (auto* preview = dynamic_cast<IMDIChildPreview*>(frame->Child())) preview->DrawPreview(painter, inside, inside);
  }
}

}  // namespace

TdlgWindowsRearrange::TdlgWindowsRearrange(QObject* owner) : TdlgBaseOkCancel(owner) {
  SetCaption("Rearrange Windows");
  rbTile->setChecked(true);
  Preview->setFixedSize(PreviewSize + QSize(2, 2));
  Preview->setFrameShape(QFrame::StyledPanel);
  Preview->setAlignment(Qt::AlignCenter);
  const Grid manners{{Span(rbTile, 2)},
                     {Span(rbCascade, 2)},
                     {rbVertical, Width(neVertical, 5)},
                     {rbHorizontal, Width(neHorizontal, 5)}};
  SetContent(Row{Inside(gbStyle, manners), Aligned(Preview, Qt::AlignBottom)});

  WhenChanged({rbTile, rbCascade, rbVertical, rbHorizontal}, &TdlgWindowsRearrange::UpdateControls);
  for (TKelmaNumberEdit* edit : {neVertical, neHorizontal}) {
    edit->SetMaxLength(2);
    WhenChanged({edit}, [this, edit] {
      KeepWithinLimits(edit);
      UpdateControls();
    });
  }
}

TModalResult TdlgWindowsRearrange::Display(TMDILayer& layer) {
  TMDISystem& desktop = *layer.Owner()->Owner();
  fLayer = &layer;
  desktop.Attach(this);
  const auto detach = qScopeGuard([&] {
    desktop.Detach(this);
    fLayer = nullptr;
  });

  const int lines = CalculateOptimalConsts(layer.SheetRect().size(), layer.Count(), true).Norm;
  neVertical->SetAsInteger(layer.Count() / lines);
  neHorizontal->SetAsInteger(lines);
  UpdateControls();

  const TModalResult result = ShowModal();
  if (result == mrOk && fLayer) ArrangeWindows(*fLayer, ChosenBounds());
  return result;
}

void TdlgWindowsRearrange::ArrangeWithoutDialog(TMDILayer& layer, bool tile) {
  const QRect area = layer.SheetRect();
  ArrangeWindows(layer, tile ? Tile(area, layer.Count()) : Cascade(area, layer.Count()));
}

void TdlgWindowsRearrange::HandleEvent(const TMDIEvent& event) {
  if (!fLayer || event.Board != fLayer->Owner()->Index() || event.Layer != fLayer->Index()) return;
  if (event.Event == TMDIEventType::mdiLayerRemove) fLayer = nullptr;
  // Later, because a window that is closing is still on its sheet.
  CallLater(this, [this] {
    KeepWithinLimits(neVertical);
    KeepWithinLimits(neHorizontal);
    UpdateControls();
  });
}

void TdlgWindowsRearrange::KeepWithinLimits(TKelmaNumberEdit* edit) {
  if (!fLayer || !edit->Valid()) return;
  const TGroupCounts limits = CalculateOptimalConsts(fLayer->SheetRect().size(), fLayer->Count(), edit == neHorizontal);
  const auto allowed = std::clamp<std::int64_t>(edit->AsInteger(), limits.Min, limits.Max);
  if (allowed != edit->AsInteger()) edit->SetAsInteger(allowed);
}

void TdlgWindowsRearrange::UpdateControls() {
  const std::vector<QRect> bounds = ChosenBounds();
  gbStyle->setEnabled(fLayer && fLayer->Count() > 0);
  neVertical->setEnabled(rbVertical->isChecked());
  neHorizontal->setEnabled(rbHorizontal->isChecked());
  Ok->setEnabled(!bounds.empty());
  DrawPreview(bounds);
}

std::vector<QRect> TdlgWindowsRearrange::ChosenBounds() const {
  if (!fLayer) return {};
  const QRect area = fLayer->SheetRect();
  if (rbTile->isChecked()) return Tile(area, fLayer->Count());
  if (rbCascade->isChecked()) return Cascade(area, fLayer->Count());
  const TKelmaNumberEdit* edit = rbHorizontal->isChecked() ? neHorizontal : neVertical;
  if (!edit->Valid()) return {};
  return Tile(area, fLayer->Count(), edit == neHorizontal, static_cast<int>(edit->AsInteger()));
}

void TdlgWindowsRearrange::DrawPreview(const std::vector<QRect>& bounds) {
  const QSize area = fLayer ? fLayer->SheetRect().size() : QSize();
  const QSize size = area.isEmpty() ? QSize() : area.scaled(PreviewSize, Qt::KeepAspectRatio);
  if (size.isEmpty()) return Preview->clear();

  const TMDIBoard& board = *fLayer->Owner();
  QPixmap picture(size * devicePixelRatio());
  picture.setDevicePixelRatio(devicePixelRatio());
  picture.fill(board.Color().isValid() ? board.Color() : palette().color(QPalette::Mid));
  {
    QPainter painter(&picture);
    const double scale = static_cast<double>(size.width()) / area.width();
    DrawLayerPreview(painter, *fLayer, bounds, scale);
    if (fLayer->Index() > 0) DrawLayerPreview(painter, *board.Item(0), {}, scale);
  }
  Preview->setPixmap(picture);
}

}  // namespace salvent
