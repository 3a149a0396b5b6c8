#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <QHash>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include "foundation/prompts/StatusIndicator.h"
#include "platform/Exceptions.h"
#include "store/criteria/VynParams.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/modules/BroadcastManager.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/forms/BaseForm.h"
#include "ui/framework/menus/MenuItems.h"
#include "ui/framework/menus/ToolbarManager.h"
#include "ui/framework/menus/Toolbars.h"
#include "ui/shell/SessionState.h"
#include "ui/shell/ShellModule.h"
#include "ui/shell/ShellOptions.h"
#include "ui/shell/status/StatusPanel.h"

class QScreen;

namespace salvent {

class TKelmaCustomScheme;
class TMenuPlan;
class TPluginManager;
class TShaderManager;
class TStatusIndicator;

/// The terminal's main window, from which an edition derives its own.
///
/// It owns the managers and the state that everything shares, and names the operations that an edition may override.
/// The work is done by its modules (see TShellModule), which call those operations through the window.
class TfmBaseMain : public TfmBase,
                    public IShellServices,
                    public IMDIManagerHost,
                    public IStatusIndicator,
                    private IMDIObserver {
  Q_OBJECT

public:
  explicit TfmBaseMain(QObject* owner = nullptr, TShellOptions options = {});
  ~TfmBaseMain() override;

  /// Set from the start of the construction; null while there is no window.
  static TfmBaseMain* MainForm();

  // Modules.

  template <class T>
  T* FindModule() const {
    // Some are asked for on every row that comes, so each kind is looked for once while the modules stay as they are.
    const std::type_index kind(typeid(T));
    if (const auto known = fFoundModules.find(kind); known != fFoundModules.end())
      return static_cast<T*>(known->second);
    T* found = nullptr;
    for (TShellModule* module : fModules) {
      if ((found = dynamic_cast<T*>(module))) break;
    }
    if (!fModulesClosing) fFoundModules.emplace(kind, found);
    return found;
  }
  /// For a module that every edition has.
  template <class T>
  T& Module() const {
    return *FindModule<T>();
  }

  // Managers.

  TForm& MainWindow() override { return *this; }
  TUlmarManager& UlmarManager() override { return *fUlmarManager; }
  TVynStore& MainStore() const { return *fMainStore; }
  TVynStore* GetMainStore() const override { return fMainStore.get(); }
  TMDIManager& MDIManager() override { return *fMDIManager; }
  TBroardcastManager& BroadcastManager() override { return *fBrdMgr; }
  TRelationsManager& RelationsManager() override { return *fRelationsManager; }
  TShaderManager& Shader() const { return *fShaderManager; }
  IShaderManager& ShaderManager() override;
  ISignalManager* SignalManager() override { return fSignalManager; }
  /// For the module that owns it.
  void SetSignalManager(ISignalManager* manager) { fSignalManager = manager; }
  TStatusIndicator& StatusIndicator() const { return *fStatusIndicator; }
  TValueSets& ValueSets() override { return *fValueSets; }
  TSecurityPropertyList& SecurityConfig() override { return *fSecurityConfig; }
  TKelmaGridScheme& TableScheme() override { return *fBrowseScheme; }
  TKelmaSimpleScheme& EntryScheme() override { return *fEntryScheme; }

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
  TInterfaceBehaviour GUIBehaviour() const override { return Options.GUIBehaviour; }
  TVynMarketType GetCurrentMarket() const override;
  IVynDisplay* GetActiveDisplay() const override;
  /// Null unless the active window shows a context.
  PVynContext GetActiveContext() const;
  const TVynParam& FirmFilter() const override { return fFirmFilter; }
  TVynParam& FirmFilter() { return fFirmFilter; }

  // Commands.

  /// Throws for an unknown name.
  TVynBrowseAction& BrowseAction(const QString& name);
  /// A menu of MenuPlan.cpp; throws for an unknown name.
  TCmdSubmenuItem& Menu(const QString& name) const;
  /// Puts a toolbar into a dock, hidden. With a `toggle`, the toolbar menus get an item of that name for it.
  TCmdToolbar* AddToolbar(const QString& name, const QString& caption, TCmdDock* dock, const QString& toggle = {},
                          const QString& toggleCaption = {});
  /// The same for a toolbar that the window already has, such as one that the menu plan fills.
  void OfferToolbar(TCmdToolbar* toolbar, const QString& caption, TCmdDock* dock, const QString& toggle = {},
                    const QString& toggleCaption = {});

  /// Adds a plug-in's panel to the status bar, hidden.
  TStatusPanel* CreateStatusPanel(const QString& name, const QString& description);

  /// Runs the action "Connect" from the event loop.
  void ShowLogonDialog();
  /// Tells the user, when the chosen language isn't the one in use.
  bool LanguageChangeCausesRestart();
  void ModifyMainFormCaption(bool withSessionItems);
  void UpdateStatusText(const QString& text) override;
  void SetDesktopColor(const QColor& color);
  /// Cancels the dialogs as CancelModalForms() does and, once they are gone, clears the desktop.
  void CloseAllWindows(bool closeMessageBoxes, bool closeAll, bool switchMarket);
  /// Grants the actions anew when the market of the active board or the role has changed; `reset` forgets both.
  void SwitchCurrentMarket(bool reset);
  void UpdateActionPermissions(bool force);
  /// Tells the data modules, the child windows and the forms.
  void NotifySettingsChanged() override;
  void NotifyValueSetsChanged(TValueSetTypes types) override;
  void SignalManagerBeginUpdate() override { Notify(&TShellModule::SignalManagerBeginUpdate); }
  void SendBCMessage(const TVynParams* params) override { Notify(&TShellModule::SendBCMessage, params); }

  // A session's life. An override calls its base.

  /// Opens the session once the boards are selected and the user's type is known.
  void InitializationDone(TInitMilestone milestone);
  /// isNone begins the logon anew.
  void SetInitState(TInitializationState state);

  virtual void SetupConnectParams(QStringList& /*params*/) {}
  virtual void OnKelmaStoreCreate(TVynStore& store);
  virtual void TradeEngineReady();
  /// May clear `allowBoardSelect` when the choice is at hand without asking.
  virtual void BeforeSelectBoards(bool& allowBoardSelect);
  virtual void DoSelectBoards(const QStringList& boards);
  virtual void AfterSelectBoards() {}
  virtual void CreateValueSets(TValueSets& sets);
  virtual void OnKelmaUserTypeKnown();
  /// Adapts the interface to the user's role; OnCustomizeUI() follows when something was applied.
  void CustomizeUI();
  virtual void OnCustomizeUI() {}
  /// Whether this edition serves the user; false has ended the session.
  virtual bool IsValidUserType();
  virtual void StartKelmaSession();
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

  void Prepare(const PVynContext& context) override;
  void Execute(const PVynContext& context) override;
  void MergeContext(IVynContext& context) override;
  TModalResult ShowDialog(const TClassDescriptor* dialogClass, const TVynParams& params, TDialogMode mode = dmEnter,
                          const QString& confirmation = {}) override;
  void ExecuteNoUI(const QString& transaction, const TVynParams& params, const TKelmaJobDoneEvent& onDone = {},
                   std::int64_t tag = 0) override;
  bool ContextActionUpdate(TVynContextAction& action, const TActionEnabledEvent& enabled) override;
  bool ActionAccessible(TVynContextAction* action) const override;
  TVynContextAction* FindContextAction(const QString& code) override;
  bool IsAdministrator() const override { return false; }
  virtual bool AdminMightTrade() const { return false; }
  virtual void GrantActionPermissions(const QString& role, TVynMarketTypes markets, std::int64_t orderMethods);
  virtual void UpdateCurrentMarket() { UpdateActionPermissions(true); }
  /// Asked for a parameter none of whose placeholders was resolved. False drops the parameter.
  virtual bool DoMergeParams(TVynParam& /*param*/) { return false; }
  /// Reports a transaction that was sent without a dialog or a completion.
  virtual void OnTransactionExecuted(TKelmaJob& job);

  // Securities, firms and orders.

  TVynRecord* FindSecurity(TVynRecord* row) const override;
  TVynRecord* FindSecurity(const TVynParams& params) const override;
  /// Enables a command of an instrument where the active table's row, or its window, names one; elsewhere it says that
  /// none is chosen when its key is pressed.
  void EnableForChosenSecurity(TAction& action) const;
  QChar GetSecInstrType(const TVynRecord* security) const override;
  void EnumOrderTypes(QStringList& list, TVynRecord* row, IVynDisplay* display) override;
  /// An administrator may filter by any firm; another user by the own firm and those that it clears for.
  bool FirmAcceptedForFilter(const QString& firmId) const override;
  /// Drops the parameter that names the trader whose orders or reports a withdrawal takes, unless the user is an
  /// administrator or of an engine user type that may name one.
  void PrepareTraderWithdrawParams(TVynParams& params, const QString& name) const;
  /// Whether the user may act on other traders' orders: an administrator, or a firm's manager, group manager or
  /// administrator; any other user acts on his own alone.
  bool MayActForOtherTraders() const;
  void FirmPositionsUpdate(TAction& action) override;
  /// Lets the data modules add their kinds, then those of the window's own modules.
  void GetOrderPackets(TOrderPacketManager& manager) override;
  void CalculateOrderPacketProvision(TVynRecord* /*row*/) override {}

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
    fModules.push_back(salvent::Create<T>(*this));
    fFoundModules.clear();
    fBrdMgr->RegisterListener(*fModules.back());
  }
  /// An edition adds its own commands to the menus and toolbars.
  virtual void PlanMenus(TMenuPlan& /*plan*/) {}
  virtual void RegisterToolbars();
  virtual void RegisterSchemes();
  /// An edition's manager knows its plug-in packages.
  virtual std::unique_ptr<TPluginManager> CreatePluginManager();

  void FormCreate() override;
  void FormShowingChanged(bool showing) override;
  bool CloseQuery() override;
  void DoClose(TCloseAction& action) override;
  void BeforeDestruction() override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  TToolbarManager fToolbarManager;
  std::vector<TNamedScheme> fSchemes;

private:
  template <class... Params, class... Args>
  void Notify(void (TShellModule::*hook)(Params...), Args&&... arguments) {
    for (TShellModule* module : fModules) (module->*hook)(arguments...);
  }

  template <class Observer, class Call>
  void NotifyWindows(const Call& call);

  void DockToolbar(TCmdToolbar* toolbar, const QString& caption, TCmdDock* dock);
  void CreateSchemes();
  void CreateManagers();
  void CreateStatusBar();
  void BindStatusBar();
  void FreeManagers();
  void ResetStore();
  void OpenSession();
  bool ConfirmQuit();
  /// The window's size, place and state, kept among the settings that all users share.
  void LoadWindowPlacement();
  void SaveWindowPlacement() const;
  /// However small the screen, the window and its least size stay within the screen's work area.
  void FitScreen(const QScreen& display);

  TAction* GetGoToWindowAction() override { return FindAction("GoToWindow"); }
  int GetToolBarStartIndex() const override;
  void HandleEvent(const TMDIEvent& event) override;
  void Start(const QString& status, int count, TIndicatorCounterStyle style) override;
  void Range(int count) override;
  void Step(int delta) override;
  void Stop() override;
  void SetStatusText(const QString& text) override { UpdateStatusText(text); }

  QTimer* UpdateTimer = Add<QTimer>("UpdateTimer");
  QWidget* fStatusPanels = nullptr;
  unsigned fIntervalCounter = 0;
  bool fAlreadyVisible = false;
  bool fWatchesScreen = false;
  /// The bounds of the window when it was last neither maximised nor full screen; not every window system tells.
  QRect fNormalBounds;
  bool fProfileValuesLoaded = false;
  TVynParam fFirmFilter;
  TExceptionHandler fOldExceptionHandler;

  std::vector<TShellModule*> fModules;
  /// What FindModule found for each kind, null where no module is of it.
  mutable std::unordered_map<std::type_index, void*> fFoundModules;
  /// The modules are being freed, each seen as less than it was while its destructors run.
  bool fModulesClosing = false;
  /// The context actions found by name. Actions keep their names, the window makes its own at its start and a later
  /// module ranks after those before it, so an answer holds while its action lives.
  QHash<QString, QPointer<TVynContextAction>> fContextActions;
  std::unique_ptr<TPluginManager> fPluginManager;
  std::unique_ptr<TSecurityPropertyList> fSecurityConfig;
  ISignalManager* fSignalManager = nullptr;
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
