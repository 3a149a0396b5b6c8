#include <QLabel>

#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "settings/valuesets/ValueSets.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemSecFrame.h"

namespace test {
namespace {

using namespace salvent;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr std::int64_t LimitOrders = 0x2;
/// The bit of deals with partners, which the board of negotiated deals has alone: the boards over the counter take
/// deals too.
constexpr std::int64_t NegotiatedDeals = 0x80000;

QStringList Keys(const TVynLookupCombo* lookup) {
  QStringList keys;
  for (const TVynRecord* row : lookup->ListSource()->Records()) keys << row->AsString(lookup->KeyField());
  return keys;
}

/// Counts what the dialog tells its frames of the security.
struct SecurityProbe : TfrmBaseTransElem {
  using TfrmBaseTransElem::TfrmBaseTransElem;

  void SecurityChanged(TVynRecord* row, std::int64_t) override { Changes << (row ? row->AsString("SECCODE") : "-"); }
  void SecurityModified() override { ++Modifications; }

  QStringList Changes;
  int Modifications = 0;
};

struct SecurityFrame : TransactionTest {
  ~SecurityFrame() override {
    TfrmTransElemSec::EnableSingleBoardLookup = true;
    TfrmTransElemSec::EnableSingleSecLookup = true;
  }

  FrameHost<>* OpenSec(std::int64_t orderMethods, const TVynParams& params = {}, TDialogMode mode = dmEnter) {
    auto* host = OpenHost(
        [&](auto& dialog) {
          Sec = dialog.template Add<TfrmTransElemSec>("frmSec");
          Probe = dialog.template Add<SecurityProbe>("frmProbe");
          if (orderMethods) Sec->OrderMethods().Add(orderMethods, mmAnyBitSet);
        },
        params, mode);
    EXPECT_TRUE(WaitFor([&] { return ListCount(Sec->SecLookup()) > 0 || ListCount(Sec->BoardLookup()) == 0; }));
    return host;
  }

  TfrmTransElemSec* Sec = nullptr;
  SecurityProbe* Probe = nullptr;
};

TEST_F(SecurityFrame, OffersTheBoardsOfTheDialogsOrderMethodsAndTheirSecurities) {
  const auto* dialog = OpenSec(LimitOrders);
  EXPECT_THAT(Keys(Sec->BoardLookup()), ElementsAre("SDBP", "DVNQ"));  // By name: "Large lots", "Order book".
  EXPECT_EQ(Keys(Sec->SecLookup()).count("USDRUB_TOM"), 1);
  EXPECT_FALSE(Keys(Sec->SecLookup()).contains("EURRUB_TOM") && Keys(Sec->SecLookup()).count("EURRUB_TOM") > 1);

  Sec->BoardLookup()->SetKeyValue("SDBP");
  EXPECT_THAT(Keys(Sec->SecLookup()), ElementsAre("USDRUB_TOM"));
  EXPECT_EQ(dialog->CurrentBoard(), "SDBP");
  EXPECT_EQ(dialog->CurrentSec(), "USDRUB_TOM");
  EXPECT_THAT(Probe->Changes, testing::Contains("USDRUB_TOM"));

  const TVynParams gathered = Gathered(Sec->Dialog());
  EXPECT_EQ(gathered.Get("SECBOARD"), Variant("SDBP"));
  EXPECT_EQ(gathered.Get("SECCODE"), Variant("USDRUB_TOM"));
  EXPECT_TRUE(Sec->InputAccepted());
}

TEST_F(SecurityFrame, RestrictsTheBoardsToThoseOfASecurityChosenFirst) {
  const auto* dialog = OpenSec(LimitOrders | NegotiatedDeals);
  Sec->SecLookup()->SetKeyValue("EURRUB_TOM");
  EXPECT_EQ(Sec->SelectionMode(), smSecThenBoard);
  EXPECT_THAT(Keys(Sec->BoardLookup()), UnorderedElementsAre("CNGD", "DVNQ"));
  EXPECT_TRUE(dialog->CurrentSec().isEmpty());
  EXPECT_FALSE(Sec->InputAccepted());

  Sec->BoardLookup()->SetKeyValue("CNGD");
  EXPECT_EQ(Sec->SelectionMode(), smBoardThenSec);
  EXPECT_EQ(dialog->CurrentSec(), "EURRUB_TOM");
  EXPECT_EQ(dialog->CurrentSecRow(), Session.Security("EURRUB_TOM", "CNGD"));
  EXPECT_THAT(Keys(Sec->BoardLookup()), UnorderedElementsAre("CNGD", "DVNQ", "SDBP"));
}

TEST_F(SecurityFrame, ShowsItsDefaultsForParametersOfABoardThatTheDialogDoesNotServe) {
  OpenSec(NegotiatedDeals, {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"PRICE", 92}});
  // The only board is chosen by itself; the whole list was dropped, so no security is.
  EXPECT_EQ(Sec->BoardLookup()->KeyValue(), Variant("CNGD"));
  EXPECT_TRUE(VarToStr(Sec->SecLookup()->KeyValue()).isEmpty());
  EXPECT_TRUE(Sec->SecLookup()->isEnabled());
}

TEST_F(SecurityFrame, DisablesASingleBoardOnlyWhenTheTerminalAsks) {
  TfrmTransElemSec::EnableSingleBoardLookup = false;
  OpenSec(NegotiatedDeals);
  EXPECT_EQ(Sec->BoardLookup()->KeyValue(), Variant("CNGD"));
  EXPECT_FALSE(Sec->BoardLookup()->isEnabled());

  auto* host = OpenHost([&](auto& dialog) {
    Sec = dialog.template Add<TfrmTransElemSec>("frmSec");
    Sec->OrderMethods().Add(NegotiatedDeals, mmAnyBitSet);
    Sec->EnableEmptyLookups = true;
  });
  EXPECT_TRUE(VarToStr(Sec->BoardLookup()->KeyValue()).isEmpty());
  EXPECT_TRUE(Sec->BoardLookup()->isEnabled());
  host->Close();
}

TEST_F(SecurityFrame, RefusesToOpenWithoutABoardForTheDialog) {
  auto* dialog = CreateHost([&](auto& host) { Sec = host.template Add<TfrmTransElemSec>("frmSec"); }, dmEnter);
  dialog->RestoreParams({});
  Modals.Answer(mrClose);
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(Modals.LastText().contains("There are no boards suitable for this operation"));
}

TEST_F(SecurityFrame, KeepsItsChoiceOutsideEntering) {
  OpenSec(LimitOrders, {{"SECBOARD", "DVNQ"}, {"SECCODE", "EURUSD_SPT"}}, dmEdit);
  EXPECT_EQ(Sec->Dialog()->CurrentSec(), "EURUSD_SPT");
  EXPECT_FALSE(Sec->SecLookup()->isEnabled());
  EXPECT_FALSE(Sec->BoardLookup()->isEnabled());
}

TEST_F(SecurityFrame, TellsTheFramesOfUpdatesOfTheChosenSecurityOnly) {
  OpenSec(LimitOrders, {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}});
  Session.Simulator.Put("SECURITIES", {{"SECBOARD", "DVNQ"}, {"SECCODE", "EURRUB_TOM"}, {"WARNPRICEPCT", "3"}});
  Session.Simulator.Put("SECURITIES", {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"WARNPRICEPCT", "4"}});
  ASSERT_TRUE(WaitFor([&] { return Session.Security()->AsDouble("WARNPRICEPCT") == 4; }));
  Settle();
  EXPECT_EQ(Probe->Modifications, 1);
}

TEST_F(SecurityFrame, AddsADisplayedSecurityToTheUsersSet) {
  Settings().Profile().UseValueSets = true;
  TValueSet& set = Session.ValueSets.Add(std::make_unique<TValueSet>(TValueSetInfo{vstSecs}));
  set.Values().Ensure("DVNQ").Include("USDRUB_TOM");
  set.Values().Ensure("SDBP");
  Session.Manager().UpdateValueSetFlags();

  OpenSec(LimitOrders, {{"SECBOARD", "DVNQ"}, {"SECCODE", "EURRUB_TOM"}});
  EXPECT_TRUE(set.Values().GetList("DVNQ")->Contains("EURRUB_TOM"));
  EXPECT_EQ(Sec->Dialog()->CurrentSec(), "EURRUB_TOM");
  EXPECT_THAT(Keys(Sec->SecLookup()), UnorderedElementsAre("USDRUB_TOM", "EURRUB_TOM"));
  // A board whose list the user has emptied is offered no more.
  EXPECT_THAT(Keys(Sec->BoardLookup()), ElementsAre("DVNQ"));
}

TEST_F(SecurityFrame, FallsBackOnTheShortNameForAStoredOrderOfNoColumn) {
  Settings().Profile().SecsSortOrder = "NOSUCHCOLUMN";
  OpenSec(LimitOrders)->Close();
  EXPECT_EQ(Settings().Profile().SecsSortOrder, "SHORTNAME");
}

}  // namespace
}  // namespace test
