#include <gmock/gmock.h>

#include "engine/model/KelmaIface.h"
#include "engine/settlement/SettleCodes.h"
#include "tests/engine/support/TestSession.h"

namespace salvent {
namespace {

struct Waiter : ISettleCodesObserver {
  void SettleCodesLoaded(bool success, const TVynParams& params) override {
    if (success) told.append(params.Get("SECCODE").ToString());
    if (onLoaded) onLoaded();
  }

  QStringList told;
  std::function<void()> onLoaded;
};

struct SettleCodes : testing::Test {
  TestSession Session;
  ISecSettleCodes& Codes = *Session->Market()->SecSettleCodes;
};

TEST_F(SettleCodes, AreAskedForOnceAndToldToThoseStillWaiting) {
  Waiter first;
  Waiter leaving;
  auto destroyed = std::make_unique<Waiter>();
  TDateTime date = 0;
  TDateTime date2 = -1;
  const auto ask = [&](Waiter* waiter) {
    return Codes.GetSettleDate("DVNQ", "USD_TOM1W", "T1W1", Null, date, &date2, waiter);
  };

  for (Waiter* waiter : {&first, &first, &leaving, destroyed.get()}) EXPECT_EQ(ask(waiter), scLoading);
  EXPECT_EQ(date, Session->TradeSessionDate());
  EXPECT_EQ(date2, 0);
  leaving.StopWaitingForSettleCodes();
  destroyed.reset();
  ASSERT_TRUE(RunUntil([&] { return Codes.Exist("DVNQ", "USD_TOM1W") == scFound && !first.told.isEmpty(); }));

  EXPECT_EQ(first.told, QStringList{"USD_TOM1W"});
  EXPECT_TRUE(leaving.told.isEmpty());
  // A swap's code settles on its second leg, a week after the first, which begins tomorrow.
  EXPECT_EQ(ask(nullptr), scFound);
  EXPECT_EQ(date, Session->TradeSessionDate() + 8);
  EXPECT_EQ(date2, date);

  TVynRecord* row = nullptr;
  EXPECT_EQ(Codes.FindSettleDates("DVNQ", "USD_TOM1W", Variant::Date(date), Variant::Date(date2), "", row, nullptr),
            scFound);
  EXPECT_EQ(row, Codes.Find("DVNQ", "USD_TOM1W", "T1W1"));
  EXPECT_EQ(Codes.FindNextDate("DVNQ", "USD_TOM1W", "T1W1", date), date2);
  EXPECT_EQ(Codes.FindNextDate("DVNQ", "USD_TOM1W", "T0", date), date + 1);
  EXPECT_EQ(Codes.GetSettleDate("DVNQ", "USD_TOM1W", "T0", Null, date, nullptr, nullptr), scNotDefined);

  Codes.Delete("DVNQ", "USD_TOM1W");
  EXPECT_EQ(Codes.Needed("DVNQ", "USD_TOM1W", nullptr), scLoading);
}

TEST_F(SettleCodes, OfTheSecurityItselfNeedNoRequest) {
  TDateTime date = 0;
  EXPECT_EQ(Codes.GetSettleDate(Session.Security(), "T1", Null, date, nullptr, nullptr), scFound);
  EXPECT_EQ(date, Session->TradeSessionDate() + 1);
  EXPECT_TRUE(Codes.SSCTable()->Records().IsEmpty());
}

TEST_F(SettleCodes, ThatTheEngineLacksAreNotDefinedFromTheAnswerOn) {
  Waiter waiter;
  std::optional<TSettleCodesResult> again;
  waiter.onLoaded = [&] { again = Codes.Needed("CNGD", "USD_TOM1W", &waiter); };

  EXPECT_EQ(Codes.Needed("CNGD", "USD_TOM1W", &waiter), scLoading);
  ASSERT_TRUE(RunUntil([&] { return again.has_value(); }));

  EXPECT_EQ(again, scNotDefined);
  EXPECT_EQ(Codes.Exist("CNGD", "USD_TOM1W"), scNotDefined);
}

}  // namespace
}  // namespace salvent
