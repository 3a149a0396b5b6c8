#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "foundation/translation/Translator.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "simulator/gateway/Fault.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/shell/session/ConnectionInfo.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// What the terminal says, in the language that it started in and then in the one that the user chose.
struct LanguageCase {
  const char* from;
  const char* to;
  /// The restart message, still in the first language.
  const char* restart;
  /// And after the restart, in the chosen one: what the status line says of the session and of its channel, the
  /// names of the sessions in the connection information and what it says of one that is still on its way in, the
  /// user's name from the exchange's tables, and the sheet of the shipped desk.
  const char* connected;
  const char* notEncrypted;
  const char* sessions;
  const char* unavailable;
  const char* userName;
  const char* sheet;
};

class LanguageChange : public EditionTest, public WithParamInterface<LanguageCase> {
protected:
  /// Chooses the language in the options, says OK and closes the restart message that `asks` to follow.
  void ChooseLanguage(const QString& language, bool asks) {
    Modals.Drive([&](TForm& dialog) {
      Child<QTabWidget>(&dialog, "pcSetup")->setCurrentWidget(Child<QWidget>(&dialog, "ToolsPage"));
      auto* languages = Child<QComboBox>(&dialog, "cbLang");
      languages->setCurrentIndex(languages->findText(language));
      EXPECT_EQ(languages->currentText(), language);
      Click(&dialog, "Ok");
    });
    if (asks) Modals.Answer(mrClose);
    Action("Preferences").Execute();
  }

  QString StatusText() const { return Main->findChild<QLabel*>("StatusText")->text(); }
};

INSTANTIATE_TEST_SUITE_P(Languages, LanguageChange,
                         Values(LanguageCase{"English", "Russian", "Restart “Salvent”", "Подключено", "Без шифрования",
                                             "Торговая система, Клиринговая система",
                                             "Клиринговая система временно недоступна", "Учебный трейдер", "Торговля"},
                                LanguageCase{"Russian", "English", "Перезапустить «Salvent»", "Connected",
                                             "Not encrypted", "Trading System, Clearing System",
                                             "Clearing System is temporarily unavailable", "Practice trader",
                                             "Trading"}),
                         [](const TestParamInfo<LanguageCase>& test) { return std::string(test.param.to); });

/// The language that the user chooses takes effect at the next start, as the options say beside it. Until then the
/// terminal speaks the language that it started in, and says so; after it, the session too speaks the new one.
TEST_P(LanguageChange, TakesEffectAtTheNextStartWhereTheSessionSpeaksItToo) {
  const LanguageCase& change = GetParam();
  Settings().Globals().Language = change.from;
  LogOn();
  const QString connected = StatusText();
  Modals.Clear();
  ChooseLanguage(change.to, true);
  ASSERT_THAT(Modals.Shown(), SizeIs(2));
  EXPECT_THAT(Modals.Shown()[1].text.toStdString(), HasSubstr(change.restart));
  EXPECT_EQ(Translator().Language(), change.from);
  EXPECT_EQ(StatusText(), connected);

  // Only a change of the language asks for a restart.
  ChooseLanguage(change.to, false);
  EXPECT_THAT(Modals.Shown(), SizeIs(3));

  // Nor does the terminal log on again in the language that it is leaving.
  LogOff();
  Modals.Answer(mrClose);
  Action("Connect").Execute();
  ASSERT_THAT(Modals.Shown(), SizeIs(4));
  EXPECT_THAT(Modals.Shown()[3].text.toStdString(), HasSubstr(change.restart));
  EXPECT_EQ(Main->UlmarManager().State(), kcsDisconnected);

  Restart();
  ASSERT_EQ(Translator().Language(), change.to);
  // The clearing session stays on its way in, so that the connection information says that it is unavailable.
  Simulator.Clearing().Inject(simulator::Fault::Stall().On(simulator::Request::Logon));
  const auto resume = qScopeGuard([this] { Simulator.Clearing().Resume(); });
  LogOn();
  EXPECT_TRUE(WaitFor([&] { return StatusText() == change.connected; })) << StatusText().toStdString();
  TConnectionInfo& channel = Main->Module<TConnectionInfo>();
  channel.HalfSecondTimer(0);
  EXPECT_EQ(channel.ChannelState()->text(), change.notEncrypted);
  EXPECT_THAT(Main->Caption().toStdString(), HasSubstr(change.userName));
  const TQRABoard* board = Main->MDIManager().GetActiveBoard();
  EXPECT_EQ(board->Item(board->Active())->Caption(), change.sheet);

  TForm* shown = OpenConnectionInfo(Main->UlmarManager().Secondary());
  ASSERT_TRUE(shown);
  EXPECT_EQ(SessionNames(*shown).mid(0, 2).join(", ").toStdString(), change.sessions);
  EXPECT_EQ(TextOf(shown, "frmConnInfo.ServerName"), change.unavailable);
  Picture(shown, QString("language-change.%1").arg(change.to));
  shown->Close();
}

}  // namespace
}  // namespace salvent
