#include "ui/shell/BaseMainForm.h"

#include <QBoxLayout>
#include <QScreen>
#include <QWindow>

#include "engine/UlmarManager.h"
#include "foundation/messages/PostMessage.h"
#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "foundation/utils/Utils.h"
#include "platform/CommandLine.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/valuesets/SecurityMarks.h"
#include "settings/valuesets/ValueSets.h"
#include "ui/controls/render/ShaderManager.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/framework/about/SplashForm.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/framework/forms/ScreenPlacement.h"
#include "ui/framework/status/StatusIndicator.h"
#include "ui/shell/frame/WhatsNew.h"
#include "ui/shell/menus/MenuBuilder.h"
#include "ui/shell/plugins/PluginManager.h"
#include "ui/toolkit/forms/Application.h"

// The window's creation, first showing and end.
namespace salvent {
namespace {

constexpr TText ConfirmQuitText{"ConfirmQuit", "Are you sure you want to quit?"};
constexpr TText LangChangeRestart{"LangChangeRestart", "Restart \"%s\""};
constexpr TText LangChangeHint{"LangChangeHint",
                               "You have changed application interface language. To apply new settings the "
                               "application should be restarted."};

constexpr QSize MinimumSize(1000, 650);
constexpr QSize InitialSize(1440, 900);
constexpr int SplashTimeMs = 2000;
constexpr int TickMs = 500;

TfmBaseMain* Instance = nullptr;

void ShowError(const std::exception& error) {
  MessageDlg(ExceptionMessage(error), mtError, {mrClose});
}

}  // namespace

TfmBaseMain::TfmBaseMain(QObject* owner, TShellOptions options) : TfmBase(owner), Options(std::move(options)) {
  Instance = this;
  fOldExceptionHandler = SetExceptionHandler(ShowError);
  if (fOldExceptionHandler) SetExceptionHandler(fOldExceptionHandler);
  MultiConnectSupport = !Options.RiskIfaceID.isEmpty() && !FindCmdLineSwitch("noclearing");
  Translator().SetLanguage(Settings().Globals().Language);
  SetTaskDialogDefaultCaption(Settings().ApplicationTitle());

  fFirmFilter.SetName("FIRMID");
  fFirmFilter.SetEnabled(false);

  setObjectName("fmBaseMain");
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(0);
  rows->setMenuBar(MainMenu);
  rows->addWidget(dkTop);
  rows->addWidget(DefaultSheet, 1);
  rows->addWidget(dkBottom);
  resize(InitialSize);
  FitScreen(*screen());
  SetPosition(TFormPosition::DesktopCenter);

  UpdateTimer->setInterval(TickMs);
  On(UpdateTimer, &QTimer::timeout, [this] { HalfSecondTimer(++fIntervalCounter); });
}

TfmBaseMain::~TfmBaseMain() {
  Finalize();
  SetExceptionHandler(fOldExceptionHandler);
  Instance = nullptr;
}

TfmBaseMain* TfmBaseMain::MainForm() {
  return Instance;
}

void TfmBaseMain::FormCreate() {
  TfmBase::FormCreate();
  TMenuPlan plan = TMenuPlan::Standard();
  PlanMenus(plan);
  CreateMenus(*this, plan);
  RegisterToolbars();
  CreateStatusBar();
  CreateSchemes();
  Localize();

  fPluginManager = CreatePluginManager();
  fPluginManager->LoadPlugins(MainExecutablePath() + "Plugins");
  CreateManagers();
  BindStatusBar();
  InstallShellServices(this);
  CreateModules();

  FillMenus(*this, plan);
  fBrdMgr->Broadcast(TFormCreateBroadcast(*this));
  Notify(&TShellModule::FormCreate);
  RestoreUIDefaults();
  ModifyMainFormCaption(false);
  GrantActionPermissions({}, {}, 0);
  LoadWindowPlacement();
}

void TfmBaseMain::LoadWindowPlacement() {
  const TXmlNode bounds = Settings().Globals().Document().Child("Bounds");
  if (!bounds) return;
  const int left = bounds.GetIntAttr("x", x());
  const int top = bounds.GetIntAttr("y", y());
  const int across = bounds.GetIntAttr("w", width());
  const int down = bounds.GetIntAttr("h", height());
  const auto isUsable = [](int coordinate) {
    return coordinate >= -MaxScreenCoordinate && coordinate <= MaxScreenCoordinate;
  };
  if (!isUsable(left) || !isUsable(top) || !isUsable(across) || !isUsable(down)) return;
  QRect rect(left, top, across, down);
  const QScreen& display = DisplayAt(CenterOf(rect));
  if (rect.width() < MinimumSize.boundedTo(display.availableSize()).width() ||
      rect.height() < MinimumSize.boundedTo(display.availableSize()).height())
    return;
  // A window larger than the screens together is none that the user shaped, and too large to paint.
  const QSize reach = display.virtualSize();
  if (rect.width() > reach.width() || rect.height() > reach.height()) return;
  // A window left on a display that is gone comes back onto the nearest one, moved no further than it takes.
  if (!display.availableGeometry().intersects(rect)) rect.moveTopLeft(PlaceInside(rect, display.availableGeometry()));
  setGeometry(rect);
  FitScreen(display);
  fNormalBounds = geometry();
  SetPosition(TFormPosition::Designed);
  if (bounds.GetBoolAttr("maximized", false)) setWindowState(windowState() | Qt::WindowMaximized);
}

void TfmBaseMain::FitScreen(const QScreen& display) {
  // The frame that the window manager draws is known only once the window shows.
  const QRect frame = frameGeometry();
  const QMargins around = isVisible()
                              ? QMargins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                                         frame.right() - geometry().right(), frame.bottom() - geometry().bottom())
                              : QMargins();
  const QSize area = display.availableSize().shrunkBy(around);
  setMinimumSize(MinimumSize.boundedTo(area));
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  if (width() > area.width() || height() > area.height()) resize(size().boundedTo(area));
  const QRect outer = geometry().marginsAdded(around);
  if (!display.availableGeometry().contains(outer)) move(PlaceInside(outer, display.availableGeometry()));
}

void TfmBaseMain::showEvent(QShowEvent* event) {
  TfmBase::showEvent(event);
  FitScreen(*screen());
  if (std::exchange(fWatchesScreen, true)) return;
  On(windowHandle(), &QWindow::screenChanged, [this](QScreen* display) {
    if (display) FitScreen(*display);
  });
}

void TfmBaseMain::moveEvent(QMoveEvent* event) {
  TfmBase::moveEvent(event);
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) fNormalBounds = geometry();
}

void TfmBaseMain::resizeEvent(QResizeEvent* event) {
  TfmBase::resizeEvent(event);
  if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) fNormalBounds = geometry();
}

void TfmBaseMain::SaveWindowPlacement() const {
  const TXmlNode root = Settings().Globals().Document();
  root.RemoveChild(root.Child("Bounds"));
  const TXmlNode bounds = root.AppendElement("Bounds");
  const bool normalState = !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
  const QRect normal = normalState || !fNormalBounds.isValid() ? geometry() : fNormalBounds;
  bounds.SetIntAttr("x", normal.x());
  bounds.SetIntAttr("y", normal.y());
  bounds.SetIntAttr("w", normal.width());
  bounds.SetIntAttr("h", normal.height());
  if (isMaximized()) bounds.SetBoolAttr("maximized", true);
}

std::unique_ptr<TPluginManager> TfmBaseMain::CreatePluginManager() {
  return std::make_unique<TPluginManager>();
}

void TfmBaseMain::CreateManagers() {
  fBrdMgr = std::make_unique<TBroardcastManager>(nullptr);
  Settings().OnAfterCreateSettingsProfile = [this](TTEProfile&) { fBrdMgr->Broadcast(irProfileCreated); };
  fValueSets = std::make_unique<TValueSets>();
  fSecurityConfig = std::make_unique<TSecurityPropertyList>();
  fMainStore = std::make_unique<TVynStore>("TE");
  fShaderManager = std::make_unique<TShaderManager>();

  auto principal = std::make_unique<TQelClient>("TE", TSessionName::Translated("TradingEngineName"), wgFemale,
                                                fStatusIndicator.get());
  fUlmarManager = std::make_unique<TUlmarManager>(std::move(principal), *fMainStore, *fValueSets);
  fBrdMgr->RegisterListener(*fUlmarManager);

  fRelationsManager = std::make_unique<TRelationsManager>();
  fMDIManager = std::make_unique<TMDIManager>(*this, DefaultSheet, SheetsToolbar);
  fMDIManager->Attach(this);
  fMDIManager->Attach(fRelationsManager.get());
}

void TfmBaseMain::FormShowingChanged(bool showing) {
  TfmBase::FormShowingChanged(showing);
  if (!showing || std::exchange(fAlreadyVisible, true)) return;

  UpdateTimer->start();
  ShowWhatsNewHelpTopic(Settings().GetAppDataFolder(upfCommon), QCoreApplication::applicationFilePath());
  DisplaySplashForm(SplashTimeMs, [window = QPointer(this)] {
    if (window && Settings().Globals().AutoLogon) window->ShowLogonDialog();
  });
}

void TfmBaseMain::ShowLogonDialog() {
  PostMessage(this, [this] {
    if (TAction* logon = FindAction("Connect")) logon->Execute();
  });
}

bool TfmBaseMain::LanguageChangeCausesRestart() {
  if (Translator().Language() == Settings().Globals().Language) return false;
  MessageDlg(this, LangChangeRestart(Settings().ApplicationTitle()), mtInformation, {mrClose},
             {.contentText = LangChangeHint()});
  return true;
}

bool TfmBaseMain::CloseQuery() {
  if (!Session.QuitPending) {
    if (!ConfirmQuit()) return false;
    if (Session.OfflineMode) FindAction("Disconnect")->Execute();
    Session.QuitPending = fUlmarManager->State() != kcsDisconnected;
    if (fUlmarManager->State() == kcsConnected) fUlmarManager->Disconnect();
  }
  return fUlmarManager->State() == kcsDisconnected;
}

void TfmBaseMain::DoClose(TCloseAction& action) {
  TfmBase::DoClose(action);
  if (action != caNone) SaveWindowPlacement();
}

bool TfmBaseMain::ConfirmQuit() {
  bool dontAsk = !Settings().Globals().ConfirmQuit;
  if (dontAsk || qApp->isSavingSession()) return true;

  const TModalResult answer = MessageDlg(this, ConfirmQuitText(), mtConfirmation, {mrYes, mrNo},
                                         {.activeButton = mrNo, .dontShowAgain = &dontAsk});
  Settings().Globals().ConfirmQuit = !dontAsk;
  return answer == mrYes;
}

void TfmBaseMain::BeforeDestruction() {
  UpdateTimer->stop();
  fPluginManager.reset();
  // Dialogs and windows use the modules, and those the managers.
  FreeFormsOwnedBy(this);
  if (fMDIManager) {
    fMDIManager->Detach(this);
    fMDIManager->Clear();
  }
  fModulesClosing = true;
  fFoundModules.clear();
  while (!fModules.empty()) {
    Free(fModules.back());
    fModules.pop_back();
  }
  FreeManagers();
  InstallShellServices(nullptr);
  TfmBase::BeforeDestruction();
}

void TfmBaseMain::FreeManagers() {
  if (!fBrdMgr) return;
  Settings().OnAfterCreateSettingsProfile = nullptr;
  fStatusIndicator->OnGetDataSourceState = nullptr;
  fStatusIndicator->OnGetDesktopActivity = nullptr;

  fMDIManager.reset();
  fRelationsManager.reset();
  fUlmarManager.reset();
  fShaderManager.reset();
  fBrdMgr->Broadcast(irKelmaStoreDestroyed);
  fMainStore.reset();
  fBrdMgr.reset();
}

}  // namespace salvent
