#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include "platform/CommandLine.h"
#include "platform/Streams.h"
#include "platform/Xml.h"
#include "settings/Settings.h"
#include "settings/connections/ConnectionText.h"
#include "settings/connections/Connections.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "tests/tools/support/SignalOutputLog.h"
#include "tests/ui/shell/support/OptionsDialog.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/edits/SpinEdit.h"
#include "ui/controls/render/ShaderManager.h"
#include "ui/controls/styles/ColorBox.h"
#include "ui/controls/styles/KelmaGridStyle.h"
#include "ui/controls/styles/KelmaScheme.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/shell/options/ConnectionFrame.h"
#include "ui/shell/options/SetupDialog.h"
#include "ui/shell/signals/SignalCommands.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/layout/BodyScroller.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

TEST_F(Options, ChangedThroughTheDialogAreAsTheyWereLeftAfterARestart) {
  LogOn();
  ASSERT_EQ(Keys("Preferences"), "Ctrl+O");
  ASSERT_EQ(Keys("Secs"), "");
  WithPreferences([](TForm& dialog) {
    EXPECT_THAT(TabTexts(dialog),
                ElementsAre("Connection", "Tools", "View", "Actions", "Adv. Options", "Tables", "Signals", "Hot Keys"));
    ShowPage(dialog, "ToolsPage");
    Click(&dialog, "ConfirmQuit");
    ShowPage(dialog, "ActionsPage");
    Click(&dialog, "ConfirmTrans");
    ShowPage(dialog, "TablesPage");
    Child<QSpinBox>(&dialog, "neSecsLifeTime")->setValue(5);
    ShowPage(dialog, "KeyboardPage");
    CommandRow(dialog, "Table", "Securities");
    Press(Child<QWidget>(&dialog, "frmKeyMap.edCombination"), "Ctrl+Shift+S");
    Click(&dialog, "frmKeyMap.Assign");
    CommandRow(dialog, "Tools", "Options...");
    Click(&dialog, "frmKeyMap.Clear");
    Click(&dialog, "Ok");
  });
  EXPECT_EQ(Keys("Secs"), "Ctrl+Shift+S");
  EXPECT_EQ(Keys("Preferences"), "");
  EXPECT_EQ(Main->Shader().LifeTime, 5000);

  LogOff();
  Restart();
  EXPECT_EQ(Keys("Preferences"), "Ctrl+O") << "nobody's keys before a logon";
  LogOn();
  EXPECT_EQ(Keys("Secs"), "Ctrl+Shift+S");
  EXPECT_EQ(Keys("Preferences"), "") << "a cleared key stays cleared";
  WithPreferences([](TForm& dialog) {
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "ConfirmQuit")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "ConfirmTrans")->isChecked());
    EXPECT_EQ(Child<QSpinBox>(&dialog, "neSecsLifeTime")->value(), 5);
    EXPECT_EQ(CommandRow(dialog, "Table", "Securities")->text(1), "Ctrl+Shift+S");
    Click(&dialog, "Cancel");
  });
}

TEST_F(Options, ReachTheirFilesWhenTheDialogIsConfirmed) {
  LogOn();
  const QString globals = Settings().Globals().FullName();
  const QString profile = Settings().Profile().FullName();
  WithPreferences([](TForm& dialog) {
    ShowPage(dialog, "ToolsPage");
    Click(&dialog, "ConfirmQuit");
    ShowPage(dialog, "ActionsPage");
    Click(&dialog, "ConfirmTrans");
    ShowPage(dialog, "KeyboardPage");
    CommandRow(dialog, "Table", "Securities");
    Press(Child<QWidget>(&dialog, "frmKeyMap.edCombination"), "Ctrl+Shift+S");
    Click(&dialog, "frmKeyMap.Assign");
    Click(&dialog, "Ok");
  });

  // As a program that ends now, without a logoff or an exit, leaves them.
  const TXmlNode options = LoadXmlFile(globals).Child("options");
  EXPECT_EQ(options.Child("ConfirmQuit").Text(), "0") << XmlToText(options).toStdString();
  const TXmlNode stored = LoadXmlFile(profile);
  EXPECT_EQ(stored.Child("Options").Child("ConfirmTransactions").Text(), "0") << XmlToText(stored).toStdString();
  const auto keys = stored.Child("KeyMap").Children("item");
  EXPECT_TRUE(std::ranges::any_of(keys, [](const TXmlNode& item) {
    return item.GetAttr("name") == "Secs" && item.GetAttr("keys") == "Ctrl+Shift+S";
  })) << XmlToText(stored).toStdString();
}

TEST_F(Options, ShowEveryTextWhole) {
  LogOn();
  WithPreferences([this](TForm& dialog) {
    auto* pages = Child<QTabWidget>(&dialog, "pcSetup");
    const QSize opened = dialog.size();
    for (int index = 0; index < pages->count(); ++index) {
      pages->setCurrentIndex(index);
      QApplication::processEvents();
      EXPECT_THAT(ClippedTexts(dialog), IsEmpty()) << pages->tabText(index).toStdString();
      EXPECT_EQ(dialog.size(), opened) << "the dialog keeps its size on " << pages->tabText(index).toStdString();
      Picture(&dialog, QString("page%1").arg(index));
    }
    Modals.Drive([](TForm& edit) {
      for (const char* kind : {"frmConnection.rbtnDirect", "frmConnection.rbtnBridge"}) {
        Click(&edit, kind);
        QApplication::processEvents();
        EXPECT_THAT(ClippedTexts(edit), IsEmpty()) << kind;
        Picture(&edit, kind);
      }
      Click(&edit, "Cancel");
    });
    Click(&dialog, "ConnectionModify");
    Click(&dialog, "Cancel");
  });
}

TEST_F(Options, KeepTheirTabsInSightOnALaptopsScreenAt200Percent) {
  LogOn();
  const QRect zoomed = ZoomedLaptopScreen().availableGeometry();
  Main->SetBounds({zoomed.topLeft() + QPoint(20, 20), QSize(600, 340)});
  WithPreferences([](TForm& dialog) {
    auto* pages = Child<QTabWidget>(&dialog, "pcSetup");
    const TBodyScroller* scroller = TBodyScroller::Of(dialog);
    ASSERT_TRUE(scroller && scroller->Scrolls());
    const auto tabsInSight = [&] {
      const QRect tabs(pages->tabBar()->mapTo(scroller->viewport(), QPoint()), pages->tabBar()->size());
      return scroller->viewport()->rect().contains(tabs);
    };
    EXPECT_TRUE(tabsInSight()) << "as the dialog opens";
    for (int step = 1; step < pages->count(); ++step) {
      Press(QApplication::focusWidget(), "Ctrl+Tab");
      QApplication::processEvents();
      EXPECT_TRUE(tabsInSight()) << pages->tabText(pages->currentIndex()).toStdString();
    }
    Click(&dialog, "Cancel");
  });
}

TEST_F(Options, EnterIsOkAndEscapeIsCancel) {
  LogOn();
  const bool confirmQuit = Settings().Globals().ConfirmQuit;
  for (const auto& [key, result] : {std::pair{"Escape", mrCancel}, {"Return", mrOk}}) {
    WithPreferences([key, result](TForm& dialog) {
      ShowPage(dialog, "ToolsPage");
      Click(&dialog, "ConfirmQuit");
      Press(Child<QWidget>(&dialog, "ConfirmQuit"), key);
      EXPECT_EQ(dialog.ModalResult(), result) << key;
    });
  }
  EXPECT_EQ(Settings().Globals().ConfirmQuit, !confirmQuit);
}

TEST_F(Options, EditAConnectionProfileThatTheNextStartUses) {
  Start();
  const QString name = Settings().Globals().Connections().Current().Name;
  Modals.Drive([this](TForm& dialog) {
    EXPECT_FALSE(Child<TfrmConnection>(&dialog, "frmConnection")->Editable()) << "the name is changed by Modify";
    Modals.Drive([](TForm& edit) {
      Fill(&edit, "frmConnection.edName", "Backup");
      Click(&edit, "frmConnection.rbtnBridge");
      Fill(&edit, "frmConnection.edBridgeHosts", "127.0.0.1:9");
      Click(&edit, "Ok");
    });
    Click(&dialog, "ConnectionModify");
    EXPECT_EQ(TextOf(&dialog, "cbProfile"), "Backup");
    EXPECT_EQ(TextOf(&dialog, "frmConnection.edBridgeHosts"), "127.0.0.1:9");
    Click(&dialog, "Ok");
  });
  ASSERT_TRUE(Action("Preferences").Execute());
  Restart();
  const TTEConnection& profile = Settings().Globals().Connections().Current();
  EXPECT_EQ(profile.Name, "Backup");
  EXPECT_EQ(profile.Kind, dllBridge);
  EXPECT_EQ(profile.Ulmar.Bridge.Hosts(), "127.0.0.1:9");
  EXPECT_FALSE(Settings().Globals().Connections().Find(name));
}

TEST_F(Options, RefuseAConnectionProfileNameThatAnotherHasInAnyCaseAndKeepTheProfilesOwn) {
  Start();
  TTEConnections& profiles = Settings().Globals().Connections();
  const QString first = profiles.Current().Name;
  profiles.Add().Name = "Main";
  ASSERT_TRUE(profiles.Flush());
  WithPreferences([&](TForm& dialog) {
    ShowPage(dialog, "GeneralPage");
    auto* combo = Child<QComboBox>(&dialog, "cbProfile");
    combo->setCurrentIndex(combo->findText(first));
    Settle();
    Modals.Drive([&](TForm& edit) {
      Fill(&edit, "frmConnection.edName", "   ");
      EXPECT_FALSE(Child<QWidget>(&edit, "Ok")->isEnabled());
      auto* name = Child<QWidget>(&edit, "frmConnection.edName");
      Press(Child<QWidget>(&edit, "frmConnection.edBridgeHosts"), "Return");
      EXPECT_TRUE(WaitForNote(name, "Profile name is required"));
      EXPECT_TRUE(name->hasFocus());
      Fill(&edit, "frmConnection.edName", "  main ");
      // The refusal comes once the click has been taken; the dialog then stays for another name.
      Modals.Drive([&](TForm& box) {
        EXPECT_THAT(VisibleTexts(&box), Contains("Profile should have a unique name"));
        ClickButtonWithResult(box, mrClose);
        QTimer::singleShot(0, &edit, [&] {
          EXPECT_TRUE(edit.isVisible());
          EXPECT_EQ(TextOf(&edit, "frmConnection.edName"), "main");
          Fill(&edit, "frmConnection.edName", " " + first + " ");
          Click(&edit, "Ok");
        });
      });
      Click(&edit, "Ok");
    });
    Click(&dialog, "ConnectionModify");
    EXPECT_EQ(combo->currentText(), first);
    Click(&dialog, "Cancel");
  });
}

TEST(ConnectionText, ReadsBackWhatItWroteAndRefusesTextInTheWrongOrder) {
  const TConnectionTextSessions sessions{{"TE"}, {"RE"}};
  TTEConnection profile;
  profile.Name = "Practice";
  profile.Kind = dllBridge;
  profile.Ulmar.Bridge.SetHosts("127.0.0.1:7001,127.0.0.1:7002");
  profile.Ulmar.Bridge.SetServer("GATE");
  const QString text = ConnectionToText(profile, sessions);
  EXPECT_EQ(text.toStdString(),
            "Config=Practice\n\nEngine=TE\n-----------\nHost=127.0.0.1:7001,127.0.0.1:7002\nServer=GATE\n\n"
            "Engine=RE\n-----------\nHost=\nServer=\n");

  const TParsedConnection parsed = ParseConnectionText(text, sessions);
  ASSERT_TRUE(parsed.valid);
  TTEConnection pasted;
  ApplyConnectionText(text, parsed, true, {"TE"}, sessions, pasted);
  EXPECT_EQ(pasted.Name, "Practice");
  EXPECT_EQ(pasted.Kind, dllBridge);
  EXPECT_EQ(pasted.Ulmar.Bridge.Hosts(), "127.0.0.1:7001,127.0.0.1:7002");
  EXPECT_EQ(pasted.Ulmar.Bridge.Server(), "GATE");

  for (const char* wrong : {"", "Config=A\nEngine=XX\nHost=h", "Config=A\nEngine=TE\nConfig=B",
                            "Config=A\nHost=h\nEngine=TE", "Engine=TE\nConfig=A"}) {
    EXPECT_FALSE(ParseConnectionText(wrong, sessions).valid) << wrong;
  }
}

TEST_F(Options, OpenFromTheLogonDialogOnTheConnectionPage) {
  Start();
  InitialSetupPage = "TablesPage";
  Modals.Drive([this](TForm& logon) {
    Modals.Drive([](TForm& dialog) {
      EXPECT_EQ(Child<QTabWidget>(&dialog, "pcSetup")->currentWidget()->objectName(), "GeneralPage");
      Click(&dialog, "Cancel");
    });
    Click(&logon, "SetupConn");
    Click(&logon, "Cancel");
  });
  Action("Connect").Execute();
  Settle();
  EXPECT_EQ(Modals.Shown().size(), 2u);
}

TEST_F(Options, WithoutAUserShowOnlyTheSharedPagesAndCancelChangesNothing) {
  Start();
  const bool confirmQuit = Settings().Globals().ConfirmQuit;
  InitialSetupPage = "toolspage";
  WithPreferences([](TForm& dialog) {
    EXPECT_THAT(TabTexts(dialog), ElementsAre("Connection", "Tools"));
    EXPECT_EQ(Child<QTabWidget>(&dialog, "pcSetup")->currentWidget()->objectName(), "ToolsPage");
    auto* items = Child<QListWidget>(&dialog, "vtTitleConsts");
    ASSERT_EQ(items->count(), 1);
    EXPECT_EQ(items->item(0)->text(), "User not registered");
    EXPECT_FALSE(Child<QWidget>(&dialog, "ShowInTitle")->isEnabled());
    Click(&dialog, "ConfirmQuit");
    Click(&dialog, "Cancel");
  });
  EXPECT_EQ(Settings().Globals().ConfirmQuit, confirmQuit);
}

TEST_F(Options, DeleteAConnectionProfileWithoutAQuestionButNeverTheLast) {
  Start();
  TTEConnections& profiles = Settings().Globals().Connections();
  const QString first = profiles.Current().Name;
  profiles.Add().Name = "Zulu";
  ASSERT_TRUE(profiles.Flush());
  WithPreferences([&](TForm& dialog) {
    ShowPage(dialog, "GeneralPage");
    auto* combo = Child<QComboBox>(&dialog, "cbProfile");
    ASSERT_EQ(combo->count(), 2);
    combo->setCurrentIndex(combo->findText("Zulu"));
    Settle();
    ASSERT_TRUE(Child<QWidget>(&dialog, "ConnectionDelete")->isEnabled());
    Click(&dialog, "ConnectionDelete");
    EXPECT_EQ(combo->currentText(), first) << "the last entry gives way to the one before it";
    EXPECT_EQ(TextOf(&dialog, "frmConnection.edName"), first);
    EXPECT_FALSE(Child<QWidget>(&dialog, "ConnectionDelete")->isEnabled()) << "one profile stays";
    EXPECT_TRUE(Child<QWidget>(&dialog, "ConnectionModify")->isEnabled());
    Click(&dialog, "Ok");
  });
  EXPECT_FALSE(Settings().Globals().Connections().Find("Zulu"));
  Restart();
  EXPECT_EQ(Settings().Globals().Connections().Count(), 1);
}

TEST_F(Options, OfferTheProfilesThatAnotherTerminalWroteMeanwhileAndCancelWritesNone) {
  Start();
  const QString file = Settings().Globals().FullName();
  const auto profileNames = [](TForm& dialog) {
    QStringList names;
    auto* combo = Child<QComboBox>(&dialog, "cbProfile");
    for (int index = 0; index < combo->count(); ++index) names << combo->itemText(index);
    return names;
  };
  const QString first = Settings().Globals().Connections().Current().Name;
  WithPreferences([&](TForm& dialog) {
    EXPECT_THAT(profileNames(dialog), ElementsAre(first));
    Click(&dialog, "Cancel");
  });

  // Another terminal of the same user adds a profile to the shared file.
  const TXmlNode root = LoadXmlFile(file);
  const TXmlNode added = root.Child("network").Clone();
  added.SetAttr("name", "Reserve");
  added.RemoveAttr("active");
  root.AppendChild(added);
  SaveXmlFile(root, file);
  const QByteArray written = ReadFile(file);

  WithPreferences([&](TForm& dialog) {
    ShowPage(dialog, "GeneralPage");
    EXPECT_THAT(profileNames(dialog), ElementsAre(first, "Reserve"));
    EXPECT_EQ(TextOf(&dialog, "cbProfile"), first) << "the current profile stays current";
    auto* combo = Child<QComboBox>(&dialog, "cbProfile");
    combo->setCurrentIndex(combo->findText("Reserve"));
    Settle();
    Click(&dialog, "ConnectionDelete");
    Click(&dialog, "Cancel");
  });
  EXPECT_EQ(ReadFile(file), written);
  EXPECT_TRUE(Settings().Globals().Connections().Find("Reserve"));
  EXPECT_EQ(Settings().Globals().Connections().Current().Name, first);
}

TEST_F(Options, MoveTheSelectedCaptionItemsAsOneBlock) {
  LogOn();
  QStringList keys;
  for (const TAppTitleConstant& item : Settings().Profile().AppTitleConstants.Items) keys << item.Key();
  ASSERT_EQ(keys.size(), 4);
  WithPreferences([&](TForm& dialog) {
    ShowPage(dialog, "ToolsPage");
    auto* list = Child<QListWidget>(&dialog, "vtTitleConsts");
    QStringList names;
    for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
    // The items as they were at first are A to D.
    const auto letters = [&](bool selectedOnly) {
      QString text;
      for (int row = 0; row < list->count(); ++row) {
        if (!selectedOnly || list->item(row)->isSelected())
          text += QChar(static_cast<char16_t>(u'A' + names.indexOf(list->item(row)->text())));
      }
      return text;
    };
    const struct {
      const char* selected;
      const char* button;
      bool enabled;
      const char* order;
    } cases[] = {
        {"BD", "TitleConstUp", true, "BDAC"},   {"B", "TitleConstDown", true, "DBAC"},
        {"DC", "TitleConstUp", true, "DCBA"},   {"A", "TitleConstDown", false, "DCBA"},
        {"CA", "TitleConstDown", true, "DBCA"}, {"D", "TitleConstUp", false, "DBCA"},
    };
    for (const auto& [selected, button, enabled, order] : cases) {
      list->clearSelection();
      for (const QChar letter : QString(selected)) list->item(letters(false).indexOf(letter))->setSelected(true);
      Settle();
      auto* pressed = Child<QPushButton>(&dialog, button);
      EXPECT_EQ(pressed->isEnabled(), enabled) << selected << " " << button;
      if (enabled) Click(pressed);
      EXPECT_EQ(letters(false), order) << selected << " " << button;
      QString block(selected);
      std::ranges::sort(block, [&](QChar a, QChar b) { return letters(false).indexOf(a) < letters(false).indexOf(b); });
      EXPECT_EQ(letters(true), block) << "the moved items stay selected";
    }
    Click(&dialog, "Ok");
  });
  QStringList stored;
  for (const TAppTitleConstant& item : Settings().Profile().AppTitleConstants.Items) stored << item.Key();
  EXPECT_EQ(stored, QStringList({keys[3], keys[1], keys[2], keys[0]}));
}

TEST_F(Options, NameTheCaptionItemsInRussian) {
  Settings().Globals().Language = "Russian";
  LogOn();
  WithPreferences([](TForm& dialog) {
    ShowPage(dialog, "ToolsPage");
    auto* list = Child<QListWidget>(&dialog, "vtTitleConsts");
    QStringList names;
    for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
    EXPECT_THAT(names, UnorderedElementsAre("Идентификатор пользователя", "Имя пользователя", "Тип пользователя",
                                            "Название профиля подключения"));
    Click(&dialog, "Cancel");
  });
}

TEST_F(Options, KeepTheRefreshIntervalBetweenAFifthOfASecondAndAMinute) {
  LogOn();
  WithPreferences([](TForm& dialog) {
    ShowPage(dialog, "TablesPage");
    auto* edit = Child<TKelmaNumberEdit>(&dialog, "neRefresh");
    const struct {
      const char* typed;
      const char* whileTyping;
      const char* left;
    } cases[] = {
        {"0.1", "0.2", "0.2"}, {"0", "0", "0.2"}, {"75", "60.0", "60.0"}, {"", "", "1.0"}, {"2.5", "2.5", "2.5"}};
    for (const auto& [typed, whileTyping, left] : cases) {
      Fill(edit, typed);
      EXPECT_EQ(edit->Text(), whileTyping) << typed;
      Press(edit, "Tab");
      EXPECT_EQ(edit->Text(), left) << typed;
    }
    Click(&dialog, "Ok");
  });
  EXPECT_EQ(Settings().Profile().RefreshInterval, 2.5);
}

TEST_F(Options, KeepANumberTypedBeyondTheRangeOfItsBoxAndAreNotConfirmedUntilItIsCorrected) {
  LogOn();
  Settings().Profile().SignalSettings.AddSignal("Other", "Another signal");
  WithPreferences([](TForm& dialog) {
    ShowPage(dialog, "ViewPage");
    Child<QCheckBox>(&dialog, "SnapToGridCb")->setChecked(true);
    Child<QCheckBox>(&dialog, "SnapToParent")->setChecked(true);
    ShowPage(dialog, "SignalsPage");
    auto* events = Child<QTreeWidget>(&dialog, "frmSignals.lvEvents");
    events->setCurrentItem(events->findItems("Received messages", Qt::MatchExactly).value(0));
    Child<QCheckBox>(&dialog, "frmSignals.cbRemind")->setChecked(true);
    auto* ok = Child<QPushButton>(&dialog, "Ok");

    const struct {
      const char* page;
      const char* box;
      const char* typed;
      const char* range;
      int corrected;
    } cases[] = {
        {"ViewPage", "GridSizeX", "200", "1 to 128", 12},
        {"ViewPage", "SnapDistY", "0", "1 to 128", 6},
        {"TablesPage", "neSecsLifeTime", "1000", "0 to 999", 7},
        {"SignalsPage", "frmSignals.seInterval", "2000", "1 to 1440", 5},
    };
    for (const auto& [page, path, typed, range, corrected] : cases) {
      SCOPED_TRACE(path);
      ShowPage(dialog, page);
      auto* box = Child<TKelmaSpinEdit>(&dialog, path);
      const QString note = QString("Takes numbers from %1").arg(range);
      Fill(box, typed);
      EXPECT_EQ(box->text(), typed);
      EXPECT_TRUE(box->Refused());
      EXPECT_TRUE(WaitForNote(box, note));
      EXPECT_FALSE(ok->isEnabled());
      Picture(&dialog, QString("refused-%1").arg(path));
      // Neither Enter in the box nor leaving it, for another box or another page, puts another number in its place.
      Press(box, "Return");
      Press(box, "Tab");
      ShowPage(dialog, "ToolsPage");
      ShowPage(dialog, page);
      EXPECT_EQ(box->text(), typed);
      EXPECT_EQ(dialog.ModalResult(), mrNone);
      // Enter elsewhere comes back to the box.
      ShowPage(dialog, "ToolsPage");
      Press(Child<QWidget>(&dialog, "ConfirmQuit"), "Return");
      EXPECT_EQ(dialog.ModalResult(), mrNone);
      EXPECT_TRUE(box->hasFocus());
      EXPECT_TRUE(WaitForNote(box, note));

      if (box->objectName() == "seInterval") {
        // Nor does the next signal's interval take its place.
        const bool first = events->indexOfTopLevelItem(events->currentItem()) == 0;
        Press(events, first ? "End" : "Home");
        EXPECT_EQ(events->currentItem()->text(0), "Received messages");
        EXPECT_EQ(box->text(), typed);
        EXPECT_TRUE(box->hasFocus());
      }

      Fill(box, QString::number(corrected));
      EXPECT_FALSE(box->Refused());
      EXPECT_TRUE(ok->isEnabled());
    }
    Click(&dialog, "Ok");
  });
  EXPECT_EQ(Main->MDIManager().Snapping().GridSize().x(), 12);
  EXPECT_EQ(Main->MDIManager().Snapping().SnapSize().y(), 6);
  EXPECT_EQ(Main->Shader().LifeTime, 7000);
  EXPECT_EQ(Settings().Profile().SignalSettings.SignalBCMsgs().Interval, 300);
}

TEST_F(Options, TheTablesPageSetsTheExportTheRowMenuAndTheCache) {
  LogOn();
  TTEProfile& profile = Settings().Profile();
  profile.CacheTables = true;
  WithPreferences([](TForm& dialog) {
    ShowPage(dialog, "TablesPage");
    EXPECT_EQ(TextOf(&dialog, "cbPrettyColumnNames"), "Caption");
    EXPECT_FALSE(Child<QWidget>(&dialog, "cbReferenceMode")->isEnabled());
    Click(&dialog, "FieldsFromWindow");
    auto* mode = Child<QComboBox>(&dialog, "cbReferenceMode");
    EXPECT_TRUE(mode->isEnabled());
    mode->setCurrentIndex(mode->findText("Both"));
    auto* headers = Child<QComboBox>(&dialog, "cbPrettyColumnNames");
    headers->setCurrentIndex(headers->findText("Identifier"));
    Click(&dialog, "cbShowActionsInCtx");
    Click(&dialog, "cbCacheTables");
    Click(&dialog, "Ok");
  });
  EXPECT_EQ(std::tie(profile.FieldsFromWindow, profile.ReferenceKeyMode, profile.PrettyColumnNames,
                     profile.ShowCtxActions, profile.CacheTables),
            std::make_tuple(true, kmBoth, false, false, false));

  profile.CacheTables = true;
  SetCommandLine({"-nss", "-noselectboards", "-nosavecache"});
  WithPreferences([](TForm& dialog) {
    ShowPage(dialog, "TablesPage");
    auto* cache = Child<QCheckBox>(&dialog, "cbCacheTables");
    EXPECT_FALSE(cache->isEnabled());
    EXPECT_FALSE(cache->isChecked());
    Click(&dialog, "Ok");
  });
  EXPECT_TRUE(profile.CacheTables) << "the switch leaves the stored choice alone";
}

TEST_F(Options, KeepTheStoredValuesOfTheBoxesThatTheUsersRoleLocks) {
  ShellTest::Options.AllowedUserRoles = "TRADER:Investor";
  LogOn();
  TTEProfile& profile = Settings().Profile();
  profile.ConfirmTransactions = false;
  profile.BestSumAsQuantity = true;
  profile.SimpleTablesMenu = false;
  profile.BlendingValue = 111;
  WithPreferences([](TForm& dialog) {
    for (const char* name : {"ConfirmTrans", "SyncTrans", "BestSumAsQuantity", "ClassicMenu", "BlendOrders"}) {
      EXPECT_FALSE(Child<QCheckBox>(&dialog, name)->isEnabled()) << name;
    }
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "ConfirmTrans")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "BestSumAsQuantity")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "ClassicMenu")->isChecked()) << "the role's members have the plain menu";
    EXPECT_FALSE(Child<QWidget>(&dialog, "tbBlendingAmount")->isVisibleTo(&dialog));
    Click(&dialog, "Ok");
  });
  EXPECT_FALSE(profile.ConfirmTransactions);
  EXPECT_TRUE(profile.BestSumAsQuantity);
  EXPECT_FALSE(profile.SimpleTablesMenu);
  EXPECT_EQ(profile.BlendingValue, 112) << "as the track bar rounds it";
}

TEST_F(Options, PaintTheDesktopAndTheTablesAndReopenWhereTheyWereLeft) {
  LogOn();
  const QRgb focus = Main->TableScheme().Styles().Focus.ActualBack();
  WithPreferences([](TForm& dialog) {
    ShowPage(dialog, "ViewPage");
    Child<TfrmColorBox>(&dialog, "clDesktopColor")->SetSelected(0xFF008080);
    auto* items = Child<QListWidget>(&dialog, "frmStyles.lbItems");
    items->setCurrentItem(items->findItems("Focused cell", Qt::MatchExactly).value(0));
    Child<TfrmColorBox>(&dialog, "frmStyles.clBackColor")->SetSelected(0xFFFF0000);
    auto* schemes = Child<QComboBox>(&dialog, "cbSchemes");
    schemes->setCurrentIndex(schemes->findText("Dialogs"));
    schemes->setCurrentIndex(schemes->findText("Tables"));
    EXPECT_EQ(Child<TfrmColorBox>(&dialog, "frmStyles.clColor")->Selected(), 0xFFFFFFFF);
    items->setCurrentRow(3);
    EXPECT_EQ(Child<TfrmColorBox>(&dialog, "frmStyles.clBackColor")->Selected(), 0xFFFF0000)
        << "the edits stay while another scheme is shown";
    Click(&dialog, "Ok");
  });
  EXPECT_EQ(Main->MDIManager().GetColor().rgba(), 0xFF008080);
  EXPECT_EQ(Main->TableScheme().Styles().Focus.ActualBack(), 0xFFFF0000);
  EXPECT_NE(focus, 0xFFFF0000);
  EXPECT_TRUE(Main->TableScheme().Modified) << "so the desktop keeps it";

  WithPreferences([](TForm& dialog) {
    EXPECT_EQ(Child<QTabWidget>(&dialog, "pcSetup")->currentWidget()->objectName(), "ViewPage");
    EXPECT_EQ(Child<QListWidget>(&dialog, "frmStyles.lbItems")->currentItem()->text(), "Focused cell");
    EXPECT_EQ(Child<TfrmColorBox>(&dialog, "clDesktopColor")->Selected(), 0xFF008080);
    Click(&dialog, "Cancel");
  });
}

// Russian names the colours at half as long again as English, "Насыщенный небесно-голубой" for "Deepskyblue".
TEST_F(Options, ShowEveryColourNameWholeInRussian) {
  Settings().Globals().Language = "Russian";
  LogOn();
  WithPreferences([](TForm& dialog) {
    ShowPage(dialog, "ViewPage");
    QApplication::processEvents();
    const auto boxes = dialog.findChildren<TfrmColorBox*>();
    ASSERT_GE(boxes.size(), 4);
    // The page lays its boxes out in a later turn of the event loop when the machine is busy.
    for (const TfrmColorBox* box : boxes) {
      const auto* names = Child<QComboBox>(box, "ColorBox");
      EXPECT_TRUE(WaitFor([names] { return names->width() >= names->sizeHint().width(); }))
          << box->objectName().toStdString() << ": " << names->width() << " of " << names->sizeHint().width();
    }
    Picture(&dialog, "view-page-russian");
    Click(&dialog, "Cancel");
  });
}

TEST_F(Options, GiveOneTableWindowItsOwnColoursThatItsLayoutKeeps) {
  LogOn();
  Action("Secs").Execute();
  ASSERT_TRUE(WaitFor([this] { return Main->GetActiveBrowser(); }));
  auto* window = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
  const QRgb usual = window->Grid->Colors().FocusCellBack;
  const auto paint = [&](QRgb color, TModalResult answer) {
    Modals.Drive([&](TForm& dialog) {
      EXPECT_EQ(Child<QTabWidget>(&dialog, "Pages")->currentWidget()->objectName(), "StylesPage");
      auto* items = Child<QListWidget>(&dialog, "frmStyles.lbItems");
      items->setCurrentItem(items->findItems("Focused cell", Qt::MatchExactly).value(0));
      Click(&dialog, "frmStyles.BackColor");
      Child<TfrmColorBox>(&dialog, "frmStyles.clBackColor")->SetSelected(color);
      EXPECT_EQ(window->Grid->Colors().FocusCellBack, color) << "the window shows it at once";
      Picture(&dialog, "colors");
      Click(&dialog, answer == mrOk ? "Ok" : "Cancel");
    });
    ASSERT_TRUE(WaitFor([this] {
      Action("SetupStyles").Update();
      return Action("SetupStyles").isEnabled();
    })) << "the window that opened a dialog is active again when it closes";
    Action("SetupStyles").Execute();
  };

  paint(0xFF00FF00, mrCancel);
  EXPECT_EQ(window->Grid->Colors().FocusCellBack, usual);
  paint(0xFFFF00FF, mrOk);
  EXPECT_EQ(window->Grid->Colors().FocusCellBack, 0xFFFF00FF);
  EXPECT_EQ(Main->TableScheme().Styles().Focus.ActualBack(), usual) << "the other tables keep theirs";

  const TXmlNode layout = TXmlNode::Create("Window");
  window->SaveLayout(layout, lmComplete);
  ASSERT_TRUE(layout.Child("Template").Child("Styles"));
  auto* styled = dynamic_cast<IVynStyledContext*>(window->GetContext().get());
  styled->GetStyler().Styles().Reset();
  EXPECT_EQ(window->Grid->Colors().FocusCellBack, usual);
  window->LoadLayout(layout, lmComplete);
  EXPECT_EQ(window->Grid->Colors().FocusCellBack, 0xFFFF00FF);
}

TEST_F(Options, TheSignalsPageSwitchesASignalOffAndSetsItsReminder) {
  LogOn();
  TVynBrowseAction& messages = Main->BrowseAction("BCMessages");
  ASSERT_NE(Main->Module<TSignalCommands>().Signals().Item(messages), nullptr);

  WithPreferences([](TForm& dialog) {
    ShowPage(dialog, "SignalsPage");
    auto* events = Child<QTreeWidget>(&dialog, "frmSignals.lvEvents");
    const auto rows = events->findItems("Received messages", Qt::MatchExactly);
    ASSERT_THAT(rows, SizeIs(1));
    EXPECT_EQ(rows[0]->text(1), "No");
    events->setCurrentItem(rows[0]);
    rows[0]->setCheckState(0, Qt::Unchecked);
    Child<QCheckBox>(&dialog, "frmSignals.cbRemind")->setChecked(true);
    Child<QSpinBox>(&dialog, "frmSignals.seInterval")->setValue(5);
    EXPECT_EQ(rows[0]->text(1), "After 17:00 every 5 min.");
    Child<QCheckBox>(&dialog, "frmSignals.ShowUrgentMessages")->setChecked(false);
    Click(&dialog, "Ok");
  });

  const TSignalItemSettings& signal = Settings().Profile().SignalSettings.SignalBCMsgs();
  EXPECT_FALSE(signal.Enabled);
  EXPECT_TRUE(signal.Remind);
  EXPECT_EQ(signal.Interval, 300);
  EXPECT_FALSE(Settings().Profile().ShowUrgentMessages);
  EXPECT_EQ(Main->Module<TSignalCommands>().Signals().Item(messages), nullptr);
}

TEST_F(Options, TheSignalsPageKeepsAStartingTimeThatIsNoneUntilItIsCorrected) {
  LogOn();
  Settings().Profile().SignalSettings.AddSignal("Other", "Another signal");
  bool stayed = false, kept = false;
  WithPreferences([&](TForm& dialog) {
    ShowPage(dialog, "SignalsPage");
    auto* events = Child<QTreeWidget>(&dialog, "frmSignals.lvEvents");
    events->setCurrentItem(events->findItems("Received messages", Qt::MatchExactly).value(0));
    Child<QCheckBox>(&dialog, "frmSignals.cbRemind")->setChecked(true);
    auto* startup = Child<QTimeEdit>(&dialog, "frmSignals.edStartup");
    Press(startup, "Ctrl+A");
    Type(startup, "25:5");
    // The next signal's time doesn't take its place.
    const bool first = events->indexOfTopLevelItem(events->currentItem()) == 0;
    Press(events, first ? "End" : "Home");
    kept = events->currentItem()->text(0) == "Received messages" && startup->hasFocus();
    Press(startup, "Ctrl+A");
    Type(startup, "25:5");
    // The box refuses the time as the click on OK takes the focus from it.
    ClickOkAndRetype(&dialog, startup, "9:5", [&] { stayed = dialog.isVisible(); });
  });

  EXPECT_TRUE(kept);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Settings().Profile().SignalSettings.SignalBCMsgs().Startup, QTime(9, 5));
}

// The reminder's controls, read from left to right, say what the list of signals then shows in the row.
TEST_F(Options, TheSignalsReminderReadsInRussianAsItsRowSaysIt) {
  Settings().Globals().Language = "Russian";
  LogOn();
  WithPreferences([](TForm& dialog) {
    ShowPage(dialog, "SignalsPage");
    auto* events = Child<QTreeWidget>(&dialog, "frmSignals.lvEvents");
    events->setCurrentItem(events->topLevelItem(0));
    Child<QCheckBox>(&dialog, "frmSignals.cbRemind")->setChecked(true);
    Child<QSpinBox>(&dialog, "frmSignals.seInterval")->setValue(5);
    const QString line = QString("%1 17:00 %2 5 %3")
                             .arg(Child<QCheckBox>(&dialog, "frmSignals.cbRemind")->text(),
                                  Child<QLabel>(&dialog, "frmSignals.lbInterval")->text(),
                                  Child<QLabel>(&dialog, "frmSignals.lbIntervalUnit")->text())
                             .remove('&');
    EXPECT_EQ(line.toStdString(), "Повторять с 17:00 каждые 5 мин.");
    EXPECT_EQ(events->topLevelItem(0)->text(1).toStdString(), "С 17:00 каждые 5 мин.");
    Click(&dialog, "Cancel");
  });
}

TEST_F(Options, TheSignalsPagePlaysTheSoundThatItShowsAndSilencesItWhenItChangesOrCloses) {
  LogOn();
  // The exchange's welcome is signalled once; let that be over before the page is listened to.
  TSignalManager& signals = Main->Module<TSignalCommands>().Signals();
  ASSERT_TRUE(WaitFor(
      [&] { return signals.Item(Main->BrowseAction("BCMessages"))->TotalCount() == 1 && !signals.Updating(); }));
  TSignalSettings& settings = Settings().Profile().SignalSettings;
  settings.SoundWav = "/sounds/ding.wav";
  SignalOutputLog output;

  WithPreferences([&](TForm& dialog) {
    ShowPage(dialog, "SignalsPage");
    auto* name = Child<QLineEdit>(&dialog, "frmSignals.SoundFileName");
    EXPECT_EQ(name->text(), "/sounds/ding.wav");
    Click(&dialog, "frmSignals.PlaySound");
    EXPECT_THAT(output.Calls, ElementsAre("play /sounds/ding.wav"));

    Click(&dialog, "frmSignals.StandardSound");
    EXPECT_EQ(name->text(), "< Standard >");
    Click(&dialog, "frmSignals.PlaySound");
    EXPECT_THAT(output.Calls, ElementsAre("play /sounds/ding.wav", "stop", "play"));
    Click(&dialog, "frmSignals.SignalSoundOn");
    Click(&dialog, "Ok");
  });

  EXPECT_EQ(output.Calls.last(), "stop");
  EXPECT_FALSE(settings.SoundOn);
  EXPECT_TRUE(settings.SoundWav.isEmpty()) << "The standard sound";
}

}  // namespace
}  // namespace salvent
