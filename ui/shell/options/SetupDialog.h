#pragma once

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

#include "settings/profile/AppTitleConstants.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/edits/SpinEdit.h"
#include "ui/controls/styles/ColorBox.h"
#include "ui/controls/styles/StyleSchemeFrame.h"
#include "ui/framework/forms/BaseDialog.h"
#include "ui/framework/forms/BaseFrame.h"
#include "ui/shell/options/ConnectionFrame.h"
#include "ui/shell/options/HotKeyEditor.h"
#include "ui/shell/options/SignalsFrame.h"

namespace salvent {

class TTEConnections;
class TfmBaseMain;
class TKeyMapManager;

/// The page that the next opening shows: the component name of the page shown when the dialog last closed.
extern QString InitialSetupPage;
/// The session whose tab the connection page shows next ("TE", "RE"); cleared whenever the dialog closes.
extern QString InitialUlmarSession;

// For options that the user's rights may lock: the dialog's boxes are enabled until its rights are applied, so a locked
// box keeps the stored value.

/// Shows the value only in a box that is enabled.
void CheckIfEnabled(QCheckBox* box, bool value);
/// The box's state when it is enabled, else the stored value.
bool SaveIfChecked(const QCheckBox* box, bool stored);

/// The preferences dialog, "Options": it copies the options into its controls when it is shown, and the controls back
/// into the settings and the desktop when it is closed with OK. Only the connection profiles are written to their file
/// there; the main window applies the rest.
class TdlgBaseSetup : public TdlgBaseOkCancel, public IKelmaPropertySheets {
  Q_OBJECT

public:
  TdlgBaseSetup(QObject* owner, TfmBaseMain& main, TKeyMapManager* keyMaps);
  ~TdlgBaseSetup() override;

  /// A control that implements IKelmaPropertySheet is shown and stored with the dialog's own pages.
  void AddCustomSheet(const QString& name, const QString& caption, QWidget* control) override;
  /// Puts the control below the options of one of the dialog's own pages, such as "AdvancedPage".
  void AddToSheet(const QString& name, QWidget* control);

  /// Set before the dialog is shown: a user is known, so the pages and options of their profile are shown too.
  bool FShowUserOptions = false;

  QTabWidget* pcSetup = Add<QTabWidget>("pcSetup");
  QWidget* GeneralPage = Add<QWidget>("GeneralPage");
  QWidget* ToolsPage = Add<QWidget>("ToolsPage");
  QWidget* ViewPage = Add<QWidget>("ViewPage");
  QWidget* ActionsPage = Add<QWidget>("ActionsPage");
  QWidget* AdvancedPage = Add<QWidget>("AdvancedPage");
  QWidget* TablesPage = Add<QWidget>("TablesPage");
  QWidget* SignalsPage = Add<QWidget>("SignalsPage");
  QWidget* KeyboardPage = Add<QWidget>("KeyboardPage");

  // Connection.
  QLabel* Profile = Add<QLabel>("Profile", "Active &profile:");
  QComboBox* cbProfile = Add<QComboBox>("cbProfile");
  QPushButton* ConnectionModify = Add<QPushButton>("ConnectionModify", "&Modify...");
  QPushButton* ConnectionAppend = Add<QPushButton>("ConnectionAppend", "&Add...");
  QPushButton* ConnectionDelete = Add<QPushButton>("ConnectionDelete", "De&lete");
  TfrmConnection* frmConnection = Add<TfrmConnection>("frmConnection");
  QLabel* UnknownDLL = Add<QLabel>("UnknownDLL", "Unknown type of Vandrel.dll");
  QCheckBox* SyncTime = Add<QCheckBox>("SyncTime", "&Synchronize local PC time with the trading system");

  // Tools.
  QLabel* lbLang = Add<QLabel>("lbLang", "Application &language:");
  QComboBox* cbLang = Add<QComboBox>("cbLang");
  QLabel* lbLangNote = Add<QLabel>("lbLangNote", "(activates at next program start)");
  QCheckBox* AutoLogon = Add<QCheckBox>("AutoLogon", "Show Login &dialog at program startup");
  QCheckBox* ConfirmQuit = Add<QCheckBox>("ConfirmQuit", "Request &quit confirmation");
  QCheckBox* Telemetry = Add<QCheckBox>("Telemetry", "Allow gathering anonymous s&tatistics on the application usage");
  QCheckBox* CheckGWSlowdown = Add<QCheckBox>("CheckGWSlowdown", "&Monitor gateway delays");
  QGroupBox* ShowInTitle = Add<QGroupBox>("ShowInTitle", "Show in main window caption");
  QListWidget* vtTitleConsts = Add<QListWidget>("vtTitleConsts");
  QPushButton* TitleConstUp = Add<QPushButton>("TitleConstUp", "&Up");
  QPushButton* TitleConstDown = Add<QPushButton>("TitleConstDown", "&Down");

  // View.
  QLabel* lbDesktopColor = Add<QLabel>("lbDesktopColor", "Backgro&und color:");
  TfrmColorBox* clDesktopColor = Add<TfrmColorBox>("clDesktopColor");
  QGroupBox* Windows = Add<QGroupBox>("Windows", "Windows");
  QCheckBox* KeepInsideCb = Add<QCheckBox>("KeepInsideCb", "&Keep windows inside");
  QCheckBox* SnapToGridCb = Add<QCheckBox>("SnapToGridCb", "Snap to &grid");
  QLabel* lbGridSize = Add<QLabel>("lbGridSize", "Grid size:");
  QLabel* lbGridX = Add<QLabel>("lbGridX", "X:");
  TKelmaSpinEdit* GridSizeX = Add<TKelmaSpinEdit>("GridSizeX");
  QLabel* lbGridY = Add<QLabel>("lbGridY", "Y:");
  TKelmaSpinEdit* GridSizeY = Add<TKelmaSpinEdit>("GridSizeY");
  QCheckBox* SnapToParent = Add<QCheckBox>("SnapToParent", "Snap to &borders");
  QCheckBox* SnapToChild = Add<QCheckBox>("SnapToChild", "Snap to &neighbors");
  QLabel* lbSnapDist = Add<QLabel>("lbSnapDist", "Snap distance:");
  QLabel* lbSnapX = Add<QLabel>("lbSnapX", "X:");
  TKelmaSpinEdit* SnapDistX = Add<TKelmaSpinEdit>("SnapDistX");
  QLabel* lbSnapY = Add<QLabel>("lbSnapY", "Y:");
  TKelmaSpinEdit* SnapDistY = Add<TKelmaSpinEdit>("SnapDistY");
  QGroupBox* Colors = Add<QGroupBox>("Colors", "Colors");
  QLabel* lbSchemes = Add<QLabel>("lbSchemes", "Sc&heme:");
  QComboBox* cbSchemes = Add<QComboBox>("cbSchemes");
  TfrStyleScheme* frmStyles = Add<TfrStyleScheme>("frmStyles");

  // Actions.
  QCheckBox* ConfirmTrans = Add<QCheckBox>("ConfirmTrans", "Request &confirmation before transaction execution");
  QCheckBox* SyncTrans = Add<QCheckBox>("SyncTrans", "Show &successful transaction execution results");
  QCheckBox* NotModalOrderWindows = Add<QCheckBox>("NotModalOrderWindows", "&Non-modal transaction dialogs");
  QCheckBox* AllowMultipleOrdersAtOneTime = Add<QCheckBox>(
      "AllowMultipleOrdersAtOneTime", "Allow &multiple transaction dialogs at one time (five copies maximum)");
  QCheckBox* BlendOrders = Add<QCheckBox>("BlendOrders", "&Blend inactive transaction dialogs");
  QSlider* tbBlendingAmount = Add<QSlider>("tbBlendingAmount", Qt::Horizontal);
  QLabel* lPercentBlending = Add<QLabel>("lPercentBlending");
  QGroupBox* ActionOrder = Add<QGroupBox>("ActionOrder", "Transaction entry dialog");
  QCheckBox* ShowCpFirmName = Add<QCheckBox>("ShowCpFirmName", "Show &firm name before identifier in firm lists");
  QCheckBox* BestSumAsQuantity =
      Add<QCheckBox>("BestSumAsQuantity", "&Take the total quantity of the best quotes when entering from orderbook");
  QCheckBox* GrayPlusChangesPrice = Add<QCheckBox>("GrayPlusChangesPrice", "Use \"+\" and \"-\" to change &price");
  QCheckBox* SpaceTogglesBuySell =
      Add<QCheckBox>("SpaceTogglesBuySell", "Use \"Space\" to toggle order &direction (buy/sell)");
  QCheckBox* ThousandSeparators = Add<QCheckBox>("ThousandSeparators", "Show t&housand separators in numeric fields");

  // Adv. Options.
  QCheckBox* MyOrderbookPerUser = Add<QCheckBox>(
      "MyOrderbookPerUser", "Highlight &user's orderbooks instead of firm's ones (activates at next logon)");

  // Tables.
  QLabel* lbRefresh = Add<QLabel>("lbRefresh", "Table &refresh rate:");
  TKelmaNumberEdit* neRefresh = Add<TKelmaNumberEdit>("neRefresh");
  QLabel* lbRefreshUnit = Add<QLabel>("lbRefreshUnit", "sec.");
  QLabel* lbSecsLifeTime = Add<QLabel>("lbSecsLifeTime", "&Highlight changes in securities and indices for:");
  TKelmaSpinEdit* neSecsLifeTime = Add<TKelmaSpinEdit>("neSecsLifeTime");
  QLabel* lbSecsLifeTimeUnit = Add<QLabel>("lbSecsLifeTimeUnit", "sec.");
  QCheckBox* ClassicMenu = Add<QCheckBox>("ClassicMenu", "Show \"Table\" menu &without subitems");
  QCheckBox* cbShowActionsInCtx = Add<QCheckBox>("cbShowActionsInCtx", "Show a&ctions in context menus for tables");
  QCheckBox* cbCacheTables = Add<QCheckBox>("cbCacheTables", "Cache tables loaded from the &Trading System");
  QGroupBox* ExportBox = Add<QGroupBox>("ExportBox", "Export");
  QLabel* lbPrettyColumnNames = Add<QLabel>("lbPrettyColumnNames", "Column h&eaders:");
  QComboBox* cbPrettyColumnNames = Add<QComboBox>("cbPrettyColumnNames");
  QCheckBox* FieldsFromWindow = Add<QCheckBox>("FieldsFromWindow", "Use &field ordering of current window");
  QLabel* lbReferenceMode = Add<QLabel>("lbReferenceMode", "Display reference c&olumns as:");
  QComboBox* cbReferenceMode = Add<QComboBox>("cbReferenceMode");
  QLabel* PlvCompatibility = Add<QLabel>("PlvCompatibility", "Export &PLV compatible data according to version:");
  QComboBox* cbPlvVersion = Add<QComboBox>("cbPlvVersion");

  // Signals.
  TfrSetupSignals* frmSignals = Add<TfrSetupSignals>("frmSignals");

  // Hot keys.
  TfrKeyMapEditor* frmKeyMap = Add<TfrKeyMapEditor>("frmKeyMap");

protected:
  /// Copies the options into the controls; an override calls this first.
  virtual void Init();
  /// Copies the controls into the options; an override calls this first.
  virtual void Save();

  /// Applies the user's rights to the transaction options.
  void GrantPermissions();
  /// Moves the selected caption items, in their order, to start at `position` among the items as they are now.
  void RepositionSelection(int position);

  void BeforeShown() override;
  void DoShow() override;
  bool CloseQuery() override;
  void BeforeDestruction() override;
  /// OK waits until every box holds what it takes; Enter goes to the first that doesn't.
  void UpdateActions() override;
  bool KeyDown(const TKeyStroke& stroke) override;

  TfmBaseMain& Main;
  std::unique_ptr<TTEConnections> fConnectionsCopy;
  TAppTitleConstants fAppTitleConstsCopy;

private:
  void FillProfiles(const QString& current);
  TTEConnection* ChosenProfile() const;
  void ProfileChosen();
  /// Edits a copy of the profile in its own dialog; true when the user confirmed a valid one.
  bool EditProfile(TTEConnection& profile, bool adding);
  void FillTitleConsts();
  void StoreTitleChecks();
  /// The rows selected, top to bottom.
  std::vector<int> SelectedTitleRows() const;
  void KeepRefreshInRange(bool leaving);
  void ShowPages();
  void InitUserOptions();
  void SaveUserOptions();
  void InitLooks();
  void SaveLooks();
  void BindScheme();
  void ShowBlending();

  TKeyMapManager* fKeyMaps;
  std::vector<QPointer<QWidget>> fAddedFrames;
  bool fUpdatingProfiles = false;
  bool fInitialized = false;
};

}  // namespace salvent
