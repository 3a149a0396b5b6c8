#include "ui/framework/mdi/MDIFrame.h"

#include <algorithm>
#include <utility>

#include "platform/Exceptions.h"
#include "ui/framework/mdi/MDIBoard.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/framework/mdi/Snapping.h"
#include "ui/toolkit/forms/ComponentOwner.h"

namespace salvent {
namespace {

/// The frame used last on the sheet takes the focus; on a sheet left empty, the one used last on the sheet that shows
/// with it, which for the sheet above all others is the active one.
void FocusNextFrame(const TMDILayer& layer) {
  TMDIFrame* next = layer.Count() > 0 ? layer.MRU(0) : nullptr;
  if (const TMDIBoard* board = layer.Owner(); !next && board) {
    const int other = layer.Index() == 0 ? board->Active() : 0;
    if (other >= 0 && other < board->Count() && board->Item(other)->Count() > 0) next = board->Item(other)->MRU(0);
  }
  if (next && next->isVisible() && !next->HoldsFocus()) next->SetFocus();
}

/// Whether Tab may bring the focus to the control within the frame, as Qt decides within a window: a control that hands
/// its focus to another is passed over for that one.
bool TakesTab(const TMDIFrame& frame, const QWidget& control) {
  return frame.isAncestorOf(&control) && control.window() == frame.window() &&
         (control.focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !control.focusProxy() &&
         control.isVisibleTo(&frame) && control.isEnabled();
}

}  // namespace

TMDIFrame::TMDIFrame() : TCaptionPanel(nullptr) {
  using enum THeaderButton;
  hide();
  resize(200, 100);
  SetColor(Qt::white);
  SetAlignment(Qt::AlignLeft);
  SetHeader({.Buttons = {hbClose, hbMaximize, hbMinimize}});
}

TMDIFrame::~TMDIFrame() {
  Leave();
}

void TMDIFrame::SetChild(IMDIChild* child) {
  disconnect(fInteriorWatch);
  if (IMDIChild* before = std::exchange(fChild, nullptr); before && !fStandsIn) before->SetFrame(nullptr);
  fChild = child;
  fStandsIn = false;
  if (!child) return SetInterior(nullptr);

  QWidget* interior = child->Interior();
  if (interior) {
    fInteriorWatch = connect(interior, &QObject::destroyed, this, [this] {
      fChild = nullptr;
      Release();
    });
  }
  child->SetFrame(this);
  SetInterior(interior);
}

void TMDIFrame::StandFor(const TMDIFrame& original) {
  SetChild(nullptr);
  fChild = original.Child();
  fStandsIn = true;
  SetCaption(original.Caption());
  SetUncountedCaption(original.UncountedCaption());
  SetFittedCaption(original.FittedCaption());
  SetImages(original.Images());
  SetImageIndex(original.ImageIndex());
}

void TMDIFrame::SetLayer(TMDILayer* layer) {
  if (layer == fLayer) return;
  if (layer) {
    layer->InsertFrame(layer->Count(), this);
  } else {
    fLayer->RemoveFrame(this);
  }
}

void TMDIFrame::Display() {
  if (!fLayer || !fLayer->Panel()) return;
  const QPoint location = fLocation ? *fLocation : fLayer->AutoLocation();
  fLocation.reset();
  if (Status() != TWindowState::wsMaximized) move(location);
  fLayer->Validate(this);
  if (!isHidden()) return;
  show();
  raise();
  fLayer->Notify(TMDIEventType::mdiFrameOpened, fLayer->IndexOf(this));
}

void TMDIFrame::BringIntoView() {
  if (!fLayer || !fLayer->Panel() || isHidden() || Status() != TWindowState::wsNormal) return;
  const QRect sheet = fLayer->SheetRect();
  const auto within = [](int from, int first, int end, int side) {
    return std::max(first, std::min(from, end - side));
  };
  const QPoint into(within(x(), sheet.left(), sheet.right() + 1, width()),
                    within(y(), sheet.top(), sheet.bottom() + 1, height()));
  if (into == pos()) return;
  const bool placed = geometry() == fPlaced;
  move(into);
  if (placed) fPlaced = geometry();
  fLayer->Validate(this);
}

void TMDIFrame::Release() {
  Leave();
  TCaptionPanel::Release();
}

/// A failing observer must not leave the frame on its sheet, so each step is guarded by itself.
void TMDIFrame::Leave() {
  // Hiding would hand the focus to the next frame in tab order; the sheet gives it to the one used last.
  const bool focused = HoldsFocus();
  if (focused) window()->focusWidget()->clearFocus();
  TMDILayer* const layer = fLayer;
  if (!isHidden()) {
    hide();
    if (fLayer) Guarded([this] { fLayer->Notify(TMDIEventType::mdiFrameClosed, fLayer->IndexOf(this)); });
  }
  Guarded([this] { SetLayer(nullptr); });
  auto* content = dynamic_cast<TComponentOwner*>(fChild && !fStandsIn ? fChild->Interior() : nullptr);
  Guarded([this] { SetChild(nullptr); });
  if (content) Guarded([content] { content->Finalize(); });
  if (focused && layer) Guarded([layer] { FocusNextFrame(*layer); });
}

bool TMDIFrame::focusNextPrevChild(bool next) {
  QWidget* const from = window()->focusWidget();
  if (!from || !isAncestorOf(from)) return TCaptionPanel::focusNextPrevChild(next);
  const auto step = [next](QWidget* control) {
    return next ? control->nextInFocusChain() : control->previousInFocusChain();
  };
  // The chain of focus goes round the whole main window, so it comes back to the focused control at the latest.
  for (QWidget* control = step(from); control && control != from; control = step(control)) {
    if (!TakesTab(*this, *control)) continue;
    control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return true;
}

void TMDIFrame::AdjustBounds(QRect& bounds) {
  if (fLayer) bounds = fLayer->SnapFrame(this, bounds);
  TCaptionPanel::AdjustBounds(bounds);
  if (fLayer) fAnchors = TouchedEdges(bounds, fLayer->SheetRect());
}

void TMDIFrame::ActiveChanged() {
  TCaptionPanel::ActiveChanged();
  if (fLayer && Activity() != TActivity::acInactive && (fLayer->ActiveFrame() != this || fLayer->MRU(0) != this)) {
    fLayer->SetActive(this);
  }
}

void TMDIFrame::StatusChanged() {
  if (!fLayer) return;
  // A frame restored on a sheet that has changed its size since takes the place that the drawing gives it now.
  if (Status() == TWindowState::wsNormal && fLayer->KeepsDrawing(this)) fLayer->PlaceDrawing();
  fLayer->Validate(this);
}

QSize TMDIFrame::WorkSize(int width) const {
  const QSize around = size() - ClientRect().size();
  const QSize work = fChild && !fStandsIn ? fChild->WorkingSize(width - around.width()) : QSize();
  return work.isValid() ? minimumSize().expandedTo(around + work) : minimumSize();
}

QSize TMDIFrame::ScrollingSize(int width) const {
  const QSize scrolling = fChild && !fStandsIn ? fChild->ScrollingWorkSize() : QSize();
  return scrolling.isValid() ? minimumSize().expandedTo(size() - ClientRect().size() + scrolling) : WorkSize(width);
}

QSize TMDIFrame::WorkingSize(int width) const {
  return CaptionedSize(FittedCaption()).expandedTo(WorkSize(width));
}

QSize TMDIFrame::WorkingSize(int width, int more) const {
  const int part = fChild && !fStandsIn ? fChild->SpareWorkHeight() : 0;
  return WorkingSize(width) + QSize(0, more * part);
}

QSize TMDIFrame::WantedSize(int width) const {
  const int wanted = fChild && !fStandsIn ? fChild->WantedWorkHeight() : 0;
  return WorkingSize(width) + QSize(0, wanted);
}

QSize TMDIFrame::HeadingSize(int width) const {
  const int spare = fChild && !fStandsIn ? fChild->SpareWorkHeight() : 0;
  const QSize working = WorkingSize(width);
  return {working.width(), std::max(working.height() - spare, CaptionedSize(FittedCaption()).height())};
}

void TMDIFrame::WorkChanged() {
  // The room that the work needs, whatever the caption, which a sheet that holds its drawing cuts where the drawing
  // gives it less: a window that comes to name what it shows keeps its place. On a sheet where a window that the user
  // can't size scrolls its controls every window is laid out so, and that one for the least room that it scrolls them
  // in.
  const bool scrolling = fLayer && fLayer->Scrolling();
  ClaimRoom(scrolling && !Options().Has(TPanelOption::poSizeable) ? ScrollingSize(width()) : WorkSize(width()));
}

QString TMDIFrame::KeptCaptionEnd() const {
  const QString caption = Caption();
  const QString uncounted = UncountedCaption();
  if (caption == uncounted) return {};
  return caption.mid(std::ranges::mismatch(caption, uncounted).in1 - caption.begin());
}

QString TMDIFrame::KeptOwnCaption() const {
  if (fFittedCaption.isNull()) return {};
  // The fitted caption is the window's own name and the count that ends the caption.
  const QString count = KeptCaptionEnd();
  if (!fFittedCaption.endsWith(count)) return {};
  const QString own = fFittedCaption.chopped(count.size());
  const QString caption = Caption();
  const qsizetype at = own.isEmpty() ? -1 : caption.lastIndexOf(own);
  return at > 0 ? caption.mid(at) : QString();
}

void TMDIFrame::ClaimRoom(QSize least) {
  if (!fLayer || Status() != TWindowState::wsNormal || isHidden()) return;
  if ((width() < least.width() || height() < least.height()) && fLayer->KeepsDrawing()) fLayer->PlaceDrawing();
}

}  // namespace salvent
