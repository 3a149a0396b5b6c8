#pragma once

#include "plugins/base/BasePluginModule.h"
#include "ui/controls/actions/ActionList.h"

namespace salvent {

/// The module of time-weighted algorithmic orders ("algo-packets"): a session of its own on the algo system, whose
/// tables of orders, iterations, securities, firms, users and trading times it shows, and whose orders it withdraws
/// singly, the user's own or all of them. The exchange's administrators suspend its firms and users there.
class TmdlAlgo : public TmdlBasePlugin {
  Q_OBJECT

public:
  explicit TmdlAlgo(QObject* owner = nullptr);

  QString GetModuleName() const override;

  /// An administrator who sees every firm's algo orders.
  bool IsAlgoDavuzi() const;

  void HandleBroadcast(TBroadcast& broadcast) override;

  TVynBrowseAction* AlgoOrders;
  TVynBrowseAction* AlgoOrderIters;
  TVynBrowseAction* AlgoSecs;
  TVynBrowseAction* AlgoFirms;
  TVynBrowseAction* AlgoUsers;
  TVynBrowseAction* AlgoTradeTime;
  TVynExecuteAction* AlgoOrderWd;
  TVynExecuteAction* AlgoOrderWdOwn;
  TVynExecuteAction* AlgoOrderWdUser;
  TVynExecuteAction* AlgoOrderWdAll;
  TVynExecuteAction* AlgoOrderWdAllAdmin;
  TVynMultiAction* AlgoOrderWdAllGroup;
  TVynExecuteAction* AlgoFirmSusp;
  TVynExecuteAction* AlgoFirmUnsusp;
  TVynExecuteAction* AlgoUserSusp;
  TVynExecuteAction* AlgoUserUnsusp;

protected:
  TPluginSessionInfo SessionInfo() const override {
    return {.id = "ALGO", .interface = "IFC_AlgoCUR", .logPrefix = "ALGO_", .menuName = "AlgoMenu", .firstImage = 600};
  }
  QString MenuCaption() const override;
  QString StatusCaption() const override { return "ALG"; }
  QString StatusDescription() const override;
  std::vector<QAction*> SubMenuActions() override;
  std::optional<TVynActionRole> OwnRole(const QString& role) const override;
  void StatusPanelDoubleClick() override;

private:
  /// The active window is that of the algo orders, and no row but its focused one is marked.
  bool OneOrderRow() const;
  /// And that order is still working.
  bool OneActiveOrderRow() const;

  TVynActionGroup* ctxOrders;
  TVynActionGroup* ctxUsers;
  TVynActionGroup* ctxFirms;
  TVynActionRoles fUserRole;
};

}  // namespace salvent
