#include <functional>

#include <QCheckBox>
#include <QDir>
#include <QFile>

#include <gmock/gmock.h>

#include "platform/CommandLine.h"
#include "settings/Edition.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/controls/styles/KelmaScheme.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/shell/Startup.h"
#include "ui/shell/frame/FrameCommands.h"
#include "ui/shell/frame/WhatsNew.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
using MainWindow = ShellTest;

TEST_F(MainWindow, OffersNothingThatNeedsASessionBeforeTheLogon) {
  Start();

  EXPECT_EQ(Main->Caption(), "Salvent");
  EXPECT_THAT(VisibleItems(*Main->MainMenu), IsSupersetOf({"SessionMenu", "HelpMenu"}));
  EXPECT_THAT(VisibleItems(*Main->MainMenu),
              Each(Not(AnyOf("TableMenu", "ClassicTableMenu", "ActionMenu", "Plugins"))));
  EXPECT_FALSE(Action("MakeActionsList").isVisible());
  EXPECT_FALSE(Main->SheetsToolbar->isVisible());
  EXPECT_TRUE(MultiConnectSupport);
}

TEST_F(MainWindow, FollowsTheCommandLine) {
  SetCommandLine({"-demo", "/NoClearing", "-allowsnapshot", "-debug"});
  ReloadSettings();

  ASSERT_TRUE(AllowApplicationStart(Options));
  Start();

  EXPECT_EQ(Main->Caption(), "Salvent [DEMO]");
  EXPECT_TRUE(Options.AllowedUserRoles.endsWith(":FirmManager"));
  EXPECT_TRUE(Options.AllowSnapshot);
  EXPECT_FALSE(MultiConnectSupport);
  EXPECT_TRUE(Action("MakeActionsList").isVisible());
}

TEST_F(MainWindow, AsksBeforeQuittingUntilToldNotTo) {
  Start();
  Modals.Drive([](TForm& question) {
    Click(question.findChild<QCheckBox*>());
    Press(&question, "Escape");
  });

  Action("Quit").Execute();
  EXPECT_EQ(Modals.LastText(), "Are you sure you want to quit?");
  EXPECT_TRUE(Main->isVisible());

  Action("Quit").Execute();
  EXPECT_THAT(Modals.Shown(), SizeIs(1));
  EXPECT_FALSE(Main->isVisible());
}

TEST_F(MainWindow, ShowsAnErrorThatNobodyHandles) {
  const TExceptionHandler former = SetExceptionHandler({});
  Start();

  HandleException(Exception("Out of paper"));
  Main = TOwned<TfmBaseMain>();

  EXPECT_EQ(Modals.LastText(), "Out of paper");
  EXPECT_FALSE(SetExceptionHandler(former));
}

TEST_F(MainWindow, RestoresTheColoursThatItStartedWith) {
  Start();
  Main->EntryScheme().Styles().Items().Find("Buy")->SetValue(kcvBackColor, 0xFF0000FF);

  Main->RestoreUIDefaults();

  EXPECT_EQ(Main->GetEntryColor(u'B'), QColor(0xFFD3F1D3));
  EXPECT_EQ(Main->GetEntryColor(u'S'), QColor(0xFFF9CCCC));
  EXPECT_FALSE(Main->EntryScheme().Modified);
}

TEST_F(MainWindow, LoadsTheRestOfAProfileWhoseSnappingValueIsNoNumberAndSaysSoOnce) {
  LogOn();
  LogOff();
  Settings().SetUserID({});
  const QString file = Settings().UserPath(Settings().BasePath(), "TRADER") + "profile.xml";
  const TXmlNode profile = LoadXmlFile(file);
  const TXmlNode snapping = profile.EnsureChild("Snapping");
  snapping.EnsureChild("GridSize").EnsureChild("X").SetAttr("value", "abc");
  snapping.EnsureChild("FriendSnap").SetAttr("value", "0");
  SaveXmlFile(profile, file);
  Modals.Clear();

  LogOn();

  EXPECT_THAT(Modals.Texts().join("\n--\n").toStdString(),
              HasSubstr("Some values of your profile could not be read\nThey take their defaults, and the rest of the "
                        "profile is loaded: Snapping/GridSize/X “abc”."));
  EXPECT_FALSE(Main->MDIManager().Snapping().FriendSnap);
  EXPECT_EQ(Main->MDIManager().Snapping().GridSize(), TSnapping().GridSize());
  EXPECT_TRUE(Action("DesktopLoad").isVisible());
  LogOff();
  Modals.Clear();
  LogOn();
  EXPECT_FALSE(Modals.Texts().join('\n').contains("profile"));
}

/// Counts the openings of its session, which it never connects.
class TCountingMain : public TfmBaseMain {
public:
  using TfmBaseMain::TfmBaseMain;

  bool IsValidUserType() override { return true; }
  void StartKelmaSession() override { ++Openings; }

  int Openings = 0;
};

class SessionOpening : public ShellTest {
protected:
  TfmBaseMain* CreateMainForm() override { return Create<TCountingMain>(nullptr, Options); }
  int Openings() const { return static_cast<TCountingMain&>(*Main).Openings; }
};

TEST_F(SessionOpening, WaitsForTheBoardsAndTheUsersTypeAndOpensOnce) {
  Start();
  int openings = 0;
  for (const auto& first : {imBoardsSelected, imUserTypeKnown}) {
    const TInitMilestone second = first == imBoardsSelected ? imUserTypeKnown : imBoardsSelected;
    Main->SetInitState(isNone);

    Main->InitializationDone(first);
    Main->InitializationDone(first);
    EXPECT_EQ(Main->Session.InitState, isInitializingStep2);
    EXPECT_EQ(Openings(), openings);

    Main->InitializationDone(second);
    Main->InitializationDone(first);
    Main->InitializationDone(second);
    EXPECT_EQ(Main->Session.InitState, isInitialized);
    EXPECT_TRUE(Main->Session.Opened);
    EXPECT_TRUE(Main->Session.Good);
    EXPECT_EQ(Openings(), ++openings);
  }
}

/// The window's last module, looked for before the window adds it.
class TLastModule : public TShellModule {
public:
  using TShellModule::TShellModule;
};

/// Tells when it goes, which is after the last module has gone.
class TClosingModule : public TShellModule {
public:
  using TShellModule::TShellModule;
  ~TClosingModule() override {
    if (WhenClosing) WhenClosing();
  }

  std::function<void()> WhenClosing;
};

class TModulesMain : public TfmBaseMain {
public:
  using TfmBaseMain::TfmBaseMain;

protected:
  void CreateModules() override {
    TfmBaseMain::CreateModules();
    AddModule<TClosingModule>();
    FindModule<TLastModule>();
    AddModule<TLastModule>();
  }
};

class ModuleLookup : public ShellTest {
protected:
  TfmBaseMain* CreateMainForm() override { return Create<TModulesMain>(nullptr, Options); }
};

TEST_F(ModuleLookup, FindsAModuleAddedSinceItWasLookedForAndNoneThatHasGone) {
  Start();
  ASSERT_NE(Main->FindModule<TLastModule>(), nullptr);

  TfmBaseMain* window = Main.Get();
  bool lastFoundWhenGone = true;
  Main->FindModule<TClosingModule>()->WhenClosing = [&] {
    lastFoundWhenGone = window->FindModule<TLastModule>() != nullptr;
  };
  Main = TOwned<TfmBaseMain>();

  EXPECT_FALSE(lastFoundWhenGone);
}

TEST(VersionText, LeavesOutAReleaseOrBuildOfZero) {
  for (const auto& [version, shown] : {std::pair{"1.0.0.0", "1.0"},
                                       {"1.2.0.345", "1.2  (build 345)"},
                                       {"1.2.3", "1.2.3"},
                                       {"1.2.3.4.5", "1.2.3  (build 4.5)"},
                                       {"7", "7."}}) {
    EXPECT_EQ(GetVersionDisplayStr(version), shown);
  }
}

TEST(WhatsNew, IsDeletedOnceItNamesNoOtherProgram) {
  const QString folder = QString::fromStdString(NewFolder());
  for (const auto& [lines, stays] :
       {std::pair{" /OPT/salvent \n", false}, {"/opt/salvent\n/opt/other\n", true}, {"", true}}) {
    QFile file(QDir(folder).filePath("whatsnew.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines);
    file.close();

    ShowWhatsNewHelpTopic(folder, "/opt/salvent");

    EXPECT_EQ(file.exists(), stays) << lines;
  }
}

}  // namespace
}  // namespace salvent
