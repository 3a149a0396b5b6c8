#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabBar>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "engine/jobs/ConnectJob.h"
#include "foundation/translation/Translator.h"
#include "foundation/utils/Utils.h"
#include "platform/FormatSettings.h"
#include "settings/Settings.h"
#include "settings/access/AccessManager.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "simulator/gateway/Fault.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/shell/dialogs/ConnectionInfoFrame.h"
#include "ui/shell/dialogs/LogonDialog.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/shell/session/Connecting.h"
#include "ui/shell/session/ConnectionInfo.h"
#include "ui/shell/session/SessionFlow.h"
#include "ui/shell/status/StatusPanel.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
void Await(const std::function<bool()>& condition) {
  ASSERT_TRUE(WaitFor(condition));
}

/// Answers the logon dialog with the password.
void EnterPassword(ModalDialogs& modals, const QString& user, const QString& password) {
  modals.Drive([=](TForm& logon) {
    Child<QComboBox>(&logon, "cbUser")->setEditText(user);
    Fill(&logon, "edPassword", password);
    Press(&logon, "Return");
  });
}

struct Logon : ShellTest {
  /// Starts the terminal and logs on as `user`, which fails, and cancels the logon dialog that comes back. Returns the
  /// text of the failure.
  std::string FailedLogonText(const QString& user = "TRADER") {
    Start();
    EnterPassword(Modals, user, "trader");
    Modals.Answer(mrClose);
    Modals.Answer(mrCancel);
    Action("Connect").Execute();
    if (!WaitFor([this] { return Modals.Shown().size() == 3; })) {
      ADD_FAILURE() << "The logon dialog didn't come back";
      return {};
    }
    EXPECT_EQ(Modals.Shown()[2].className, "TdlgTELogon");
    EXPECT_EQ(Main->UlmarManager().State(), kcsDisconnected);
    return Modals.Shown()[1].text.toStdString();
  }

  /// Logs on, lets the trading gateway go, and keeps the windows. Returns the texts of the notice, empty when it
  /// offered no choice to keep them.
  QString LostLinkNotice() {
    LogOn();
    QString said;
    Modals.Drive([&said](TForm& question) {
      if (question.findChild<QCheckBox*>()) said = VisibleTexts(&question).join(u'\n');
      Press(&question, "Escape");
    });
    Simulator.Trading().Inject(
        simulator::Fault::Refuse(simulator::Status::SystemUnavailable).On(simulator::Request::Refresh));
    Await([this] { return Main->Session.OfflineMode; });
    return said;
  }
};

TEST_F(Logon, OpensTheSessionAndLogsOffAndOnAgain) {
  LogOn();

  EXPECT_EQ(Main->Session.InitState, isInitialized);
  EXPECT_TRUE(Main->AllowedToOpenTables());
  EXPECT_EQ(Main->GlobalParams.Find("USERID")->Value().ToString(), "TRADER");
  EXPECT_THAT(Main->Caption().toStdString(), HasSubstr("Practice trader"));
  EXPECT_EQ(Settings().Globals().LastUser, "TRADER");
  EXPECT_EQ(LogonDialog(false), nullptr);
  Main->UpdateActions();
  EXPECT_FALSE(Action("Connect").isEnabled());
  EXPECT_TRUE(Action("Disconnect").isEnabled());

  LogOff();
  EXPECT_FALSE(Main->Session.Opened);
  EXPECT_EQ(Main->Session.InitState, isNone);
  Main->UpdateActions();
  EXPECT_TRUE(Action("Connect").isEnabled());

  LogOn();
  EXPECT_TRUE(Main->Session.Good);
}

TEST_F(Logon, AWrongPasswordIsReportedAndTheDialogComesBackForAnotherTry) {
  Start();
  EnterPassword(Modals, "TRADER", "wrong");
  Modals.Answer(mrClose);
  EnterPassword(Modals, "TRADER", "trader");
  Modals.Answer(mrOk);

  Action("Connect").Execute();

  Await([this] { return Main->Session.Good; });
  ASSERT_THAT(Modals.Shown(), SizeIs(4));
  EXPECT_THAT(Modals.Shown()[1].text.toStdString(), HasSubstr("Invalid user or password"));
  EXPECT_EQ(Modals.Shown()[2].className, "TdlgTELogon");
  EXPECT_EQ(Modals.Shown()[3].className, "TdlgSelectBoards");
}

TEST_F(Logon, AnInterfaceThatTheExchangeCannotLoadIsReported) {
  Options.InterfaceID = "IFC_Nothing";
  Options.InterfaceVersion = -1;
  const std::string text = FailedLogonText();
  EXPECT_THAT(text, HasSubstr("Error loading interface from the trading system"));
  EXPECT_THAT(text, HasSubstr("IFC_Nothing"));
}

TEST_F(Logon, AnUnreachableGatewayIsReportedAndLeavesTheTerminalUsable) {
  TTEConnection& profile = Settings().Globals().Connections().Current();
  profile.Ulmar.Bridge.SetHosts("127.0.0.1:1");
  FailedLogonText();
  Main->UpdateActions();
  EXPECT_TRUE(Action("Connect").isEnabled());
  EXPECT_TRUE(Main->isVisible());
}

TEST_F(Logon, AVanishingGatewayOffersToKeepTheWindowsUntilLogout) {
  // The notice dates the loss in the user's own way of writing dates.
  const TFormatSettings before = FormatSettings();
  const auto restore = qScopeGuard([&] { FormatSettings() = before; });
  SetFormatLanguage("ru-RU");
  const QString said = LostLinkNotice();
  EXPECT_THAT(said.toStdString(), ContainsRegex("Server unavailable at [0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9:]{7,8}\n"));
  EXPECT_THAT(Main->Caption().toStdString(), HasSubstr("Practice trader"));
  Main->UpdateActions();
  EXPECT_TRUE(Action("Disconnect").isEnabled());
  EXPECT_FALSE(Action("Connect").isEnabled());

  Action("Disconnect").Execute();
  Await([this] { return Main->MainStore().Tables().Count() == 0; });
  EXPECT_FALSE(Main->Session.OfflineMode);
}

TEST_F(Logon, InRussianTheNoticeOfAVanishingGatewayGivesTheTimeItWasFoundGoneNotTheTimeItWent) {
  // The notice comes when the terminal gives up reconnecting, which may be a minute after the link went: "since" that
  // moment would tell the trader that what he sent before it had gone through.
  const ScopedLanguage language;
  Settings().Globals().Language = "Russian";
  const QString said = LostLinkNotice();
  EXPECT_THAT(said.toStdString(),
              ContainsRegex("Сервер недоступен по состоянию на [0-9]{2}\\.[0-9]{2}\\.[0-9]{4} [0-9:]{7,8}\n"));
}

TEST_F(Logon, RefusesAUserIdThatWouldLeadOutOfItsFolder) {
  const std::string text = FailedLogonText("../TRADER");
  EXPECT_THAT(text, HasSubstr("../TRADER"));
  EXPECT_THAT(text, HasSubstr("is not valid: a user ID holds no “/”, “\\” or “..”. Type the user ID that the exchange "
                              "gave you."));
  EXPECT_NE(Settings().Globals().LastUser, "../TRADER");
}

TEST_F(Logon, RefusesAUserIdThatHoldsAPathInRussianWithOneBackslash) {
  Settings().Globals().Language = "Russian";
  EXPECT_EQ(FailedLogonText("..\\TRADER"),
            "Недопустимый идентификатор пользователя «..\\TRADER»: идентификатор не может содержать «/», «\\» или "
            "«..». Введите идентификатор, который вам выдала биржа.");
}

TEST_F(Logon, AMissingClientLibraryIsExplainedWithTheSystemsWordsInTheDetails) {
  Start();
  const QString program = MainExecutablePath();
  for (const TVandrelDllType kind : {dllBridge, dllLocal}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TKelmaConnectJob job({}, kind, 0, true);
    job.Failed(QEL_NOTSUPPORTED, R"(Error loading module "/opt/bridge/libvandrel.so")",
               "/opt/bridge/libvandrel.so: cannot open shared object file", "LoadQELApi");
    Modals.Answer(mrClose);

    Main->Module<TSessionFlow>().DisplayJobError(job);

    const std::string text = Modals.LastText().toStdString();
    EXPECT_THAT(text, HasSubstr("Error loading module"));
    if (kind == dllBridge) {
      EXPECT_THAT(text, HasSubstr(QString("looks for “libvandrel.so” in “%1bridge/”").arg(program).toStdString()));
      EXPECT_THAT(text, HasSubstr("Install the terminal again"));
    } else {
      const QString profile = Settings().Globals().Connections().Current().Name;
      EXPECT_THAT(text, HasSubstr(QString("The connection profile “%1” in “%2” names no gateway server")
                                      .arg(profile, Settings().Globals().FullName())
                                      .toStdString()));
      EXPECT_THAT(text, HasSubstr(QString("“libvandrel.so”, in “%1”. This terminal connects through a gateway, "
                                          "with the library in “%1bridge/”.")
                                      .arg(program)
                                      .toStdString()));
    }
  }
}

TEST_F(Logon, SaysBeforeThePasswordGoesWhetherTheChannelMayBeInTheClear) {
  Start();
  auto& crypto =
      dynamic_cast<TValidataConfig&>(Settings().Globals().Connections().Current().Ulmar.Bridge.CryptoConfig());
  const struct {
    bool secure;
    const char* provider;
    const char* warning;
  } cases[] = {
      {false, "", "This connection is not encrypted: your password and orders can be read on the way."},
      {true, "",
       "This connection is encrypted only if the server offers it. A server that doesn't gets your password and orders "
       "unencrypted."},
      {true, "OpenSSL", ""},
  };
  Modals.Drive([&](TForm& logon) {
    auto& dialog = dynamic_cast<TdlgTELogon&>(logon);
    const auto* label = Child<QLabel>(&logon, "ChannelWarning");
    for (const auto& [secure, provider, warning] : cases) {
      crypto.Secure = secure;
      crypto.Provider = provider;
      dialog.UpdateConnectTo();
      EXPECT_EQ(label->isHidden() ? std::string() : label->text().toStdString(), warning) << provider;
    }
    Press(&logon, "Escape");
  });
  Action("Connect").Execute();
  EXPECT_THAT(Modals.Shown(), SizeIs(1));
}

TEST_F(Logon, ShowsWhileTheSessionLastsThatItsChannelIsNotEncrypted) {
  LogOn();
  TConnectionInfo& info = Main->Module<TConnectionInfo>();
  info.HalfSecondTimer(0);
  ASSERT_FALSE(info.ChannelState()->isHidden());
  EXPECT_EQ(info.ChannelState()->text(), "Not encrypted");
  EXPECT_THAT(info.ChannelState()->toolTip().toStdString(),
              HasSubstr(Main->UlmarManager().Principal().Name().toStdString()));

  TForm* shown = OpenConnectionInfo(Main->UlmarManager().Principal());
  ASSERT_TRUE(shown);
  EXPECT_EQ(Child<TfrmConnectionInfo>(shown, "frmConnInfo")->StateText(), "Non-secure connection: not encrypted");
  shown->Close();

  LogOff();
  info.HalfSecondTimer(0);
  EXPECT_TRUE(info.ChannelState()->isHidden());
}

/// As every window, the connection information reads in the language that the terminal has when it opens, which the
/// names of its sessions follow, also in what it says of them.
TEST_F(Logon, NamesTheSessionsOfTheConnectionInformationInTheLanguageThatItOpensIn) {
  // The clearing session stays on its way in, so that the dialog says of it that it is unavailable.
  Simulator.Clearing().Inject(simulator::Fault::Stall().On(simulator::Request::Logon));
  const auto resume = qScopeGuard([this] { Simulator.Clearing().Resume(); });
  LogOn();
  const ScopedLanguage russian("Russian");

  TForm* shown = OpenConnectionInfo(Main->UlmarManager().Secondary());
  ASSERT_TRUE(shown);
  EXPECT_EQ(SessionNames(*shown).join(", ").toStdString(), "Торговая система, Клиринговая система");
  EXPECT_TRUE(Child<QTabBar>(shown, "Sessions")->isVisible());
  EXPECT_EQ(TextOf(shown, "frmConnInfo.ServerName"), "Клиринговая система временно недоступна");
  Picture(shown, "server-info-russian");
  shown->Close();
}

TEST_F(Logon, CancellingTheDialogStartsNothingAndKeepsWhatWasTyped) {
  Start();
  Modals.Drive([](TForm& logon) {
    Child<QComboBox>(&logon, "cbUser")->setEditText("SOMEONE");
    Press(&logon, "Escape");
  });
  Action("Connect").Execute();

  EXPECT_EQ(Main->UlmarManager().State(), kcsDisconnected);
  ASSERT_NE(LogonDialog(false), nullptr);
  EXPECT_EQ(LogonDialog(false)->UserID(), "SOMEONE");
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

using namespace test;
using namespace testing;

TEST_F(Logon, AnUntrustedCertificateIsReportedAndTheDialogComesBack) {
  simulator::Simulator secure({}, {.tls = simulator::TlsIdentity::Generate()});
  TKelmaBridgeConfig& gateway = Settings().Globals().Connections().Current().Ulmar.Bridge;
  gateway.SetHosts(QString::fromStdString(secure.Trading().Host()));
  dynamic_cast<TValidataConfig&>(gateway.CryptoConfig()).Secure = true;
  Start();
  const QString ini = QString::fromStdString(NewFolder()) + "/salvent.ini";
  QFile file(ini);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[GATE]\nEncrypt=OpenSSL\n");
  file.close();
  Main->Module<TConnecting>().SettingsFileName = ini;
  EnterPassword(Modals, "TRADER", "trader");
  Modals.Answer(mrClose);
  Modals.Answer(mrCancel);

  Action("Connect").Execute();

  ASSERT_TRUE(WaitFor([this] { return Modals.Shown().size() == 3; }));
  EXPECT_THAT(Modals.Shown()[1].text.toStdString(), HasSubstr("The server's certificate is not trusted"));
  EXPECT_THAT(Modals.Shown()[1].text.toStdString(), HasSubstr("Ask your administrator"));
  EXPECT_EQ(Modals.Shown()[2].className, "TdlgTELogon");
  EXPECT_EQ(Main->UlmarManager().State(), kcsDisconnected);
}

TEST_F(Logon, AsksBeforeUsingAGatewayUntilToldNotTo) {
  TTEConnection& profile = Settings().Globals().Connections().Current();
  profile.Ulmar.Bridge.SetConfirmConnection(true);
  Start();
  QStringList texts;
  EnterPassword(Modals, "TRADER", "trader");
  Modals.Drive([&](TForm& confirmation) {
    texts << confirmation.Caption();
    Click(confirmation.findChild<QCheckBox*>("DontAsk"));
    Click(&confirmation, "Ok");
  });
  Modals.Answer(mrOk);

  Action("Connect").Execute();

  ASSERT_TRUE(WaitFor([this] { return Main->Session.Good; }));
  EXPECT_THAT(texts, ElementsAre("Connection Confirmation"));
  EXPECT_FALSE(profile.Ulmar.Bridge.ConfirmConnection());
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

using namespace test;
using namespace testing;

class PasswordExpiry : public ShellTest {
protected:
  /// Logs on, with the boards chosen before, and answers the expiry notice with `answer`.
  void LogOnAnswering(int daysLeft, TModalResult answer) {
    Simulator.Put("USERS", {{"USERID", "TRADER"}, {"PASSWORDDAYS", std::to_string(daysLeft)}});
    Settings().SetUserID("TRADER");
    Settings().Profile().SelectedBoards = {"DVNQ"};
    Settings().SetUserID({});
    Start();
    EnterPassword(Modals, "TRADER", "trader");
    Modals.Answer(answer);
    Action("Connect").Execute();
  }
};

TEST_F(PasswordExpiry, AnExpiredPasswordEndsTheLogonUnlessItIsChanged) {
  LogOnAnswering(0, mrCancel);
  Modals.Answer(mrCancel);

  ASSERT_TRUE(WaitFor([this] { return Modals.Shown().size() == 3; }));
  // The notice says what the exchange says of the password, without the greeting before it.
  EXPECT_THAT(Modals.Shown()[1].text.toStdString(), StartsWith("(118) Your password has expired: change it now"));
  EXPECT_EQ(Modals.Shown()[2].className, "TdlgTELogon");
  EXPECT_EQ(Main->UlmarManager().State(), kcsDisconnected);
  EXPECT_FALSE(Main->Session.Opened);
}

TEST_F(PasswordExpiry, APasswordThatExpiresLaterMayBeChangedLater) {
  LogOnAnswering(5, mrCancel);

  ASSERT_TRUE(WaitFor([this] { return Main->Session.Good; }));
  EXPECT_THAT(Modals.Shown(), SizeIs(2));
  EXPECT_THAT(Modals.Shown()[1].text.toStdString(), StartsWith("(119) Your password expires in 5 days"));
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

using namespace test;
using namespace testing;

TEST_F(Logon, ARoleThatTheTerminalDoesNotServeIsRefused) {
  Options.AllowedUserRoles = "Analytic,FirmAdmin";
  Start();
  EnterPassword(Modals, "TRADER", "trader");
  Modals.Answer(mrClose);
  Modals.Answer(mrCancel);

  Action("Connect").Execute();

  ASSERT_TRUE(WaitFor([this] { return Modals.Shown().size() == 3; }));
  EXPECT_THAT(Modals.Shown()[1].text.toStdString(), HasSubstr("User role is not supported by Salvent"));
  EXPECT_EQ(Modals.Shown()[2].className, "TdlgTELogon");
  EXPECT_FALSE(Main->Session.Opened);
  EXPECT_TRUE(WaitFor([this] { return Main->UlmarManager().State() == kcsDisconnected; }));
}

TEST_F(Logon, AnAcceptedRoleMayBeGivenAnother) {
  Options.AllowedUserRoles = "analytic,TRADER:FirmManager";

  LogOn();

  EXPECT_EQ(Main->Options.AllowedUserRoles, "analytic,TRADER");
  EXPECT_EQ(Main->Options.UserRoleOverride, "FirmManager");
  EXPECT_EQ(AccessManager().UserRoleSafe(), "FirmManager");
}

}  // namespace
}  // namespace salvent
