#include <gtest/gtest.h>

#include "store/criteria/VynFilter.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/framework/menus/MenuItems.h"
#include "ui/shell/commands/DataCommands.h"
#include "ui/shell/desktop/DesktopKeeper.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader looking at the securities.
struct DataCommands : ShellTest {
  void SetUp() override {
    LogOn();
    Action("Secs").Execute();
    ASSERT_TRUE(WaitFor([this] {
      Browser = Main->GetActiveBrowser();
      return Browser && Browser->GetGridView() && Browser->GetGridView()->Records().Count() >= 6;
    }));
  }

  TVynRecord* Row(int index) const { return Browser->GetGridView()->Records()[index]; }
  /// Opens "Mark With" as the Data menu does, and clicks the item.
  void MarkWith(const QString& text) {
    Main->UpdateActions();
    TCmdSubmenuItem& menu = Main->Menu("CheckMark");
    ASSERT_TRUE(menu.menuAction()->isEnabled());
    menu.DoPopup();
    const QList<QAction*> items = menu.actions();
    const auto item = std::ranges::find(items, text, &QAction::text);
    ASSERT_NE(item, items.end()) << text.toStdString();
    (*item)->trigger();
  }
  std::vector<std::string> Marks(int count) const {
    std::vector<std::string> marks;
    for (int index = 0; index < count; ++index)
      marks.push_back(VarToStr(Row(index)->GetDataN("SYS_CHECKMARK")).toStdString());
    return marks;
  }

  IVynBrowser* Browser = nullptr;
};

TEST_F(DataCommands, MarkTheSelectedSecuritiesOrElseTheFocusedOne) {
  Browser->SetFocused({0, 4});
  const std::vector<TVynRecord*> chosen = {Row(0), Row(1), Row(2), Row(3), Row(4)};
  for (TVynRecord* row : chosen) Browser->GetSelection()->Append(row);
  MarkWith("&Yellow");
  for (TVynRecord* row : chosen) EXPECT_EQ(row->AsString("SYS_CHECKMARK"), "C");

  Browser->GetSelection()->Clear();
  Browser->SetFocused({0, Browser->GetGridView()->Find(
                              {chosen[0]->GetDataN("SECBOARD"), chosen[0]->GetDataN("SECCODE")}, "SECBOARD,SECCODE")});
  MarkWith("&No Check Mark");
  EXPECT_TRUE(chosen[0]->GetIsNullN("SYS_CHECKMARK"));
  EXPECT_EQ(chosen[1]->AsString("SYS_CHECKMARK"), "C");
}

TEST_F(DataCommands, BringTheMarksBackWithTheDesktop) {
  Browser->SetFocused({0, 0});
  TVynRecord* marked = Row(0);
  MarkWith("&Red");
  const TXmlNode layout = TXmlNode::Create("Layout");
  Main->Module<TDesktopKeeper>().SaveLayout(layout);
  marked->Modify([&] { marked->SetDataN("SYS_CHECKMARK", "G"); });

  ASSERT_TRUE(Main->Module<TDesktopKeeper>().SecureLoadLayout(layout));
  EXPECT_EQ(marked->AsString("SYS_CHECKMARK"), "A");
}

TEST_F(DataCommands, KeepTheMarksFromSessionToSession) {
  Browser->SetFocused({0, 0});
  const QString code = Row(0)->AsString("SECCODE");
  const QString board = Row(0)->AsString("SECBOARD");
  MarkWith("&Cyan");
  LogOff();
  LogOn();

  const TVynRecord* security = Main->MainStore().Tables().GetTable("SECURITIES")->Records().Find({board, code});
  ASSERT_TRUE(security);
  EXPECT_EQ(security->AsString("SYS_CHECKMARK"), "E");
}

TEST_F(DataCommands, SwitchTheFilterOfTheWindowOnAndOff) {
  TVynFilter& filter = Browser->GetBrowseContext()->GetFilter();
  Action("FilterActive").Update();
  EXPECT_FALSE(Action("FilterActive").isEnabled());

  filter.Params().Put("SECCODE", Row(0)->GetDataN("SECCODE"));
  filter.SetActive(false);
  ASSERT_TRUE(Action("FilterActive").Execute());
  EXPECT_TRUE(filter.Active());
  EXPECT_TRUE(WaitFor(
      [&] { return Browser->GetGridView()->Records().Count() >= 1 && Browser->GetGridView()->Records().Count() < 6; }));
  ASSERT_TRUE(Action("FilterActive").Execute());
  EXPECT_FALSE(filter.Active());
}

TEST_F(DataCommands, RefreshOnlyWhatTheEngineLoadsAgain) {
  Action("RefreshTable").Update();
  EXPECT_FALSE(Action("RefreshTable").isEnabled());
}

}  // namespace
}  // namespace salvent
