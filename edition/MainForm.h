#pragma once

#include "ui/shell/BaseMainForm.h"

namespace salvent {

/// The main window of the currency market's terminal.
class TfmMain : public TfmBaseMain {
  Q_OBJECT

public:
  using TfmBaseMain::TfmBaseMain;

  bool IsAdministrator() const override;
  void CreateValueSets(TValueSets& sets) override;

protected:
  void CreateModules() override;
  void PlanMenus(TMenuPlan& plan) override;
  void RegisterToolbars() override;
};

}  // namespace salvent
