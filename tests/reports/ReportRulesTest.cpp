#include <algorithm>

#include <gmock/gmock.h>

#include "reports/module/ReportRules.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;

struct ReportRules : testing::Test {
  TVynStore store{"TE"};
  TestTable trades{store,
                   "USTRADES",
                   "TRADENO key int, BUYSELL key char 1, TYPE char 1, TRANTYPE char 3, INSTRTYPE char 1, REPORTNO int, "
                   "CPREPORTNO int",
                   {{1, "B", "N", "", "C", 7, Null},
                    {2, "S", "F", "344", "C", Null, 9},
                    {3, "B", "F", "344", "C", 7, 9},
                    {4, "S", "F", "100", "W", Null, Null},
                    {5, "B", "H", "", "C", Null, Null},
                    {6, "S", "D", "", "C", 7, Null}}};

  const TVynRecord* Row(int number, const char* side) const { return trades->Records().Find({number, side}); }

  static std::vector<QString> Numbers(const std::vector<TVynRecord*>& rows) {
    std::vector<QString> numbers;
    for (const TVynRecord* row : rows) numbers.push_back(row->AsString("TRADENO"));
    return numbers;
  }
};

TEST_F(ReportRules, ReportOnlyTheTradesThatTheKindOfReportAllows) {
  const struct {
    int number;
    const char* side;
    bool plain, complex;
  } cases[] = {
      {1, "B", true, false},   // an ordinary trade, but no margin call
      {2, "S", true, false},   // the sell side of a confirmation trade
      {3, "B", false, false},  // its buy side
      {4, "S", true, false},   // a trade that another transaction confirms
      {5, "B", false, false},  // never
      {6, "S", true, true},    // a margin call
  };
  for (const auto& trade : cases) {
    const TVynRecord* row = Row(trade.number, trade.side);
    EXPECT_EQ(CanSendReportForUsTrade(row, false, false), trade.plain) << trade.number;
    EXPECT_EQ(CanSendReportForUsTrade(row, false, true), trade.complex) << trade.number;
    EXPECT_EQ(CanSendReportForUsTrade(row), trade.plain || trade.complex) << trade.number;
  }
  EXPECT_FALSE(CanSendReportForUsTrade(nullptr));
}

TEST_F(ReportRules, TakeATableWithoutTheKindOfTransactionForConfirmationTrades) {
  TestTable plain{"TRADENO key int, BUYSELL key char 1, TYPE char 1", {{1, "B", "F"}, {1, "S", "F"}}};
  EXPECT_FALSE(CanSendReportForUsTrade(plain->Records().Find({1, "B"})));
  EXPECT_TRUE(CanSendReportForUsTrade(plain->Records().Find({1, "S"})));
}

TEST_F(ReportRules, FindTheTradesOfAReportInTheTablesOrder) {
  EXPECT_THAT(Numbers(GetUsTradesForReport(store, 7)), ElementsAre("1", "3", "6"));
  EXPECT_THAT(Numbers(GetUsTradesForReport(store, "CPREPORTNO", 9)), ElementsAre("2", "3"));
  EXPECT_THAT(Numbers(GetUsTradesForReport(store, 8)), testing::IsEmpty());
  EXPECT_FALSE(IsEnhancedReportsMode(store));
}

TEST_F(ReportRules, SortAPacketByTradeWithTheSellSideFirstAndByReport) {
  std::vector<TVynParams> packet = {
      {{"TRADENO", 5}, {"BUYSELL", "B"}}, {{"TRADENO", 5}, {"BUYSELL", "S"}}, {{"TRADENO", 3}, {"BUYSELL", "B"}}};
  std::ranges::sort(packet, [](const TVynParams& a, const TVynParams& b) { return CompareByTradeNo(a, b) < 0; });
  std::vector<QString> order;
  for (const TVynParams& set : packet) order.push_back(VarToStr(set.Get("TRADENO")) + VarToStr(set.Get("BUYSELL")));
  EXPECT_THAT(order, ElementsAre("3B", "5S", "5B"));
  EXPECT_LT(CompareByReportNo({{"REPORTNO", 812}}, {{"REPORTNO", 4501}}), 0);
  EXPECT_EQ(CompareByReportNo({{"REPORTNO", 812}}, {{"REPORTNO", "812"}}), 0);
}

TEST_F(ReportRules, TakeTheReportNumberFromTheLastDigitsOfTheReply) {
  EXPECT_EQ(ExtractReportNo("Report on 2 trades entered as #4521").ToInt64(), 4521);
  EXPECT_EQ(ExtractReportNo("Report matches #4502, 2 trades settled; entered as #4503 ").ToInt64(), 4503);
  EXPECT_EQ(ExtractReportNo("No 17 4521abc").ToInt64(), 4521);
  EXPECT_TRUE(ExtractReportNo("Report entered").IsEmpty());
}

TEST_F(ReportRules, SignTheBalanceOrTheAmountByTheSideTurnedRoundForInstrumentsOfTypeC) {
  TestTable sides{"TRADENO key int, BUYSELL key char 1, INSTRTYPE char 1",
                  {{1, "B", "W"}, {1, "S", "W"}, {2, "B", "C"}, {2, "S", "C"}}};
  const struct {
    int number;
    const char* side;
    int balance;
    double amount;
  } cases[] = {{1, "B", 1, -1}, {1, "S", -1, 1}, {2, "B", -1, 1}, {2, "S", 1, -1}};
  for (const auto& trade : cases) {
    TFixed balance(1, 0);
    double amount = 1;
    UpdateBalanceAndAmount(*sides->Records().Find({trade.number, trade.side}), balance, amount);
    EXPECT_EQ(balance, TFixed(trade.balance, 0)) << trade.number << trade.side;
    EXPECT_EQ(amount, trade.amount) << trade.number << trade.side;
  }
}

TEST_F(ReportRules, SignTheShownBalanceAndAmountByTheirValuesWhateverTheLanguageWritesThem) {
  TestTable sides{"TRADENO key int, BUYSELL key char 1, BALANCE fixed, AMOUNT double",
                  {{1, "B", TFixed(150000, 2), 1500.0},
                   {2, "S", TFixed(0, 2), 0.0},
                   {3, "S", TFixed(150000, 2), 1500.0},
                   {4, "S", TFixed(-150000, 2), 0.0}}};
  const struct {
    int number;
    const char* mapping;
    QString shown;
    QString expected;
  } cases[] = {
      // A purchase pays its amount, a sale gives its balance away; a zero has no sign in any language.
      {1, "BALANCE", "1\u00A0500,00", "1\u00A0500,00"},
      {1, "AMOUNT", "1\u00A0500,00", "-1\u00A0500,00"},
      {2, "BALANCE", "0,00", "0,00"},
      {2, "AMOUNT", "0,00", "0,00"},
      {2, "BALANCE", "0.00", "0.00"},
      {3, "BALANCE", "1,500.00", "-1,500.00"},
      {3, "AMOUNT", "1,500.00", "1,500.00"},
      // A balance that comes negative turns positive rather than taking a second minus.
      {4, "BALANCE", "-1\u00A0500,00", "1\u00A0500,00"},
      {4, "TRADENO", "4", "4"},
  };
  for (const auto& trade : cases) {
    const TVynRecord& row = *sides->Records().Find({trade.number, trade.number == 1 ? "B" : "S"});
    EXPECT_EQ(SignedAmountText(row, trade.mapping, trade.shown), trade.expected) << trade.number << trade.mapping;
  }
}

TEST_F(ReportRules, AwaitTheCustodianWhereTheTradeHasItsColumnFilled) {
  TestTable trades{"TRADENO key int, CUSTODIANCONFIRM char 1", {{1, "W"}, {2, " "}, {3, Variant()}}};
  EXPECT_TRUE(AwaitsCustodian(*trades->Records().Find({1})));
  EXPECT_FALSE(AwaitsCustodian(*trades->Records().Find({2})));
  EXPECT_FALSE(AwaitsCustodian(*trades->Records().Find({3})));
  TestTable without{"TRADENO key int", {{1}}};
  EXPECT_FALSE(AwaitsCustodian(*without->Records().Find({1})));
}

TEST_F(ReportRules, NameATradeByItsRowThatOutlivesItsRecord) {
  TVynParams params;
  PutUsTradeRef(params, Row(3, "B"));
  EXPECT_FALSE(params.Find("$ROWPTR$")->Visible());
  EXPECT_EQ(FindUsTradeRef(store, params), Row(3, "B"));
  trades->Records().Delete(trades->Records().IndexOf(Row(3, "B")));
  EXPECT_EQ(FindUsTradeRef(store, params), nullptr);
  EXPECT_EQ(FindUsTradeRef(store, {}), nullptr);
}

TEST_F(ReportRules, AskNothingAboutACounterpartyReportThatIsNone) {
  for (const Variant& none : {Variant(Null), Variant(0), Variant(""), Variant()}) {
    EXPECT_TRUE(SureToOverwriteCpReport(nullptr, none, 2));
  }
  EXPECT_TRUE(SureToClearNotUrgentTrade(nullptr, "N", false)) << "the edition checks no settlement dates";
}

}  // namespace
}  // namespace salvent
