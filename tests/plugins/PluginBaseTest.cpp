#include <QJsonDocument>
#include <QJsonParseError>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include "plugins/base/BasePluginModule.h"
#include "plugins/base/EditionPlugins.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "tests/ui/toolkit/support/Input.h"
#include "ui/controls/actions/ContextAction.h"
#include "ui/shell/dialogs/ConnectionInfoFrame.h"
#include "ui/shell/status/StatusPanel.h"

namespace salvent {
namespace {

using testing::ElementsAre;

class TmdlSample : public TmdlBasePlugin {
public:
  using TmdlBasePlugin::TmdlBasePlugin;

  TVynBrowseAction* Quotes =
      Browse("SampleQuotes", {.caption = "Quotes", .roles = {apTrader}}, {.table = "SAMPLE:QUOTES"});
  TVynBrowseAction* Firms = Browse("SampleFirms", {.caption = "Firms"}, {.table = "SAMPLE:FIRMS"});

protected:
  TPluginSessionInfo SessionInfo() const override {
    return {.id = "SAMPLE", .interface = "IFC_Sample", .logPrefix = "SAMPLE_", .menuName = "SampleMenu"};
  }
  QString MenuCaption() const override { return "Sample"; }
  QString StatusCaption() const override { return "SMP"; }
  QString StatusDescription() const override { return "Sample session"; }
  std::vector<QAction*> SubMenuActions() override { return {Quotes, nullptr, Firms}; }
};

class PluginBase : public test::ShellTest {
protected:
  PluginBase() { Module = Create<TmdlSample>(); }

  QStringList MenuBar() const {
    QStringList names;
    for (const QAction* item : Main->MainMenu->actions()) {
      if (item->menu()) names.append(item->menu()->objectName());
    }
    return names;
  }

  TmdlSample* Module;
};

TEST_F(PluginBase, StandsBeforeToolsAndOffersNothingUntilItsSessionIsConfigured) {
  Start();
  const QStringList bar = MenuBar();
  ASSERT_TRUE(bar.contains("SampleMenu"));
  EXPECT_EQ(bar.indexOf("SampleMenu") + 1, bar.indexOf("ToolsMenu"));
  EXPECT_EQ(Module->Client()->ID(), "SAMPLE");

  EXPECT_FALSE(Module->IsConfigured());
  EXPECT_FALSE(Module->ActionAccessible(*Module->Firms, "Trader"));
  Main->BroadcastManager().Broadcast(TKelmaSessionTimerBroadcast(false));
  EXPECT_FALSE(Module->StatusPanel()->isVisible());
  Module->Client()->RegisterConnectParam("Host", "127.0.0.1:1");
  Module->Client()->RegisterConnectParam("Server", "PRACTICE");
  EXPECT_TRUE(Module->IsConfigured());
  EXPECT_TRUE(Module->ActionAccessible(*Module->Firms, "Trader"));
  EXPECT_FALSE(Module->ActionAccessible(*Module->Quotes, "FirmManager"));
}

/// A session that the connection profile leaves out, as the practice clearer's request-for-stream session, is said to
/// be so and never to have its connection established.
TEST_F(PluginBase, SaysThatASessionLeftOutOfTheProfileIsNotConfiguredAndNeverThatItIsEstablished) {
  Start();
  TForm* shown = test::OpenConnectionInfo(*Module->Client());
  ASSERT_TRUE(shown);
  for (const char* established : {"BridgeMsg", "KavrMsg"}) EXPECT_FALSE(test::Child(shown, established)->isVisible());
  const auto* info = test::Child<TfrmConnectionInfo>(shown, "frmConnInfo");
  EXPECT_EQ(test::Child<QLabel>(info, "ServerName")->text(), "SMP");
  EXPECT_EQ(info->StateText(), "No connection: Connection is not configured");
  shown->Close();
}

TEST_F(PluginBase, MapsTheRoleNameAndKeepsTheLastAnswer) {
  Start();
  for (const auto& [name, role] : {std::pair{"TechAdmin", apTechAdmin},
                                   {"ObserverExch", apMarketWatch},
                                   {"Trader", apTrader},
                                   {"Investor", apTrader},
                                   {"trader", apTrader}}) {
    EXPECT_EQ(Module->GetUserRole(name), TVynActionRoles{role}) << name;
  }
}

TEST_F(PluginBase, HidesASubMenuWhoseActionsAreAllHidden) {
  Start();
  Module->Quotes->setVisible(false);
  Module->Firms->setVisible(false);
  QMenu* menu = Module->SubMenu();
  for (QAction* item : menu->actions()) item->setVisible(false);
  TmdlBasePlugin::UpdateSubMenu(menu);
  EXPECT_FALSE(menu->menuAction()->isVisible());
}

TEST(PluginCredentials, ComeFromTheInstallationForTheTerminalsKind) {
  QTemporaryDir folder;
  const QString file = folder.filePath("PluginCredentials.ini");
  QFile ini(file);
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write(
      "[Test]\nGatewayClientID=tgate01\nCAClientID=ca-test\nChatClientSecret=chat-t\n"
      "[Production]\nGatewayClientID=production-gate1\nClearingGrantType=client_credentials\n");
  ini.close();

  const TPluginCredentials test = TPluginCredentials::Load(file, true);
  const TPluginCredentials production = TPluginCredentials::Load(file, false);
  EXPECT_EQ(test.GatewayClientID, "tgate01");
  EXPECT_EQ(test.ChatClientSecret, "chat-t");
  EXPECT_EQ(test.ClearingGrantType, "");
  EXPECT_EQ(production.GatewayClientID, "production-gate1");
  EXPECT_EQ(production.CAClientID, "");
  EXPECT_EQ(TKLZFeatureFlag::ClientID(test), TKLZFeatureFlag::UseGravitee() ? "tgate01" : "ca-test");
  EXPECT_EQ(PluginSettingsText("password", "id", "secret"),
            R"("GrantType": "password", "ClientID": "id", "ClientSecret": "secret")");
}

TEST(PluginSettings, LosesNothingOfACredentialWithQuotesAndBackslashes) {
  const QString secret = R"(s"e\c\"r,"et)" + QString(QChar(1));
  const QString text = PluginSettingsText("password", "id\\", secret);
  QJsonParseError error;
  const QJsonDocument read = QJsonDocument::fromJson(("{" + text + "}").toUtf8(), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
  EXPECT_EQ(read["ClientID"].toString(), "id\\");
  EXPECT_EQ(read["ClientSecret"].toString(), secret);
  EXPECT_EQ(read["GrantType"].toString(), "password");
}

}  // namespace
}  // namespace salvent
