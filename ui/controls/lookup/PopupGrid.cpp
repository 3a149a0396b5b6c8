#include "ui/controls/lookup/PopupGrid.h"

#include <memory>

#include <QKeyEvent>

#include "store/VynData.h"
#include "store/types/VynSplit.h"
#include "ui/controls/lookup/LookupCombo.h"

namespace salvent {

TVynPopupGrid::TVynPopupGrid(TVynLookupCombo& combo) : TVynGrid(&combo), fCombo(combo) {
  setWindowFlags(Qt::Popup);
  setAttribute(Qt::WA_X11NetWmWindowTypeCombo);
  setFocusPolicy(Qt::NoFocus);
  SetOptions({tgoColLines, tgoRowLines, tgoHideSort, tgoSearchable});
  SetHeaderOptions({thoVisible, thoWordWrap});
}

void TVynPopupGrid::RebuildColumns() {
  const QStringList labels = Split(fCombo.fListLabels, u';');
  BatchLayout([&] {
    Columns().Clear();
    for (const TVynColumn* source : fCombo.fColumnList) {
      TVynGridColumn* column = Columns().Add(source->Name());
      column->SetOptions(fCombo.Sortable() ? TTavroColumnOptions{tcoVisible, tcoClickable} : tcoVisible);
      column->SetCaption(labels.value(column->Index()));
    }
  });
}

void TVynPopupGrid::TakeKey(const QKeyEvent& event) {
  const std::unique_ptr<QKeyEvent> copy(event.clone());
  TVynGrid::keyPressEvent(copy.get());
}

bool TVynPopupGrid::FormatCell(TCellCanvas& canvas, QRect& rect, QPoint cell, TKelmaDrawStates states) {
  canvas.Stroke = fCombo.palette().color(QPalette::Text).rgba();
  if (states.Has(kdsCurrent)) canvas.Fill = Colors().SelectionBack;
  return TVynGrid::FormatCell(canvas, rect, cell, states);
}

void TVynPopupGrid::keyPressEvent(QKeyEvent* event) {
  fCombo.keyPressEvent(event);
  event->accept();
}

void TVynPopupGrid::hideEvent(QHideEvent* /*event*/) {
  Guarded([this] { fCombo.CloseUp(false); });
}

bool TVynPopupGrid::event(QEvent* event) {
  const bool pressed = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
  if (!pressed) return TVynGrid::event(event);

  const auto& press = *static_cast<QMouseEvent*>(event);
  if (rect().contains(press.pos())) return true;
  // A click that would open the list again only closes it.
  const QPoint point = fCombo.mapFromGlobal(press.globalPosition().toPoint());
  setAttribute(Qt::WA_NoMouseReplay,
               fCombo.Style() == lcsDropDownList ? fCombo.rect().contains(point) : fCombo.IsOnButton(point));
  hide();
  return true;
}

}  // namespace salvent
