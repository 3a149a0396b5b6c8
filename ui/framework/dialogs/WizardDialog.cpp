#include "ui/framework/dialogs/WizardDialog.h"

#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {

TWizardDialog::TWizardDialog(QObject* owner, TWizardProcess& process) : TdlgBase(owner), fProcess(process) {
  SetCaption(process.Caption);
  HelpContext = process.HelpContext;
  SetDefaultButton(Finish);
  SetCancelButton(Cancel);
  SetLayout(Column{MinSize(paClient, 84, 21), Separator(), Buttons{Cancel, Space(), GoBack, GoNext, Space(), Finish}});
  WhenClicked(GoBack, &TWizardDialog::GoBackClick);
  WhenClicked(GoNext, &TWizardDialog::GoNextClick);
}

void TWizardDialog::DoShow() {
  ChangeFrame();
  fProcess.Launch();
  UpdateActions();
  TdlgBase::DoShow();
}

void TWizardDialog::DoHide() {
  ReturnCurrentPage();
  ModalResult() == mrOk ? fProcess.Finish() : fProcess.Cancel();
}

void TWizardDialog::UpdateActions() {
  TdlgBase::UpdateActions();
  Cancel->setEnabled(fCurrent && fProcess.CanCancel() && fCurrent->CanCancel());
  GoBack->setEnabled(fCurrent && fProcess.CanGoBack() && fCurrent->CanGoBack());
  GoNext->setEnabled(fCurrent && fProcess.CanGoNext() && fCurrent->CanGoNext());
  Finish->setEnabled(fCurrent && fProcess.CanFinish() && fCurrent->CanFinish());
  if (fCurrent) fCurrent->UpdateActions();
}

void TWizardDialog::GoBackClick() {
  fProcess.GoBack();
  ChangeFrame();
}

void TWizardDialog::GoNextClick() {
  if (fCurrent) fCurrent->Save();
  fProcess.GoNext();
  ChangeFrame();
}

void TWizardDialog::ChangeFrame() {
  ReturnCurrentPage();
  SetCaption(fProcess.Caption);
  fCurrent = fProcess.Frames().value(fProcess.Active());
  if (!fCurrent) return;
  AppendToLayout(paClient, Grow(fCurrent.data()));
  fCurrent->show();
  ArrangeTabOrder();
  SelectFirst(fCurrent);
}

/// Pages belong to the process, which outlives the dialog.
void TWizardDialog::ReturnCurrentPage() {
  if (fCurrent) std::exchange(fCurrent, nullptr)->setParent(nullptr);
}

TModalResult ShowWizard(TWizardProcess& process) {
  return CreateOwned<TWizardDialog>(MainForm(), process)->ShowModal();
}

}  // namespace salvent
