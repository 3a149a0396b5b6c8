#include <gmock/gmock.h>

#include "admin/frames/AdminInputFrames.h"
#include "admin/frames/TransElemIdFrame.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace test {
namespace {

using namespace salvent;
using testing::Contains;
using testing::ElementsAre;

QStringList Keys(const TVynLookupCombo* lookup) {
  QStringList keys;
  for (const TVynRecord* row : lookup->ListSource()->Records()) keys << row->AsString(lookup->KeyField());
  return keys;
}

struct AdminFrames : FrameTest {
  AdminFrames() {
    for (const char* table : {"FIRMS", "USERS", "BANKACC", "BOARDS", "ASSETS"}) Session.Open(table);
  }
};

TEST_F(AdminFrames, OfferOnlyTheBoardsWhoseOrderMethodsMatch) {
  auto* frame = OpenFrame<TfrmTransElemBoard>({{"BOARDID", "SDBP"}});
  EXPECT_THAT(Keys(frame->Lookup()), ElementsAre("SDBP", "CNGD", "DVNQ", "OTCF", "OTCT", "TRAN"));
  EXPECT_EQ(Gathered(Host).Get("BOARDID"), Variant("SDBP"));

  frame->OrderMethods().Add(0x4, mmAllBitsSet);
  EXPECT_THAT(Keys(frame->Lookup()), ElementsAre("CNGD", "OTCF", "OTCT"));
  EXPECT_FALSE(frame->InputAccepted());
  EXPECT_EQ(frame->Lookup()->DropDownCount(), 8);
}

TEST_F(AdminFrames, ListTheSecuritiesOfTheChosenBoard) {
  auto* frame = OpenFrame<TfrmTransElemSecBoard>();
  frame->SetBoardID("CNGD");
  const TVynView* list = frame->Lookup()->ListSource();
  // By short name, which the practice exchange makes the code, "_" going before the letters.
  EXPECT_THAT(Keys(frame->Lookup()),
              ElementsAre("EURRUB_TOM", "USD_TODTOM", "USDRUB_FIX", "USDRUB_TOM", "USDRUB_WAPV"));

  frame->SetBoardID("CNGD");
  EXPECT_EQ(frame->Lookup()->ListSource(), list);
  EXPECT_FALSE(frame->InputAccepted());

  frame->Lookup()->SetKeyValue("EURRUB_TOM");
  EXPECT_TRUE(frame->InputAccepted());
  EXPECT_EQ(Gathered(Host).Get("SECCODE"), Variant("EURRUB_TOM"));
}

TEST_F(AdminFrames, ShowAnAdministratorTheFirmOfEachSettlementAccount) {
  for (const bool administrator : {false, true}) {
    Shell->Administrator = administrator;
    auto* frame = OpenFrame<TfrmTransElemBankAcc>({{"BANKACCID", "NRTH00100002"}});
    EXPECT_EQ(frame->Lookup()->ListFields(), administrator ? "BANKACCID;FIRMID.TEXT;FIRMID" : "BANKACCID;DESCRIPTION");
    EXPECT_EQ(frame->CurrentFirmID(), Variant("NRTH00100000"));
    EXPECT_EQ(frame->Lookup()->DropDownCount(), 8);
    Host->close();
  }
}

TEST_F(AdminFrames, DropDownEverySettlementAccountThoughTheyComeInAfterTheDialogOpened) {
  auto* frame = OpenFrame<TfrmTransElemBankAcc>();
  const int before = ListCount(frame->Lookup());
  constexpr int added = 16;
  for (int account = 0; account < added; ++account) {
    Session.Simulator.Put("BANKACC",
                          {{"BANKACCID", QString("NRTH0010%1").arg(account + 10, 4, 10, QChar('0')).toStdString()},
                           {"FIRMID", "NRTH00100000"},
                           {"STATUS", "A"}});
  }
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) == before + added; }));

  Press(frame->Lookup(), "Alt+Down");
  ASSERT_TRUE(frame->Lookup()->IsDropped());
  EXPECT_EQ(frame->Lookup()->DropDownCount(), before + added);
  Press(frame->Lookup()->PopupGrid(), "Escape");
}

TEST_F(AdminFrames, OfferTheAssetsThatTheCriteriaAllow) {
  auto* frame = OpenFrame<TfrmTransElemAsset>();
  EXPECT_FALSE(frame->InputAccepted());
  EXPECT_EQ(Keys(frame->Lookup()).size(), 9) << "seven currencies, a bond and a spread";

  frame->SetAssetParams({{"ASSET", "USD"}});
  EXPECT_THAT(Keys(frame->Lookup()), ElementsAre("USD"));
  frame->Lookup()->SetKeyValue("USD");
  EXPECT_TRUE(frame->InputAccepted());
  EXPECT_EQ(Gathered(Host).Get("ASSET"), Variant("USD"));
}

TEST_F(AdminFrames, PickAFirmOrAUserAsTheParametersSay) {
  auto* users = OpenFrame<TfrmTransElemId>({{"USERID", "MANAGER"}});
  EXPECT_EQ(TextOf(users, "Id"), "Trader:");
  EXPECT_EQ(users->Lookup()->KeyField(), "USERID");
  EXPECT_EQ(Gathered(Host).Get("USERID"), Variant("MANAGER"));
  EXPECT_EQ(Gathered(Host).Find("FIRMID"), nullptr);
  Host->close();

  auto* firms = OpenFrame<TfrmTransElemId>({{"FIRMID", "HRBR00200000"}});
  EXPECT_EQ(TextOf(firms, "Id"), "Firm:");
  EXPECT_EQ(Gathered(Host).Get("FIRMID"), Variant("HRBR00200000"));
  EXPECT_EQ(firms->Lookup()->ListSource()->OrderBy(), Settings().Profile().ShowCpFirmName ? "FIRMNAME" : "FIRMID");
}

TEST_F(AdminFrames, OfferOnlyTheUsersThatTheDialogAccepts) {
  auto* frame = OpenFrame<TfrmTransElemId>({}, dmEnter, [](auto&, TfrmTransElemId& id) {
    id.SetListMode(lmUser);
    id.OnAccept = [](TVynView*, TVynRecord* row, bool& accept) {
      accept = row->Table()->Name() != "USERS" || row->AsString("USERNAME").contains("manager");
    };
  });
  EXPECT_THAT(Keys(frame->Lookup()), ElementsAre("MANAGER"));
  EXPECT_FALSE(frame->InputAccepted());
  frame->SetListMode(lmFirm);
  EXPECT_EQ(frame->Lookup()->KeyField(), "FIRMID");
  EXPECT_THAT(Keys(frame->Lookup()), Contains("NRTH00100000"));
}

}  // namespace
}  // namespace test
