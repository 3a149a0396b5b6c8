#pragma once

#include "admin/actions/AdminActionTable.h"

namespace salvent {

class TMenuPlan;

/// A firm's administration of its own users: their sessions, passwords, trading suspensions and cash limits, and the
/// firm's internal limits. The exchange's administrators suspend users' trading with it too.
class TmdlFirmAdmin : public TAdminModule {
  Q_OBJECT

public:
  explicit TmdlFirmAdmin(TfmBaseMain& main);

  static std::vector<TAdminAction> Table();
  static std::vector<TAdminGroup> Groups();

protected:
  bool ConfirmMass(const TVynExecuteAction& action, const QString& prompt, const QStringList& objects,
                   IVynContext& context, TVynParams& extra) override;
};

/// The dialogs that the firm administration's actions open by name.
void RegisterFirmAdminDialogs();
/// Puts the firm administration's actions and table windows into the main window's menus.
void PlanFirmAdmin(TMenuPlan& plan);

}  // namespace salvent
