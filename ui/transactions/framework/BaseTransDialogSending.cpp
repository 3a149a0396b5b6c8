#include <utility>

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/storage/ParamsStorage.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {

QString TdlgBaseTransaction::ConfirmAction(TDialogMode mode) {
  switch (mode) {
    case dmEnter: return TText{"ConfirmEnter", "enter"}();
    case dmEdit:
    case dmCpEdit: return TText{"ConfirmEdit", "change"}();
    case dmAccept: return TText{"ConfirmAccept", "accept"}();
    case dmAmend: return TText{"ConfirmAmend", "amend"}();
    case dmPacket: break;
  }
  return {};
}

bool TdlgBaseTransaction::KeyDown(const TKeyStroke& stroke) {
  if (EnterGoesToRefusal(this, stroke)) return true;
  const bool waits = stroke.Is(Qt::Key_Return) && !qobject_cast<QPushButton*>(focusWidget()) && !InputAccepted();
  return (waits && PointAtEmptyBox(EmptyRequiredBox())) || TdlgBase::KeyDown(stroke);
}

QWidget* TdlgBaseTransaction::EmptyRequiredBox() const {
  const TfrmBaseTransaction* waiting = nullptr;
  IterateFrames(TFrameCode::InputAccepted, [&](const TfrmBaseTransaction& frame) {
    if (!frame.InputAccepted()) waiting = &frame;
    return waiting == nullptr;
  });
  return waiting ? FindEmptyBox(waiting) : nullptr;
}

void TdlgBaseTransaction::AcceptInput() {
  if (fAccepting || ModalResult() != mrNone) return;
  if (PointAtRefusal(FindRefusedBox(this))) return;
  const QPointer<QWidget> edited = focusWidget();
  // Leaving an edit commits what was typed, which may change the answer.
  Ok->setFocus();
  if (!InputAccepted()) return;

  fAccepting = true;
  const auto finish = qScopeGuard([&, alive = QPointer(this)] {
    if (!alive) return;
    fAccepting = false;
    if (ModalResult() != mrNone && !IsModal() && !isVisible()) return Release();
    // The user goes on where they were, unless a check has pointed at another control.
    if (fActiveControl == Ok) fActiveControl = edited;
    if (!Executing() && focusWidget() == Ok && edited && CanFocus(edited)) edited->setFocus();
  });
  OkClick();
}

void TdlgBaseTransaction::OkClick() {
  fMode == dmCpEdit ? EditCpOrder() : EnterOrder();
}

void TdlgBaseTransaction::EnterOrder() {
  TVynParams params;
  GatherParams(params);
  if (fMode == dmAmend) TransactionName = PrepareAmend(params);
  fClass.BeforeExecuteEx(TransactionName, params, fMode);
  fMode == dmPacket ? PutIntoPacket(params) : Execute(TransactionName, params);
}

void TdlgBaseTransaction::PutIntoPacket(TVynParams& params) {
  if (!ValidateParams(params) || !Validate(params)) return;
  StoreParams(params);
  SetCopyOfParams(params);
  SetModalResult(mrOk);
}

void TdlgBaseTransaction::EditCpOrder() {
  TVynParams withdrawal;
  const QString withdrawalName = PrepareCpEdit(withdrawal);
  TVynParams change;
  GatherParams(change);
  fClass.BeforeExecuteEx(TransactionName, change, fMode);
  MultiExecute({{withdrawalName, withdrawal}, {TransactionName, change}}, 1);
}

void TdlgBaseTransaction::Execute(const QString& transName, TVynParams params, bool showSuccess) {
  // A copy, since the caller may pass TransactionName, which the confirmation changes for a while.
  const QString name = transName;
  if (!fRestoring && !(ValidateParams(params) && Validate(params) && Confirmed(name, params))) return;
  PreExecute(name, params);
  StoreParams(params);
  ShowSuccess = showSuccess;
  BeginTransaction();
  SafeExecute(name, params, false);
}

void TdlgBaseTransaction::MultiExecute(std::vector<TTransaction> chain, int index, bool showSuccess) {
  if (index < 0 || index >= std::ssize(chain)) {
    throw EArgumentException("Wrong parameters specified for MultiExecute()");
  }
  auto& [name, params] = chain[index];
  if (chain.size() == 1) return Execute(name, params, showSuccess);
  if (!Validate(params) || (!fRestoring && !Confirmed(name, params))) return;
  StoreParams(params);
  ShowSuccess = showSuccess;
  BeginTransaction();
  fPending.assign(chain.begin(), chain.end());
  ExecuteNext();
}

void TdlgBaseTransaction::ExecuteNext() {
  CheckListIndex(0, std::ssize(fPending));
  const TTransaction next = fPending.front();
  fPending.pop_front();
  SafeExecute(next.name, next.params, !fPending.empty());
}

void TdlgBaseTransaction::Restore(QString transName, TVynParams params, bool showSuccess) {
  const QScopedValueRollback restoring(fRestoring, true);
  fClass.BeforeExecuteEx(transName, params, fMode);
  Execute(transName, params, showSuccess);
}

/// False also when the dialog was closed under one of its questions.
bool TdlgBaseTransaction::Confirmed(const QString& transName, const TVynParams& params) {
  const auto closed = [this] { return ModalResult() == mrCancel || IsDestroying(); };
  if (closed()) return false;
  if (!fClass.GetDialogOptions().Has(tdoConfirmTransactions) && GetConfirmFlags().IsEmpty()) return true;
  const QScopedValueRollback confirmedName(TransactionName, transName);
  return Confirm(params) && !closed();
}

bool TdlgBaseTransaction::Confirm(const TVynParams& params) {
  const QString prompt = ConfirmMessage.isEmpty() ? fClass.ConfirmText(fMode) : ConfirmMessage;
  return DoConfirmTransaction(prompt, TransactionName, params, GetConfirmFlags());
}

bool TdlgBaseTransaction::DoConfirmTransaction(const QString&, const QString&, const TVynParams&, TConfirmFlags) {
  return true;
}

void TdlgBaseTransaction::StoreParams(const TVynParams& params) {
  if (SaveLastUsedParams && fMode != dmAccept && !fRestoring) Settings().Storage().Find(StorageName()).Params = params;
}

void TdlgBaseTransaction::SafeExecute(const QString& transName, const TVynParams& params, bool multi) {
  try {
    DoExecute(transName, params, multi);
  } catch (const std::exception& error) {
    ExecuteDone(false);
    DoExecuteError(error);
  }
}

void TdlgBaseTransaction::DoExecuteError(const std::exception&) {
  throw;
}

void TdlgBaseTransaction::ExecuteDone(bool success) {
  // The changed order, or the withdrawn one restored, is in again: the hint that told it withdrawn no longer holds. Its
  // line stays, so that the buttons below it keep their place under the mouse.
  if (success && std::exchange(fOrderWithdrawn, false) && HintControl) {
    QSizePolicy policy = HintControl->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    HintControl->setSizePolicy(policy);
    HintControl->hide();
  }
  EndTransaction();
  if (success && CloseOnSuccess) SetModalResult(mrOk);
}

void TdlgBaseTransaction::BeginTransaction() {
  if (fTransactionCount++ > 0) return;
  fActiveControl = focusWidget();
  // Otherwise the focus would pass through every control as they are disabled, and run their exit handlers.
  if (fActiveControl) fActiveControl->clearFocus();
  EnableControls(false);
}

void TdlgBaseTransaction::EndTransaction() {
  if (!Executing()) throw EInvalidOperation("EndTransaction without BeginTransaction");
  if (--fTransactionCount > 0) return;
  fPending.clear();
  EnableControls(true);
  if (fActiveControl && CanFocus(fActiveControl)) fActiveControl->setFocus();
  RequestActionUpdate();
}

void TdlgBaseTransaction::EnableControls(bool enable) {
  if (enable) {
    for (const auto& [control, wasEnabled] : std::exchange(fEnabledControls, {})) {
      if (control) control->setEnabled(wasEnabled);
    }
    return;
  }
  for (QObject* component : Components()) {
    auto* control = qobject_cast<QWidget*>(component);
    if (!control) continue;
    fEnabledControls.emplace_back(control, OwnEnabled(control));
    control->setEnabled(false);
  }
}

}  // namespace salvent
