#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/transactions/dialogs/BoardTotalsDialog.h"

namespace test {
namespace {

using namespace salvent;

/// A trader whose store knows today's turnover of the boards and of three securities.
struct Totals : TransactionTest {
  Totals() {
    TVynTable& boards = *Session.Store.Tables().GetTable("BOARDS");
    const std::pair<const char*, Variant> turnover[] = {{"DVNQ", 1500000}, {"SDBP", 250000}, {"CNGD", Variant()}};
    for (const auto& [board, value] : turnover) {
      TVynRecord* row = boards.Records().Find({board});
      row->Modify([&] { row->SetDataN("VALTODAY", value); });
    }
    const std::pair<const char*, int> secs[] = {{"USDRUB_TOM", 700000}, {"EURRUB_TOM", 50000}, {"CNYRUB_TOM", 1000}};
    for (const auto& [code, value] : secs) {
      if (TVynRecord* row = Session.Security(code)) row->Modify([&] { row->SetDataN("VALTODAY", value); });
    }
  }
};

TEST_F(Totals, AddUpAllBoardsAndTheMarkedOnesAndMarkThemAgainNextTime) {
  auto* dialog = OpenDialog<TdlgBoardTotals>();
  EXPECT_EQ(TextOf(dialog, "lbTotalSum"), "1,750,000");
  EXPECT_EQ(TextOf(dialog, "lbSelectedSum"), "-");
  auto* grid = Child<TVynGrid>(dialog, "mgBoards");
  grid->SetSelected(grid->View()->Find({"SDBP"}, "BOARDID"), true);
  grid->SetSelected(grid->View()->Find({"CNGD"}, "BOARDID"), true);
  Settle();
  EXPECT_EQ(TextOf(dialog, "lbSelectedSum"), "250,000");
  const QPointer<TdlgBoardTotals> first = dialog;
  Press(dialog, "Escape");
  ASSERT_TRUE(WaitFor([&] { return !first; }));

  auto* again = OpenDialog<TdlgBoardTotals>();
  EXPECT_EQ(TextOf(again, "lbSelectedSum"), "250,000");
}

TEST_F(Totals, AddUpTheMarkedSecuritiesOfTheBoard) {
  auto* dialog = OpenDialog<TdlgSecTotals>({{"SECBOARD", "DVNQ"}});
  EXPECT_EQ(TextOf(dialog, "lbBoardSum"), "1,500,000");
  EXPECT_EQ(TextOf(dialog, "lbTotalSum"), "-");
  auto* all = Child<TVynGrid>(dialog, "mgAllSecs");
  for (const char* code : {"USDRUB_TOM", "CNYRUB_TOM"}) all->SetSelected(all->View()->Find({code}, "SECCODE"), true);
  Settle();
  EXPECT_EQ(Child<TVynGrid>(dialog, "mgSelSecs")->RowCount(), 2);
  EXPECT_EQ(TextOf(dialog, "lbTotalSum"), "701,000");
}

}  // namespace
}  // namespace test
