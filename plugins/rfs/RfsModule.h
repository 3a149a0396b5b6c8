#pragma once

#include <memory>

#include <QMenu>

#include "engine/jobs/KelmaJob.h"
#include "plugins/base/BasePluginModule.h"
#include "plugins/rfs/RfsStorage.h"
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
  ~TmdlRFS() override;

  /// The module of the running terminal; null before it is made and after it has gone.
  static TmdlRFS* Instance();

  QString GetModuleName() const override;

  /// The user is on the exchange's side, and sees every firm's auctions.
  bool IsRfsDavuzi() const;

  /// The typed tables of the session's store; null while it has none.
  TRfsStorage* Storage() const { return fStorage.get(); }
  TRfsSecsTable* SecsTable() const { return fStorage ? &fStorage->Securities() : nullptr; }
  TRfsAuctionsTable* AuctionsTable() const { return fStorage ? &fStorage->Auctions() : nullptr; }
  TRfsQuotebookTable* QuotebookTable() const { return fStorage ? &fStorage->Quotebook() : nullptr; }
  TRfsQuotesTable* QuotesTable() const { return fStorage ? &fStorage->Quotes() : nullptr; }
  TRfsTradesTable* TradesTable() const { return fStorage ? &fStorage->Trades() : nullptr; }
  /// The request-for-stream system's date and time; 0 while unknown.
  TDateTime SystemDateTime() const;
  /// The trading session's store.
  TVynStore* MainStore() const { return GetMainStore(); }

  /// Sends a transaction of the session. A completion refreshes the tables at once.
  void Execute(const QString& transaction, const TVynParams& params, TKelmaJobDoneEvent onDone = {});
  /// Opens a table of the session; 0 when nothing was opened.
  TTableHandle LoadTable(const QString& table, const TVynParams& params = {}, TKelmaJobDoneEvent onDone = {});
  /// Closes a table that LoadTable opened, while the session is connected.
  void CloseTable(TTableHandle handle);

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
  void SessionStoreCreated(TVynStore& store) override;
  void SessionStoreReset() override;
  void SessionConnected() override;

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
  std::unique_ptr<TRfsStorage> fStorage;
  TVynActionRoles fUserRole;
};

/// Makes the store overlay of the request-for-stream session known. `main` calls it at start-up.
void RegisterRfs();

}  // namespace salvent
