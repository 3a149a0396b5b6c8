#include "ui/framework/mdi/CaptionPanel.h"

#include <utility>

#include <QMenu>
#include <QMouseEvent>

#include "platform/Exceptions.h"
#include "ui/framework/mdi/CaptionButton.h"
#include "ui/toolkit/forms/Form.h"
#include "ui/toolkit/forms/Handlers.h"

namespace salvent {

using enum THeaderButton;
using enum TWindowState;

TCaptionPanel::TCaptionPanel(QWidget* owner) : TCustomActiveControl(owner), fClientArea(new QWidget(this)) {
  setContentsMargins(BorderWidth, BorderWidth, BorderWidth, BorderWidth);
  setAttribute(Qt::WA_OpaquePaintEvent);
  fClientArea->setCursor(Qt::ArrowCursor);
  for (const THeaderButton style : {hbClose, hbMaximize, hbMinimize}) {
    QAbstractButton* button = fButtons[static_cast<int>(style)] = new TCaptionButton(this, style);
    Connect(button, &QAbstractButton::clicked, this, [this, style] { ButtonClick(style); });
  }
  fFlashTimer.setInterval(200);
  connect(&fFlashTimer, &QTimer::timeout, this, &TCaptionPanel::FlashStep);
  HeaderChanged();
}

void TCaptionPanel::SetPopupMenu(QMenu* menu) {
  fPopupMenu = menu;
}

void TCaptionPanel::SetInterior(QWidget* control) {
  fInterior = control;
  if (!control) return;
  control->setParent(fClientArea);
  Realign();
  control->show();
}

void TCaptionPanel::SetColor(const QColor& color) {
  fColor = color;
  update();
}

QRect TCaptionPanel::ClientRect() const {
  const int header = HeaderThickness();
  return IsHeaderOnTop() ? contentsRect().adjusted(0, header, 0, 0) : contentsRect().adjusted(header, 0, 0, 0);
}

void TCaptionPanel::SetClientSize(QSize size) {
  resize(this->size() - ClientRect().size() + size);
}

void TCaptionPanel::SetStatus(TWindowState status) {
  if (status == fStatus) return;
  const QRect normal = NormalRect();
  const QRect collapsed = WithExtent(normal, Extent(minimumSize()));
  fNormalRect = normal;
  fStatus = status;
  setGeometry(status == wsMaximized ? Surface() : status == wsMinimized ? collapsed : normal);
  update();
  StatusChanged();
}

QRect TCaptionPanel::NormalRect() const {
  if (fStatus == wsMinimized) return WithExtent(geometry(), Extent(fNormalRect.size()));
  return fStatus == wsMaximized ? fNormalRect : geometry();
}

QRect TCaptionPanel::Surface() const {
  return parentWidget() ? parentWidget()->contentsRect() : geometry();
}

QRect TCaptionPanel::WithExtent(QRect bounds, int extent) const {
  const QRect surface = Surface();
  if (IsHeaderOnTop()) {
    bounds.bottom() == surface.bottom() ? bounds.setTop(bounds.bottom() + 1 - extent) : bounds.setHeight(extent);
  } else {
    bounds.right() == surface.right() ? bounds.setLeft(bounds.right() + 1 - extent) : bounds.setWidth(extent);
  }
  return bounds;
}

void TCaptionPanel::Close() {
  TCloseAction action = TCloseAction::caFree;
  if (OnClose) OnClose(action);
  switch (action) {
    case TCloseAction::caHide: return hide();
    case TCloseAction::caFree: return Release();
    case TCloseAction::caNone: return;
  }
}

void TCaptionPanel::Release() {
  hide();
  deleteLater();
}

void TCaptionPanel::ButtonClick(THeaderButton button) {
  if (!HoldsFocus()) FocusChild();
  if (button == hbClose) return Close();
  const TWindowState status = button == hbMaximize ? wsMaximized : wsMinimized;
  SetStatus(fStatus == status ? wsNormal : status);
}

bool TCaptionPanel::CanMoveFrom(QPoint point) const {
  return fStatus != wsMaximized && fOptions.Has(TPanelOption::poMoveable) && !ClientRect().contains(point) &&
         !IconRect().contains(point);
}

bool TCaptionPanel::CanSizeable() const {
  return fStatus == wsNormal && fOptions.Has(TPanelOption::poSizeable);
}

void TCaptionPanel::AdjustBounds(QRect& bounds) {
  if (OnAdjust) OnAdjust(bounds);
}

void TCaptionPanel::resizeEvent(QResizeEvent* /*event*/) {
  Realign();
}

void TCaptionPanel::mousePressEvent(QMouseEvent* event) {
  fIconPressed = event->button() == Qt::LeftButton && IconRect().contains(event->pos());
  TCustomActiveControl::mousePressEvent(event);
}

void TCaptionPanel::mouseReleaseEvent(QMouseEvent* event) {
  TCustomActiveControl::mouseReleaseEvent(event);
  if (!std::exchange(fIconPressed, false) || !IconRect().contains(event->pos()) || !fHeader.Enabled) return;
  // A copy, since a handler may replace itself.
  if (const auto handler = OnIconClick) Guarded(handler);
}

void TCaptionPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || ClientRect().contains(event->pos())) return;
  Guarded([&] {
    if (IconRect().contains(event->pos())) {
      if (fHeader.Enabled && fHeader.Buttons.Has(hbClose) && !OnIconClick) Close();
    } else if (fStatus != wsNormal) {
      Restore();
    } else if (fHeader.Buttons.Has(hbMaximize)) {
      Maximize();
    }
  });
}

void TCaptionPanel::contextMenuEvent(QContextMenuEvent* event) {
  if (fPopupMenu) fPopupMenu->popup(event->globalPos());
}

}  // namespace salvent
