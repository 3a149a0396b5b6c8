#include "ui/framework/mdi/MDILayer.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Exceptions.h"
#include "ui/framework/mdi/MDIBoard.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDIPanel.h"
#include "ui/framework/mdi/MDISystem.h"
#include "ui/framework/mdi/Retiling.h"

namespace salvent {
namespace {

/// The rows that a table shows where its sheet has the room: the first and two more.
constexpr int FewRows = 3;

}  // namespace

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
  frame->fDrawn = QRect();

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
  if (KeepsDrawing()) return PlaceDrawing();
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

void TMDILayer::KeepTiles(const std::vector<QRect>& before) {
  std::vector<QRect> was = before;
  std::vector<QRect> after;
  std::vector<QSize> least;
  for (std::size_t index = 0; index < fItems.size(); ++index) {
    const TMDIFrame* frame = fItems[index];
    if (frame->Status() != TWindowState::wsNormal || frame->isHidden()) was[index] = QRect();
    after.push_back(frame->geometry());
    least.push_back(frame->minimumSize());
  }
  salvent::KeepTiles(was, after, least);
  for (std::size_t index = 0; index < fItems.size(); ++index) {
    if (!was[index].isNull()) fItems[index]->setGeometry(after[index]);
  }
}

void TMDILayer::SetDrawnBounds(TMDIFrame* frame, const QRect& drawn) {
  if (frame && frame->fLayer == this) frame->fDrawn = drawn;
}

void TMDILayer::FitDrawing(const QRect& drawing) {
  fDrawing = fPanel && !drawing.isEmpty() ? drawing : QRect();
  fScrolling = false;
  if (fDrawing.isNull()) return;
  Qt::Orientations fitted;
  const std::vector<QRect> drawn = DrawnBounds(fitted, fScrolling);
  for (std::size_t index = 0; index < fItems.size(); ++index) {
    TMDIFrame* frame = fItems[index];
    if (drawn[index].isNull()) continue;
    if (frame->Status() == TWindowState::wsNormal) frame->setGeometry(drawn[index]);
    frame->fPlaced = drawn[index];
  }
  Validate();
}

bool TMDILayer::KeepsDrawing(const TMDIFrame* except) {
  const bool kept = fPanel && !fDrawing.isNull() && std::ranges::none_of(fItems, [&](const TMDIFrame* frame) {
                      return frame != except && !frame->fDrawn.isNull() && frame->Status() == TWindowState::wsNormal &&
                             !frame->isHidden() && frame->geometry() != frame->fPlaced;
                    });
  if (!kept) {
    fDrawing = QRect();
    fScrolling = false;
  }
  return kept;
}

std::vector<QRect> TMDILayer::DrawnBounds(Qt::Orientations& fitted, bool& scrolling) const {
  scrolling = false;
  std::vector<QRect> bounds = SqueezedDrawing(fitted);
  if (fitted == (Qt::Horizontal | Qt::Vertical)) return bounds;
  // A few rows of every table where the sheet has the room, else two.
  for (const int more : {FewRows - 1, 1}) {
    if (ShowsAll(bounds, more)) return bounds;
    std::vector<QRect> retiled = RetiledDrawing(more, false);
    if (!retiled.empty()) return retiled;
  }
  // A sheet with no room for that, such as a laptop's screen at 200% for the takers', has the windows that the user
  // can't size scroll their controls, and every table show its header and a row, its caption cut where need be.
  std::vector<QRect> scrolled = RetiledDrawing(0, true);
  if (scrolled.empty()) return bounds;
  scrolling = true;
  return scrolled;
}

bool TMDILayer::ShowsAll(const std::vector<QRect>& bounds, int more) const {
  const QRect sheet = SheetRect();
  for (std::size_t index = 0; index < bounds.size(); ++index) {
    if (bounds[index].isNull()) continue;
    if (!sheet.contains(bounds[index])) return false;
    for (std::size_t other = 0; other < index; ++other) {
      if (bounds[index].intersects(bounds[other])) return false;
    }
    const TMDIFrame* frame = fItems[index];
    if (!frame->Options().Has(TPanelOption::poSizeable)) continue;
    if (bounds[index].height() < frame->WorkingSize(bounds[index].width(), more).height()) return false;
  }
  return true;
}

std::vector<QRect> TMDILayer::RetiledDrawing(int more, bool scrolling) const {
  std::vector<QRect> drawn;
  std::vector<bool> fixed;
  for (const TMDIFrame* frame : fItems) {
    drawn.push_back(frame->isHidden() ? QRect() : frame->fDrawn);
    fixed.push_back(!frame->Options().Has(TPanelOption::poSizeable));
  }
  // The least width tells a table with the scroll bar that its columns will need on a sheet so small.
  std::vector<QSize> least;
  for (std::size_t index = 0; index < fItems.size(); ++index) {
    const TMDIFrame* frame = fItems[index];
    if (scrolling) {
      least.push_back(fixed[index] ? frame->ScrollingSize(0) : frame->WorkSize(0));
    } else {
      least.push_back(fixed[index] ? frame->WorkSize(0) : frame->WorkingSize(0, more));
    }
  }
  return RetiledBounds(drawn, least, fixed, SheetRect(), scrolling);
}

std::vector<QRect> TMDILayer::SqueezedDrawing(Qt::Orientations& fitted) const {
  const QRect sheet = SheetRect();
  fitted = {};
  fitted.setFlag(Qt::Horizontal, sheet.width() >= fDrawing.width());
  fitted.setFlag(Qt::Vertical, sheet.height() >= fDrawing.height());
  // The drawing fitted to a sheet that is as large as the drawing where this one is smaller, and then squeezed into
  // this one along those axes, so that the frames stay tiled and reach its far edges.
  const QRect fitting(sheet.topLeft(), QSize(fitted.testFlag(Qt::Horizontal) ? sheet.width() : fDrawing.width(),
                                             fitted.testFlag(Qt::Vertical) ? sheet.height() : fDrawing.height()));
  std::vector<QRect> drawn;
  // The sheet squeezes no window below what shows its caption as it stands, with its count of rows, and some of its
  // work, such as a table's header and a row, nor a window that the user can't size either below its drawn size;
  // where those don't fit, the work gives way before the captions, and the captions are cut rather than the windows
  // on the far side reaching out of the sheet. A row of windows parts its edges from those of the row above for the
  // work of its windows, and not for their captions alone, which are cut at their end. Before any of them, a window
  // that has more work to show next, such as a second row, gets the room for it where that leaves every other its
  // work; and before that, every table gets the room for a few rows, where that leaves a window that the user can't
  // size its drawn size, or else the size that its controls need, which is its work.
  enum { Rows, Tight, Wanted, Working, Captioned, Least };
  std::vector<std::vector<QSize>> least(6);
  std::vector<QSize> work;
  const auto sizeable = [](const TMDIFrame* frame) { return frame->Options().Has(TPanelOption::poSizeable); };
  const auto rows = [](const TMDIFrame* frame, int width) {
    return frame->WantedSize(width).expandedTo(frame->WorkingSize(width, FewRows - 1));
  };
  for (const TMDIFrame* frame : fItems) {
    drawn.push_back(frame->isHidden() ? QRect() : frame->fDrawn);
    const QSize fixed = frame->minimumSize().expandedTo(frame->fDrawn.size());
    least[Rows].push_back(sizeable(frame) ? rows(frame, frame->fDrawn.width()) : fixed);
    least[Tight].push_back(sizeable(frame) ? least[Rows].back() : frame->WorkSize(frame->fDrawn.width()));
    least[Wanted].push_back(sizeable(frame) ? frame->WantedSize(frame->fDrawn.width()) : fixed);
    least[Working].push_back(sizeable(frame) ? frame->WorkingSize(frame->fDrawn.width()) : fixed);
    least[Captioned].push_back(sizeable(frame) ? frame->CaptionedSize(frame->FittedCaption()) : fixed);
    least[Least].push_back(sizeable(frame) ? frame->minimumSize() : fixed);
    work.push_back(sizeable(frame) ? frame->WorkSize(frame->fDrawn.width()) : least[Tight].back());
  }
  const std::vector<QRect> fits = FittedBounds(drawn, fDrawing, fitting, fitted);
  std::vector<QRect> across =
      fitted.testFlag(Qt::Horizontal) ? fits : SqueezedBounds(fits, fitting, sheet, least, work, Qt::Horizontal);
  if (fitted.testFlag(Qt::Vertical)) return across;
  // A window's work may need more height where it is narrower, as a table's columns that it no longer shows all of
  // need a scroll bar below them; and none where they all fit.
  for (std::size_t index = 0; index < fItems.size(); ++index) {
    if (across[index].isNull() || !sizeable(fItems[index])) continue;
    least[Rows][index] = least[Tight][index] = rows(fItems[index], across[index].width());
    least[Wanted][index] = fItems[index]->WantedSize(across[index].width());
    least[Working][index] = fItems[index]->WorkingSize(across[index].width());
    work[index] = fItems[index]->WorkSize(across[index].width());
  }
  std::vector<QRect> bounds = SqueezedBounds(across, fitting, sheet, least, work, Qt::Vertical);
  // Where the work of every window doesn't fit the sheet's height, the lowest of those left short of theirs gives its
  // work up first, so that the windows above it show theirs whole rather than every one a part: first the part that
  // it can spare, such as a table's row below its header, then the rest.
  while (true) {
    std::optional<std::size_t> lowest;
    for (std::size_t index = 0; index < bounds.size(); ++index) {
      const int working = std::min(least[Working][index].height(), fits[index].height());
      if (bounds[index].isNull() || bounds[index].height() >= working || working <= least[Captioned][index].height())
        continue;
      const auto depth = [&](std::size_t item) { return std::pair(bounds[item].bottom(), bounds[item].top()); };
      if (!lowest || depth(index) > depth(*lowest)) lowest = index;
    }
    if (!lowest) break;
    QSize& given = least[Working][*lowest];
    const int heading = fItems[*lowest]->HeadingSize(across[*lowest].width()).height();
    given.setHeight(given.height() > heading ? heading : least[Captioned][*lowest].height());
    for (const int tier : {Rows, Tight, Wanted}) least[tier][*lowest].setHeight(given.height());
    work[*lowest].setHeight(std::min(work[*lowest].height(), given.height()));
    bounds = SqueezedBounds(across, fitting, sheet, least, work, Qt::Vertical);
  }
  return bounds;
}

void TMDILayer::PlaceDrawing() {
  Qt::Orientations fitted;
  const std::vector<QRect> drawn = DrawnBounds(fitted, fScrolling);
  const QRect sheet = SheetRect();
  for (std::size_t index = 0; index < fItems.size(); ++index) {
    TMDIFrame* frame = fItems[index];
    if (frame->Status() == TWindowState::wsMaximized) {
      frame->setGeometry(sheet);
    } else if (frame->Status() == TWindowState::wsNormal && !drawn[index].isNull()) {
      frame->setGeometry(drawn[index]);
    } else {
      frame->setGeometry(RealignBounds(frame->geometry(), frame->fAnchors, sheet));
    }
    if (drawn[index].isNull()) continue;
    frame->fPlaced = drawn[index];
    frame->fAnchors = TouchedEdges(frame->geometry(), sheet);
  }
}

void TMDILayer::Notify(TMDIEventType type, int frame) const {
  if (const int index = Index(); index >= 0) fOwner->Notify(type, index, frame);
}

}  // namespace salvent
