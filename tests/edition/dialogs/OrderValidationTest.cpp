#include <QGuiApplication>
#include <QScreen>

#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/toolkit/layout/BodyScroller.h"
#include "ui/transactions/frames/TransElemSecFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// Criteria of four securities of the first board of the practice exchange, which the grid shows with the column of
/// their codes; the board.
QString AddCriteriaOfABoard(TVynStore& store) {
  const TVynTable& securities = *store.Tables().GetTable("SECURITIES");
  if (securities.Records().Count() == 0) return {};
  const QString board = securities.Records()[0]->AsString("SECBOARD");
  TVynTable& criteria = *store.Tables().GetTable("SYS_VALIDATION");
  for (int index = 0, added = 0; index < securities.Records().Count() && added < 4; ++index) {
    const TVynRecord* security = securities.Records()[index];
    if (security->AsString("SECBOARD") != board) continue;
    std::unique_ptr<TVynRecord> row = criteria.NewRow();
    row->SetDataN("SECBOARD", board);
    row->SetDataN("SECCODE", security->AsString("SECCODE"));
    row->SetDataN("PARAMETER", "PRICE");
    row->SetDataN("VALIDATION", "VALUE");
    criteria.Records().Add(std::move(row));
    ++added;
  }
  return board;
}

/// The practice trader's criteria of a board on a laptop's screen at 200%, in each language.
struct OrderValidationOnALaptop : EditionTest, WithParamInterface<const char*> {};

TEST_P(OrderValidationOnALaptop, ShowsAFewRowsOfTheCriteriaWithNothingScrolling) {
  Settings().Globals().Language = GetParam();
  LogOn();
  const QString board = AddCriteriaOfABoard(Main->MainStore());
  const TVynTable& criteria = *Main->MainStore().Tables().GetTable("SYS_VALIDATION");
  ASSERT_GE(criteria.Records().Count(), 3);
  Main->SetBounds(ZoomedLaptopScreen().availableGeometry());
  OpenTable("Secs");

  Modals.Drive([&](TForm& dialog) {
    auto* security = dialog.findChild<TfrmTransElemSec*>("frmSec");
    ASSERT_NE(security, nullptr);
    security->BoardLookup()->SetKeyValue(board);
    security->SecLookup()->SetKeyValue(Variant());
    Settle();
    Picture(&dialog, QString("order-validation-%1").arg(GetParam()));
    auto* grid = Child<TVynGrid>(&dialog, "ParamList");
    ASSERT_GE(grid->RowCount(), 3);
    EXPECT_TRUE(ZoomedLaptopScreen().availableGeometry().contains(dialog.frameGeometry()));
    EXPECT_GE(grid->viewport()->height(), grid->HeaderHeight() + 3 * grid->DefaultRowHeight())
        << grid->viewport()->height() << " high for a header of " << grid->HeaderHeight() << " and rows of "
        << grid->DefaultRowHeight();
    // Every column shows whole, the codes of the securities too, with no bar across below them.
    EXPECT_THAT(ScrolledAcross(dialog), IsEmpty());
    EXPECT_LE(grid->GetDesiredWidth(), grid->width()) << "the columns want " << grid->GetDesiredWidth();
    EXPECT_TRUE(InSight(Child(&dialog, "Cancel")));
    const TBodyScroller* body = TBodyScroller::Of(dialog);
    EXPECT_FALSE(body && body->Scrolls());
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Cancel");
  });
  Action("ValidationSetup").Execute();
}

INSTANTIATE_TEST_SUITE_P(Languages, OrderValidationOnALaptop, Values("English", "Russian"));

/// The practice trader's criteria of a board on the ordinary screen, in each language.
struct OrderValidationOnTheDesktop : EditionTest, WithParamInterface<const char*> {};

TEST_P(OrderValidationOnTheDesktop, WidensToShowTheCodesOfTheSecuritiesThatComeIntoViewWithEveryOtherColumn) {
  Settings().Globals().Language = GetParam();
  LogOn();
  const QString board = AddCriteriaOfABoard(Main->MainStore());
  ASSERT_FALSE(board.isEmpty());
  OpenTable("Secs");
  Modals.Drive([&](TForm& dialog) {
    // The dialog opens on the security of the table's row; the user clears it to see the whole board's criteria.
    auto* grid = Child<TVynGrid>(&dialog, "ParamList");
    ASSERT_FALSE(grid->Columns().Find("SECCODE.TEXT")->Visible());
    auto* security = dialog.findChild<TfrmTransElemSec*>("frmSec");
    security->BoardLookup()->SetKeyValue(board);
    security->SecLookup()->SetKeyValue(Variant());
    Settle();
    Picture(&dialog, QString("order-validation-desktop-%1").arg(GetParam()));
    EXPECT_TRUE(grid->Columns().Find("SECCODE.TEXT")->Visible());
    EXPECT_THAT(ScrolledAcross(dialog), IsEmpty());
    EXPECT_LE(grid->GetDesiredWidth(), grid->width()) << "the columns want " << grid->GetDesiredWidth();
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(dialog.frameGeometry()));
    Click(&dialog, "Cancel");
  });
  Action("ValidationSetup").Execute();
}

INSTANTIATE_TEST_SUITE_P(Languages, OrderValidationOnTheDesktop, Values("English", "Russian"));

}  // namespace
}  // namespace salvent
