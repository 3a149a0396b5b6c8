#include "ui/transactions/framework/BaseTransFrame.h"

#include <QGroupBox>
#include <QLineEdit>

#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/layout/ReadingOrder.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {
namespace {

bool IsReadOnlyEdit(const QWidget* control) {
  const auto* edit = qobject_cast<const QLineEdit*>(control);
  return edit && edit->isReadOnly() && !qobject_cast<const TVynLookupCombo*>(edit);
}

/// The children of any other control are its parts, whose state it keeps itself.
bool HoldsControls(const QWidget* control) {
  return control->focusPolicy() == Qt::NoFocus || qobject_cast<const QGroupBox*>(control);
}

}  // namespace

TdlgBaseTransaction* TfrmBaseTransaction::Dialog() const {
  if (auto* dialog = qobject_cast<TdlgBaseTransaction*>(ParentForm())) return dialog;
  throw EInvalidOperation(
      Format("Transaction Element frame (%s: %s) is only allowed on TdlgBaseTransaction class descendants",
             objectName(), ClassName()));
}

bool TfrmBaseTransaction::Enabled() const {
  return OwnEnabled(this);
}

void TfrmBaseTransaction::SetEnabled(bool enabled) {
  if (enabled == Enabled()) return;
  setEnabled(enabled);
  if (!Dialog()->Executing()) DoEnable(this, enabled);
}

void TfrmBaseTransaction::DoEnable(QWidget* container, bool enabled) {
  for (QWidget* control : ChildControls(container)) {
    if (auto* frame = qobject_cast<TfrmBaseTransaction*>(control)) {
      frame->SetEnabled(enabled);
    } else if (!IsReadOnlyEdit(control)) {
      control->setEnabled(enabled);
    }
    if (HoldsControls(control)) DoEnable(control, enabled);
  }
}

void TfrmBaseTransaction::SetFrameEnabled(bool enabled) {
  if (std::exchange(fFrameEnabled, enabled) != enabled) UpdateEnabledState();
}

void TfrmBaseTransaction::SetClearDisabled(bool clear) {
  if (std::exchange(fClearDisabled, clear) != clear) UpdateEnabledState();
}

void TfrmBaseTransaction::InitializeControls() {
  if (IsActionClient) RegisterAsActionClient();
  InitializeColors();
}

void TfrmBaseTransaction::FinalizeControls() {
  if (IsActionClient) UnregisterAsActionClient();
}

bool TfrmBaseTransaction::OnLiveDialog() const {
  const auto* dialog = qobject_cast<const TdlgBaseTransaction*>(ParentForm());
  return dialog && !dialog->IsDestroying();
}

void TfrmBaseTransaction::ReportChange(QObject* sender) {
  if (OnLiveDialog()) Dialog()->FrameChanged(this, sender);
}

}  // namespace salvent
