#include "ui/framework/forms/KelmaForm.h"

#include <QScreen>
#include <QWindow>

#include "ui/framework/forms/ScreenPlacement.h"
#include "ui/toolkit/forms/Application.h"

namespace salvent {

void TKelmaForm::SetPopupParent(QWidget* control) {
  QWidget* parent = control ? control->window() : nullptr;
  if (parent == fPopupParent || parent == this) return;
  fPopupParent = parent;
  if (isVisible()) TieToPopupParent();
}

void TKelmaForm::TieToPopupParent() {
  create();
  windowHandle()->setTransientParent(fPopupParent ? fPopupParent->windowHandle() : nullptr);
}

std::optional<QRect> TKelmaForm::GetCenterRect() const {
  const TForm* reference = MainForm();
  if (Position() == TFormPosition::DesktopCenter) {
    if (const auto* owner = qobject_cast<const TForm*>(Owner())) reference = owner;
    if (reference) return WorkAreaOf(reference->Bounds());
  } else if (Position() == TFormPosition::MainFormCenter && reference) {
    return reference->isVisible() && !isMinimized() ? reference->Bounds() : WorkAreaOf(reference->Bounds());
  }
  return std::nullopt;
}

void TKelmaForm::FormShowingChanged(bool showing) {
  if (const auto area = showing ? GetCenterRect() : std::nullopt) CenterOn(*area);
}

void TKelmaForm::CenterOn(const QRect& area) {
  // The frame goes with the form into the work area: a dialog centred on a main window larger than its screen, which
  // the work area pulls back, would otherwise reach past the screen's edge by its frame and title bar.
  const QRect centred = CenteredIn(size(), area);
  move(PlaceInside({centred.topLeft(), size().grownBy(WindowFrameOf(*this))}, WorkAreaOf(area)));
  SetPosition(TFormPosition::Designed);
}

void TKelmaForm::BeforeShown() {
  FormShowingChanged(true);
  if (Position() != TFormPosition::Default && Position() != TFormPosition::Designed) {
    const TForm* owner = GetParentForm(Owner());
    const bool onOwner = owner && Position() == TFormPosition::OwnerFormCenter;
    CenterOn(onOwner ? owner->Bounds() : (MainForm() ? MainForm()->screen() : screen())->availableGeometry());
  }
  TieToPopupParent();
  // The action cycle leaves the main window alone while a modal form is over it.
  if (IsModal() && MainForm() && MainForm() != this) RunActionCycle();
}

}  // namespace salvent
