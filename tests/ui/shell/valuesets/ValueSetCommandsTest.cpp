#include <map>

#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "platform/Streams.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "settings/valuesets/ExternalValueSet.h"
#include "settings/valuesets/ValueSets.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "tools/valuesets/ValueSetsDialog.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/shell/valuesets/ValueSetCommands.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader with the securities window open.
struct ValueSetCommands : ShellTest {
  void SetUp() override {
    LogOn();
    Action("Secs").Execute();
    ASSERT_TRUE(WaitFor([this] {
      Browser = Main->GetActiveBrowser();
      return Browser && Browser->GetGridView() && Browser->GetGridView()->Records().Count() >= 2;
    }));
  }

  TVynRecord* Row(int index) const { return Browser->GetGridView()->Records()[index]; }
  TValueSet& Secs() const { return *Main->ValueSets().GetSet(vstSecs); }

  IVynBrowser* Browser = nullptr;
};

TEST_F(ValueSetCommands, OfferTheStandardSetsOfATraderAndDropTheListsOfBoardsThatAreGone) {
  ASSERT_TRUE(Main->ValueSets().GetSet(vstSecs));
  EXPECT_TRUE(Main->ValueSets().GetSet(vstFirms));
  Secs().Values().Ensure("GONE").Include("USDRUB_TOM");
  Secs().Values().Ensure("SDBP").Include("USDRUB_TOM");
  Main->Module<TValueSetCommands>().OnKelmaUserTypeKnown();
  EXPECT_THAT(Secs().Values().Boards(), ElementsAre("SDBP"));
  EXPECT_THAT(VisibleItems(*Main->findChild<QWidget*>("ToolsMenu")),
              IsSupersetOf({"ExcludeSecsFromValueSet", "EditValueSets", "UseValueSets"}));
}

TEST_F(ValueSetCommands, AreOfferedOnTheRowsOfTheSecuritiesAndOfTheBoards) {
  const auto rowCommands = [this] {
    auto* browse = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
    QMetaObject::invokeMethod(browse, [browse] { browse->Grid->customContextMenuRequested({5, 5}); });
    Settle();
    auto* menu = browse->findChild<QMenu*>("RowMenu");
    const QStringList items = VisibleItems(*menu);
    menu->close();
    return items;
  };
  EXPECT_THAT(rowCommands(), IsSupersetOf({"ExcludeSecsFromValueSet", "EditValueSets", "UseValueSets"}));
  // Only the found securities can show a security that the sets hide.
  EXPECT_THAT(rowCommands(), Not(Contains("IncludeSecsInValueSet")));
  Main->UpdateActions();
  EXPECT_THAT(VisibleItems(*Main->findChild<QWidget*>("ToolsMenu")), Not(Contains("IncludeSecsInValueSet")));

  Action("Boards").Execute();
  ASSERT_TRUE(WaitFor([this] { return SourceOf(Main->GetActiveBrowser()) == "Boards"; }));
  EXPECT_THAT(rowCommands(), AllOf(Contains("EditValueSets"), Not(Contains("ExcludeSecsFromValueSet"))));
  Main->UpdateActions();
  EXPECT_THAT(VisibleItems(*Main->findChild<QWidget*>("ToolsMenu")), Not(Contains("ExcludeSecsFromValueSet")));
}

TEST_F(ValueSetCommands, HideASecurityOnItsBoardAndSwitchTheSetsOn) {
  Settings().Profile().UseValueSets = false;
  Browser->SetFocused({0, 0});
  const QString board = Row(0)->AsString("SECBOARD");
  const QString code = Row(0)->AsString("SECCODE");
  Modals.Answer(mrClose);

  Action("ExcludeSecsFromValueSet").Execute();

  const TValueList* list = Secs().Values().GetList(board);
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->ExcludeMode());
  EXPECT_THAT(list->Values(), ElementsAre(code));
  EXPECT_TRUE(Settings().Profile().UseValueSets);
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Data Sets activated"));
  const TXmlNode stored = Settings().Datasets().Document().FindChild("Set", "Id", "Secs");
  EXPECT_TRUE(stored) << "the sets are stored as soon as they change";
}

TEST_F(ValueSetCommands, HideTheMarkedSecuritiesOnlyWhileTheFocusedOneIsAmongThem) {
  ASSERT_GE(Browser->GetGridView()->Records().Count(), 3);
  Settings().Profile().UseValueSets = false;
  // The user has marked the first two and moved the focus on to the third without marking it.
  Browser->SetFocused({0, 2});
  TVynGridBookmarks& marks = *Browser->GetSelection();
  marks.Clear();
  marks.Append(Row(0));
  marks.Append(Row(1));
  Main->UpdateActions();
  EXPECT_FALSE(Action("ExcludeSecsFromValueSet").isEnabled()) << "the focused security would stay";
  EXPECT_FALSE(Action("ExcludeSecsFromValueSet").Execute());
  EXPECT_TRUE(Action("ExcludeSecsFromValueSet").TellRefusal());
  EXPECT_EQ(Main->findChild<QLabel*>("StatusText")->text().toStdString(),
            "The current row is not among the marked rows: click one of them, or click this row alone to act on it.");
  for (int row = 0; row < 2; ++row) {
    const TValueList* list = Secs().Values().GetList(Row(row)->AsString("SECBOARD"));
    EXPECT_TRUE(!list || !list->Values().contains(Row(row)->AsString("SECCODE"))) << row;
  }

  marks.Append(Row(2));
  std::map<QString, QStringList> expected;
  for (int row = 0; row < 3; ++row) expected[Row(row)->AsString("SECBOARD")].append(Row(row)->AsString("SECCODE"));
  Modals.Answer(mrClose);
  ASSERT_TRUE(Action("ExcludeSecsFromValueSet").Execute());
  for (auto& [board, codes] : expected) {
    const TValueList* list = Secs().Values().GetList(board);
    ASSERT_TRUE(list) << board.toStdString();
    EXPECT_THAT(list->Values(), UnorderedElementsAreArray(codes)) << board.toStdString();
  }
}

TEST_F(ValueSetCommands, OpenTheDataSetsOnTheBoardOfTheCurrentSecurity) {
  Browser->SetFocused({0, 0});
  const QString board = Row(0)->AsString("SECBOARD");
  Modals.Drive([&](TForm& form) {
    auto& dialog = static_cast<TdlgValueSets&>(form);
    const QList<QTreeWidgetItem*> chosen = Child<QTreeWidget>(&dialog, "BoardList")->selectedItems();
    ASSERT_THAT(chosen, SizeIs(1));
    ASSERT_TRUE(WaitFor([&] { return !dialog.LoadsPending(); }));
    dialog.ValueSets().GetSet(vstSecs)->Values().Ensure(board).Include("USDRUB_TOM");
    Click(&dialog, "Ok");
  });

  Action("EditValueSets").Execute();

  ASSERT_TRUE(Secs().Values().GetList(board));
  EXPECT_THAT(Secs().Values().GetList(board)->Values(), ElementsAre("USDRUB_TOM"));
}

TEST_F(ValueSetCommands, LoadTheFilesOfExternalSetsOnceTheProfileIsLoadedAndReportOnlyRefusedLines) {
  const QStringList fields{"MATCHREF"};
  auto& refs = static_cast<TExternalValueSet&>(Main->ValueSets().Add(std::make_unique<TExternalValueSet>(
      TValueSetInfo{vstMatchRefs, "MatchRef", "SYS_MATCHREFS", fields, fields, fields})));
  const TVynTable& table = *Main->MainStore().Tables().GetTable("SYS_MATCHREFS");
  const QString good = TestSettings.Folder + "good.txt";
  WriteFile(good, "DVNQ\tM1\n\tM2\n");
  refs.SetFileName(good);
  const std::size_t shown = Modals.Shown().size();

  Main->Module<TValueSetCommands>().ProfileValuesLoaded();
  EXPECT_EQ(table.Records().Count(), 2);
  EXPECT_EQ(Modals.Shown().size(), shown);

  const QString bad = TestSettings.Folder + "bad.txt";
  WriteFile(bad, "DVNQ\tM1\nDVNQ\tMUCH_TOO_LONG_REF\n");
  refs.SetFileName(bad);
  Modals.Answer(mrClose);
  Main->Module<TValueSetCommands>().ProfileValuesLoaded();
  EXPECT_EQ(table.Records().Count(), 1);
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("2 records read, 1 record loaded."));
}

}  // namespace
}  // namespace salvent
