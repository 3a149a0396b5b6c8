#pragma once

#include "admin/actions/AdminActionTable.h"

namespace salvent {

class TMenuPlan;

/// Opens the editor of the restrictions of sponsored users and their groups, where the session has them.
class TmdlSMALimits : public TAdminModule {
  Q_OBJECT

public:
  explicit TmdlSMALimits(TfmBaseMain& main);

  static std::vector<TAdminAction> Table();

  void FormCreate() override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;
};

/// The editor, which the action opens by name and which stays open beside the main window.
void RegisterSMALimitsDialogs();
/// Puts the editor into the Tools menu.
void PlanSMALimits(TMenuPlan& plan);

}  // namespace salvent
