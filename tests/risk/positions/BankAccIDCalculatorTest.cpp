#include <gmock/gmock.h>

#include "risk/positions/BankAccIDCalculator.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "tests/engine/support/TestInterface.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using namespace testing;

TEST(BankAccIDCalculator, GivesEachArrivingRowTheBankAccountOfItsTradingAccountAndKeepsIt) {
  TestInterface iface(TestStructure()
                          .Table("TRDACC", "TRDACCID char 4 key, FIRMID char 4 key, BANKACCID char 4")
                          .Table("DEALS", "NO int 1 key, FIRMID char 4, ACCOUNT char 4")
                          .Table("LIMITS", "NO int 1 key, FIRMID char 4, ACCOUNT char 4, BANKACCID char 4"),
                      R"(<ModifyTables><Table Name="DEALS"><Add Name="BANKACCID" Size="4"/></Table></ModifyTables>)");
  EXPECT_TRUE(TBankAccIDCalculator::NeededForTable(iface.Iface, "DEALS"));
  EXPECT_FALSE(TBankAccIDCalculator::NeededForTable(iface.Iface, "LIMITS"));
  EXPECT_THROW(TBankAccIDCalculator::NeededForTable(iface.Iface, "NONE"), Exception);

  const TBankAccIDCalculator calculator(iface.Iface, *iface.Table("DEALS"));
  iface.Receive("DEALS", {"1FRM1AC01"});
  iface.Receive("TRDACC", {"AC01FRM1BK01", "AC02FRM1BK02"});
  iface.Receive("DEALS", {"2FRM1AC01", "3FRM1AC02", "4FRM2AC01"});
  iface.Receive("TRDACC", {"AC01FRM1BK09"});
  iface.Receive("DEALS", {"1FRM1AC01"});

  EXPECT_THAT(ValuesOf(iface.Table("DEALS"), "BANKACCID"), ElementsAre(Variant(Null), "BK01", "BK02", Variant(Null)));
}

}  // namespace
}  // namespace salvent
