#pragma once

#include <memory>
#include <vector>

#include <QMenuBar>
#include <QProgressBar>

#include "engine/jobs/KelmaJob.h"
#include "store/criteria/MarketType.h"
#include "store/criteria/VynParams.h"
#include "ui/framework/forms/BaseForm.h"
#include "ui/framework/menus/MenuItems.h"
#include "ui/framework/menus/ToolbarManager.h"
#include "ui/framework/menus/Toolbars.h"
#include "ui/shell/SessionState.h"
#include "ui/shell/ShellModule.h"
#include "ui/shell/ShellOptions.h"
#include "ui/shell/status/StatusPanel.h"

namespace salvent {

class IVynBrowser;
class IVynContext;
class IVynDisplay;
class TBroardcastManager;
class TKelmaCustomScheme;
class TKelmaGridScheme;
class TKelmaSimpleScheme;
class TMDIManager;
class TMenuPlan;
class TRelationsManager;
class TShaderManager;
class TStatusIndicator;
class TVynBrowseAction;
class TVynContextAction;

/// The terminal's main window, from which an edition derives its own.
///
/// It owns the managers and the state that everything shares, and names the operations that an edition may override.
/// The work is done by its modules (see TShellModule), which call those operations through the window.
class TfmBaseMain : public TfmBase {
  Q_OBJECT

public:
  explicit TfmBaseMain(QObject* owner = nullptr, TShellOptions options = {});
  ~TfmBaseMain() override;

  /// Set from the start of the construction; null while there is no window.
  static TfmBaseMain* MainForm();

  // Modules.

  template <class T>
  T* FindModule() const {
    for (TShellModule* module : fModules) {
      if (auto* found = dynamic_cast<T*>(module)) return found;
    }
    return nullptr;
  }
  /// For a module that every edition has.
  template <class T>
  T& Module() const {
    return *FindModule<T>();
  }

  // Managers.

  TUlmarManager& UlmarManager() const { return *fUlmarManager; }
  TVynStore& MainStore() const { return *fMainStore; }
  TMDIManager& MDIManager() const { return *fMDIManager; }
  TBroardcastManager& BrdMgr() const { return *fBrdMgr; }
  TRelationsManager& RelationsManager() const { return *fRelationsManager; }
  TShaderManager& ShaderManager() const { return *fShaderManager; }
  TStatusIndicator& StatusIndicator() const { return *fStatusIndicator; }
  TValueSets& ValueSets() const { return *fValueSets; }
  TKelmaGridScheme& BrowseScheme() const { return *fBrowseScheme; }
  TKelmaSimpleScheme& EntryScheme() const { return *fEntryScheme; }

  struct TNamedScheme {
    QString Name;  ///< As layouts store it.
    TKelmaCustomScheme* Scheme;
  };
  const std::vector<TNamedScheme>& Schemes() const { return fSchemes; }

  // State.

  bool Behaves(TInterfaceBehaviourOption option) const { return Options.GUIBehaviour.Has(option); }
  /// The principal session is connected, and the logon is complete.
  bool AllowedToOpenTables() const;
  /// Tables may be opened, or the windows of a lost session were kept.
  bool HasSessionData() const { return AllowedToOpenTables() || Session.OfflineMode; }
  TVynMarketType GetCurrentMarket() const;

  // The active window; each is null when it isn't of that kind.
  IVynDisplay* GetActiveDisplay() const;
  IVynBrowser* GetActiveBrowser() const;
  IVynContext* GetActiveContext() const;

  // Commands.

  /// An action of the window or of any module; null when this edition has none of that name.
  TAction* FindAction(const QString& name) const;
  /// Throws for an unknown name.
  TVynBrowseAction& BrowseAction(const QString& name) const;
  /// A menu of MenuPlan.cpp; throws for an unknown name.
  TCmdSubmenuItem& Menu(const QString& name) const;
  /// Puts a toolbar into a dock, hidden. With a `toggle`, the toolbar menus get an item of that name for it.
  TCmdToolbar* AddToolbar(const QString& name, const QString& caption, TCmdDock* dock, const QString& toggle = {},
                          const QString& toggleCaption = {});

  /// Runs the action "Connect" from the event loop.
  void ShowLogonDialog();
  /// Tells the user, when the chosen language isn't the one in use.
  bool LanguageChangeCausesRestart();
  void ModifyMainFormCaption(bool withSessionItems);
  void UpdateStatusText(const QString& text);
  void SetDesktopColor(QRgb color);
  /// Cancels the dialogs as CancelModalForms() does and, once they are gone, clears the desktop.
  void CloseAllWindows(bool closeMessageBoxes, bool closeAll, bool switchMarket);
  /// Grants the actions anew when the market of the active board or the role has changed; `reset` forgets both.
  void SwitchCurrentMarket(bool reset);
  void UpdateActionPermissions(bool force);
  /// Tells the data modules, the child windows and the forms.
  void NotifySettingsChanged();

  // A session's life. An override calls its base.

  virtual void SetupConnectParams(QStringList& /*params*/) {}
  virtual void OnKelmaStoreCreate(TVynStore& store);
  virtual void TradeEngineReady();
  virtual void BeforeSelectBoards() {}
  virtual void DoSelectBoards(const QStringList& boards);
  virtual void AfterSelectBoards() {}
  virtual void CreateValueSets(TValueSets& sets);
  virtual void OnKelmaUserTypeKnown();
  virtual void KelmaSessionOpened();
  virtual void SetupActionOptions();
  virtual void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store);
  virtual void SetupSignals(bool reload);
  virtual void PrepareDrawing();
  virtual void LoadProfileValues();
  virtual void LoadSignalTables();
  virtual void KelmaSessionOnline(bool online, bool byError);
  virtual void OnKelmaSessionUIDChange(TQelClient& sender);
  virtual void KelmaSessionClosed(bool byError);
  virtual void SaveProfileValues();
  virtual void ReleaseDrawing() {}
  virtual void KelmaConnectionClosed();
  virtual void AfterSessionClosed();
  virtual void OnKelmaStoreReset(TVynStore& store);
  virtual void HalfSecondTimer(unsigned tick);
  virtual void TETimeChanged();

  // Rights and actions.

  virtual bool IsAdministrator() const { return false; }
  virtual bool AdminMightTrade() const { return false; }
  virtual void GrantActionPermissions(const QString& role, TVynMarketTypes markets, std::int64_t orderMethods);
  virtual void UpdateCurrentMarket() { UpdateActionPermissions(true); }
  /// Asked for a parameter none of whose placeholders was resolved. False drops the parameter.
  virtual bool DoMergeParams(TVynParam& /*param*/) { return false; }
  /// Reports a transaction that was sent without a dialog or a completion.
  virtual void OnTransactionExecuted(TKelmaJob& job);

  // The window's look and its stored values.

  /// Adds to the marks that follow the title.
  virtual void UpdateCaption(QString& addendum);
  virtual void RestoreUIDefaults();
  virtual void SaveGlobalValues();

  void UpdateActions() override;
  bool KeyDown(const TKeyStroke& stroke) override;

  TShellOptions Options;
  TSessionState Session;
  /// What "%%NAME" in an action's parameter refers to: FIRMID, USERID and MARKETID.
  TVynParams GlobalParams;
  /// While enabled, it is the value of "%FIRMID" where the active window has none.
  TVynParam FirmFilter;
  /// The tables to load when the shown time next changes.
  QStringList PendingTables;

  QMenuBar* const MainMenu = Add<QMenuBar>("MainMenu");
  TCmdDock* const dkTop = Add<TCmdDock>("dkTop");
  TCmdDock* const dkBottom = Add<TCmdDock>("dkBottom");
  /// Holds the desktop.
  QWidget* const DefaultSheet = Add<QWidget>("DefaultSheet");
  TCmdToolbar* const StandardToolbar = Add<TCmdToolbar>("StandardToolbar");
  TCmdToolbar* const SheetsToolbar = Add<TCmdToolbar>("SheetsToolbar");
  TCmdToolbar* const SignalsToolbar = Add<TCmdToolbar>("SignalsToolbar");
  TCmdToolbar* const StatusToolbar = Add<TCmdToolbar>("StatusToolbar");
  TStatusPanel* const SysTime = Add<TStatusPanel>("SysTime", "00:00:00", "");
  TStatusPanel* const SecondaryState = Add<TStatusPanel>("SecondaryState", "RE", "Clearing System");

protected:
  /// An edition adds its own modules after the base's.
  virtual void CreateModules();
  template <class T>
  void AddModule() {
    fModules.push_back(Create<T>(*this));
  }
  /// An edition adds its own commands to the menus and toolbars.
  virtual void PlanMenus(TMenuPlan& /*plan*/) {}
  virtual void RegisterToolbars();
  virtual void RegisterSchemes();

  void FormCreate() override;
  void FormShowingChanged(bool showing) override;
  bool CloseQuery() override;
  void BeforeDestruction() override;

  TToolbarManager fToolbarManager;
  std::vector<TNamedScheme> fSchemes;

private:
  template <class... Params, class... Args>
  void Notify(void (TShellModule::*hook)(Params...), Args&&... arguments) {
    for (TShellModule* module : fModules) (module->*hook)(arguments...);
  }

  std::vector<TShellModule*> fModules;
  std::unique_ptr<TStatusIndicator> fStatusIndicator;
  std::unique_ptr<TBroardcastManager> fBrdMgr;
  std::unique_ptr<TValueSets> fValueSets;
  std::unique_ptr<TVynStore> fMainStore;
  std::unique_ptr<TShaderManager> fShaderManager;
  std::unique_ptr<TUlmarManager> fUlmarManager;
  std::unique_ptr<TRelationsManager> fRelationsManager;
  std::unique_ptr<TMDIManager> fMDIManager;
  TKelmaGridScheme* fBrowseScheme = nullptr;
  TKelmaSimpleScheme* fEntryScheme = nullptr;
};

}  // namespace salvent
