#pragma once

#include <memory>
#include <vector>

#include <QMenu>
#include <QPointer>

#include "engine/jobs/KelmaJob.h"
#include "engine/model/MessageObserver.h"
#include "plugins/base/BasePluginModule.h"
#include "plugins/rfs/RfsStorage.h"
#include "settings/profile/SignalSettings.h"
#include "store/filters/VynFilters.h"
#include "ui/controls/actions/ActionList.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/actions/RecordChecks.h"

namespace salvent {

class TForm;
class TSignalManager;

/// Request-for-stream trading: a session of its own on the request-for-stream system, in which a taker asks for an
/// amount of an instrument, the liquidity providers stream two-way quotes into the auction and the taker deals on one.
/// It shows the auctions, quotes, quote books, instruments and trades of that system, stops the user's auctions and
/// withdraws quotes; the exchange's staff administer its firms, users, permissions and trading times there.
class TmdlRFS : public TmdlBasePlugin {
  Q_OBJECT

public:
  /// Whether the user is a liquidity provider, as the user's own row of the system's users says.
  enum class TLQProviderState { lqUnknown, lqYes, lqNo };
  using enum TLQProviderState;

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
  /// The request-for-stream system's date and time; 0 while unknown.
  TDateTime SystemDateTime() const;
  /// The trading session's store.
  TVynStore* MainStore() const { return GetMainStore(); }

  TLQProviderState LQProvider() const { return fLQProvider; }
  /// Whether the auction is one that the user may quote: active, and another user's.
  bool IsIncoming(const TVynRecord* auction) const;
  /// Has QUOTES opened for the life of the store, for the quote windows and the auctions' quote search.
  void KeepQuotesLoaded();
  /// Whether the firm has a maker's quote with that status in the auction; any status for a null one.
  bool HasMakerQuote(const Variant& auctionID, QChar status) const;
  /// Whether the user placed the quote himself.
  bool IsOwnQuote(const TVynRecord& quote) const;
  /// Whether the user may withdraw the quote: his own, or any of the firm's for its managers.
  bool MayWithdraw(const TVynRecord& quote) const;

  /// Checks a transaction's parameters against the exchange's criteria of the board on which the request-for-stream
  /// system checks them, asking the user about a breach. True when they pass.
  bool ValidateTransaction(QWidget* form, const QString& transaction, const TVynParams& params);

  /// Sends a transaction of the session. A completion refreshes the tables at once.
  void Execute(const QString& transaction, const TVynParams& params, TKelmaJobDoneEvent onDone = {});
  /// Opens a table of the session; 0 when nothing was opened.
  TTableHandle LoadTable(const QString& table, const TVynParams& params = {}, TKelmaJobDoneEvent onDone = {});
  /// Closes a table that LoadTable opened, while the session is connected.
  void CloseTable(TTableHandle handle);
  /// Checks a transaction of the session as the trading session's validators check those of the board "RFSM", and
  /// asks the user where they say so. True when it may be sent.
  bool ValidateTransaction(QObject* form, const QString& transaction, const TVynParams& params) const;

  void HandleBroadcast(TBroadcast& broadcast) override;

  TVynBrowseAction* RfsIncomingAuctions;
  TVynBrowseAction* RfsMyAuctions;
  TVynBrowseAction* RfsAllAuctions;
  TVynBrowseAction* RfsQuotebook;
  TVynBrowseAction* RfsQuotes;
  TVynBrowseAction* RfsSecs;
  TVynBrowseAction* RfsTrades;
  TVynBrowseAction* RfsTakerFrame;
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
  TVynExecuteAction* RfsMakerDialog;
  TVynBrowseAction* RfsMakerFrame;
  TVynExecuteAction* RfsTimeSet;
  TVynExecuteAction* RfsSetFirmPerms;
  TVynExecuteAction* RfsSetUserPerms;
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
  /// The active window is one of those, and it has one current row.
  bool OneRowOf(const TVynContextActions& sources) const;
  /// The current record of the active window, when that is one of those and has one current row.
  const TVynRecord* OneRecordOf(const TVynContextActions& sources) const;
  bool IsMine(const TVynRecord* row) const;
  /// Enables the quote commands for a liquidity provider on an incoming auction; for a user who is not one, or on an
  /// auction of his own or no longer active, it says why not.
  void MakerUpdate(TAction& action) const;
  /// Enables Withdraw Quotes on an incoming auction that has a quote of the user's to withdraw, or on such an open
  /// quote; on any other auction or quote it says why not.
  void WdQuotesUpdate(TAction& action) const;
  /// The open quote dialogs, the latest first.
  static std::vector<QPointer<TForm>> QuoteDialogs();

  // Incoming auctions: their signal, their highlighting and the user's part as a liquidity provider.
  void InitializeDataHandlers();
  void SetupSignals(bool allowResignal);
  void LoadSignalTables();
  void OnAuctionsRowChanged(TVynRecord* row, TUpdateReason reason, TUpdateMoment moment);
  void OnUsersRowChanged(TVynRecord* row, TUpdateMoment moment);
  void SetLQProvider(TLQProviderState state);
  TSignalManager* SignalManager() const;

  // The colouring of the table windows.
  void ApplyOwnColors(const TVynCell& cell) const;
  void AllAuctionsFormat(const TVynCell& cell) const;
  void IncomingAuctionsFormat(const TVynCell& cell) const;

  TVynActionGroup* ctxAuctions;
  TVynActionGroup* ctxIncomingAuctions;
  TVynActionGroup* ctxMyAuctions;
  TVynActionGroup* ctxFirmPerms;
  TVynActionGroup* ctsUserPerms;
  TVynActionGroup* ctxQuotes;
  TVynActionGroup* ctxFirms;
  TVynActionGroup* ctxUsers;
  TVynActionGroup* ctxSecs;
  TVynActionGroup* ctxTradeTime;
  std::unique_ptr<QMenu> fPanelMenu;
  std::unique_ptr<TRfsStorage> fStorage;
  std::unique_ptr<QMenu> miFirmAdmin;
  std::unique_ptr<QMenu> miUserAdmin;
  std::unique_ptr<QMenu> miSecAdmin;
  std::unique_ptr<QMenu> miTimeTableAdmin;
  TVynActionRoles fUserRole;
  TLQProviderState fLQProvider = lqUnknown;
  /// The quote dialogs that were open when the session's store was rebuilt.
  std::vector<QPointer<TForm>> fStaleDialogs;
  /// QUOTES is kept open for the store.
  bool fQuotesLoaded = false;
  std::unique_ptr<TParamsFilter> fIncomingFilter;
  TSignalItemSettings* fSignalAuctions = nullptr;
  std::shared_ptr<IMessageObserver> fAuctionsObserver;
  std::shared_ptr<IMessageObserver> fUsersObserver;
};

/// Makes the store overlay of the request-for-stream session known. `main` calls it at start-up.
void RegisterRfs();

}  // namespace salvent
