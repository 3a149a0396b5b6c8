#pragma once

#include <map>

#include "tests/ui/shell/support/ShellTest.h"

namespace salvent {
class TfrBaseBrowse;
}

namespace test {

/// The currency market's main window on the simulator.
class EditionTest : public ShellTest {
protected:
  EditionTest();
  /// Whatever language a test chose, the next one starts in English.
  void TearDown() override;

  salvent::TfmBaseMain* CreateMainForm() override;

  /// Focuses the row of the active table window that has those values; false when it shows none.
  bool Focus(const std::map<QString, QString>& values);
  /// Opens the row menu of the window's focused row and chooses the item with that text.
  void ChooseFromRowMenu(salvent::TfrBaseBrowse* window, const QString& text);
  /// The enabled state of the row menu's item with that text, as the menu shows it.
  bool RowMenuItemEnabled(salvent::TfrBaseBrowse* window, const QString& text);
};

}  // namespace test
