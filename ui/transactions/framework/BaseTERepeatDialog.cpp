#include "ui/transactions/framework/BaseTERepeatDialog.h"

#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/storage/ParamsStorage.h"

namespace salvent {

TdlgBaseTERepeat::TdlgBaseTERepeat(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SaveLastUsedParams = true;
  Again->setToolTip("Fill the form using previous order parameters (Ctrl+R)");
  WhenClicked(Again, &TdlgBaseTERepeat::AgainClick);
  ModeHint->setWordWrap(true);
  ModeHint->hide();
}

void TdlgBaseTERepeat::SetContent(const TLayoutItem& content) {
  HintControl = ModeHint;
  SetLayout(MinWidth(Column{content, ModeHint, Buttons{Again, Stretch(), Ok, Cancel}}, MinWidthInDigits));
}

void TdlgBaseTERepeat::AfterConstruction() {
  if (Mode() == dmEdit) {
    Again->setText(TText{"RestoreButton", "Restore"}());
    Again->setToolTip({});
    Again->show();
    // Escape must not abandon the withdrawn order.
    SetCancelButton(Again);
  } else if (!IsEntering()) {
    Again->hide();
  }
  TdlgBaseTE::AfterConstruction();
}

const TVynParams* TdlgBaseTERepeat::GetLastParams() const {
  for (const QString& name : {StorageName(), TransactionName}) {
    if (const auto& params = Settings().Storage().Find(name).Params) return &*params;
  }
  return nullptr;
}

bool TdlgBaseTERepeat::CanRepeat() const {
  return !Executing() && ModalResult() == mrNone && (Mode() == dmEdit ? OrderWithdrawn() : GetLastParams() != nullptr);
}

void TdlgBaseTERepeat::UpdateActions() {
  TdlgBaseTE::UpdateActions();
  RepeatControl->setEnabled(CanRepeat());
  // Once the order is in again, nothing is left to restore, and Escape closes the dialog as elsewhere.
  if (Mode() == dmEdit && !OrderWithdrawn() && CancelButton() == Again) SetCancelButton(Cancel);
}

bool TdlgBaseTERepeat::KeyDown(const TKeyStroke& stroke) {
  if (!stroke.Is(Qt::Key_R, Qt::ControlModifier) || !IsEntering() || !RepeatControl->isVisible()) {
    return TdlgBaseTE::KeyDown(stroke);
  }
  AgainClick();
  return true;
}

void TdlgBaseTERepeat::AgainClick() {
  if (!CanRepeat()) return;
  if (IsEntering()) {
    RepeatParams(*GetLastParams());
  } else if (OriginalParams()) {
    Restore(TransactionName, *OriginalParams());
  }
}

}  // namespace salvent
