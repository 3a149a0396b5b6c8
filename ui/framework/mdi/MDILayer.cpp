#include "ui/framework/mdi/MDILayer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/Exceptions.h"
#include "ui/framework/mdi/MDIBoard.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDIPanel.h"
#include "ui/framework/mdi/MDISystem.h"

namespace salvent {

using enum TMDIEventType;

QString ShortName(const QString& text) {
  return text.size() < 36 ? text : text.left(32) + "...";
}

TMDILayer::~TMDILayer() {
  fOwner = nullptr;
  TMDILayer::Clear();
}

int TMDILayer::Index() const {
  return fOwner ? fOwner->IndexOf(this) : -1;
}

QRect TMDILayer::SheetRect() const {
  return fPanel ? fPanel->contentsRect() : QRect();
}

void TMDILayer::SetCaption(const QString& caption) {
  if (std::exchange(fCaption, caption) != caption) Notify(mdiLayerUpdate);
}

void TMDILayer::SetIcon(int icon) {
  if (std::exchange(fIcon, icon) != icon) Notify(mdiLayerUpdate);
}

TMDIFrame* TMDILayer::Item(int index) const {
  CheckListIndex(index, Count());
  return fItems[index];
}

int TMDILayer::IndexOf(const TMDIFrame* frame) const {
  const auto found = std::find(fItems.begin(), fItems.end(), frame);
  return found == fItems.end() ? -1 : static_cast<int>(found - fItems.begin());
}

TMDIFrame* TMDILayer::MRU(int index) const {
  CheckListIndex(index, Count());
  return fOrder[index];
}

void TMDILayer::SetActive(TMDIFrame* frame) {
  const auto used = std::find(fOrder.begin(), fOrder.end(), frame);
  fActive = used == fOrder.end() ? nullptr : frame;
  if (fActive) {
    std::rotate(fOrder.begin(), used, used + 1);
    const bool shown = fOwner && fOwner->Active() == Index() && frame->isVisible() && frame->isEnabled();
    if (shown && frame->isActiveWindow() && !frame->HoldsFocus()) frame->SetFocus();
  }
  Notify(mdiFrameSwitch, Active());
}

TMDIFrame* TMDILayer::Append(IMDIChild* child) {
  std::unique_ptr<TMDIFrame> frame = fOwner->Factory().CreateFrame();
  frame->SetChild(child);
  TMDIFrame* added = frame.release();
  InsertFrame(Count(), added);
  return added;
}

void TMDILayer::InsertFrame(int index, TMDIFrame* frame) {
  CheckListIndex(index, Count() + (frame->fLayer == this ? 0 : 1));
  if (frame->fLayer) frame->fLayer->RemoveFrame(frame);
  fOrder.insert(fOrder.end() - index, frame);
  fItems.insert(fItems.begin() + index, frame);
  frame->fLayer = this;

  if (fPanel && frame->parentWidget() != fPanel) {
    const bool shown = !frame->isHidden();
    if (frame->HoldsFocus()) frame->window()->focusWidget()->clearFocus();
    frame->setParent(fPanel);
    frame->setVisible(shown);
  }
  Validate(frame);
  Notify(mdiFrameInsert, index);
}

void TMDILayer::RemoveFrame(TMDIFrame* frame) {
  Guarded([&] { Notify(mdiFrameRemove, IndexOf(frame)); });
  const bool beforeActive = IndexOf(frame) < Active();
  std::erase(fItems, frame);
  std::erase(fOrder, frame);
  frame->fLayer = nullptr;

  if (fItems.empty() || frame == fActive) {
    SetActive(fOrder.empty() ? nullptr : fOrder.front());
  } else if (beforeActive) {
    Notify(mdiFrameSwitch, Active());
  }
}

void TMDILayer::Clear() {
  while (!fItems.empty()) delete fItems.back();
  fAutoCount = 0;
}

/// An always-on-top window keeps the focus across a change of sheets.
void TMDILayer::PutInFront() {
  if (fPanel && Index() > 0) fPanel->show();
  if (Index() <= 0 || fItems.empty()) return;
  const TMDIFrame* onTop = fOwner->Item(0)->ActiveFrame();
  if (!onTop || onTop->Activity() == TActivity::acInactive) SetActive(fOrder.front());
}

QPoint TMDILayer::AutoLocation() {
  const int step = std::exchange(fAutoCount, (fAutoCount + 1) % 8);
  return {16 * step, 16 * step};
}

void TMDILayer::Validate(TMDIFrame* frame) {
  if (!fPanel) return;
  for (TMDIFrame* item : fItems) {
    if (!frame || item == frame) item->fAnchors = TouchedEdges(item->geometry(), SheetRect());
  }
}

QRect TMDILayer::SnapFrame(const TMDIFrame* frame, const QRect& proposed) const {
  if (!fOwner || !fOwner->Owner()) return proposed;
  std::vector<QRect> partners;
  const auto addPartners = [&](const TMDILayer* layer) {
    for (const TMDIFrame* other : layer->fItems) {
      if (other != frame && !other->isHidden()) partners.push_back(other->geometry());
    }
  };
  addPartners(fOwner->Item(0));
  if (const int index = Index() > 0 ? Index() : fOwner->Active(); index > 0) addPartners(fOwner->Item(index));
  return SnapBounds(fOwner->Owner()->Snapping(), frame->geometry(), proposed, SheetRect(), partners);
}

/// The size before the first one was never seen, so frames follow no edge from it.
void TMDILayer::RealignFrames(bool firstSize) {
  std::vector<QRect> before;
  for (TMDIFrame* frame : fItems) {
    before.push_back(frame->geometry());
    if (frame->Status() == TWindowState::wsMaximized) {
      frame->setGeometry(SheetRect());
    } else if (firstSize) {
      Validate(frame);
    } else {
      frame->setGeometry(RealignBounds(frame->geometry(), frame->fAnchors, SheetRect()));
    }
  }
  if (!firstSize) KeepTiles(before);
}

/// A frame whose side lay against a frame that has just followed an edge of the sheet keeps lying against it, so that
/// tiled frames stay tiled: the one that the sheet moves up never covers the caption of the one above it, nor leaves a
/// gap when it moves down. The frame above gives way down to its least size; the one that moved gives the rest.
void TMDILayer::KeepTiles(const std::vector<QRect>& before) {
  // The snapping grid may leave a pixel or two between frames that the user has put side by side; the gap stays.
  constexpr int Gap = 2;
  const auto tiled = [&](std::size_t index) {
    return fItems[index]->Status() == TWindowState::wsNormal && !fItems[index]->isHidden();
  };
  for (std::size_t index = 0; index < fItems.size(); ++index) {
    TMDIFrame* frame = fItems[index];
    const QRect was = before[index];
    const QRect moved = frame->geometry();
    if (!tiled(index)) continue;
    for (std::size_t other = 0; other < fItems.size(); ++other) {
      if (other == index || !tiled(other)) continue;
      TMDIFrame* partner = fItems[other];
      const QRect then = before[other];
      // Frames side by side are frames one above the other with the axes swapped.
      for (const bool sideBySide : {false, true}) {
        const auto axes = [sideBySide](const QRect& rect) {
          return sideBySide ? QRect(rect.top(), rect.left(), rect.height(), rect.width()) : rect;
        };
        const auto least = [sideBySide](const TMDIFrame* item) {
          return sideBySide ? item->minimumWidth() : item->minimumHeight();
        };
        const QRect frameWas = axes(was);
        const QRect frameMoved = axes(moved);
        const QRect partnerWas = axes(then);
        const QRect partnerNow = axes(partner->geometry());
        const int gap = partnerWas.top() - frameWas.bottom() - 1;
        if (frameMoved.top() == frameWas.top() && frameMoved.bottom() == frameWas.bottom() &&
            partnerNow.top() != partnerWas.top() && gap >= 0 && gap <= Gap && partnerWas.left() <= frameWas.right() &&
            frameWas.left() <= partnerWas.right()) {
          QRect upper = axes(frame->geometry());
          upper.setBottom(std::max(partnerNow.top() - 1 - gap, upper.top() + least(frame) - 1));
          frame->setGeometry(axes(upper));
          QRect lower = partnerNow;
          lower.setTop(std::max(lower.top(), upper.bottom() + 1 + gap));
          if (lower != partnerNow && lower.height() >= least(partner)) partner->setGeometry(axes(lower));
        }
      }
    }
  }
}

void TMDILayer::Notify(TMDIEventType type, int frame) const {
  if (const int index = Index(); index >= 0) fOwner->Notify(type, index, frame);
}

}  // namespace salvent
