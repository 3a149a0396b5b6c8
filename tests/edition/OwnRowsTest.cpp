#include <QImage>

#include <gtest/gtest.h>

#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// The trader and a colleague of the same firm have each bought two lots at the market's offer.
struct OwnRows : EditionTest {
  void SetUp() override {
    LogOn();
    for (const simulator::PracticeUser* user : {&simulator::kTrader, &simulator::kManager}) {
      BidForDollars(*user, "106", "2");
    }
  }

  /// The back colour of each user's rows in the table window.
  std::map<QString, QRgb> BackOfRows(const char* action) {
    ShowActive(Main.Get());
    IVynBrowser* browser = OpenTable(action);
    auto* window = dynamic_cast<TfrBaseBrowse*>(browser);
    if (!window) return {};
    const auto both = [&] {
      QStringList users;
      for (const TVynRecord* row : window->GetGridView()->Records()) users << row->AsString("USERID");
      return users.contains(simulator::kTrader.id) && users.contains(simulator::kManager.id);
    };
    if (!WaitFor(both)) return {};
    TVynGrid& grid = *window->Grid;
    std::map<QString, QRgb> backs;
    const TVynView& view = *window->GetGridView();
    for (int row = 0; row < view.Records().Count(); ++row) {
      // Away from the highlight of the focused row.
      grid.FocusRow(row == 0 ? 1 : 0);
      const QImage picture = grid.viewport()->grab().toImage();
      const QRect cell = grid.GetActualCellBounds({1, row});
      backs[view.Records()[row]->AsString("USERID")] =
          picture.pixel(QPoint(cell.right() - 2, cell.center().y()) * picture.devicePixelRatio());
    }
    return backs;
  }
};

TEST_F(OwnRows, StandOutFromAColleaguesInTheOrdersAndTheTrades) {
  for (const char* table : {"Orders", "Trades"}) {
    const std::map<QString, QRgb> backs = BackOfRows(table);
    ASSERT_EQ(backs.size(), 2u) << table;
    EXPECT_EQ(backs.at(simulator::kTrader.id), 0xFFFFFF99) << table;
    EXPECT_NE(backs.at(simulator::kManager.id), 0xFFFFFF99) << table;
  }
}

}  // namespace
}  // namespace salvent
