#include "tests/ui/tables/support/TablesTest.h"

#include <QTest>

#include "tests/ui/toolkit/support/Input.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/tables/Registration.h"

namespace test {

using namespace salvent;

TablesTest::TablesTest() {
  RegisterTables();
  Shell = WindowTest::Open<FakeShell>(&Session.Store, &Session.Manager());
  Shell->Sets = &Session.ValueSets;
}

QObject* TablesTest::AppendFromLayout(const TfrBaseBrowse& window, TVynBrowseAction& action, const TXmlNode& layout) {
  return Shell->MDIManager().AppendChild(&window.Class(), action.Prepare(), layout, true);
}

TVynBrowseAction* TablesTest::Declare(const QString& code, const TBrowseInfo& browse, const TContextInfo& info) {
  TContextInfo declared = info;
  if (declared.caption.isEmpty()) declared.caption = code;
  return Shell->Browse(code, declared, browse);
}

TfrBaseBrowse* TablesTest::OpenWindow(TVynBrowseAction* action) {
  auto* opened = qobject_cast<TfrBaseBrowse*>(Shell->OpenWindow(action));
  if (!opened) throw std::runtime_error("No window opened for " + action->Code().toStdString());
  if (!WaitFor([opened] { return opened->Grid->RowCount() > 0; })) throw std::runtime_error("The window stays empty");
  Settle();
  return opened;
}

QStringList TablesTest::ColumnTexts(TVynGrid& grid, const QString& column) {
  const TVynGridColumn* found = grid.Columns().Find(column);
  if (!found) throw std::runtime_error("No column " + column.toStdString());
  QStringList texts;
  for (int row = 0; row < grid.RowCount(); ++row) texts.append(grid.GetCellText({found->Index(), row}));
  return texts;
}

void TablesTest::ClickHeader(TVynGrid& grid, const QString& column, Qt::KeyboardModifiers modifiers) {
  const TVynGridColumn* found = grid.Columns().Find(column);
  if (!found) throw std::runtime_error("No column " + column.toStdString());
  grid.ScrollIntoView({found->Index(), std::max(grid.Current().y(), 0)});
  const QRect bounds = grid.GetActualCellBounds({found->Index(), -1});
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, bounds.center());
  Settle();
}

}  // namespace test
