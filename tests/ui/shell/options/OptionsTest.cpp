#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/render/ShaderManager.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

class Options : public ShellTest {
protected:
  /// Opens the preferences and hands them to `user`, who closes them.
  void WithPreferences(const std::function<void(TForm&)>& user) {
    Modals.Drive(user);
    EXPECT_TRUE(Action("Preferences").Execute());
    Settle();
  }

  QString Keys(const QString& action) const { return Action(action).shortcut().toString(QKeySequence::PortableText); }
};

void ShowPage(TForm& dialog, const QString& page) {
  auto* pages = Child<QTabWidget>(&dialog, "pcSetup");
  pages->setCurrentWidget(Child<QWidget>(&dialog, page));
}

QTreeWidgetItem* CommandRow(TForm& dialog, const QString& menu, const QString& command) {
  auto* menus = Child<QComboBox>(&dialog, "frmKeyMap.cbCommands");
  menus->setCurrentIndex(menus->findText(menu));
  auto* tree = Child<QTreeWidget>(&dialog, "frmKeyMap.vtCommands");
  const auto rows = tree->findItems(command, Qt::MatchExactly | Qt::MatchRecursive);
  if (rows.isEmpty()) throw std::runtime_error("No command " + command.toStdString());
  tree->setCurrentItem(rows[0]);
  return rows[0];
}

QStringList TabTexts(TForm& dialog) {
  QStringList texts;
  auto* pages = Child<QTabWidget>(&dialog, "pcSetup");
  for (int index = 0; index < pages->count(); ++index) {
    if (pages->isTabVisible(index)) texts << pages->tabText(index);
  }
  return texts;
}

TEST_F(Options, ChangedThroughTheDialogAreAsTheyWereLeftAfterARestart) {
  LogOn();
  ASSERT_EQ(Keys("Preferences"), "Ctrl+O");
  ASSERT_EQ(Keys("Secs"), "");
  WithPreferences([](TForm& dialog) {
    EXPECT_THAT(TabTexts(dialog), ElementsAre("Connection", "Tools", "View", "Actions", "Tables", "Hot Keys"));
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

TEST_F(Options, ShowEveryTextWhole) {
  LogOn();
  WithPreferences([](TForm& dialog) {
    auto* pages = Child<QTabWidget>(&dialog, "pcSetup");
    for (int index = 0; index < pages->count(); ++index) {
      pages->setCurrentIndex(index);
      QApplication::processEvents();
      EXPECT_THAT(ClippedTexts(dialog), IsEmpty()) << pages->tabText(index).toStdString();
      if (const QByteArray folder = qgetenv("PICTURES"); !folder.isEmpty())
        dialog.grab().save(QString("%1/page%2.png").arg(folder).arg(index));
    }
    Click(&dialog, "Cancel");
  });
}

TEST_F(Options, WithoutAUserShowOnlyTheSharedPagesAndCancelChangesNothing) {
  Start();
  const bool confirmQuit = Settings().Globals().ConfirmQuit;
  WithPreferences([](TForm& dialog) {
    EXPECT_THAT(TabTexts(dialog), ElementsAre("Connection", "Tools"));
    ShowPage(dialog, "ToolsPage");
    Click(&dialog, "ConfirmQuit");
    Click(&dialog, "Cancel");
  });
  EXPECT_EQ(Settings().Globals().ConfirmQuit, confirmQuit);
}

TEST_F(Options, AnotherUsersKeysDoNotCarryOverToTheNext) {
  LogOn();
  WithPreferences([](TForm& dialog) {
    CommandRow(dialog, "Tools", "Options...");
    Press(Child<QWidget>(&dialog, "frmKeyMap.edCombination"), "Ctrl+Shift+O");
    Click(&dialog, "frmKeyMap.Assign");
    Click(&dialog, "Ok");
  });
  ASSERT_EQ(Keys("Preferences"), "Ctrl+Shift+O");
  LogOff();
  LogOn(simulator::kManager);
  EXPECT_EQ(Keys("Preferences"), "Ctrl+O");
}

TEST_F(Options, CapturedKeysWarnOfReservedAndTakenCombinations) {
  LogOn();
  WithPreferences([](TForm& dialog) {
    CommandRow(dialog, "Table", "Securities");
    auto* field = Child<QLineEdit>(&dialog, "frmKeyMap.edCombination");
    auto* description = Child<QLabel>(&dialog, "frmKeyMap.Description");
    const struct {
      const char* keys;
      const char* shown;
      const char* warning;
    } cases[] = {
        {"Alt+F4", "Alt+F4", "Hot key reserved by operating system"},
        {"Ctrl+O", "Ctrl+O", "Hot key already assigned to \"Tools\u00A0/ Options...\""},
        {"Escape", "Ctrl+O", "Hot key already assigned to \"Tools\u00A0/ Options...\""},
        {"F11", "F11", nullptr},
    };
    for (const auto& [keys, shown, warning] : cases) {
      Press(field, keys);
      EXPECT_EQ(field->text(), shown) << keys;
      EXPECT_EQ(!description->isHidden(), warning != nullptr) << keys;
      if (warning) EXPECT_EQ(description->text().toStdString(), warning) << keys;
    }
    Click(&dialog, "Cancel");
  });
  EXPECT_EQ(Keys("Secs"), "");
}

}  // namespace
}  // namespace salvent
