#pragma once

#include <functional>
#include <stdexcept>

#include <QComboBox>
#include <QStringList>
#include <QTabWidget>
#include <QTreeWidget>

#include "tests/ui/shell/support/ShellTest.h"
#include "tests/ui/toolkit/support/Input.h"
#include "ui/shell/options/SetupDialog.h"
#include "ui/toolkit/forms/Form.h"

// The preferences dialog, opened from a logged-on terminal, and its pages.
namespace test {

class Options : public ShellTest {
protected:
  // The dialog opens where the last one, of any test, was left.
  Options() { salvent::InitialSetupPage.clear(); }

  /// Opens the preferences and hands them to `user`, who closes them.
  void WithPreferences(const std::function<void(salvent::TForm&)>& user) {
    Modals.Drive(user);
    EXPECT_TRUE(Action("Preferences").Execute());
    Settle();
  }

  QString Keys(const QString& action) const { return Action(action).shortcut().toString(QKeySequence::PortableText); }
};

inline void ShowPage(salvent::TForm& dialog, const QString& page) {
  auto* pages = Child<QTabWidget>(&dialog, "pcSetup");
  pages->setCurrentWidget(Child<QWidget>(&dialog, page));
}

inline QTreeWidgetItem* CommandRow(salvent::TForm& dialog, const QString& menu, const QString& command) {
  auto* menus = Child<QComboBox>(&dialog, "frmKeyMap.cbCommands");
  menus->setCurrentIndex(menus->findText(menu));
  auto* tree = Child<QTreeWidget>(&dialog, "frmKeyMap.vtCommands");
  const auto rows = tree->findItems(command, Qt::MatchExactly | Qt::MatchRecursive);
  if (rows.isEmpty()) throw std::runtime_error("No command " + command.toStdString());
  tree->setCurrentItem(rows[0]);
  return rows[0];
}

inline QStringList TabTexts(salvent::TForm& dialog) {
  QStringList texts;
  auto* pages = Child<QTabWidget>(&dialog, "pcSetup");
  for (int index = 0; index < pages->count(); ++index) {
    if (pages->isTabVisible(index)) texts << pages->tabText(index);
  }
  return texts;
}

}  // namespace test
