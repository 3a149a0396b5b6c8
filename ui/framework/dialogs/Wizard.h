#pragma once

#include <QList>

#include "ui/framework/forms/BaseFrame.h"

namespace salvent {

class TWizardProcess;

/// One page of a wizard.
class TWizardFrame : public TfrBase {
  Q_OBJECT

public:
  explicit TWizardFrame(TWizardProcess* process) : fProcess(process) {}

  TWizardProcess* Process() const { return fProcess; }

  /// Called when Next leaves the page.
  void Save() { DoSave(); }
  virtual bool CanCancel() const { return true; }
  virtual bool CanFinish() const { return CanGoNext(); }
  virtual bool CanGoBack() const { return true; }
  virtual bool CanGoNext() const { return true; }

protected:
  virtual void DoSave() {}
  // The dialog doesn't call these two; a page that needs them does.
  virtual void DoShow() { Localize(); }
  virtual void DoHide() {}

private:
  TWizardProcess* fProcess;
};

/// The pages of a step-by-step dialog and the way through them. Descendants add the pages and do the work.
class TWizardProcess : public QObject {
public:
  explicit TWizardProcess(QObject* owner = nullptr) : QObject(owner) {}
  ~TWizardProcess() override;

  /// Takes the page over and returns its index. A page that is freed elsewhere leaves the list.
  int Add(TWizardFrame* page);
  const QList<TWizardFrame*>& Frames() const { return fFrames; }

  int Active() const { return fActive; }
  /// An index outside the pages gives the nearest one.
  void SetActive(int index);

  /// Runs the dialog; true when it was finished.
  bool Execute();

  void Launch() { DoLaunch(); }
  void Cancel() { DoCancel(); }
  void Finish() { DoFinish(); }
  void GoBack() { DoGoBack(); }
  void GoNext() { DoGoNext(); }

  virtual bool CanCancel() const { return true; }
  virtual bool CanFinish() const { return fActive == fFrames.size() - 1; }
  virtual bool CanGoBack() const { return fActive > 0; }
  virtual bool CanGoNext() const { return fActive < fFrames.size() - 1; }

  QString Caption = "Wizard";
  int HelpContext = 0;

protected:
  virtual void DoCancel() {}
  /// The last page has not been saved.
  virtual void DoFinish() {}
  virtual void DoLaunch() {}
  virtual void DoGoBack() { SetActive(fActive - 1); }
  virtual void DoGoNext() { SetActive(fActive + 1); }

private:
  QList<TWizardFrame*> fFrames;
  int fActive = 0;
};

}  // namespace salvent
