#pragma once

#include <memory>

#include <QMenu>

#include "plugins/base/BasePluginModule.h"
#include "ui/controls/actions/ActionList.h"
#include "ui/controls/actions/RecordChecks.h"

namespace salvent {

/// Request-for-stream trading: a session of its own on the request-for-stream system, in which a taker asks for an
/// amount of an instrument, the liquidity providers stream two-way quotes into the auction and the taker deals on one.
/// It shows the auctions, quotes, quote books, instruments and trades of that system, stops the user's auctions and
/// withdraws quotes; the exchange's staff administer its firms, users, permissions and trading times there.
class TmdlRFS : public TmdlBasePlugin {
  Q_OBJECT

public:
  explicit TmdlRFS(QObject* owner = nullptr);

  QString GetModuleName() const override;

  /// The user is on the exchange's side, and sees every firm's auctions.
  bool IsRfsDavuzi() const;

  void HandleBroadcast(TBroadcast& broadcast) override;

  TVynBrowseAction* RfsIncomingAuctions;
  TVynBrowseAction* RfsMyAuctions;
  TVynBrowseAction* RfsAllAuctions;
  TVynBrowseAction* RfsQuotebook;
  TVynBrowseAction* RfsQuotes;
  TVynBrowseAction* RfsSecs;
  TVynBrowseAction* RfsTrades;
  TVynExecuteAction* RfsWdQuotes;
  TVynExecuteAction* RfsWdOwnQuotes;
  TVynExecuteAction* RfsCancelAuction;
  TVynBrowseAction* RfsFirms;
  TVynBrowseAction* RfsFirmPerms;
  TVynBrowseAction* RfsTradeTime;
  TVynBrowseAction* RfsUsers;
  TVynBrowseAction* RfsUserPerms;
  TVynExecuteAction* RfsFirmSusp;
  TVynExecuteAction* RfsFirmUnsusp;
  TVynExecuteAction* RfsUserSusp;
  TVynExecuteAction* RfsUserUnsusp;
  TVynExecuteAction* RfsSecSusp;
  TVynExecuteAction* RfsSecUnsusp;
  TVynExecuteAction* RfsTimeReset;
  TVynExecuteAction* RfsSetUserLP;
  TVynExecuteAction* RfsResetUserLP;
  TVynExecuteAction* RfsWdUserQuotes;
  TVynExecuteAction* RfsWdFirmQuotes;
  TVynExecuteAction* RfsWdAllQuotes;
  TAction* RfsDefaultLayout;

protected:
  TPluginSessionInfo SessionInfo() const override {
    return {.id = "RFS", .interface = "IFC_RFSCUR", .logPrefix = "RFS_", .menuName = "RFSMenu", .firstImage = 500};
  }
  QString MenuCaption() const override;
  QString StatusCaption() const override { return "RFS"; }
  QString StatusDescription() const override;
  std::vector<QAction*> SubMenuActions() override;
  QMenu* StatusPanelMenu() override { return fPanelMenu.get(); }
  void StatusPanelDoubleClick() override;
  void SessionTimer() override;

private:
  /// Writes the built-in addresses of the session, which the connection profile's element "RFS" starts from.
  static void RegisterDefaults();
  void LoadDefaultLayout();
  /// The active window is one of those, and it has one current row.
  bool OneRowOf(const TVynContextActions& sources) const;

  TVynActionGroup* ctxAuctions;
  TVynActionGroup* ctxQuotes;
  TVynActionGroup* ctxFirms;
  TVynActionGroup* ctxUsers;
  TVynActionGroup* ctxSecs;
  TVynActionGroup* ctxTradeTime;
  std::unique_ptr<QMenu> fPanelMenu;
  TVynActionRoles fUserRole;
};

/// Makes the store overlay of the request-for-stream session known. `main` calls it at start-up.
void RegisterRfs();

}  // namespace salvent
