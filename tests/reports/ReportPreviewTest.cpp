#include <gmock/gmock.h>

#include "reports/dialogs/ReportPreview.h"
#include "store/criteria/VynParams.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;

/// The money positions of two firms: the first has one of each group on each of 14 settlement accounts, the second
/// one that matches the first's keys.
struct PositionFilter : testing::Test {
  PositionFilter() {
    TestTable::Rows rows;
    int id = 0;
    for (int account = 1; account <= 14; ++account) {
      for (const char* group : {"T", "Y", "D"}) rows.push_back({++id, "NRTH", Account(account), "RUB", group});
    }
    rows.push_back({++id, "HRBR", Account(1), "RUB", "Y"});
    positions = std::make_unique<TestTable>(
        "ID key, FIRMID char 12, BANKACCID char 12, CURRCODE char 4, POSNGROUP char 1", rows);
  }

  static QString Account(int number) { return QString("ACC%1").arg(number, 2, 10, QChar('0')); }

  /// The filter that a preview builds for trades of the settlement accounts, in that order.
  std::unique_ptr<TPositionComplexFilter> FilterOf(const std::vector<int>& accounts) const {
    auto filter = std::make_unique<TPositionComplexFilter>(positions->get());
    TVynParams firm{{"FIRMID", "NRTH"}};
    firm.Need("POSNGROUP").AddItem("T");
    firm.Need("POSNGROUP").AddItem("Y");
    filter->AllFilters.push_back(filter->MakeFilter(firm));
    for (const int account : accounts) {
      if (filter->ShouldAppend(TPositionComplexFilter::KeyOf(Account(account), "RUB", "Y")) &&
          filter->TryAppendFilter()) {
        filter->AnyFilters.push_back(
            filter->MakeFilter({{"BANKACCID", Account(account)}, {"CURRCODE", "RUB"}, {"POSNGROUP", "Y"}}));
      }
    }
    return filter;
  }

  std::vector<QString> Accepted(const TUniqueComplexList& filter) const {
    std::vector<QString> accounts;
    for (const TVynRecord* row : (*positions)->Records()) {
      if (filter.Accept(row)) accounts.push_back(row->AsString("FIRMID") + ' ' + row->AsString("BANKACCID"));
    }
    return accounts;
  }

  std::unique_ptr<TestTable> positions;
};

TEST_F(PositionFilter, MatchesUpToTwelveKeysByFiltersAndMoreByTheirKeys) {
  const auto twelve = FilterOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 1});
  EXPECT_FALSE(twelve->KeyMode());
  EXPECT_EQ(twelve->AnyFilters.size(), 12u) << "a key that comes again adds no filter";
  EXPECT_EQ(Accepted(*twelve).size(), 12u);
  EXPECT_EQ(Accepted(*twelve).front(), "NRTH ACC01");

  const auto thirteen = FilterOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
  EXPECT_TRUE(thirteen->KeyMode());
  EXPECT_TRUE(thirteen->AnyFilters.empty());
  std::vector<QString> expected;
  for (int account = 1; account <= 13; ++account) expected.push_back("NRTH " + Account(account));
  EXPECT_EQ(Accepted(*thirteen), expected) << "the same rows, and neither the other firm's nor another group's";
  EXPECT_FALSE(thirteen->TryAppendFilter()) << "once dropped, the filters stay dropped";
}

TEST(PositionGroups, BelongToTheBankThatSettlesTheirTrades) {
  QString bank;
  QString group;
  EXPECT_TRUE(PosnGroupToBankId("T", bank) && bank == BANKID_T0);
  EXPECT_TRUE(PosnGroupToBankId("Y", bank) && bank == BANKID_Tp);
  EXPECT_TRUE(BankIdToPosnGroupTo(BANKID_T0, group) && group == "T");
  EXPECT_TRUE(BankIdToPosnGroupTo(BANKID_Tp, group) && group == "Y");
  EXPECT_FALSE(PosnGroupToBankId("D", bank));
  EXPECT_FALSE(BankIdToPosnGroupTo("XYZ", group));
}

TEST(SettlementCodes, TellTheTradesThatSettleOutsideCentralClearing) {
  const TestTable typed("SETTLECODE key char 4, CLEARINGTYPE char 1", {{"T0", "C"}, {"Y1", "B"}, {"Y2", Null}});
  const TestTable untyped("SETTLECODE key char 4", {{"T0"}, {"Y0"}});
  const struct {
    const TVynTable* codes;
    const char* code;
    bool notCentral;
  } cases[] = {
      {typed.get(), "T0", false},   {typed.get(), "Y1", true},   {typed.get(), "Y2", false}, {typed.get(), "T9", true},
      {untyped.get(), "Y0", false}, {untyped.get(), "T0", true}, {nullptr, "Y5", false},     {nullptr, "T1", true},
  };
  for (const auto& each : cases) EXPECT_EQ(NotCentral(each.codes, each.code), each.notCentral) << each.code;
}

}  // namespace
}  // namespace salvent
