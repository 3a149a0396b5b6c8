#include <QLabel>
#include <QLineEdit>

#include <gmock/gmock.h>

#include "platform/DateTime.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemPriceFrame.h"
#include "ui/transactions/frames/TransElemSecSettlFrame.h"
#include "ui/transactions/frames/TransElemSettleCodeAFrame.h"
#include "ui/transactions/frames/TransElemSettleInfoFrame.h"

namespace test {
namespace {

using namespace salvent;
using testing::ElementsAre;

QStringList Keys(const TVynLookupCombo* lookup) {
  QStringList keys;
  for (const TVynRecord* row : lookup->ListSource()->Records()) keys << row->AsString(lookup->KeyField());
  return keys;
}

struct SettlementFrames : TransactionTest {
  SettlementFrames() { Session.Open("SETTLECODES"); }

  /// A dialog of orders and negotiated deals, whose securities the test chooses in its security frame.
  template <class Frame = TfrmTransElemSettleCodeA, class SecFrame = TfrmTransElemSec>
  Frame* OpenWith(TDialogMode mode = dmEnter, bool withCode = true) {
    Frame* frame = nullptr;
    Host = OpenHost(
        [&](auto& host) {
          Sec = host.template Add<SecFrame>("frmSec");
          Sec->OrderMethods().Add(0x6, mmAnyBitSet);
          if (withCode) frame = host.template Add<Frame>("frmSettleCode");
        },
        {}, mode);
    return frame;
  }
  void Choose(const QString& board, const QString& security) {
    Sec->BoardLookup()->SetKeyValue(board);
    Sec->SecLookup()->SetKeyValue(security);
    Settle();
  }
  QString DateOf(const QString& code, const char* column = "SETTLEDATE") const {
    return DateToStr(Session.Store.Tables().GetTable("SETTLECODES")->Records().Find({code})->AsDate(column));
  }

  FrameHost<>* Host = nullptr;
  TfrmTransElemSec* Sec = nullptr;
};

TEST_F(SettlementFrames, OfferTheSecuritysOwnCodesOnceTheyAreKnown) {
  auto* frame = OpenWith();
  Choose("CNGD", "USDRUB_TOM");
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) == 3; }));
  EXPECT_THAT(Keys(frame->Lookup()), ElementsAre("T0", "T1", "T2"));
  EXPECT_FALSE(frame->InputAccepted());
  frame->Lookup()->SetKeyValue("T2");
  EXPECT_EQ(TextOf(frame, "SettleDate"), "Settlement date: " + DateOf("T2"));
  EXPECT_EQ(Gathered(Host).Get("SETTLECODE"), Variant("T2"));

  Choose("DVNQ", "USDRUB_TOM");
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) == 1; }));
  EXPECT_EQ(frame->Lookup()->KeyValue(), Variant("T1"));
  EXPECT_TRUE(frame->InputAccepted());
}

TEST_F(SettlementFrames, ShowASwapsFirstLegDateBesideItsSettlementDate) {
  // The overnight swap begins on today's settlement and ends on tomorrow's, the date of its code.
  const QString legs = DateOf("T0") + " / " + DateOf("T1");
  ASSERT_NE(DateOf("T0"), DateOf("T1"));
  ASSERT_EQ(DateOf("T0T1"), DateOf("T1"));
  auto* frame = OpenWith();
  Choose("DVNQ", "USD_TODTOM");
  ASSERT_TRUE(WaitFor([&] { return frame->Lookup()->KeyValue() == Variant("T0T1"); }));
  EXPECT_EQ(TextOf(frame, "SettleDate"), "Settl. date: " + legs);
  Host->Close();

  auto* info = OpenWith<TfrmTransElemSettleInfo>();
  Choose("DVNQ", "USD_TODTOM");
  ASSERT_TRUE(WaitFor([&] { return !TextOf(info, "SettleInfo").isEmpty(); }));
  EXPECT_EQ(TextOf(info, "SettleInfo"), "Settl. code: T0T1, settl. date: " + legs);
}

TEST_F(SettlementFrames, TakeAnyTypedCodeIntoAPacket) {
  auto* frame = OpenWith(dmPacket);
  Fill(frame->Lookup(), " T9 ");
  EXPECT_EQ(Gathered(Host).Get("SETTLECODE"), Variant("T9"));
  EXPECT_TRUE(frame->InputAccepted());
  Host->Close();

  frame = OpenWith(dmAccept);
  EXPECT_FALSE(frame->Lookup()->isEnabled());
}

TEST_F(SettlementFrames, KeepTheCodeThatTheUserTypedWhileTheSecuritysCodesWereAskedAgain) {
  auto* frame = OpenWith(dmPacket);
  Choose("CNGD", "USDRUB_TOM");
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) == 3; }));
  frame->Lookup()->SetKeyValue("T2");
  auto& gateway = Session.Simulator.Trading();
  const int opened = gateway.Count(simulator::Request::OpenTable);
  gateway.Inject(simulator::Fault::Stall().On(simulator::Request::OpenTable).Times(1));
  Click(frame, "QuerySecSettleCodes");
  // Resuming frees only a request that has arrived: one still on its way would stall for good.
  ASSERT_TRUE(gateway.WaitFor(simulator::Request::OpenTable, opened + 1));
  Fill(frame->Lookup(), "T1");

  gateway.Resume();
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) == 3; }));
  Settle();
  EXPECT_EQ(VarToStr(Gathered(Host).Get("SETTLECODE")), "T1");

  // Left alone meanwhile, the code comes back with the codes.
  gateway.Inject(simulator::Fault::Stall().On(simulator::Request::OpenTable).Times(1));
  Click(frame, "QuerySecSettleCodes");
  ASSERT_TRUE(gateway.WaitFor(simulator::Request::OpenTable, opened + 2));
  gateway.Resume();
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) == 3; }));
  Settle();
  EXPECT_EQ(VarToStr(Gathered(Host).Get("SETTLECODE")), "T1");
}

TEST_F(SettlementFrames, DescribeTheSettlementOfTheChosenSecurity) {
  auto* info = OpenWith<TfrmTransElemSettleInfo>();
  Choose("DVNQ", "USDRUB_TOM");
  ASSERT_TRUE(WaitFor([&] { return !TextOf(info, "SettleInfo").isEmpty(); }));
  EXPECT_EQ(TextOf(info, "SettleInfo"), "Settlement code: T1, settlement date: " + DateOf("T1"));
  EXPECT_TRUE(Child<QLabel>(info, "FixingInfo")->isHidden());

  info->SetReplaceSettleCodeWithSecurityName(true);
  EXPECT_EQ(TextOf(info, "SettleInfo"), "USDRUB_TOM, settlement date: " + DateOf("T1"));
}

TEST_F(SettlementFrames, KeepTheRoomOfTheSettlementLineSoThatTheRowsBelowStayWhereTheyAreWhenItShows) {
  TfrmTransElemSettleInfo* info = nullptr;
  TfrmTransElemPrice* price = nullptr;
  Host = OpenHost([&](auto& host) {
    Sec = host.template Add<TfrmTransElemSec>("frmSec");
    Sec->OrderMethods().Add(0x6, mmAnyBitSet);
    info = host.template Add<TfrmTransElemSettleInfo>("frmSettleInfo");
    price = host.template Add<TfrmTransElemPrice>("frmPrice");
  });
  Settle();
  const int before = price->mapTo(Host, QPoint()).y();
  Choose("DVNQ", "USDRUB_TOM");
  ASSERT_TRUE(WaitFor([&] { return Child<QLabel>(info, "SettleInfo")->isVisible(); }));
  Settle();
  EXPECT_EQ(price->mapTo(Host, QPoint()).y(), before);
}

TEST_F(SettlementFrames, ShowTheSecuritysCodeBesideIt) {
  OpenWith<TfrmTransElemSettleCode, TfrmTransElemSecSettl>(dmEnter, false);
  Choose("DVNQ", "USDRUB_TOD");
  EXPECT_EQ(TextOf(Sec, "edSettlecode"), "T0");
}

TEST_F(SettlementFrames, LineUpWhatTheSecurityIsWhereItIsNotPlain) {
  OpenWith<TfrmTransElemSettleCode, TfrmTransElemSecSettlA>(dmEnter, false);
  auto* sec = static_cast<TfrmTransElemSecSettlA*>(Sec);
  Choose("DVNQ", "EURUSD_SPT");
  EXPECT_EQ(TextOf(sec, "SettleCode"), "Settle code: T2");
  sec->SetShowNominal(true);
  sec->SetShowCurrencyID(true);
  EXPECT_EQ(TextOf(sec, "SettleCode"), "Face value: 1 Euro, Settle code: T2, Settle currency: US dollar");

  sec->SetShowNominal(false);
  sec->SetShowCurrencyID(false);
  // The board of negotiated deals says the settlement with each deal.
  Choose("CNGD", "EURRUB_TOM");
  EXPECT_EQ(TextOf(sec, "SettleCode"), "");
}

}  // namespace
}  // namespace test
