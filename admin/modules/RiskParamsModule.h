#pragma once

#include "admin/actions/AdminActionTable.h"

namespace salvent {

struct TRegisterRelationsBroadcast;

/// The firms' individual risk parameters and the prohibitions of trading without full pre-funding: the table windows
/// of the parameters, and the actions that open the dialogs which change them.
class TmdlRiskParams : public TAdminModule {
  Q_OBJECT

public:
  explicit TmdlRiskParams(TfmBaseMain& main);

  static std::vector<TAdminAction> Table();

  void OnKelmaStoreCreate(TVynStore& store) override;
  void OnKelmaStoreReset(TVynStore& store) override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;
  void HandleBroadcast(TBroadcast& broadcast) override;

private:
  /// Links the parameters' windows to the firms' window, where there is one, and to the settlement accounts' window.
  void RegisterRelations(const TRegisterRelationsBroadcast& relations);
  /// A dialog opened on a row of a settlement account, whose ACCOUNT is empty, starts on a trading account of it.
  void FindAccountForBankAcc(IVynContext& context) const;

  TVynTable* fTrdAccTable = nullptr;
};

class TMenuPlan;

/// The dialogs that the risk parameters' actions open by name.
void RegisterRiskParamsDialogs();
/// Puts the windows and actions of the risk parameters into the main window's menus.
void PlanRiskParams(TMenuPlan& plan);

}  // namespace salvent
