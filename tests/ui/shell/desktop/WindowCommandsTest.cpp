#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/desktop/manager/Boards.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/menus/MenuItems.h"
#include "ui/shell/desktop/WindowCommands.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader's desktop with two table windows on its first sheet.
struct WindowCommands : ShellTest {
  void SetUp() override {
    LogOn();
    for (const char* table : {"Secs", "Boards"}) {
      Action(table).Execute();
      ASSERT_TRUE(WaitFor(
          [&] { return ActiveFrame() && ActiveFrame()->Caption().contains(Action(table).text().remove('&')); }));
    }
  }

  TMDIFrame* ActiveFrame() const { return Main->MDIManager().GetActiveFrame(true); }
  TQRABoard& Board() const { return *Main->MDIManager().GetActiveBoard(); }
  /// The texts of the Window menu's items after its last fixed one, as the user sees them on opening the menu.
  std::vector<std::string> WindowList() const {
    QMenu& menu = Main->Menu("WinMenu");
    menu.popup(Main->mapToGlobal(QPoint()));
    const QList<QAction*> items = menu.actions();
    std::vector<std::string> texts;
    bool listed = false;
    for (const QAction* item : items) {
      if (listed && item->isVisible() && !item->isSeparator())
        texts.push_back(item->text().section('\t', 0, 0).toStdString());
      listed = listed || item->objectName() == "miLastWindowMenuItem";
    }
    menu.hide();
    return texts;
  }
};

TEST_F(WindowCommands, ListTheWindowsOfTheSheetInTheWindowMenu) {
  EXPECT_THAT(WindowList(), ElementsAre("&1. Securities", "&2. Boards", "&Go to Window..."));
}

TEST_F(WindowCommands, ListTheWindowsAsTheyAreAtTheMomentTheMenuOpens) {
  const QPointer<TMDIFrame> boards = ActiveFrame();
  ASSERT_TRUE(Action("CopyWindow").Execute());
  ASSERT_TRUE(WaitFor([&] { return ActiveFrame() != boards; }));
  TMDIFrame* copy = ActiveFrame();
  Main->MDIManager().GetActiveChild()->SetCaption("Spare Boards");
  // Two windows of one table are told apart by their numbers.
  EXPECT_THAT(WindowList(), ElementsAre("&1. Securities", "&2. Boards: 1", "&3. Spare Boards: 2", "&Go to Window..."));

  // The windows above all sheets come first.
  ASSERT_TRUE(Main->MDIManager().MoveToLayer(copy, Board().Item(0)));
  EXPECT_THAT(WindowList(), ElementsAre("&1. Spare Boards: 2", "&2. Securities", "&3. Boards: 1", "&Go to Window..."));

  boards->Close();
  ASSERT_TRUE(WaitFor([&] { return !boards; }));
  // The one window of the table left takes back the table's caption.
  EXPECT_THAT(WindowList(), ElementsAre("&1. Boards", "&2. Securities", "&Go to Window..."));
}

TEST_F(WindowCommands, ListTheOpenTransactionDialogsUnlessTheyBlockTheWindow) {
  Settings().Profile().ModalDialogs = false;
  ASSERT_TRUE(Action("BoardTotals").Execute());
  QPointer<TForm> dialog;
  ASSERT_TRUE(WaitFor([&] {
    for (const QPointer<TForm>& form : Forms()) {
      if (qobject_cast<TdlgBaseTransaction*>(form.data()) && form->isVisible()) dialog = form;
    }
    return dialog;
  }));
  const std::string caption = dialog->Caption().toStdString();
  EXPECT_THAT(WindowList(), Contains(caption));

  Settings().Profile().ModalDialogs = true;
  EXPECT_THAT(WindowList(), Not(Contains(caption)));
  dialog->Close();
}

TEST_F(WindowCommands, PutTheActiveWindowOnTopOfAllSheetsAndCloseIt) {
  EXPECT_FALSE(Action("AlwaysOnTop").isChecked());
  ASSERT_TRUE(Action("AlwaysOnTop").Execute());
  Action("AlwaysOnTop").Update();
  EXPECT_TRUE(Action("AlwaysOnTop").isChecked());
  EXPECT_EQ(Board().Item(0)->Count(), 1);

  const QPointer<TMDIFrame> closed = ActiveFrame();
  ASSERT_TRUE(Action("CloseWindow").Execute());
  EXPECT_TRUE(WaitFor([&] { return !closed; }));
  EXPECT_EQ(Board().Item(0)->Count(), 0);
}

TEST_F(WindowCommands, CloseOneWindowAfterAnotherWithCtrlF4) {
  // The found securities open above all sheets.
  ASSERT_TRUE(Action("FoundSecurities").Execute());
  ASSERT_TRUE(WaitFor([&] { return Main->MDIManager().Children().size() == 3; }));

  for (int left = 2; left >= 0; --left) {
    ASSERT_TRUE(WaitFor([&] { return ActiveFrame(); })) << left + 1 << " windows, none active";
    Main->UpdateActions();
    ASSERT_TRUE(Action("CloseWindow").isEnabled());
    Press(Main.Get(), "Ctrl+F4");
    ASSERT_TRUE(WaitFor([&] { return std::ssize(Main->MDIManager().Children()) == left; }));
  }
}

TEST_F(WindowCommands, MoveTheActiveWindowToAnotherSheetFromTheWindowMenu) {
  Board().Append("Second", -1, {});
  const QPointer<TMDIFrame> moved = ActiveFrame();
  Main->UpdateActions();
  TCmdSubmenuItem& moveTo = Main->Menu("MoveToSheet");
  ASSERT_TRUE(moveTo.menuAction()->isEnabled());
  moveTo.DoPopup();
  const QList<QAction*> items = moveTo.actions();
  const auto second = std::ranges::find(items, "Second", &QAction::text);
  ASSERT_NE(second, items.end());
  (*second)->trigger();
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->Layer()->Caption(), "Second");
}

TEST_F(WindowCommands, CopyAWindowAndGoFromSheetToSheet) {
  const int windows = Main->MDIManager().GetActiveLayer()->Count();
  ASSERT_TRUE(Action("CopyWindow").Execute());
  EXPECT_TRUE(WaitFor([&] { return Main->MDIManager().GetActiveLayer()->Count() == windows + 1; }));

  const auto enabled = [this](const char* name) {
    Action(name).Update();
    return Action(name).isEnabled();
  };
  // A lone sheet is the first and the last one.
  EXPECT_FALSE(enabled("FirstSheet"));
  EXPECT_FALSE(enabled("LastSheet"));

  const int sheets = Board().Count();
  Board().Append("Second", -1, {});
  Board().SetActive(1);
  EXPECT_FALSE(enabled("FirstSheet"));
  EXPECT_TRUE(enabled("LastSheet"));
  Action("NextSheet").Update();
  ASSERT_TRUE(Action("NextSheet").isEnabled());
  ASSERT_TRUE(Action("NextSheet").Execute());
  EXPECT_EQ(Board().Active(), sheets);
  Action("NextSheet").Update();
  EXPECT_FALSE(Action("NextSheet").isEnabled());
  ASSERT_TRUE(Action("BackSheet").Execute());
  EXPECT_EQ(Board().Active(), 1);

  // An empty sheet has nothing to arrange.
  Action("TileWindows").Update();
  EXPECT_TRUE(Action("TileWindows").isEnabled());
  Board().SetActive(sheets);
  Action("TileWindows").Update();
  EXPECT_FALSE(Action("TileWindows").isEnabled());
}

TEST_F(WindowCommands, TileTheWindowsSideBySide) {
  ASSERT_TRUE(Action("TileWindows").Execute());
  const std::vector<TMDIFrame*>& frames = Main->MDIManager().GetActiveLayer()->Frames();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_FALSE(frames[0]->geometry().intersects(frames[1]->geometry()));
}

TEST_F(WindowCommands, SwitchTheFullScreenOnAndOff) {
  ASSERT_TRUE(Action("Full_Screen").Execute());
  EXPECT_TRUE(Main->Module<TWindowCommands>().FullScreenMode());
  EXPECT_TRUE(Main->findChild<QWidget*>("FullScreenToolbar")->isVisibleTo(Main.Get()));
  ASSERT_TRUE(Action("FullScreenRestore").Execute());
  EXPECT_FALSE(Main->Module<TWindowCommands>().FullScreenMode());
  EXPECT_FALSE(Main->findChild<QWidget*>("FullScreenToolbar")->isVisibleTo(Main.Get()));
}

}  // namespace
}  // namespace salvent
