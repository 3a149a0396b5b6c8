#include <gmock/gmock.h>

#include "plugins/rfs/RfsFormat.h"
#include "plugins/rfs/RfsSessionFrame.h"
#include "plugins/rfs/RfsStorage.h"
#include "store/model/VynStore.h"
#include "store/views/VynView.h"
#include "tests/store/support/EventLog.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;

const QString SecurityColumns =
    "SECBOARD key, SECCODE key, FACEVALUE fixed, FACEUNIT char 4, CURRENCYID char 4, LOTSIZE int, MINQTY int64, "
    "SETTLEDATE date, SETTLEDATE2 date, SWAP char 1, EXTMAKER char 1";
const QString AuctionColumns =
    "AUCTIONID int64 key, STATUS char 1, SECBOARD char 4, SECCODE char 12, STARTTIME time, ENDTIME time, TIMELEFT "
    "time, "
    "DIRECTION char 1, QUANTITY int64, AMOUNT double, ALIAS char 12, FULLAMOUNT char 1, BESTBID fixed, "
    "BESTOFFER fixed, FIRMID char 12, USERID char 12, ACCOUNT char 12, CLIENTCODE char 12, BROKERREF char 20, "
    "TRADENO int64, TRADEBUYSELL char 1, TRADEPRICE fixed";
const QString QuoteColumns =
    "QUOTENO int64 key, TIME time, STATUS char 1, AUCTIONID int64, SECBOARD char 4, SECCODE char 12, BUYSELL char 1, "
    "BUYPRICE fixed, SELLPRICE fixed, QUANTITY int64, AMOUNT double, FIRMID char 12, USERID char 12, ACCOUNT char 12, "
    "CLIENTCODE char 12, BROKERREF char 20, MAKERTAKERFLAG char 1, EXTMATCHRESULT char 60";
const QString TradeColumns =
    "TRADENO int64 key, BUYSELL char 1 key, QUOTENO int64, TRADETIME time, AUCTIONID int64, SECBOARD char 4, "
    "SECCODE char 12, PRICE fixed, QUANTITY int64, AMOUNT double, FIRMID char 12, USERID char 12, ACCOUNT char 12, "
    "CLIENTCODE char 12, BROKERREF char 20";

/// An auction row with the given number, status, security, end and quantity.
std::vector<Variant> Auction(std::int64_t id, const char* status, const char* code, TDateTime end, Variant quantity) {
  return {id, status, "RFSP", code, EncodeTime(12, 0, 0), end, Null, "B", std::move(quantity)};
}

class RfsStorage : public testing::Test {
protected:
  TVynStore store{"RFS"};
  TestTable securities{store,
                       "SECURITIES",
                       SecurityColumns,
                       {{"RFSP", "USDRUB_TOM", 1, "USD", "RUB", 1000, 0},
                        {"RFSP", "GLDRUB_TOM", 1, "GLD", "RUB", 1, 10},
                        {"RFSP", "XAURUB_TOM", 1, "XAU", "RUB", 1, 0},
                        {"CETS", "USDRUB_TOM", 1, "USD", "RUB", 1, 0}}};
  TestTable auctions{store, "AUCTIONS", AuctionColumns};
  TestTable quotebook{store, "QUOTEBOOK", "AUCTIONID int64 key, BUYSELL char 1 key, PRICE fixed key"};
  TestTable quotes{store, "QUOTES", QuoteColumns};
  TestTable trades{store, "TRADES", TradeColumns};
  TDateTime now = EncodeTime(12, 0, 10);
  TRfsStorage storage{store, false, [this] { return now; }};
};

TEST_F(RfsStorage, CountsAmountsInUnitsOfTheSecurityAsRowsArriveAndChange) {
  auctions->Insert(Auction(1, "A", "USDRUB_TOM", EncodeTime(12, 0, 30), 5));
  auctions->Insert(Auction(2, "A", "EURRUB_TOM", EncodeTime(12, 0, 30), 5));
  EXPECT_EQ(auctions.Get(1, "AMOUNT"), Variant(5000));
  EXPECT_TRUE(auctions.Get(2, "AMOUNT").IsNull());

  auctions.Set(1, "QUANTITY", 7);
  EXPECT_EQ(auctions.Get(1, "AMOUNT"), Variant(7000));
  auctions.Set(1, "QUANTITY", Null);
  EXPECT_TRUE(auctions.Get(1, "AMOUNT").IsNull());

  quotes->Insert({10, EncodeTime(12, 0, 1), "O", 1, "RFSP", "GLDRUB_TOM", " ", 7400, 7410, 250});
  trades->Insert({20, "B", 10, EncodeTime(12, 0, 2), 1, "RFSP", "USDRUB_TOM", 92.5, 3});
  EXPECT_EQ(quotes.Get(10, "AMOUNT"), Variant(250));
  EXPECT_EQ(trades.Row(20)->AsInteger("AMOUNT"), 3000);
}

TEST_F(RfsStorage, ShowsTheTimeLeftOfRunningAuctionsOnlyByTheSystemsClock) {
  auctions->Insert(Auction(1, "A", "USDRUB_TOM", EncodeTime(12, 0, 30), 5));
  auctions->Insert(Auction(2, "M", "USDRUB_TOM", EncodeTime(12, 0, 30), 5));
  auctions->Insert(Auction(3, "A", "USDRUB_TOM", EncodeTime(12, 0, 5), 5));

  EXPECT_EQ(auctions.Row(1)->Format("TIMELEFT"), "00:00:20");
  EXPECT_TRUE(auctions.Get(2, "TIMELEFT").IsNull());
  EXPECT_EQ(auctions.Get(3, "TIMELEFT").ToInt(), 0);
  EXPECT_THAT(ValuesOf(storage.Auctions().ActiveView(), "AUCTIONID"), ElementsAre(1, 3));

  now = EncodeTime(12, 0, 25);
  EventLog events(auctions.View("AUCTIONID"));
  storage.Auctions().UpdateTimes();
  EXPECT_THAT(events, ElementsAre(Updated(0, 0), Updated(2, 2)));
  EXPECT_EQ(auctions.Row(1)->Format("TIMELEFT"), "00:00:05");
}

TEST_F(RfsStorage, NamesTheUnitOfMetalAmounts) {
  quotes->Insert({1, EncodeTime(12, 0, 1), "O", 1, "RFSP", "XAURUB_TOM", " ", 1, 2, 100});
  quotes->Insert({2, EncodeTime(12, 0, 1), "O", 1, "RFSP", "GLDRUB_TOM", " ", 1, 2, 100});
  quotes->Insert({3, EncodeTime(12, 0, 1), "O", 1, "RFSP", "USDRUB_TOM", " ", 1, 2, 100});
  quotes->Insert({4, EncodeTime(12, 0, 1), "O", 1, "RFSP", "CNYRUB_TOM", " ", 1, 2, 100});
  const auto text = [&](int quote) { return quotes.Row(quote)->Format("AMOUNT").toStdString(); };
  EXPECT_EQ(text(1), "100 oz");
  EXPECT_EQ(text(2), "100 g");
  EXPECT_EQ(text(3), "100000");
  EXPECT_EQ(text(4), "");
}

TEST_F(RfsStorage, KnowsTheLimitsAndKindsOfItsSecurities) {
  const TRfsSecsTable& secs = storage.Securities();
  EXPECT_EQ(secs.Find("USDRUB_TOM")->AsInteger("LOTSIZE"), 1000);
  EXPECT_EQ(secs.Find("CNYRUB_TOM"), nullptr);
  EXPECT_EQ(secs.GetMinValue(secs.Find("USDRUB_TOM")), 1000);
  EXPECT_EQ(secs.GetMinValue(secs.Find("GLDRUB_TOM")), 10);
  EXPECT_EQ(secs.GetMinValue(nullptr), 1);
  EXPECT_EQ(TRfsSecsTable::GetMaxValue(secs.Find("GLDRUB_TOM")), 10'000'000'000);
  EXPECT_TRUE(TRfsSecsTable::IsOunce(secs.Find("XAURUB_TOM")));
  EXPECT_TRUE(TRfsSecsTable::IsMetal(secs.Find("GLDRUB_TOM")));
  EXPECT_FALSE(TRfsSecsTable::IsMetal(secs.Find("USDRUB_TOM")));
  TDateTime date = 5;
  EXPECT_FALSE(secs.GetSettleDate2(secs.Find("USDRUB_TOM"), date));
  EXPECT_EQ(date, 5);
}

TEST_F(RfsStorage, FindsTheMakersQuoteOfAnAuctionByItsStatus) {
  const auto quote = [&](int number, std::int64_t auction, const char* status, const char* side) {
    quotes->Insert({number, EncodeTime(12, 0, 1), status, auction, "RFSP", "USDRUB_TOM", " ", 1, 2, 1, Null, "F", "U",
                    Null, Null, Null, side});
  };
  quote(1, 5000000001, "W", "M");
  quote(2, 5000000001, "O", "M");
  quote(3, 5000000001, "O", "M");
  quote(4, 5000000001, "O", "T");
  quote(5, 5000000002, "B", "M");
  const TRfsQuotesTable& table = storage.Quotes();

  EXPECT_EQ(table.FindMakerQuote(5000000001, u'O')->AsInteger("QUOTENO"), 3);
  EXPECT_EQ(table.FindMakerQuote(5000000001, QChar())->AsInteger("QUOTENO"), 2);
  EXPECT_EQ(table.FindMakerQuote(5000000001, u'B'), nullptr);
  EXPECT_EQ(table.FindMakerQuote(5000000002, u'B')->AsInteger("QUOTENO"), 5);
  EXPECT_EQ(table.FindMakerQuote(1, QChar()), nullptr);
}

TEST_F(RfsStorage, IsTheCurrentOneUntilItGoes) {
  EXPECT_EQ(TRfsStorage::Instance(), &storage);
  {
    TVynStore other("RFS2");
    TestTable s(other, "SECURITIES", SecurityColumns), a(other, "AUCTIONS", AuctionColumns),
        b(other, "QUOTEBOOK", "AUCTIONID int64 key, BUYSELL char 1 key, PRICE fixed key"),
        q(other, "QUOTES", QuoteColumns), t(other, "TRADES", TradeColumns);
    const TRfsStorage next(other, false, {});
    EXPECT_EQ(TRfsStorage::Instance(), &next);
  }
  EXPECT_EQ(TRfsStorage::Instance(), nullptr);
}

TEST(RfsStatusRenderers, ShowAuctionsAndQuotesAsTheOrderStatusesDo) {
  TestTable rows("STATUS char 1", {{"A"}, {"M"}, {"C"}, {"V"}, {"O"}, {"B"}, {"W"}, {"H"}, {"X"}});
  const TAuctionStatusRenderer auction;
  const TQuoteStatusRenderer quote;
  std::vector<int> auctions, quotes;
  for (const TVynRecord* row : rows->Records()) {
    auctions.push_back(auction.GetImageIndex(rows.Column("STATUS"), row));
    quotes.push_back(quote.GetImageIndex(rows.Column("STATUS"), row));
  }
  EXPECT_THAT(auctions, ElementsAre(2, 3, 4, 5, -1, -1, -1, -1, -1));
  EXPECT_THAT(quotes, ElementsAre(-1, -1, 4, 5, 2, 3, 4, 5, -1));
}

TEST(RfsTimeLeft, CountsOnAcrossMidnightAndLeavesNoneOnceTheEndHasPassed) {
  const struct {
    TDateTime end, now, left;
  } cases[] = {
      {EncodeTime(12, 0, 30), EncodeTime(12, 0, 10), EncodeTime(0, 0, 20)},
      {EncodeTime(12, 0, 10), EncodeTime(12, 0, 30), 0},
      {EncodeTime(0, 0, 10), EncodeTime(23, 59, 50), EncodeTime(0, 0, 20)},
      {EncodeTime(23, 59, 50), EncodeTime(0, 0, 10), 0},
      // Only the times of day count.
      {EncodeDate(2026, 12, 31) + EncodeTime(12, 0, 30), EncodeDate(2027, 1, 4) + EncodeTime(12, 0, 0),
       EncodeTime(0, 0, 30)},
  };
  for (const auto& [end, now, left] : cases) EXPECT_NEAR(RfsTimeLeft(end, now), left, 1e-9) << end << " " << now;
}

TEST(RfsDurationSeconds, AreThoseFromTheStartToTheEndAlsoOverMidnight) {
  const struct {
    TDateTime start, end;
    int seconds;
  } cases[] = {
      {EncodeTime(12, 0, 0), EncodeTime(12, 2, 0, 999), 120},
      {EncodeTime(23, 59, 53), EncodeTime(0, 1, 53), 120},
      {EncodeDate(2026, 12, 31) + EncodeTime(23, 59, 30), EncodeDate(2027, 1, 1) + EncodeTime(0, 0, 0), 30},
      {EncodeTime(12, 0, 0), EncodeTime(12, 0, 0), 0},
  };
  for (const auto& [start, end, seconds] : cases) EXPECT_EQ(RfsDurationSeconds(start, end), seconds) << start;
}

TEST(RfsSessionPanel, CountsMoreThanHalfASecondLeftAsOneForTheBar) {
  const auto left = [](int ms) { return ms / 86'400'000.0; };
  EXPECT_EQ(TfrRfsSession::ProgressSeconds(left(10'600)), 11);
  EXPECT_EQ(TfrRfsSession::ProgressSeconds(left(10'400)), 10);
  EXPECT_EQ(TfrRfsSession::ProgressSeconds(0), 0);
}

}  // namespace
}  // namespace salvent
