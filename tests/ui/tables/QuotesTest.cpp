#include <limits>

#include <QFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

#include "store/VynData.h"
#include "tests/ui/tables/support/TablesTest.h"
#include "tests/ui/toolkit/support/Input.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/tables/quotes/BrowseQuotes.h"

namespace salvent {
namespace {

using test::WaitFor;
using testing::ElementsAre;
using testing::Field;
using testing::Gt;

TQuoteLevel Level(char side, double price, std::int64_t quantity) {
  return {.Direction = QChar(side), .Price = price, .Quantity = quantity, .Value = price * quantity, .HasValue = true};
}

TEST(QuoteIndex, AscendsByPriceWithinEachSideAndSumsFromTheBest) {
  const std::vector levels{Level('S', 93.0, 5), Level('B', 92.0, 1), Level('S', 92.5, 2),
                           Level('B', 91.5, 4), Level('X', 90.0, 9), Level('S', 94.0, 1)};

  const TQuoteIndices index = BuildQuoteIndex(levels);

  EXPECT_THAT(index,
              ElementsAre(Field(&TQuoteIndex::RecNo, 3), Field(&TQuoteIndex::RecNo, 1), Field(&TQuoteIndex::RecNo, 2),
                          Field(&TQuoteIndex::RecNo, 0), Field(&TQuoteIndex::RecNo, 5)));
  std::vector<std::int64_t> sums;
  for (const TQuoteIndex& entry : index) sums.push_back(entry.RunningSum);
  // The buys from 92 down, the sells from 92.5 up.
  EXPECT_THAT(sums, ElementsAre(5, 1, 2, 7, 8));
  EXPECT_DOUBLE_EQ(index[0].RunningVal, 92.0 + 91.5 * 4);
}

TEST(QuoteIndex, SumsASideOfMoreLotsThanANumberHoldsToTheLargestNumber) {
  constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t least = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t many = 999'999'999'999'999'999;
  // Eighteen digits of lots at each level, and negative lots, as only damaged rows have them.
  const std::vector levels{Level('S', 93.0, many), Level('S', 94.0, many), Level('S', 95.0, most),
                           Level('B', 92.0, -many), Level('B', 91.0, -most)};

  std::vector<std::int64_t> sums;
  for (const TQuoteIndex& entry : BuildQuoteIndex(levels)) sums.push_back(entry.RunningSum);

  EXPECT_THAT(sums, ElementsAre(least, -many, many, 2 * many, most));
}

TEST(QuoteIndex, OrdersEqualPricesByTheFurtherKeys) {
  std::vector levels{Level('B', 92.0, 1), Level('B', 92.0, 2), Level('B', 92.0, 3)};
  levels[0].Keys = {20260105};
  levels[1].Keys = {20260101};
  levels[2].Keys = {20260103};

  EXPECT_THAT(BuildQuoteIndex(levels),
              ElementsAre(Field(&TQuoteIndex::RecNo, 1), Field(&TQuoteIndex::RecNo, 2), Field(&TQuoteIndex::RecNo, 0)));
}

class Book : public test::TablesTest {
protected:
  Book() {
    ClassOf<TfrBaseBrowse>().RegisterChild("Orderbook", ClassOf<TfrBrowseOrderbook>());
    action = Declare("Orderbook", {.table = "EXT_ORDERBOOK"},
                     {.caption = "Order Book", .params = {{"SECCODE", "USDRUB_TOM"}, {"SECBOARD", "DVNQ"}}});
  }

  std::vector<double> Prices(const QString& column) const {
    std::vector<double> prices;
    for (const TVynRecord* row : window->Quotes->PrimaryView()->Records()) {
      if (!row->GetIsNullN(column)) prices.push_back(row->AsDouble(column));
    }
    return prices;
  }
  QString Sides() const {
    QString sides;
    for (const TVynRecord* row : window->Quotes->PrimaryView()->Records()) sides += row->AsChar("BUYSELL");
    return sides;
  }

  TVynBrowseAction* action;
  TfrBrowseOrderbook* window = nullptr;
};

TEST_F(Book, ShowsTheSellsAboveTheBuysInOneList) {
  window = Open<TfrBrowseOrderbook>(action);
  ASSERT_TRUE(window);

  const QString sides = Sides();
  ASSERT_THAT(sides.size(), Gt(2));
  EXPECT_EQ(sides, QString(sides.count('S'), u'S') + QString(sides.count('B'), u'B'));
  EXPECT_TRUE(std::ranges::is_sorted(Prices("PRICE"), std::greater()));
  // With the security's four decimals, so that the points line up.
  for (const QString& price : ColumnTexts(*window->Grid, "PRICE")) EXPECT_EQ(price.size() - price.indexOf('.'), 5);
  EXPECT_EQ(window->GetDataSet()->Info(), window->GetViewID());
  EXPECT_EQ(window->Frame()->Caption(), "Order Book: USDRUB_TOM, DVNQ");

  const TVynView& source = *window->GetDataSet();
  const TVynRecord* best = source.Records()[window->BestRecNoS];
  EXPECT_EQ(best->AsDouble("PRICE"), Prices("PRICE")[sides.count('S') - 1]);
  test::Picture(window->Frame(), "book-one-list");
}

TEST_F(Book, ShowsTheBestOfEachSideAtTheTopSideBySide) {
  window = Open<TfrBrowseOrderbook>(action);
  window->SetMode(qmSideBySide);

  const std::vector<double> buys = Prices("B_PRICE");
  const std::vector<double> sells = Prices("S_PRICE");
  ASSERT_FALSE(buys.empty());
  ASSERT_FALSE(sells.empty());
  EXPECT_TRUE(std::ranges::is_sorted(buys, std::greater()));
  EXPECT_TRUE(std::ranges::is_sorted(sells));
  EXPECT_LT(buys.front(), sells.front());
  EXPECT_EQ(window->Grid->Columns().Find("B_QUANTITY")->ActualCaption(), "(B) Lots");
  EXPECT_EQ(window->GetDirection(window->GetOriginIndex({window->Grid->Columns().Find("S_PRICE")->Index(), 0})), u'S');
  test::Picture(window->Frame(), "book-side-by-side");
}

TEST_F(Book, FollowsEachRefreshAndShowsTheUsersOwnOrders) {
  window = Open<TfrBrowseOrderbook>(action);
  const double bestBuy = Prices("PRICE")[Sides().count('S')];
  // A level that the user chose where the book doesn't see him, as with a search or a menu command: the book keeps to
  // it rather than go back to the best sell.
  TVynGrid& grid = *window->Grid;
  const QPoint focus{0, grid.TopRow() + 1};
  ASSERT_NE(focus.y(), Sides().count('S') - 1);
  grid.MoveFocusTo(focus);

  const auto order = Session.Execute("ORDER", Session.Order("B", bestBuy, 7));
  ASSERT_TRUE(order->Success) << order->ErrorMsg.toStdString();
  Session.Open("ORDERS");

  const TVynColumn* own = window->Quotes->Columns().Find("MYORDERS");
  ASSERT_TRUE(own);
  ASSERT_TRUE(WaitFor([&] {
    for (const TVynRecord* row : window->Quotes->PrimaryView()->Records()) {
      if (row->AsDouble("PRICE") == bestBuy && row->AsInt64(own) > 0) return true;
    }
    return false;
  }));
  EXPECT_EQ(window->Grid->Current(), focus);
  const auto best = std::ranges::find(window->Indices(), window->BestRecNoB, &TQuoteIndex::RecNo);
  ASSERT_NE(best, window->Indices().end());
  EXPECT_EQ(best->RunningSum, window->GetDataSet()->Records()[best->RecNo]->AsInt64("QUANTITY"));
  test::Picture(window->Frame(), "book-own-orders");
}

/// A book lower than its levels, as on a laptop's screen, keeps the best prices of both sides in view as the market
/// moves, its focus on the best sell, until the user moves in it: from then on it keeps to the level that he chose.
TEST_F(Book, KeepsTheBestPricesInViewAsTheMarketMovesUntilTheUserMovesInIt) {
  window = Open<TfrBrowseOrderbook>(action);
  TVynGrid& grid = *window->Grid;
  window->Frame()->resize(window->Frame()->width(),
                          window->Frame()->height() - grid.viewport()->height() + 5 * grid.DefaultRowHeight());
  test::Settle();
  ASSERT_THAT(grid.VisibleRowCount(), testing::Lt(grid.RowCount() - 4));
  const auto inView = [&](int row) { return row >= grid.TopRow() && row < grid.TopRow() + grid.VisibleRowCount(); };
  const auto bestSell = [&] { return static_cast<int>(Sides().count('S')) - 1; };
  const auto level = [&](int row) { return window->Quotes->PrimaryView()->Records()[row]; };
  const auto bestShown = [&] {
    return grid.Current().y() == bestSell() && inView(bestSell()) && inView(bestSell() + 1);
  };
  // As the sheet of a laptop's screen squeezes the window after it opened.
  ASSERT_TRUE(bestShown()) << "focus " << grid.Current().y() << ", rows " << grid.TopRow() << " to "
                           << grid.TopRow() + grid.VisibleRowCount() - 1 << ", best sell " << bestSell();

  // The market moves up: a buy takes the four lowest sells, and the rest of it bids at the highest of them.
  const auto moveUp = [&] {
    const int sells = bestSell();
    ASSERT_THAT(sells, testing::Ge(5));
    std::int64_t lots = 0;
    for (int row = sells; row > sells - 4; --row) lots += level(row)->AsInt64("QUANTITY");
    const double price = level(sells - 3)->AsDouble("PRICE");
    const auto order = Session.Execute("ORDER", Session.Order("B", price, static_cast<int>(lots) + 5));
    ASSERT_TRUE(order->Success) << order->ErrorMsg.toStdString();
    ASSERT_TRUE(WaitFor([&] {
      return Sides().count('S') > 0 && level(bestSell() + 1)->AsChar("BUYSELL") == u'B' &&
             level(bestSell() + 1)->AsDouble("PRICE") == price;
    }));
    test::Settle();
  };
  ASSERT_NO_FATAL_FAILURE(moveUp());
  EXPECT_TRUE(bestShown()) << "focus " << grid.Current().y() << ", rows " << grid.TopRow() << " to "
                           << grid.TopRow() + grid.VisibleRowCount() - 1 << ", best sell " << bestSell();
  test::Picture(window->Frame(), "book-follows-the-market");

  // A click on a level: the book keeps to it.
  const int chosen = grid.TopRow() + grid.VisibleRowCount() - 1;
  const QChar side = level(chosen)->AsChar("BUYSELL");
  const double price = level(chosen)->AsDouble("PRICE");
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.GetActualRowBounds(chosen).center());
  ASSERT_EQ(grid.Current().y(), chosen);
  ASSERT_NO_FATAL_FAILURE(moveUp());
  EXPECT_EQ(level(grid.Current().y())->AsChar("BUYSELL"), side);
  EXPECT_EQ(level(grid.Current().y())->AsDouble("PRICE"), price);
  EXPECT_TRUE(inView(grid.Current().y()));
}

TEST_F(Book, KeepsItsLayoutAndDepth) {
  window = Open<TfrBrowseOrderbook>(action);
  window->SetMode(qmSideBySide);
  window->SetDepth(3);
  window->Grid->Columns().Find("S_QUANTITY")->SetWidth(90);
  ASSERT_TRUE(WaitFor([&] { return window->Quotes->Records().Count() == 3; }));

  const TXmlNode layout = TXmlNode::Create("Table");
  window->SaveLayout(layout, lmComplete);
  auto* copy = OpenFromLayout<TfrBrowseOrderbook>(*window, *action, layout);
  ASSERT_TRUE(copy);
  copy->Display();

  ASSERT_TRUE(WaitFor([&] { return copy->Quotes && copy->Quotes->Records().Count() == 3; }));
  EXPECT_EQ(copy->Mode(), qmSideBySide);
  EXPECT_EQ(copy->Depth(), 3);
  EXPECT_EQ(copy->Grid->Columns().Find("S_QUANTITY")->Width(), 90);
}

TEST_F(Book, OfADamagedDesktopAsksForNoDepthThatItsSetupCantGive) {
  window = Open<TfrBrowseOrderbook>(action);
  window->SetDepth(3);
  const TXmlNode layout = TXmlNode::Create("Table");
  window->SaveLayout(layout, lmComplete);
  const auto find = [](const TXmlNode& node, const auto& self) -> TXmlNode {
    if (node.HasAttr("Depth")) return node;
    for (const TXmlNode& child : node.Children()) {
      if (const TXmlNode found = self(child, self)) return found;
    }
    return {};
  };
  const TXmlNode stored = find(layout, find);
  ASSERT_TRUE(stored);
  for (const char* depth : {"0", "-3", "51", "2147483647", "x"}) {
    stored.SetAttr("Depth", depth);
    auto* copy = OpenFromLayout<TfrBrowseOrderbook>(*window, *action, layout);
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->GetContext()->GetParams().Find("DEPTH")) << depth;
    EXPECT_EQ(copy->Depth(), 0) << depth;
  }
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

TEST_F(Book, TakesItsLayoutAndDepthFromTheSetupPage) {
  window = Open<TfrBrowseOrderbook>(action);
  Modals.Drive([](TForm& dialog) {
    auto* pages = test::Child<QTabWidget>(&dialog, "Pages");
    pages->setCurrentIndex(pages->count() - 1);
    test::Click(&dialog, "rbSideBySide");
    test::Click(&dialog, "cbPriceInfo");
    test::Click(&dialog, "rbDepth");
    // A depth beyond the 50 that a book may ask for stays as typed, and OK waits for it.
    test::Fill(&dialog, "seDepth", "99");
    EXPECT_EQ(test::Child<QSpinBox>(&dialog, "seDepth")->text(), "99");
    EXPECT_FALSE(test::Child<QWidget>(&dialog, "Ok")->isEnabled());
    test::Fill(&dialog, "seDepth", "5");
    test::Picture(&dialog, "book-setup");
    test::Click(&dialog, "Ok");
  });

  window->ShowSetup();

  EXPECT_EQ(window->Mode(), qmSideBySide);
  EXPECT_EQ(window->Depth(), 5);
  ASSERT_TRUE(WaitFor([&] { return window->Quotes->Records().Count() == 5; }));
  EXPECT_TRUE(test::Child(window, "PriceInfo")->isVisible());
  EXPECT_EQ(window->Frame()->Caption(), "Order Book: USDRUB_TOM, DVNQ");
  EXPECT_TRUE(test::TextOf(window, "PriceInfo").startsWith("USDRUB_TOM"));
  test::Picture(window->Frame(), "book-depth");
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

TEST_F(Book, ExportsWhatItShowsAndOffersNoFilter) {
  window = Open<TfrBrowseOrderbook>(action);
  window->SetMode(qmSideBySide);
  const QTemporaryDir folder;
  const QString fileName = folder.filePath("book.csv");

  window->ExportTo(fileName);

  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), window->Grid->RowCount() + 1);
  EXPECT_TRUE(lines[0].contains("(B) Price;(S) Price") || lines[0].contains("(B) Price,(S) Price"))
      << lines[0].toStdString();
  EXPECT_FALSE(window->CanFilter(nullptr));
}

}  // namespace
}  // namespace salvent
