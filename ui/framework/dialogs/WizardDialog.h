#pragma once

#include "ui/framework/dialogs/Wizard.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

/// Shows the active page of a wizard, and offers each step that both the process and the page allow.
class TWizardDialog : public TdlgBase {
  Q_OBJECT

public:
  TWizardDialog(QObject* owner, TWizardProcess& process);

  void UpdateActions() override;

protected:
  void DoShow() override;
  void DoHide() override;

private:
  void GoBackClick();
  void GoNextClick();
  void ChangeFrame();
  void ReturnCurrentPage();

  TWizardProcess& fProcess;
  QPointer<TWizardFrame> fCurrent;

  QWidget* paClient = Add<QWidget>("paClient");
  QPushButton* Cancel = AddButton("Cancel", "Cancel", mrCancel);
  QPushButton* GoBack = AddButton("GoBack", "< Back");
  QPushButton* GoNext = AddButton("GoNext", "Next >");
  QPushButton* Finish = AddButton("Finish", "Finish", mrOk);
};

TModalResult ShowWizard(TWizardProcess& process);

}  // namespace salvent
