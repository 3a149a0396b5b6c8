#include <gmock/gmock.h>

#include "market/accounts/DefaultAccount.h"
#include "market/members/TransElemMemberFrame.h"
#include "market/members/UserFirmJunction.h"
#include "market/netting/LiquidationNetting.h"
#include "store/model/VynStore.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using namespace testing;

struct DefaultAccount : Test {
  void SetUp() override { junction.SetStore(&store); }

  /// The ACCOUNT that the parameters end with, and whether it is shown.
  std::pair<QString, bool> Ensured(TVynParams params) const {
    EnsureAccount(params, store, "OWN00100000", &junction);
    const TVynParam* account = params.Find("ACCOUNT");
    return account ? std::pair(VarToStr(account->Value()), account->Visible()) : std::pair(QString("none"), true);
  }

  TVynStore store{"S"};
  TestTable accounts{store,
                     "TRDACC",
                     "TRDACCID key char 12, FIRMID key char 12, TYPE char 1",
                     {{"NRTH001CURR1", "NRTH00100000", "A"},
                      {"NRTH001CURR0", "NRTH00100000", "D"},
                      {"OWN001CURR9", "OWN00100000", "D"}}};
  TestTable users{
      store,
      "USERS",
      "USERID key char 12, USERNAME, FIRMID char 12, STATUS char 1, USERTYPE int",
      {{"NRTHTRADER", "Trader", "NRTH00100000", "A", 1}, {"HRBRTRADER12", "Rival", "HRBR00200000", "A", 1}}};
  TestTable firms{store, "FIRMS", "FIRMID key char 12, EXCHANGE char 4", {{"NRTH00100000", "MAIN"}}};
  TUserFirmJunction junction;
};

TEST_F(DefaultAccount, CompletesAnOrderWithTheHiddenDefaultAccountOfItsFirm) {
  struct Case {
    const char* what;
    TVynParams params;
    QString account;
  };
  const Case cases[] = {
      {"the member's firm", {{"USERFIRMID", "NRTHTRADER"}}, "NRTH001CURR0"},
      {"the firm named", {{"FIRMID", "NRTH00100000"}}, "NRTH001CURR0"},
      {"the user's own firm", {}, "OWN001CURR9"},
      {"a firm without one: the user's name", {{"USERFIRMID", "HRBRTRADER12"}}, "HRBRTRACURR0"},
      {"a short name", {{"FIRMID", "ABCDE"}}, "CURR0"},
      {"a null account", {{"ACCOUNT", Variant(Null)}, {"FIRMID", "NRTH00100000"}}, "NRTH001CURR0"},
      {"an account of its own", {{"ACCOUNT", "MINE"}, {"FIRMID", "NRTH00100000"}}, "MINE"},
      {"an empty account, which is not null", {{"ACCOUNT", ""}}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Ensured(c.params), std::pair(c.account, false)) << c.what;
}

TEST_F(DefaultAccount, TakesAFirmIdentifierAsAValueNotAsAnExpression) {
  EXPECT_EQ(DefaultAccountOf(*accounts, "NRTH00100000"), "NRTH001CURR0");
  EXPECT_EQ(DefaultAccountOf(*accounts, "x') or (FIRMID='NRTH00100000"), "");
}

TEST(AccountCache, LooksAtEachFirmOnceUntilCleared) {
  ClearAccountCache();
  EXPECT_FALSE(IsAccountCached("NRTH00100000"));
  EXPECT_TRUE(IsAccountCached("nrth00100000"));
  ClearAccountCache();
  EXPECT_FALSE(IsAccountCached("NRTH00100000"));
}

TEST(LiquidationNetting, PresetsOrdersOnlyWhileOn) {
  TLiquidationNetting::CentralCounterpartyFirmID = "KLZ000100000";
  TLiquidationNetting::CentralCounterpartyAccount = "KLZ0001CURR0";
  TVynParams params{{"SECCODE", "USDRUB_TOM"}};
  TLiquidationNetting::UpdateParams(params);
  EXPECT_EQ(params.Count(), 1);
  EXPECT_EQ(TLiquidationNetting::StatusMessage(), "");

  TLiquidationNetting::TurnOn(" HRBR00200000 ", "");
  TLiquidationNetting::UpdateParams(params);
  EXPECT_EQ(VarToStr(params.Get("USERFIRMID")), "KLZ000100000");
  EXPECT_EQ(VarToStr(params.Get("ACCOUNT")), "KLZ0001CURR0");
  EXPECT_FALSE(VarAssigned(params.Get("CLIENTCODE")));
  EXPECT_EQ(VarToStr(params.Get("BROKERREF")), "LN//HRBR00200000");
  EXPECT_EQ(TLiquidationNetting::StatusMessage(), "  [Liquidation Netting. HRBR00200000 ]");
  EXPECT_TRUE(TfrmTransElemMember::AllowMemberRepeating);

  TLiquidationNetting::Cancel();
  EXPECT_FALSE(TLiquidationNetting::Active());
  EXPECT_FALSE(TfrmTransElemMember::AllowMemberRepeating);
}

TEST(LiquidationNetting, NetsNeitherTheCentralCounterpartyNorTheExchange) {
  TestTable firms("FIRMID key, TYPE int", {{"MEMBER", 0x1}, {"BANK", 0x601}, {"CCP", 0x4000}, {"EXCH", 0x2000}});
  EXPECT_TRUE(TLiquidationNetting::AcceptFirm(*firms.Row("MEMBER")));
  EXPECT_TRUE(TLiquidationNetting::AcceptFirm(*firms.Row("BANK"))) << "bits 9 and 10 are no counterparty's";
  EXPECT_FALSE(TLiquidationNetting::AcceptFirm(*firms.Row("CCP")));
  EXPECT_FALSE(TLiquidationNetting::AcceptFirm(*firms.Row("EXCH")));
}

}  // namespace
}  // namespace salvent
