#pragma once

#include <memory>
#include <vector>

#include <QMenu>
#include <QPointer>

#include "plugins/base/BasePluginModule.h"
#include "ui/controls/actions/ActionList.h"
#include "ui/desktop/shell/DialogMode.h"

namespace salvent {

class TAlgoStorage;
class TForm;
class TMasterPeer;
struct TTransactionDialogClass;

/// The module of time-weighted algorithmic orders ("algo-packets"): a session of its own on the algo system, whose
/// tables of orders, iterations, securities, firms, users and trading times it shows. A trader enters TWAP orders from
/// its menu, an instrument or a level of the order book, copies and changes them from their rows, and withdraws them
/// singly, the user's own or all of them. The exchange's administrators suspend its firms and users there.
class TmdlAlgo : public TmdlBasePlugin {
  Q_OBJECT

public:
  explicit TmdlAlgo(QObject* owner = nullptr);
  ~TmdlAlgo() override;

  /// The one module, or null.
  static TmdlAlgo* Instance();

  QString GetModuleName() const override;

  /// An administrator who sees every firm's algo orders.
  bool IsAlgoDavuzi() const;
  /// The TWAP dialog of an instrument type: that of swaps for 'W', none for '?', else that of other instruments.
  static const TTransactionDialogClass* GetTwapDialogClass(QChar instrumentType);
  /// Opens the dialog, or reuses the open one; without a class, says that no board suits.
  TModalResult ShowDialog(const TTransactionDialogClass* dialogClass, const TVynParams& params, TDialogMode mode);
  /// The open TWAP dialogs, and what they have opened, the latest first.
  static std::vector<QPointer<TForm>> AlgoDialogs();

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
  TVynSimpleAction* AlgoOrderEnterTWAP;
  TVynSimpleAction* AlgoOrderSWAPEnterTWAP;
  TVynSimpleAction* AlgoOrderCopy;
  TVynSimpleAction* AlgoOrderEdit;
  TVynSimpleAction* AlgoOrderFromToolbarTWAP;
  TAction* AlgoDefaultLayout;

protected:
  TPluginSessionInfo SessionInfo() const override {
    return {.id = "ALGO", .interface = "IFC_AlgoCUR", .logPrefix = "ALGO_", .menuName = "AlgoMenu", .firstImage = 600};
  }
  QString MenuCaption() const override;
  QString StatusCaption() const override { return "ALG"; }
  QString StatusDescription() const override;
  std::vector<QAction*> SubMenuActions() override;
  QMenu* StatusPanelMenu() override { return fPanelMenu.get(); }
  std::optional<TVynActionRole> OwnRole(const QString& role) const override;
  void StatusPanelDoubleClick() override;
  void SessionStoreCreated(TVynStore& store) override;
  void SessionStoreReset() override;
  void SessionConnected() override;
  void SessionLost() override;
  void SessionTimer() override;

private:
  /// Writes the built-in addresses of the session, which the connection profile's element "ALGO" starts from.
  void RegisterDefaults();
  void LoadSignalTables();
  void RegisterRelations(TMasterPeer* firmMaster);
  /// Offers the TWAP order in the row menus of the instruments and of the order book, after their own entries.
  void JoinRowMenus();
  /// The instrument type of the security that the parameters name; '?' when there is none.
  static QChar InstrumentType(const TVynParams& params);
  /// The entries of the menu and of the instruments' and book's rows.
  void EnterTwap(const PVynContext& context, const TTransactionDialogClass& dialogClass);
  void EditOrder(const PVynContext& context);

  /// The active window is that of the algo orders, and no row but its focused one is marked.
  bool OneOrderRow() const;
  /// And that order is still working.
  bool OneActiveOrderRow() const;
  /// Enables a command of one working order; of one that is no longer working, it says `notActive` of it.
  void ActiveOrderUpdate(TAction& action, const TText& notActive) const;

  TVynActionGroup* ctxOrders;
  TVynActionGroup* ctxUsers;
  TVynActionGroup* ctxFirms;
  std::unique_ptr<QMenu> fPanelMenu;
  std::unique_ptr<QMenu> fOrderActions;
  std::unique_ptr<QMenu> fFirmAdmin;
  std::unique_ptr<QMenu> fUserAdmin;
  std::unique_ptr<TAlgoStorage> fAlgoStorage;
  TVynActionRoles fUserRole;
  bool fNeedChildrenUpdate = false;
  /// The TWAP dialogs that were open when the store was rebuilt.
  std::vector<QPointer<TForm>> fStaleDialogs;
  bool fRowMenusJoined = false;
};

}  // namespace salvent
