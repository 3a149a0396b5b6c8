#include "ui/desktop/windows/BaseChild.h"

#include "foundation/xml/XmlUtils.h"
#include "platform/Format.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/menus/MenuUtils.h"
#include "ui/toolkit/images/ImageList.h"

namespace salvent {

using enum THeaderPosition;
using enum TWindowState;

namespace {

constexpr QSize DesignSize{800, 416};
constexpr QSize FallbackFrameSize{200, 100};

TMDIManager& Desktop() {
  return ShellServices().MDIManager();
}

std::int64_t Area(const QRect& rect) {
  return std::int64_t{rect.width()} * rect.height();
}

/// The number that a stored window's caption shows; one that a damaged desktop holds as no number, or as less than
/// none, leaves the window as it is rather than cost the user the window.
int StoredInstance(const TXmlNode& node, int current) {
  const int index = LoadIntegerDef(node, current);
  return index >= 0 ? index : current;
}

}  // namespace

TfrBaseChild::TfrBaseChild(QWidget* owner) : TfrBase(owner) {
  resize(DesignSize);
  MoveToSheet->OnPopup = [this] { Desktop().PopulateMoveToLayerMenu(MoveToSheet); };
  CaptionTop->OnExecute = [this] { MoveHeader(hpTop); };
  CaptionLeft->OnExecute = [this] { MoveHeader(hpLeft); };
  CaptionTiny->OnExecute = [this] { ChangeHeader([](TPanelHeader& header) { header.TinySize = !header.TinySize; }); };
  CaptionHide->OnExecute = [this] { ChangeHeader([](TPanelHeader& header) { header.Visible = false; }); };
  CaptionHide->setVisible(false);
  BuildCaptionMenu();
  On(CaptionMenu, &QMenu::aboutToShow, &TfrBaseChild::CaptionMenuPopup);
}

void TfrBaseChild::BuildCaptionMenu() {
  const auto addMainAction = [this](const QString& name) {
    if (TAction* action = HasShellServices() ? ShellServices().FindAction(name) : nullptr)
      CaptionMenu->addAction(action);
  };
  AddItems(WinHeader, {CaptionTop, CaptionLeft, nullptr, CaptionHide, CaptionTiny});
  addMainAction("CopyWindow");
  AddItems(CaptionMenu, {MoveToSheet});
  addMainAction("AlwaysOnTop");
  AddItems(CaptionMenu, {nullptr, WinHeader, nullptr});
  addMainAction("CloseWindow");
}

void TfrBaseChild::CaptionMenuPopup() {
  if (!fFrame) return;
  const TPanelHeader& header = fFrame->Header();
  CaptionTop->SetChecked(header.Visible && header.Position == hpTop);
  CaptionLeft->SetChecked(header.Visible && header.Position == hpLeft);
  CaptionHide->SetChecked(!header.Visible);
  CaptionTiny->SetChecked(header.TinySize);
}

/// The header shows afterwards, unless the change hides it.
void TfrBaseChild::ChangeHeader(const std::function<void(TPanelHeader&)>& change) {
  if (!fFrame) return;
  TPanelHeader header = fFrame->Header();
  header.Visible = true;
  change(header);
  fFrame->SetHeader(header);
}

void TfrBaseChild::MoveHeader(THeaderPosition position) {
  if (fFrame && fFrame->Header().Position != position && fFrame->Status() == wsMinimized) fFrame->Restore();
  ChangeHeader([position](TPanelHeader& header) { header.Position = position; });
}

const TChildClass& TfrBaseChild::Class() const {
  return fClass ? *fClass : ClassOf<TfrBaseChild>();
}

PVynContext TfrBaseChild::DisplayContext() const {
  const auto* display = dynamic_cast<const IVynDisplay*>(this);
  return display ? display->GetContext() : nullptr;
}

void TfrBaseChild::SetCaption(const QString& caption) {
  SetCaption(caption, caption);
}

void TfrBaseChild::SetCaption(const QString& caption, const QString& uncounted, const QString& fitted) {
  bool changed = std::exchange(fUncountedCaption, uncounted) != uncounted;
  changed = std::exchange(fFittedCaption, fitted) != fitted || changed;
  if (std::exchange(fCaption, caption) != caption || changed) UpdateCaption();
}

void TfrBaseChild::SetInstanceIndex(int index) {
  if (std::exchange(fInstanceIndex, index) != index) UpdateCaption();
}

void TfrBaseChild::UpdateCaption() {
  if (!fFrame) return;
  const bool numbered = fInstanceIndex != 0 && !Class().Behaviour.Has(cbNoInstanceIndex);
  const auto number = [&](const QString& caption) {
    return numbered ? Format("%s: %d", caption, fInstanceIndex) : caption;
  };
  fFrame->SetCaption(number(fCaption));
  fFrame->SetUncountedCaption(number(fUncountedCaption));
  fFrame->SetFittedCaption(fFittedCaption.isNull() ? QString() : number(fFittedCaption));
}

TVynMarketType TfrBaseChild::Market() const {
  const TMDIBoard* board = fFrame && fFrame->Layer() ? fFrame->Layer()->Owner() : Desktop().GetActiveBoard();
  return board ? static_cast<const TQRABoard*>(board)->Market : mktAnything;
}

void TfrBaseChild::SetFrame(TMDIFrame* frame) {
  if (frame == fFrame) return;
  if (fFrame) fFrame->SetPopupMenu(nullptr);
  fFrame = frame;
  if (!frame) return;
  frame->SetPopupMenu(CaptionMenu);
  FrameSetup();
  UpdateCaption();
}

void TfrBaseChild::FrameSetup() {
  fFrame->SetImages(&Images());
  fDesignSize = size();
  fFrame->RequestSize(fDesignSize);
}

void TfrBaseChild::Display() {
  if (fFrame) {
    // A frame that shows already stays where it is while most of it is in sight: a sheet that has shrunk since may
    // have cut it, which doesn't make it the next one of the cascade, over the others.
    const bool shown = !fFrame->isHidden();
    if (shown) fFrame->SetLocation(fFrame->Location());
    const bool inside = !shown && Desktop().Snapping().KeepInside;
    if (OutOfScreen(inside)) fFrame->ResetLocation();
    const bool cascaded = !fFrame->HasLocation();
    fFrame->Display();
    if (inside && cascaded) FitCascaded();
    if (fDisplayCount == 0 && Desktop().Status() == mdiRegular) fFrame->SetFocus();
  }
  ++fDisplayCount;
}

void TfrBaseChild::Activate(const PVynContext& /*context*/) {
  if (!fFrame) return;
  const TSnappingPause pause(Desktop().Snapping());
  if (fFrame->Status() == wsMinimized) fFrame->Restore();
  if (fFrame->size().isEmpty()) fFrame->resize(FallbackFrameSize);
  if (fFrame->y() < 0) fFrame->move(fFrame->x(), 0);
  if (OutOfScreen()) {
    // A sheet drawn for a wider screen may have squeezed the window out of sight to a sliver; it comes back at least
    // at the size that it opens at, as far as the sheet has room, so that it shows what it holds. A window that the
    // user can't size keeps its size, which is that of its controls.
    const QRect sheet = fFrame->Layer()->SheetRect();
    if (!fDesignSize.isEmpty() && !sheet.isEmpty() && fFrame->Options().Has(TPanelOption::poSizeable))
      fFrame->RequestSize(fFrame->size().expandedTo(fDesignSize).boundedTo(sheet.size()));
    fFrame->ResetLocation();
    fFrame->Display();
  }
  fFrame->BringIntoView();
  // It comes over the others as it is chosen, and not only once the focus that it takes reaches it, which the focus
  // doesn't while the main window isn't the active one.
  fFrame->raise();
  fFrame->Flash(true);
  fFrame->SetFocus();
}

/// A window that opens at the next place of the cascade, of the size that it opens at, can reach past a small sheet,
/// such as that of a laptop's screen at 200%, and hide its caption's buttons: it gives way to the room that the sheet
/// leaves it there, down to what shows its caption and some of its work, and comes inside as far as that lets it.
void TfrBaseChild::FitCascaded() {
  TMDILayer* layer = fFrame->Layer();
  const QRect sheet = layer ? layer->SheetRect() : QRect();
  if (sheet.isEmpty() || sheet.contains(fFrame->geometry()) || fFrame->Status() != wsNormal) return;
  if (fFrame->Options().Has(TPanelOption::poSizeable)) {
    const QSize room(sheet.right() + 1 - fFrame->x(), sheet.bottom() + 1 - fFrame->y());
    const QSize fitted = fFrame->size().boundedTo(room);
    fUnfittedSize = fFrame->size();
    fFrame->RequestSize(fitted.expandedTo(fFrame->WorkingSize(fitted.width())).boundedTo(sheet.size()));
    layer->Validate(fFrame);
    fFittedSize = fFrame->size();
  }
  fFrame->BringIntoView();
}

bool TfrBaseChild::OutOfScreen() const {
  return OutOfScreen(Desktop().Snapping().KeepInside);
}

bool TfrBaseChild::OutOfScreen(bool whole) const {
  if (!fFrame || !fFrame->Layer()) return false;
  const QRect bounds(fFrame->Location(), fFrame->size());
  const QRect visible = bounds & fFrame->Layer()->SheetRect();
  if (visible.isEmpty()) return true;
  return whole ? visible != bounds : Area(bounds) > 4 * Area(visible);
}

void TfrBaseChild::SaveLayout(const TXmlNode& node, TLayoutMode mode) {
  node.RemoveAllChildren();
  if (const QString code = LayoutCodeShort(); mode != lmTemplate && !code.isEmpty()) node.SetAttr("Code", code);
  DoSaveLayout(node, mode);
}

void TfrBaseChild::LoadLayout(const TXmlNode& node, TLayoutMode mode) {
  const TSnappingPause pause(Desktop().Snapping());
  Guarded([&] { DoLoadLayout(node, mode); });
}

void TfrBaseChild::DoSaveLayout(const TXmlNode& node, TLayoutMode mode) {
  if (!fFrame) return;
  const TXmlNode position = node.AppendElement("Position");
  QRect bounds = fFrame->NormalRect();
  if (mode == lmLastUsed && !fFittedSize.isEmpty() && bounds.size() == fFittedSize) bounds.setSize(fUnfittedSize);
  SaveBounds(position, bounds, mode != lmTemplate);
  if (mode == lmTemplate) return;

  const TPanelHeader& header = fFrame->Header();
  if (fFrame->Status() == wsMinimized) position.SetBoolAttr("minimized", true);
  if (fFrame->Status() == wsMaximized) position.SetBoolAttr("maximized", true);
  if (!header.Visible) position.SetAttr("header", "hide");
  if (header.Position == hpLeft) position.SetAttr("align", "left");
  if (header.TinySize) position.SetBoolAttr("tiny", true);
  if (mode == lmComplete && fInstanceIndex != 0) SetChildValue(node, "Instance", fInstanceIndex);
}

void TfrBaseChild::DoLoadLayout(const TXmlNode& node, TLayoutMode mode) {
  const TXmlNode position = node.Child("Position");
  if (!position || !fFrame) return;
  QRect bounds = fFrame->geometry();
  LoadBounds(position, bounds, mode != lmTemplate, fFrame->Layer()->SheetRect());
  if (mode == lmTemplate) return fFrame->resize(bounds.size());

  TPanelHeader header = fFrame->Header();
  if (position.GetAttr("align") == "left") header.Position = hpLeft;
  if (position.GetAttr("header") == "hide") header.Visible = false;
  header.TinySize = position.GetBoolAttr("tiny");
  fFrame->SetHeader(header);

  fFrame->setGeometry(bounds);
  if (position.GetBoolAttr("minimized")) {
    // A window that the user has just asked for must not open minimized because its model is.
    if (mode == lmComplete) fFrame->Minimize();
  } else if (position.GetBoolAttr("maximized")) {
    fFrame->Maximize();
  }
  fFrame->SetLocation(fFrame->pos());
  if (mode == lmComplete) SetInstanceIndex(StoredInstance(node.Child("Instance"), fInstanceIndex));
}

TfrBaseChild* ChildByFrame(const TMDIFrame* frame) {
  return frame ? dynamic_cast<TfrBaseChild*>(frame->Child()) : nullptr;
}

}  // namespace salvent
