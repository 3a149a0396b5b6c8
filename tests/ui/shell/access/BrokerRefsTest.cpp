#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/criteria/VynParams.h"
#include "tests/store/support/TestTable.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/shell/access/BrokerRefs.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

TEST(ClientCodes, SplitACombinedReferenceIntoItsClientCodeAndReference) {
  struct Case {
    QString reference;
    QString clientCode;  ///< Null for none given.
    QString splitCode;
    QString splitReference;
  };
  const Case cases[] = {
      {"ABC/REF1", {}, "ABC", "REF1"},
      {"//X/Y", {}, "", "X/Y"},
      {"ABC/REF1", "XYZ", "XYZ", "REF1"},
      {"12345678901234567/REF", {}, "123456789012", "REF"},
      {"A1234567890123456789", {}, "", "A1234567890123456789"},
      {"A12345678901234567890", {}, "", "A1234567890123456789"},
  };
  for (const Case& test : cases) {
    TVynParams params;
    params.Put("BROKERREF", test.reference);
    if (!test.clientCode.isNull()) params.Put("CLIENTCODE", test.clientCode);
    TBrokerRefs::SplitBrokerRef(params, "BROKERREF", "CLIENTCODE");
    EXPECT_EQ(VarToStr(params.Get("CLIENTCODE")), test.splitCode) << test.reference.toStdString();
    EXPECT_EQ(VarToStr(params.Get("BROKERREF")), test.splitReference) << test.reference.toStdString();
  }
}

TEST(ClientCodes, WriteTheClientCodeAndTheReferenceInOneField) {
  EXPECT_EQ(TBrokerRefs::CombineBrokerRef("ABC", "REF1", 20), "ABC/REF1" + QString(12, u' '));
  EXPECT_EQ(TBrokerRefs::CombineBrokerRef("", "", 20), QString(20, u' '));
  EXPECT_EQ(TBrokerRefs::CombineBrokerRef("ABCDEFGHIJKL", "0123456789", 20), "ABCDEFGHIJKL/0123456");
}

TEST(ClientCodes, ReplaceOnlyAWholeRunOfLinkNames) {
  const auto lower = [](const QString& entry) {
    return TBrokerRefs::ReplaceLinkNames(entry, "FIRMID", "FIRMID;CLEARINGFIRMID");
  };
  EXPECT_EQ(lower("FIRMID"), "FIRMID;CLEARINGFIRMID");
  EXPECT_EQ(lower("FIRMID;CLEARINGFIRMID"), "FIRMID;CLEARINGFIRMID");
  EXPECT_EQ(lower("SECCODE;firmid"), "SECCODE;FIRMID;CLEARINGFIRMID");
  EXPECT_EQ(lower("CLEARINGFIRMID"), "CLEARINGFIRMID");
  EXPECT_EQ(lower("FIRMIDS"), "FIRMIDS");
  EXPECT_EQ(TBrokerRefs::ReplaceLinkNames("FIRMID;CLEARINGFIRMID", "FIRMID;CLEARINGFIRMID", "FIRMID"), "FIRMID");
}

/// Two kinds of windows linked to the firm filter: one whose table knows the clearing firm, and one whose table does
/// not.
struct FirmRelations : ShellTest {
  void SetUp() override {
    LogOn();
    Lower = std::make_unique<TestTable>(Main->MainStore(), "LOWERFIRMS", "FIRMID key, CLEARINGFIRMID char 12");
    for (const auto& [name, table] : {std::pair{"LowerFirms", "LOWERFIRMS"}, {"Orders", "ORDERS"}}) {
      auto* action = new TVynBrowseAction(Main.Get(), {.caption = name}, {.table = table});
      action->setObjectName(name);
      Master.Add(action, "FIRMID", rkImplicit);
    }
    Main->Module<TBrokerRefs>().FirmMaster = &Master;
  }
  QStringList Fields(const char* code) const { return Master.Find(code)->Fields(); }

  std::unique_ptr<TestTable> Lower;
  TMasterPeer Master{nullptr, "FIRMID"};
};

TEST_F(FirmRelations, TakeInTheClearingFirmOnlyWhereTheTableHasIt) {
  TBrokerRefs& refs = Main->Module<TBrokerRefs>();
  refs.SwitchFirmRelations(true);
  refs.SwitchFirmRelations(true);
  EXPECT_THAT(Fields("LowerFirms"), ElementsAre("FIRMID;CLEARINGFIRMID"));
  EXPECT_THAT(Fields("Orders"), ElementsAre("FIRMID"));
  EXPECT_EQ(refs.FirmFilterParams, "FIRMID;CLEARINGFIRMID");

  refs.SwitchFirmRelations(false);
  EXPECT_THAT(Fields("LowerFirms"), ElementsAre("FIRMID"));
  EXPECT_EQ(refs.FirmFilterParams, "FIRMID");
  refs.FirmMaster = nullptr;
}

TEST_F(FirmRelations, SendTheClientCodeInsideTheBrokerReference) {
  const TKelmaMessage* order = Main->UlmarManager().FindTransaction("ORDER");
  ASSERT_TRUE(order);
  TVynParams params;
  params.Put("CLIENTCODE", "ABC");
  params.Put("BROKERREF", "REF1");
  EXPECT_THAT(order->ConstructParamString(&params).toStdString(), HasSubstr("ABC/REF1"));

  Settings().Profile().SlashInBrokerRef = false;
  EXPECT_THAT(order->ConstructParamString(&params).toStdString(), Not(HasSubstr("ABC/REF1")));
}

}  // namespace
}  // namespace salvent
