#pragma once

#include "tests/engine/support/TestSession.h"
#include "tests/ui/desktop/support/FakeShell.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace test {

/// A desktop whose table windows show the tables of a trader logged on to the simulator.
class TablesTest : public WindowTest {
protected:
  TablesTest();

  /// A browse action of the desktop's window; its name is its code.
  salvent::TVynBrowseAction* Declare(const QString& code, const salvent::TBrowseInfo& browse,
                                     const salvent::TContextInfo& info = {});
  /// Runs the action and gives the window that it opened, once that shows rows.
  template <class T = salvent::TfrBaseBrowse>
  T* Open(salvent::TVynBrowseAction* action) {
    return dynamic_cast<T*>(OpenWindow(action));
  }
  /// Opens a window of the action from a layout that a window of it saved, as a stored desktop opens it.
  template <class T = salvent::TfrBaseBrowse>
  T* OpenFromLayout(const salvent::TfrBaseBrowse& window, salvent::TVynBrowseAction& action,
                    const salvent::TXmlNode& layout) {
    return qobject_cast<T*>(AppendFromLayout(window, action, layout));
  }
  /// The texts of a column, top down.
  static QStringList ColumnTexts(salvent::TVynGrid& grid, const QString& column);
  /// Clicks the header of the column of that mapping.
  static void ClickHeader(salvent::TVynGrid& grid, const QString& column,
                          Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  salvent::TestSession Session;
  salvent::FakeShell* Shell;

private:
  salvent::TfrBaseBrowse* OpenWindow(salvent::TVynBrowseAction* action);
  QObject* AppendFromLayout(const salvent::TfrBaseBrowse& window, salvent::TVynBrowseAction& action,
                            const salvent::TXmlNode& layout);
};

}  // namespace test
