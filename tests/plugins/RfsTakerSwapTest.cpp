#include <QLabel>

#include <gmock/gmock.h>

#include "plugins/rfs/RfsTakerFrame.h"
#include "tests/plugins/support/RfsTakerTest.h"
#include "ui/controls/lookup/LookupCombo.h"

namespace salvent {
namespace {

using test::Child;
using test::Click;
using test::WaitFor;

using RfsTakerSwap = test::RfsTakerTest;

/// A new trader's first swaps, at the amount that the window comes with: the practice firm's dollars and roubles fund
/// the first leg of each.
TEST_F(RfsTakerSwap, DealsTheAmountThatTheWindowComesWithSellBuyAndBuySell) {
  TfrRfsTaker* taker = LogOnAndOpenTaker();
  ASSERT_NE(taker, nullptr);
  ASSERT_TRUE(ChoseSwaps(taker));
  auto* security = Child<TVynLookupCombo>(taker, "SecCode");
  security->SelectValue("USD_TODTOM");
  ASSERT_EQ(security->KeyValue(), Variant("USD_TODTOM"));
  ASSERT_EQ(test::TextOf(taker, "cbAmount"), "5M");

  // Sell/Buy sells the five million dollars today and buys them back tomorrow; Buy/Sell the other way round.
  struct Take {
    const char* button;
    const char* side;
    QString told;
  };
  for (const Take& take : {Take{"TakeBuy", "B", "You buy at "}, Take{"TakeSell", "S", "You sell at "}}) {
    SCOPED_TRACE(take.button);
    ASSERT_TRUE(Started(taker));
    EXPECT_EQ(Auctions().back().at("QUANTITY"), "5000");
    ASSERT_TRUE(Quoted(taker));
    const QString price = take.side == std::string("B") ? taker->BuyPrice() : taker->SellPrice();
    Click(taker, take.button);
    ASSERT_TRUE(WaitFor([&] { return StatusText(taker).contains(take.told + price); }))
        << StatusText(taker).toStdString() << " / " << Child<QLabel>(taker, "Notice")->text().toStdString();
    EXPECT_EQ(AuctionStatus(), "M");
    const auto trades = Simulator.Select("RFS_TRADES", {{"FIRMID", "NRTH00100000"}, {"BUYSELL", take.side}});
    ASSERT_EQ(trades.size(), 1u);
    EXPECT_EQ(trades.at(0).at("SECCODE"), "USD_TODTOM");
    // Worth its first leg, at the swap's base rate.
    EXPECT_EQ(std::stod(trades.at(0).at("VALUE")), 462'500'000);
  }
}

}  // namespace
}  // namespace salvent
