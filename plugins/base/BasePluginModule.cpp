#include "plugins/base/BasePluginModule.h"

#include <algorithm>

#include <QMenu>
#include <QMenuBar>

#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "foundation/translation/Texts.h"
#include "settings/connections/TransportDefaults.h"
#include "store/model/VynStore.h"
#include "ui/controls/actions/ContextAction.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/framework/menus/MenuUtils.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/session/SessionFlow.h"
#include "ui/shell/status/StatusPanel.h"

namespace salvent {
namespace {

constexpr TText SessionRefused{"SessionRefused",
                               "The %s refused the logon: %s. It isn't tried again until you log on anew."};

TfmBaseMain& Main() {
  return *TfmBaseMain::MainForm();
}

struct TNamedRole {
  const char* name;
  TVynActionRole role;
};

constexpr TNamedRole NamedRoles[] = {
    {"TechAdmin", apTechAdmin},      {"Davuzi", apDavuzi},
    {"ClearAdmin", apClearingAdmin}, {"RegDavuzi", apRegDavuzi},
    {"ObserverExch", apMarketWatch}, {"CentralBank", apCentralBank},
    {"FirmManager", apFirmManager},  {"Trader", apTrader},
};

}  // namespace

TmdlBasePlugin::~TmdlBasePlugin() {
  FreeSession();
}

void TmdlBasePlugin::UpdateSubMenu(QMenu* item) {
  if (item) item->menuAction()->setVisible(salvent::UpdateSubMenu(item));
}

void TmdlBasePlugin::LoadDefaultLayout() {
  if (IsConfigured() && Fired(irKelmaSessionOpened) && Main().Session.LastUsedLayout) LoadDefaultLayoutSheet(false);
}

void TmdlBasePlugin::RegisterConnectionDefaults(const QString& id, const TGatewayDefaults& gateway) {
  TDefaultTEConfigManager& defaults = DefaultTEConfig();
  const TDefaultTEConfig prod = defaults.Prod.contains("TE") ? defaults.Prod.at("TE") : TDefaultTEConfig();
  const TDefaultTEConfig test = defaults.Test.contains("TE") ? defaults.Test.at("TE") : TDefaultTEConfig();
  defaults.Prod[id] = {.KavrServer = gateway.ProdServer,
                       .KavrService = gateway.ProdService,
                       .KavrBroadcast = prod.KavrBroadcast,
                       .BridgeHosts = prod.BridgeHosts,
                       .BridgeServer = gateway.ProdBridge};
  defaults.Test[id] = {.KavrServer = gateway.TestServer,
                       .KavrService = gateway.TestService,
                       .KavrBroadcast = test.KavrBroadcast,
                       .BridgeHosts = test.BridgeHosts,
                       .BridgeServer = test.BridgeServer};
}

TVynActionRoles TmdlBasePlugin::GetUserRole(const QString& role) {
  if (fRoleCached && role == fCachedRoleStr) return fCachedRole;
  fCachedRoleStr = role;
  fRoleCached = true;
  const auto named = std::ranges::find_if(NamedRoles, [&](const TNamedRole& each) { return role == each.name; });
  if (named != std::end(NamedRoles)) {
    fCachedRole = {named->role};
  } else if (const std::optional<TVynActionRole> own = OwnRole(role)) {
    fCachedRole = {*own};
  } else {
    fCachedRole = {IsAdministrator() ? apDavuzi : apTrader};
  }
  return fCachedRole;
}

bool TmdlBasePlugin::ActionAccessible(const QObject& action, const QString& role) {
  TfmBaseMain* main = TfmBaseMain::MainForm();
  const bool loading = main && main->MDIManager().Status() == mdiLoading;
  if (!loading && !IsConfigured()) return false;
  const auto* context = dynamic_cast<const TVynContextAction*>(&action);
  return !context || context->Roles.IsEmpty() || context->Roles.HasAny(GetUserRole(role));
}

std::optional<bool> TmdlBasePlugin::ActionEnabled(TVynContextAction& /*action*/) {
  return fClient && fClient->State() == kcsConnected;
}

void TmdlBasePlugin::HandleBroadcast(TBroadcast& broadcast) {
  TmdlTEBaseActions::HandleBroadcast(broadcast);
  const TBroadcastingReason reason = broadcast.Reason();
  if (reason == irKelmaSessionClosed) {
    fFiredEvents.clear();
  } else {
    fFiredEvents.insert(reason);
  }
  switch (reason) {
    case irFormCreate:
      CreateSession();
      InsertMainMenu();
      break;
    case irFormDestroy: FreeSession(); break;
    case irGrantActionPermissions: UpdateSubMenu(fSubMenu); break;
    case irKelmaSessionTimer:
      CheckStatusPanel();
      SessionTimer();
      break;
    default: break;
  }
}

void TmdlBasePlugin::CreateSession() {
  const TPluginSessionInfo info = SessionInfo();
  auto store = std::make_unique<TVynStore>(info.id);
  auto client = std::make_unique<TQelClient>(info.id, StatusCaption(), wgMale, nullptr);
  client->OnJobDone = [this](TQelClient&, TKelmaJob& job) { OnJobDone(job); };
  client->OnStateChanged = [this](TQelClient&, TKelmaClientState state, TKelmaJob*) { OnStateChanged(state); };
  client->OnProblems = [this](TQelClient&) { ColorizeStatus(); };
  client->OnStoreCreate = [this](TQelClient&, TVynStore& created) { OnStoreCreate(created); };
  client->OnStoreReset = [this](TQelClient&, TVynStore&) { OnStoreReset(); };
  fStore = store.get();
  fClient = &UlmarManager().AddAuxiliaryConnect(std::move(client), std::move(store));
  // The addresses come from the connection profile's settings of the session's id, when the user logs on.
  fClient->RegisterConnectParam("Interface", info.interface);
  fClient->RegisterConnectParam("Password", {}, true);
  fClient->RegisterConnectParam("LogPrefix", info.logPrefix);

  fStatusPanel = Main().CreateStatusPanel(StatusCaption(), StatusDescription());
  fStatusPanel->setObjectName(info.id + "StatusPanel");
  fStatusPanel->PopupMenu = StatusPanelMenu();
  connect(fStatusPanel, &TStatusPanel::DoubleClicked, this, [this] { Guarded([this] { StatusPanelDoubleClick(); }); });
  ColorizeStatus();
}

void TmdlBasePlugin::FreeSession() {
  if (!fClient) return;
  // The session manager may have gone first, taking the client and its store with it.
  const TUlmarManager* manager = TUlmarManager::Instance();
  const auto sessions = manager ? manager->Sessions() : std::vector<TQelClient*>{};
  if (std::ranges::find(sessions, fClient) == sessions.end()) {
    fClient = nullptr;
    fStore = nullptr;
    return;
  }
  OnStoreReset();
  // The session manager owns the client and its store; this only lets go of them.
  fClient->OnJobDone = nullptr;
  fClient->OnStateChanged = nullptr;
  fClient->OnProblems = nullptr;
  fClient->OnStoreCreate = nullptr;
  fClient->OnStoreReset = nullptr;
  fClient = nullptr;
  fStore = nullptr;
}

void TmdlBasePlugin::InsertMainMenu() {
  const TPluginSessionInfo info = SessionInfo();
  PrepareActionsImages(info.firstImage);
  QMenuBar* bar = Main().MainMenu;
  fSubMenu = new QMenu(MenuCaption(), bar);
  fSubMenu->setObjectName(info.menuName);
  for (QAction* action : SubMenuActions()) {
    if (action) {
      fSubMenu->addAction(action);
    } else {
      fSubMenu->addSeparator();
    }
  }
  auto* tools = qobject_cast<QMenu*>(Main().FindComponent("ToolsMenu"));
  if (tools) {
    bar->insertMenu(tools->menuAction(), fSubMenu);
  } else {
    bar->addMenu(fSubMenu);
  }
}

void TmdlBasePlugin::ColorizeStatus() {
  if (!fClient || !fStatusPanel) return;
  ColorizeSysTime(*fClient, *fStatusPanel);
  const QString& refusal = fClient->Refusal();
  fStatusPanel->setToolTip(refusal.isEmpty() ? StatusDescription() : Format("%s: %s", StatusDescription(), refusal));
}

void TmdlBasePlugin::CheckStatusPanel() {
  if (!fClient) return;
  const bool configured = IsConfigured();
  const TUlmarManager& sessions = UlmarManager();
  if (fStatusPanel) {
    fStatusPanel->setVisible(configured && sessions.State() == kcsConnected &&
                             sessions.Principal().ConnectEstablished());
  }
  if (!configured && fClient->ConnectAttempted()) fClient->Disconnect(false);
  ColorizeStatus();
}

void TmdlBasePlugin::OnJobDone(TKelmaJob& job) {
  if (job.JobType == kjtConnect) {
    if (job.Success) {
      fClient->SynchronizeTime(true);
      SessionConnected();
    } else if (fClient->State() == kcsConnected) {
      fClient->Disconnect(false);
    }
    // Said once: the session isn't tried again until the next logon.
    if (!job.Success && !fClient->Refusal().isEmpty())
      Main().UpdateStatusText(SessionRefused(StatusDescription(), fClient->Refusal()));
  }
  const bool reported = job.JobType == kjtLoadTable || job.JobType == kjtExecute ||
                        (job.JobType == kjtRefresh && fClient->State() == kcsConnected);
  if (reported) Main().Module<TSessionFlow>().OnKelmaJobDone(*fClient, job);
}

void TmdlBasePlugin::OnStateChanged(TKelmaClientState state) {
  ColorizeStatus();
  if (state == kcsDisconnected && fConnected) {
    fConnected = false;
    SessionLost();
  }
}

void TmdlBasePlugin::OnStoreCreate(TVynStore& store) {
  fConnected = true;
  SessionStoreCreated(store);
}

void TmdlBasePlugin::OnStoreReset() {
  SessionStoreReset();
}

}  // namespace salvent
