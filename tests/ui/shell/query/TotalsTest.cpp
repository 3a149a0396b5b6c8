#include <gtest/gtest.h>

#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/grid/CellTextWriter.h"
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
  // The marks are kept for the rest of the program's run, which an earlier test of the process may have marked in.
  auto* grid = Child<TVynGrid>(dialog, "mgBoards");
  for (int row = 0; row < grid->View()->Records().Count(); ++row) grid->SetSelected(row, false);
  Settle();
  EXPECT_EQ(TextOf(dialog, "lbSelectedSum"), "-");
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

TEST_F(Totals, WidenTheColumnsOfTheMarkedSecuritiesToShowTheirFiguresWhole) {
  // Turnovers in two currencies are shown with their currency.
  for (const char* code : {"USDRUB_TOM", "EURUSD_SPT"}) {
    TVynRecord* row = Session.Security(code);
    ASSERT_TRUE(row) << code;
    row->Modify([&] {
      row->SetDataN("VALTODAY", 987654321098.0);
      row->SetDataN("VOLTODAY", 12345678901.0);
    });
  }
  auto* dialog = OpenDialog<TdlgSecTotals>({{"SECBOARD", "DVNQ"}});
  auto* all = Child<TVynGrid>(dialog, "mgAllSecs");
  for (const char* code : {"USDRUB_TOM", "EURUSD_SPT"}) all->SetSelected(all->View()->Find({code}, "SECCODE"), true);
  auto* selected = Child<TVynGrid>(dialog, "mgSelSecs");
  ASSERT_TRUE(WaitFor([&] { return selected->RowCount() == 2; }));
  // However narrow the user makes the dialog: the grid scrolls instead.
  dialog->resize(dialog->minimumSizeHint());
  Settle();

  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < selected->ColCount(); ++col) {
      const QString text = selected->GetCellText({col, row});
      const int room = (selected->GetActualCellBounds({col, row}) - TTavroGrid::CellPadding).width();
      EXPECT_LE(selected->TextWriter().Width(selected->font(), text), room) << text.toStdString();
    }
  }
}

}  // namespace
}  // namespace test
