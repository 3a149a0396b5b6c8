#include "tests/ui/shell/support/ShellTest.h"

#include <QComboBox>
#include <QTabBar>

#include "engine/UlmarManager.h"
#include "platform/CommandLine.h"
#include "platform/Text.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "store/views/VynView.h"
#include "tests/ui/desktop/support/FakeShell.h"
#include "tests/ui/toolkit/support/ProcessState.h"
#include "tools/signals/SignalOutput.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/windows/BaseChild.h"
#include "ui/shell/Startup.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/toolkit/forms/Application.h"

namespace test {

using namespace salvent;

namespace {

void Await(const std::function<bool()>& condition, const std::string& what) {
  if (!WaitFor(condition)) throw std::runtime_error("Waited in vain for " + what);
}

void SelectAllBoards(const QString& user) {
  Settings().SetUserID(user);
  if (auto& boards = Settings().Profile().SelectedBoards; boards.empty()) boards = {"DVNQ", "SDBP", "CNGD", "TRAN"};
  Settings().Profile().RefreshInterval = Minimum_RefreshInterval;
  Settings().SetUserID({});
}

}  // namespace

TForm* OpenConnectionInfo(TQelClient& session) {
  ShowConnectionInfo(session);
  for (const QPointer<TForm>& form : Forms()) {
    if (auto* info = qobject_cast<TdlgServerInfo*>(form.data())) return info;
  }
  return nullptr;
}

QStringList SessionNames(const TForm& info) {
  const auto* tabs = Child<QTabBar>(&info, "Sessions");
  QStringList names;
  for (int tab = 0; tab < tabs->count(); ++tab) names << tabs->tabText(tab);
  return names;
}

ShellTest::ShellTest()
    : Options{
          .InterfaceID = "IFC_TradeXX", .InterfaceVersion = 9, .RiskIfaceID = "IFC_TradeXXR", .RiskIfaceVersion = 9} {
  WatchShellServices();
  ProcessState::Watch("the signal output", [] { return Installed(&SignalOutput()); });
  RegisterShell();
  SetCommandLine({"-nss", "-noselectboards"});
  ShellTest::ReloadSettings();

  TTEGlobals& globals = Settings().Globals();
  globals.AutoLogon = false;
  TTEConnection& profile = globals.Connections().Current();
  profile.Kind = dllBridge;
  profile.Ulmar.Bridge.SetHosts(QString::fromStdString(Simulator.Trading().Host()));
  profile.Ulmar.Bridge.SetConfirmConnection(false);
  profile.Risk.Bridge.SetHosts(QString::fromStdString(Simulator.Clearing().Host()));
  profile.Risk.Bridge.SetServer("PRACTICE");
  // This exchange speaks without TLS.
  for (TKelmaBridgeConfig* bridge : {&profile.Ulmar.Bridge, &profile.Risk.Bridge}) {
    dynamic_cast<TValidataConfig&>(bridge->CryptoConfig()).Secure = false;
  }
  globals.Connections().Flush();
}

ShellTest::~ShellTest() {
  SetCommandLine({});
  SetApplicationTitle(fFoundTitle);
}

void ShellTest::TearDown() {
  Main = TOwned<TfmBaseMain>();
  SetMainForm(nullptr);
  WindowTest::TearDown();
}

TfmBaseMain* ShellTest::CreateMainForm() {
  return Create<TfmBaseMain>(nullptr, Options);
}

void ShellTest::Start() {
  Main = TOwned<TfmBaseMain>(CreateMainForm());
  SetMainForm(Main.Get());
  ShowActive(Main.Get());
}

void ShellTest::LogOn(const simulator::PracticeUser& user) {
  if (!Main) Start();
  SelectAllBoards(user.id);
  Modals.Drive([&](TForm& logon) {
    Child<QComboBox>(&logon, "cbUser")->setEditText(user.id);
    Fill(&logon, "edPassword", user.password);
    Press(&logon, "Return");
  });
  Action("Connect").Execute();
  Await([this] { return Main->Session.Good; }, "the session to open");
  ShowActive(Main.Get());
}

void ShellTest::LogOnChoosingBoards(std::function<void(TForm&)> choose, const QRect& bounds) {
  SetCommandLine({"-nss"});
  Start();
  if (!bounds.isNull()) Main->SetBounds(bounds);
  Modals.Drive([](TForm& logon) {
    Fill(&logon, "cbUser", "TRADER");
    Fill(&logon, "edPassword", "trader");
    Press(&logon, "Return");
  });
  Modals.Drive(std::move(choose));
  Action("Connect").Execute();
}

void ShellTest::LogOff() {
  Action("Disconnect").Execute();
  Await([this] { return Main->UlmarManager().State() == kcsDisconnected && Main->MainStore().Tables().Count() == 0; },
        "the session to end");
}

void ShellTest::Quit() {
  Settings().Globals().ConfirmQuit = false;
  SetMainForm(nullptr);
  Main->Close();
  if (Main->isVisible()) throw std::runtime_error("The window refused to close");
}

void ShellTest::Restart() {
  Main = TOwned<TfmBaseMain>();
  ReloadSettings();
  Start();
}

TAction& ShellTest::Action(const QString& name) const {
  TAction* action = Main->FindAction(name);
  if (!action) throw std::runtime_error("No action " + name.toStdString());
  return *action;
}

QStringList ShellTest::WindowCodes() const {
  QStringList codes;
  for (const QPointer<TfrBaseChild>& child : Main->MDIManager().Children()) {
    if (child) codes << child->LayoutCode();
  }
  return codes;
}

IVynBrowser* ShellTest::OpenTable(const QString& action) {
  Action(action).Execute();
  IVynBrowser* browser = nullptr;
  const bool shown = WaitFor([&] {
    browser = ActiveTable(action);
    return browser && browser->GetGridView() && browser->GetGridView()->Records().Count() > 0;
  });
  return shown ? browser : nullptr;
}

IVynBrowser* ShellTest::ActiveTable(const QString& action) const {
  IVynBrowser* browser = Main->GetActiveBrowser();
  return browser && SameText(browser->GetBrowseContext()->GetSource(), action) ? browser : nullptr;
}

QStringList ShellTest::VisibleItems(const QWidget& menu) {
  QStringList names;
  for (const QAction* item : menu.actions()) {
    if (item->isVisible() && !item->isSeparator())
      names << (item->menu() ? item->menu()->objectName() : item->objectName());
  }
  return names;
}

void ShellTest::EnablePracticeSession(const QString& name, simulator::Gateway& gateway) {
  TTESessionConfig& session = Settings().Globals().Connections().Current().Session(name);
  session.Enabled = true;
  session.Bridge.SetHosts(QString::fromStdString(gateway.Host()));
  session.Bridge.SetServer("PRACTICE");
  dynamic_cast<TValidataConfig&>(session.Bridge.CryptoConfig()).Secure = false;
  Settings().Globals().Connections().Flush();
}

std::string ShellTest::StartTrusteesAuction() {
  return Simulator.Execute(simulator::kTrustee.id, "RFS_AUCTION_START",
                           {{"SECBOARD", "RFSP"},
                            {"SECCODE", "USDRUB_TOM"},
                            {"DIRECTION", " "},
                            {"QUANTITY", "2"},
                            {"DURATION", "120"},
                            {"ACCOUNT", simulator::kTrustee.account}});
}

}  // namespace test
