#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>

#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "store/criteria/VynFilter.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/store/support/TestTable.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/tables/support/TablesTest.h"
#include "tests/ui/toolkit/support/Input.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/framework/mdi/MDIFrame.h"

namespace salvent {
namespace {

using test::Settle;
using test::WaitFor;
using testing::ElementsAre;
using testing::Gt;

class Browse : public test::TablesTest {};

TEST_F(Browse, OpensFromABrowseActionWithLiveRowsAndTheirCount) {
  TVynBrowseAction* action = Declare(
      "Instruments", {.table = "SECURITIES", .fields = "SECCODE,SECBOARD,BID,OFFER,LAST"}, {.caption = "&Instruments"});

  TfrBaseBrowse* window = Open(action);

  ASSERT_THAT(window->Grid->RowCount(), Gt(0));
  EXPECT_EQ(window->Grid->ColCount(), 5);
  EXPECT_NE(window->GetViewID(), 0);
  EXPECT_EQ(window->GetDataSet()->Info(), window->GetViewID());
  EXPECT_TRUE(
      WaitFor([&] { return window->Frame()->Caption() == Format("Instruments (%d)", window->Grid->RowCount()); }));
  test::Picture(window->Frame(), "instruments");
}

TEST_F(Browse, ShowsEveryColumnTitleWholeAndNoColumnThatTheTableLacks) {
  TfrBaseBrowse* boards = Open(Declare("Boards", {.table = "BOARDS", .fields = "BOARDID,PERIOD,MARKETID,STATUS"}));
  EXPECT_EQ(boards->Grid->ColCount(), 3);
  // A long title over a column of one-letter codes.
  TfrBaseBrowse* users = Open(Declare("Users", {.table = "USERS", .fields = "USERID,CODMODESUBSCR"}));
  // A title of a one-line header as long as the longest that the tables have in Russian.
  static constexpr TText LongTitle{"Browse", "LongTitle", "Collateral rate for the next day"};
  TfrBaseBrowse* titled = Open(
      Declare("Titled", {.table = "USERS", .fields = "USERID,CODMODESUBSCR", .captions = {{"USERID", LongTitle}}}));
  ASSERT_FALSE(titled->Grid->Header().Options.Has(thoWordWrap));
  for (const TfrBaseBrowse* window : {boards, users, titled}) {
    for (const TVynGridColumn* column : window->Grid->Columns().Items()) {
      const QString title = column->ActualCaption();
      EXPECT_GE(column->Width(), window->Grid->fontMetrics().horizontalAdvance(title)) << title.toStdString();
    }
    EXPECT_EQ(test::CutHeaders(*window).join('\n').toStdString(), "");
  }
}

TEST_F(Browse, NeedsRoomForAScrollBarBelowItsRowOnlyWhereItsColumnsAreWiderThanItsWindow) {
  TfrBaseBrowse* window =
      Open(Declare("Instruments", {.table = "SECURITIES", .fields = "SECCODE,SECBOARD,BID,OFFER,LAST"}));
  const TMDIFrame& frame = *window->Frame();
  const int bar = window->Grid->horizontalScrollBar()->sizeHint().height();

  EXPECT_EQ(frame.WorkingSize(120).height() - frame.WorkingSize(2000).height(), bar);
}

TEST_F(Browse, ShowsTheNamesOfAnEnumerationsConstantsWhereItsFieldsAreListed) {
  TfrBaseBrowse* window = Open(
      Declare("Schedule", {.table = "TRADETIME", .fields = "RECID,GROUPTYPE,TYPE,STATUS,MARKETID", .order = "RECID"}));
  ASSERT_THAT(window->Grid->RowCount(), Gt(0));
  QStringList shown;
  for (int column = 0; column < window->Grid->ColCount(); ++column) shown << window->Grid->GetCellText({column, 0});
  EXPECT_EQ(shown, QStringList({"1", "Market", "Trading opens", "Done", "CURR"}));
}

TEST_F(Browse, FitsItsColumnsToItsRowsAsTheyComeAndChangeUnlessTheUserHasSizedOne) {
  for (const bool sized : {false, true}) {
    const QString name = sized ? "SIZEDNOTES" : "NOTES";
    TestTable notes(Session.Store, name, "CODE key text 4, NOTE text 40");
    auto* window =
        qobject_cast<TfrBaseBrowse*>(Shell->OpenWindow(Declare(name, {.table = name, .options = {boNoLoadTable}})));
    ASSERT_NE(window, nullptr);
    Settle();
    TVynGridColumn* note = window->Grid->Columns().Find("NOTE");
    ASSERT_NE(note, nullptr);
    // Before the first row the captions are shown whole, and no wider than that: a guess from the field's size would
    // push the columns after it out of sight.
    EXPECT_LT(note->Width(), note->DefaultWidth());
    EXPECT_GE(note->Width(), window->Grid->fontMetrics().horizontalAdvance(note->ActualCaption()));
    // As a drag of the header's edge does.
    if (sized) note->SetWidth(150);

    notes->Insert({"a", "Short"});
    ASSERT_TRUE(WaitFor([&] { return window->Grid->RowCount() == 1; }));
    Settle();

    const int first = note->Width();
    if (sized) {
      EXPECT_EQ(first, 150);
    } else {
      EXPECT_LT(first, note->DefaultWidth());
    }

    // Later rows, and later values of a row, are shown whole.
    const auto room = [&] {
      return (window->Grid->GetActualColBounds(note->Index()) - TTavroGrid::CellPadding).width();
    };
    const auto advance = [&](const QString& text) { return window->Grid->fontMetrics().horizontalAdvance(text); };
    notes->Insert({"b", "A longer note"});
    Settle();
    if (!sized) EXPECT_GE(room(), advance("A longer note"));
    notes.Set("a", "NOTE", "The longest note of them all");
    notes.Set("b", "NOTE", "Short");
    Settle();
    if (sized) {
      EXPECT_EQ(note->Width(), 150);
    } else {
      EXPECT_GE(room(), advance("The longest note of them all"));
    }
    window->Frame()->Close();
    Settle();
  }
}

TEST_F(Browse, KeepsAColumnSizedByHandAndGrowsTheOthersToRowsTheFirstFitPassedOver) {
  TestTable notes(Session.Store, "NOTES", "CODE key text 12, NOTE text 40");
  const QString wide = "WWWWWWWWWWWW";
  for (int i = 0; i < 2000; ++i)
    notes->Insert({QString("MMMMMM%1").arg(i, 4, 10, QChar('0')), i == 1001 ? wide : "iiiiiiiiiiiiiiiiii"});
  TVynBrowseAction* action = Declare("NOTES", {.table = "NOTES", .order = "CODE", .options = {boNoLoadTable}});
  TfrBaseBrowse* window = Open(action);
  ASSERT_EQ(window->Grid->RowCount(), 2000);
  Settle();
  TVynGridColumn* code = window->Grid->Columns().Find("CODE");
  TVynGridColumn* note = window->Grid->Columns().Find("NOTE");
  ASSERT_TRUE(code && note);
  const auto room = [&](const TfrBaseBrowse* shown) {
    return (shown->Grid->GetActualColBounds(shown->Grid->Columns().Find("NOTE")->Index()) - TTavroGrid::CellPadding)
        .width();
  };
  const int needed = window->Grid->fontMetrics().horizontalAdvance(wide);
  ASSERT_LT(room(window), needed);

  // As a drag of the header's edge does; narrower than its codes, which it must not grow back to.
  const int sized = std::max(code->Width() / 2, code->MinWidth());
  ASSERT_LT(sized, code->Width());
  code->SetWidth(sized);
  window->Grid->SetTopRow(1001);
  ASSERT_EQ(window->Grid->GetCellText({note->Index(), 1001}), wide);
  EXPECT_TRUE(WaitFor([&] { return room(window) >= needed; })) << room(window) << " of " << needed;
  EXPECT_EQ(code->Width(), sized);

  // Reloaded, the layout keeps the user's width, while the other columns still widen to their rows.
  const TXmlNode layout = TXmlNode::Create("Table");
  window->SaveLayout(layout, lmComplete);
  for (const TXmlNode& column : layout.Child("Template").Children("Column")) {
    if (column.GetAttr("Name") == "NOTE") column.SetIntAttr("Width", note->MinWidth());
  }
  auto* copy = OpenFromLayout(*window, *action, layout);
  ASSERT_TRUE(copy);
  copy->Display();
  ASSERT_TRUE(WaitFor([&] { return copy->Grid->RowCount() == 2000; }));
  copy->Grid->SetTopRow(1001);
  EXPECT_TRUE(WaitFor([&] { return room(copy) >= needed; })) << room(copy) << " of " << needed;
  EXPECT_EQ(copy->Grid->Columns().Find("CODE")->Width(), sized);
}

std::vector<double> PricesOf(const TfrBaseBrowse& window) {
  std::vector<double> prices;
  for (const TVynRecord* row : window.GetDataSet()->Records()) prices.push_back(row->GetDataN("PREVPRICE").ToDouble());
  return prices;
}

TEST_F(Browse, SortsByTheHeaderUpDownAndBack) {
  TfrBaseBrowse* window = Open(Declare("Instruments", {.table = "SECURITIES", .fields = "SECCODE,PREVPRICE"}));
  TVynGrid& grid = *window->Grid;

  ClickHeader(grid, "PREVPRICE");
  EXPECT_EQ(window->GetDataSet()->OrderBy(), "PREVPRICE");
  EXPECT_TRUE(std::ranges::is_sorted(PricesOf(*window)));

  ClickHeader(grid, "PREVPRICE");
  EXPECT_TRUE(std::ranges::is_sorted(PricesOf(*window), std::greater()));

  ClickHeader(grid, "PREVPRICE");
  EXPECT_EQ(window->GetDataSet()->OrderBy(), "");
}

TEST_F(Browse, KeepsTheRowChosenForACommandByItsKeyWhenItsTableIsFilledAnew) {
  TestTable notes(Session.Store, "CHOSENNOTES", "CODE key text 4, NOTE text 40", {{"a", "A"}, {"b", "B"}, {"c", "C"}});
  auto* window = qobject_cast<TfrBaseBrowse*>(
      Shell->OpenWindow(Declare("CHOSENNOTES", {.table = "CHOSENNOTES", .options = {boNoLoadTable}})));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitFor([&] { return window->Grid->RowCount() == 3; }));
  window->Grid->FocusRow(1);
  window->HoldChoice();
  const auto fillAnew = [&](const std::vector<const char*>& codes) {
    notes->Clear();
    for (const char* code : codes) notes->Records().Add({Variant(code), Variant(code)});
  };

  // As a table that each refresh replaces whole: its row ids start again, and the rows come in other places.
  fillAnew({"n", "a", "b", "c"});
  ASSERT_NE(window->GetCurrent(), nullptr);
  EXPECT_EQ(window->GetCurrent()->AsString("CODE"), "b");
  fillAnew({"a", "c"});
  EXPECT_EQ(window->GetCurrent(), nullptr) << "the row chosen is gone";
  window->ReleaseChoiceWhenBack();
}

TEST_F(Browse, KeepsItsColumnsOrderAndFilterInTheLayout) {
  TVynBrowseAction* action = Declare("Instruments", {.table = "SECURITIES", .fields = "SECCODE,SECBOARD,SHORTNAME"});
  TfrBaseBrowse* window = Open(action);
  ClickHeader(*window->Grid, "SHORTNAME");
  ClickHeader(*window->Grid, "SHORTNAME");
  window->Grid->Columns().Find("SECBOARD")->SetVisible(false);
  window->Grid->Columns().Find("SHORTNAME")->SetIndex(0);
  window->Grid->Columns().Find("SECCODE")->SetWidth(140);
  TVynFilter& filter = window->GetBrowseContext()->GetFilter();
  filter.Batch([&] {
    filter.Params().Add("SECCODE", window->GetCurrent()->Format("SECCODE"));
    filter.Params().Add("SECBOARD", window->GetCurrent()->Format("SECBOARD"));
    filter.SetActive(true);
  });
  EXPECT_EQ(window->Grid->RowCount(), 1);
  const QString name = window->Grid->GetCellText({0, 0});

  const TXmlNode layout = TXmlNode::Create("Table");
  window->SaveLayout(layout, lmComplete);
  layout.Child("Template").AppendElement("Column").SetAttr("Name", "DROPPEDSINCE");
  auto* copy = OpenFromLayout(*window, *action, layout);
  ASSERT_TRUE(copy);
  copy->Display();

  ASSERT_TRUE(WaitFor([&] { return copy->Grid->RowCount() == 1; }));
  EXPECT_EQ(copy->GetDataSet()->OrderBy(), "SHORTNAME desc");
  EXPECT_FALSE(copy->Grid->Columns().Find("SECBOARD")->Visible());
  EXPECT_EQ(copy->Grid->Columns().Find("SHORTNAME")->Index(), 0);
  EXPECT_EQ(copy->Grid->Columns().Find("SECCODE")->Width(), 140);
  EXPECT_EQ(copy->Grid->GetCellText({0, 0}), name);
  EXPECT_TRUE(copy->GetBrowseContext()->GetFilter().Active());
  EXPECT_FALSE(copy->Grid->Columns().Find("DROPPEDSINCE"));
}

TEST_F(Browse, OpensWithAStoredFilterWhoseValueDoesntSuitItsColumnByTheRestOfItAndSaysWhichInTheUsersLanguage) {
  TVynBrowseAction* action = Declare("Instruments", {.table = "SECURITIES", .fields = "SECCODE,SECBOARD,DECIMALS"});
  TfrBaseBrowse* window = Open(action);
  const QString board = window->GetCurrent()->Format("SECBOARD");
  const int onBoard = static_cast<int>(std::ranges::count(ColumnTexts(*window->Grid, "SECBOARD"), board));
  const ScopedLanguage russian("Russian");
  const struct {
    const char* column;
    const char* value;
    const char* fault;
  } cases[] = {{"DECIMALS", "many", "Значение для столбца «Decimals» не подходит:\r«many» не является числом"},
               {"SETTLEDATE", "someday",
                "Значение для столбца «Settle date» не подходит:\r«someday» не может быть "
                "значением столбца"}};
  for (const auto& [column, value, fault] : cases) {
    TVynFilter& filter = window->GetBrowseContext()->GetFilter();
    filter.Batch([&] {
      filter.Params().Clear();
      filter.Params().Add("SECBOARD", board);
      filter.Params().Add(column, value);
      filter.SetActive(true);
    });
    const QString told = QString("Фильтр окна «Instruments» применён без одного из своих условий. ") + fault;
    EXPECT_THAT(TakeErrors(), ElementsAre(told)) << column;
    const TXmlNode layout = TXmlNode::Create("Table");
    window->SaveLayout(layout, lmComplete);
    auto* copy = OpenFromLayout(*window, *action, layout);
    ASSERT_TRUE(copy);
    copy->Display();

    EXPECT_TRUE(WaitFor([&] { return copy->Grid->RowCount() == onBoard; })) << column;
    EXPECT_THAT(TakeErrors(), ElementsAre(told)) << column;
    EXPECT_TRUE(copy->GetBrowseContext()->GetFilter().Params().Find(column)) << "The stored filter is kept whole";
  }
}

TEST_F(Browse, DrawsItsRowsOfADamagedTemplateInAFontOfTheSizesThatTheSchemesOffer) {
  TVynBrowseAction* action = Declare("Instruments", {.table = "SECURITIES", .fields = "SECCODE,SECBOARD,SHORTNAME"});
  TfrBaseBrowse* window = Open(action);
  const TXmlNode layout = TXmlNode::Create("Table");
  window->SaveLayout(layout, lmComplete);
  for (const auto& [stored, shown] : {std::pair{20000.0, 72.0}, {1.0, 4.0}, {13.0, 13.0}}) {
    QFont font = window->Grid->font();
    font.setPointSizeF(stored);
    layout.Child("Template").SetAttr("Font", font.toString());
    auto* copy = OpenFromLayout(*window, *action, layout);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Grid->font().pointSizeF(), shown) << stored;
  }
}

TEST_F(Browse, KeepsItsTemplateFromADamagedDesktopWhoseNumberForItIsNone) {
  TVynBrowseAction* action = Declare("Instruments", {.table = "SECURITIES", .fields = "SECCODE,SECBOARD,SHORTNAME"});
  TfrBaseBrowse* window = Open(action);
  window->SetInstanceIndex(2);
  window->Grid->Columns().Find("SECCODE")->SetWidth(123);
  const TXmlNode layout = TXmlNode::Create("Table");
  window->SaveLayout(layout, lmComplete);
  for (const auto& [stored, shown] : {std::pair{"zz", 0}, {"1e99", 0}, {"-3", 0}, {"3", 3}}) {
    layout.Child("Instance").SetText(stored);
    auto* copy = OpenFromLayout(*window, *action, layout);
    ASSERT_TRUE(copy) << stored;
    EXPECT_EQ(copy->InstanceIndex(), shown) << stored;
    EXPECT_EQ(copy->Grid->Columns().Find("SECCODE")->Width(), 123) << stored;
  }
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

TEST_F(Browse, OffersTheRowCommandsAndRunsTheDefaultOneOnADoubleClick) {
  QStringList ran;
  TAction* details = Shell->Command("Details", {.caption = "&Details..."}, [&] { ran << "Details"; });
  TAction* refresh = Shell->Command("Refresh", {.caption = "&Refresh"}, [&] { ran << "Refresh"; });
  TVynActionGroup* group = Shell->Group("ctxInstruments", {{details, {aoDefault, aoRequireRecord}}, nullptr, refresh});
  TfrBaseBrowse* window = Open(Declare("Instruments", {.table = "SECURITIES", .fields = "SECCODE", .actions = group}));
  window->Grid->FocusRow(2);

  auto* menu = window->findChild<QMenu*>("RowMenu");
  QMetaObject::invokeMethod(window, [window] { window->Grid->customContextMenuRequested({5, 5}); });
  test::Settle();
  QStringList items;
  for (const QAction* item : menu->actions()) items << (item->isSeparator() ? "-" : item->text());
  menu->close();
  EXPECT_THAT(items.mid(0, 5), ElementsAre("&Details...", "-", "&Refresh", "-", "&Copy"));
  EXPECT_EQ(menu->defaultAction(), details);

  Settings().Profile().ShowCtxActions = false;
  QMetaObject::invokeMethod(window, [window] { window->Grid->customContextMenuRequested({5, 5}); });
  test::Settle();
  EXPECT_EQ(menu->actions().value(0)->text(), "&Copy") << "the user keeps the row menu to the window's own commands";
  menu->close();

  const QRect cell = window->Grid->GetActualCellBounds({0, 2});
  QTest::mouseDClick(window->Grid->viewport(), Qt::LeftButton, {}, cell.center());
  test::Settle();
  EXPECT_THAT(ran, ElementsAre("Details"));
  Settings().Profile().ShowCtxActions = true;
}

TEST_F(Browse, ShowsTheRowsHeldAboveOnceTheUserWorksElsewhereAfterARowCommandThoughNoRowChanges) {
  TestTable notes(Session.Store, "HELDNOTES", "CODE key text 4, NOTE text 40");
  notes->Insert({"b", "Second"});
  notes->Insert({"c", "Third"});
  // As a command that opens another window of the desktop does, it takes the focus there.
  QLineEdit* elsewhere = nullptr;
  TAction* details = Shell->Command("Details", {.caption = "&Details..."}, [&] { elsewhere->setFocus(); });
  TVynActionGroup* group = Shell->Group("ctxHeldNotes", {{details, {aoRequireRecord}}});
  auto* window = qobject_cast<TfrBaseBrowse*>(Shell->OpenWindow(
      Declare("HeldNotes", {.table = "HELDNOTES", .order = "CODE", .options = {boNoLoadTable}, .actions = group})));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitFor([&] { return window->Grid->RowCount() == 2; }));
  elsewhere = new QLineEdit(window->window());
  elsewhere->show();
  // Smaller than its row menu.
  window->Frame()->resize(window->Frame()->width(), 6 * window->Grid->DefaultRowHeight());
  Settle();
  QWidget* viewport = window->Grid->viewport();
  const QPoint at = window->Grid->GetActualCellBounds({0, 0}).center();
  QTest::mouseMove(viewport, at);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  test::Press(window->Grid, "Shift+F10");
  auto* menu = window->findChild<QMenu*>("RowMenu");
  ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));

  notes->Insert({"a", "First"});
  ASSERT_TRUE(WaitFor([&] { return window->Grid->RowCount() == 3; }));
  EXPECT_EQ(window->Grid->TopRow(), 1) << "the new row waits above the row that the menu is for";
  // He moves the mouse onto an item of the menu beyond the table, as he would to click it.
  const QRect table(viewport->mapToGlobal(QPoint()), viewport->size());
  const QPoint beyond = menu->actionGeometry(menu->actions().last()).center();
  ASSERT_FALSE(table.contains(menu->mapToGlobal(beyond)));
  QTest::mouseMove(menu, beyond);
  test::Press(menu, "D");

  ASSERT_TRUE(WaitFor([&] { return elsewhere->hasFocus(); }));
  EXPECT_TRUE(WaitFor([&] { return window->Grid->TopRow() == 0; }));
}

TEST_F(Browse, FollowsTheFocusedRowOfItsMaster) {
  TVynBrowseAction* masters = Declare("Instruments", {.table = "SECURITIES", .fields = "SECBOARD,SECCODE"});
  TVynBrowseAction* details = Declare("Boards", {.table = "SECURITIES", .fields = "SECBOARD,SECCODE,SHORTNAME"});
  Shell->RelationsManager().RegisterRelation(masters, "SECBOARD,SECCODE", details, "SECBOARD,SECCODE", rkImplicit);
  TfrBaseBrowse* master = Open(masters);
  TfrBaseBrowse* detail = Open(details);

  master->Grid->FocusRow(3);
  const TVynRecord* focused = master->GetCurrent();

  ASSERT_TRUE(WaitFor([&] {
    return detail->Grid->RowCount() == 1 && detail->GetCurrent()->Format("SECCODE") == focused->Format("SECCODE");
  }));
  EXPECT_EQ(detail->GetCurrent()->Format("SECBOARD"), focused->Format("SECBOARD"));
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

TEST_F(Browse, KeepsToTheUsersSecuritiesWhileTheyAreUsed) {
  TValueSet& set = Session.ValueSets.Add(std::make_unique<TValueSet>(TValueSetInfo{vstSecs}));
  set.Values().Ensure("DVNQ").Include("USDRUB_TOM");
  Session.Manager().UpdateValueSetFlags();
  TfrBaseBrowse* window = Open(Declare("Instruments", {.table = "SECURITIES", .fields = "SECBOARD,SECCODE"}));

  QStringList dollarBoard;
  for (const TVynRecord* row : window->GetDataSet()->Records()) {
    if (row->AsString("SECBOARD") == "DVNQ") dollarBoard << row->AsString("SECCODE");
  }
  EXPECT_THAT(dollarBoard, ElementsAre("USDRUB_TOM"));

  Settings().Profile().UseValueSets = false;
  window->ValueSetsChanged(false, vstSecs);
  EXPECT_EQ(window->Grid->RowCount(), Session.Store.Tables().GetTable("SECURITIES")->Records().Count());
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

TEST_F(Browse, TintsARecordThatHasJustChanged) {
  TfrBaseBrowse* window = Open(Declare("Instruments", {.table = "SECURITIES", .fields = "SECCODE,PREVPRICE"}));
  TVynGrid& grid = *window->Grid;
  grid.FocusRow(0);
  const auto colourAt = [&](int row) {
    const QRect cell = grid.GetActualCellBounds({1, row});
    const QImage picture = grid.viewport()->grab().toImage();
    return picture.pixel(QPoint(cell.left() + 4, cell.center().y()) * picture.devicePixelRatio());
  };
  const QRgb plain = colourAt(3);

  Shell->ShaderManager().Highlight(window->GetDataSet()->Records()[3]);
  test::Settle();

  EXPECT_NE(colourAt(3), plain);
  EXPECT_EQ(colourAt(4), plain);
  test::Picture(window->Frame(), "highlighted");
}

TEST_F(Browse, OpensFromATemplateWhoseOrderNamesAColumnTheTableLacksInItsOwnOrder) {
  TVynBrowseAction* action =
      Declare("Instruments", {.table = "SECURITIES", .fields = "SECCODE,SECBOARD,SHORTNAME", .order = "SECCODE"});
  TfrBaseBrowse* window = Open(action);
  window->Grid->Columns().Find("SECCODE")->SetWidth(123);
  const TXmlNode layout = TXmlNode::Create("Table");
  window->SaveLayout(layout, lmComplete);
  for (const auto& [stored, shown] :
       {std::pair{"DROPPEDSINCE desc", "SECCODE"}, {"SHORTNAME,,", "SECCODE"}, {"SHORTNAME desc", "SHORTNAME desc"}}) {
    layout.Child("Template").SetAttr("Order", stored);
    auto* copy = OpenFromLayout(*window, *action, layout);
    ASSERT_TRUE(copy) << stored;
    copy->Display();
    ASSERT_TRUE(WaitFor([&] { return copy->Grid->RowCount() > 0; })) << stored;
    EXPECT_EQ(copy->GetDataSet()->OrderBy(), shown) << stored;
    EXPECT_EQ(copy->Grid->Columns().Find("SECCODE")->Width(), 123) << stored;
  }
}

}  // namespace
}  // namespace salvent
