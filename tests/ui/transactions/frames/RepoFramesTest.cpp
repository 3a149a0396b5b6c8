#include <QLabel>

#include <gtest/gtest.h>

#include "tests/platform/support/Values.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"
#include "ui/transactions/frames/TransElemRepoFrames.h"
#include "ui/transactions/frames/TransElemSettleCodeAFrame.h"
#include "ui/transactions/frames/TransElemYieldFrame.h"

namespace test {
namespace {

using namespace salvent;

struct RepoFrames : FrameTest {};

TEST_F(RepoFrames, OfferTheTermsOfTheChosenSettlementCode) {
  Session.Open("SETTLECODES");
  TVynTable* codes = Session.Store.Tables().GetTable("SEC_SETTLECODE");
  for (const int term : {1, 7}) {
    TVynRecord* row = codes->NewRow().release();
    row->SetDataN("SECBOARD", "CNGD");
    row->SetDataN("SECCODE", "USDRUB_TOM");
    row->SetDataN("SETTLECODE", "T1");
    row->SetDataN("REPOTERM", term);
    row->SetDataN("ISOPENREPO", "N");
    codes->Records().Add(std::unique_ptr<TVynRecord>(row));
  }
  TfrmTransElemSettleCodeA* code = nullptr;
  TfrmTransElemRepo2* repo = nullptr;
  Host = OpenHost([&](auto& host) {
    code = host.template Add<TfrmTransElemSettleCodeA>("frmSettleCode");
    repo = host.template Add<TfrmTransElemRepo2>("frmRepo");
  });
  ChooseSecurity(Host, "USDRUB_TOM", "CNGD");
  code->Lookup()->SetKeyValue("T1");
  EXPECT_EQ(ListCount(repo->TermLookup()), 2);

  Fill(repo->TermLookup(), "7x");
  EXPECT_EQ(repo->TermLookup()->Text(), "7");
  EXPECT_FALSE(repo->BadRepoTerm());
  Fill(repo->TermLookup(), "30");
  EXPECT_TRUE(repo->BadRepoTerm());

  Fill(repo->RateEdit(), "100");
  EXPECT_FALSE(repo->BadRepoRate());
  Fill(repo->RateEdit(), "100.01");
  EXPECT_TRUE(repo->BadRepoRate());

  const TVynParams gathered = Gathered(Host);
  EXPECT_EQ(gathered.Get("REPOTERM"), Variant(30));
  EXPECT_FALSE(gathered.Find("ISOPENREPO"));
  repo->IsOpenRepoNotBlank = true;
  EXPECT_EQ(Gathered(Host).Get("ISOPENREPO"), Variant("N"));
}

TEST_F(RepoFrames, CheckEachDiscountUpToTheFirstBreach) {
  auto* frame = OpenFrame<TfrmTransElemDiscount>({{"STARTDISCOUNT", 10}, {"UPPERDISCOUNT", 0}});
  EXPECT_EQ(TextOf(frame, "edLower"), "");
  EXPECT_EQ(TextOf(frame, "edUpper"), "0");
  const TVynParams gathered = Gathered(Host);
  EXPECT_EQ(gathered.Get("STARTDISCOUNT"), Variant(10.0));
  EXPECT_FALSE(gathered.Find("LOWERDISCOUNT"));
}

TEST_F(RepoFrames, CheckARepoValueThatIsOnlySuggested) {
  auto* frame = OpenFrame<TfrmTransElemRepoValue>();
  frame->ValueEdit()->setPlaceholderText("1,000.50");
  TVynParams params;
  EXPECT_TRUE(frame->Validate(params));
  Fill(frame->ValueEdit(), "250");
  EXPECT_EQ(Gathered(Host).Get("REPOORDERVALUE"), Variant(TFixed(250)));
}

TEST_F(RepoFrames, OfferTheMatchReferencesOfTheBoard) {
  TVynTable* references = Session.Store.Tables().GetTable("SYS_MATCHREFS");
  references->Records().Add({"", "ANY"});
  references->Records().Add({"CNGD", "DEALS"});
  references->Records().Add({"DVNQ", "BOOK"});
  auto* frame = OpenFrame<TfrmTransElemMatchRef>();
  EXPECT_EQ(ListCount(frame->Lookup()), 0);
  ChooseSecurity(Host, "USDRUB_TOM", "CNGD");
  EXPECT_EQ(ListCount(frame->Lookup()), 2);
  Fill(frame->Lookup(), "TYPED");
  EXPECT_EQ(Gathered(Host).Get("MATCHREF"), Variant("TYPED"));
  // The longest reference typed with blanks around it goes whole and without them.
  Fill(frame->Lookup(), " REFERENCE1 ");
  EXPECT_EQ(Gathered(Host).Get("MATCHREF"), Variant("REFERENCE1"));
}

TEST_F(RepoFrames, SendAYieldInThePrice) {
  TfrmTransElemYield* yield = nullptr;
  TfrmTransElemPriceBase* price = nullptr;
  Host = OpenHost([&](auto& host) {
    price = host.template Add<TfrmTransElemPriceBase>("frmPrice");
    yield = host.template Add<TfrmTransElemYield>("frmYield");
  });
  ChooseSecurity(Host);
  Fill(yield->YieldEdit(), "0");
  EXPECT_TRUE(yield->InputAccepted());
  // Whichever is typed first wins.
  EXPECT_FALSE(price->PriceEdit()->isEnabled());
  const TVynParams gathered = Gathered(Host);
  EXPECT_EQ(gathered.Get("PRICEYIELDENTERTYPE"), Variant("Y"));
  EXPECT_EQ(gathered.Get("PRICE"), Variant(TFixed(0, 2)));

  Fill(yield->YieldEdit(), "");
  Fill(price->PriceEdit(), "92.5");
  EXPECT_FALSE(yield->YieldEdit()->isEnabled());
}

}  // namespace
}  // namespace test
