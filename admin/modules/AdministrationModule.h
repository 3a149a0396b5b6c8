#pragma once

#include "admin/actions/AdminActionTable.h"

namespace salvent {

struct TRegisterRelationsBroadcast;

/// The exchange operators' administration: suspensions of firms, users, boards, instruments and accounts,
/// permissions, limits without full pre-funding, trade cancellation, sessions and passwords of users, and the modes
/// of settlement accounts in default management.
class TmdlAdministration : public TAdminModule {
  Q_OBJECT

public:
  explicit TmdlAdministration(TfmBaseMain& main);

  /// The actions, as the module declares them.
  static std::vector<TAdminAction> Table();
  static std::vector<TAdminGroup> Groups();

  void FormCreate() override;
  void OnKelmaStoreCreate(TVynStore& store) override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;
  void HandleBroadcast(TBroadcast& broadcast) override;

  TVynActionGroup* const ctxBankaccFCLimits = Group("ctxBankaccFCLimits");

private:
  /// The limits without full pre-funding and the stop list follow the firm chosen in the firms' window, and the limits
  /// the settlement account chosen in the settlement accounts' window.
  void RegisterRelations(const TRegisterRelationsBroadcast& relations);
};

class TMenuPlan;

/// The dialogs that the administration's actions open by name.
void RegisterAdministrationDialogs();
/// Puts the administration's actions and table windows into the main window's menus.
void PlanAdministration(TMenuPlan& plan);

}  // namespace salvent
