#include <gmock/gmock.h>

#include "edition/dialogs/NegdealDialogs.h"
#include "store/model/VynStore.h"
#include "tests/edition/support/NegdealEntry.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A dollar of the board of deals, how the deal dialog takes its price, what it sends and what the deal trades at
/// once the counterparty accepts it.
struct FixingDeal {
  const char* code;
  /// None where the price box takes nothing.
  const char* typed;
  bool priceEnabled;
  TRequireValue required;
  bool negatives;
  const char* sentPrice;
  const char* tradedPrice;
};

TEST_F(NegdealEntry, OffersADealAtTheFixingWithoutAPriceOrWithAMarginAndTradesItAtTheFixingPrice) {
  const FixingDeal kinds[] = {
      {"USDRUB_FIX", nullptr, false, rvAny, false, "0", "92.5"},
      {"USDRUB_WAPV", "-0.02", true, rvNotNull, true, "-0.02", "92.48"},
  };
  size_t sent = 0;
  for (const FixingDeal& kind : kinds) {
    SCOPED_TRACE(kind.code);
    ASSERT_NE(ShowRow("Secs", {{"SECBOARD", "CNGD"}, {"SECCODE", kind.code}}), nullptr);
    bool priceEnabled = true, negatives = false;
    TRequireValue required = rvAny;
    Modals.Drive([&](TForm& dialog) {
      EXPECT_NE(dynamic_cast<TdlgTransNegdeal*>(&dialog), nullptr);
      Settle();
      const auto* price = Child<TfrmTransElemPriceBase>(&dialog, "frmPrice");
      Child<TVynLookupCombo>(&dialog, "frmCpFirm.lcCpFirm")->SetKeyValue(simulator::kRival.firm);
      if (kind.typed) Fill(&dialog, "frmPrice.edPrice", kind.typed);
      Fill(&dialog, "frmQty.edQty", "7");
      ChooseAccount(dialog, "frmTrdAcc.lcTrdAcc", OwnAccount);
      ChooseAccount(dialog, "frmSettleCode.lcSettleCode", "T1");
      priceEnabled = price->PriceEdit()->isEnabled();
      required = price->RequireValue;
      negatives = price->NegativeAllowed();
      Click(&dialog, "Ok");
    });
    Modals.Answer(mrYes);
    Press(Main->focusWidget(), "F2");
    ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("NEGDEAL").size() == sent + 1; }));
    const auto deal = Simulator.Transactions("NEGDEAL")[sent++];
    EXPECT_TRUE(deal.accepted) << deal.reply;

    EXPECT_EQ(priceEnabled, kind.priceEnabled);
    EXPECT_EQ(required, kind.required);
    EXPECT_EQ(negatives, kind.negatives);
    EXPECT_EQ(deal.params.at("SECCODE"), kind.code);
    EXPECT_EQ(deal.params.at("PRICE"), kind.sentPrice);
    // Harbour, with nobody logged on, accepts a second after it sees the deal.
    const std::string number =
        Simulator.Select("NEGDEALS", {{"USERID", simulator::kTrader.id}, {"SECCODE", kind.code}}).at(0).at("DEALNO");
    ASSERT_TRUE(WaitFor([&] {
      Simulator.Step(0);
      const TVynRecord* row =
          Main->MainStore().Tables().GetTable("NEGDEALS")->Records().Find({QString::fromStdString(number)});
      return row && row->AsString("STATUS") == "M";
    }));
    const auto trades = Simulator.Select("TRADES", {{"ORDERNO", number}});
    ASSERT_THAT(trades, SizeIs(1));
    EXPECT_EQ(trades[0].at("PRICE"), kind.tradedPrice);
  }
}

// The row of a deal offered with a margin over the fixing shows the margin, which the accepting deal names again.
TEST_F(NegdealEntry, AcceptADealAtTheFixingWithAMarginThatIsOfferedToTheFirm) {
  const std::string reply = Simulator.Execute(simulator::kRival.id, "NEGDEAL",
                                              {{"SECBOARD", "CNGD"},
                                               {"SECCODE", "USDRUB_WAPV"},
                                               {"BUYSELL", "S"},
                                               {"PRICE", "-0.02"},
                                               {"QUANTITY", "10"},
                                               {"CPFIRMID", simulator::kTrader.firm},
                                               {"ACCOUNT", simulator::kRival.account}});
  const auto start = reply.find('#') + 1;
  const std::string offer = reply.substr(start, reply.find(' ', start) - start);
  TfrBaseBrowse* deals = ShowRow("Negdeals", {{"DEALNO", QString::fromStdString(offer)}});
  ASSERT_NE(deals, nullptr);

  Modals.Drive([&](TForm& dialog) {
    ChooseAccount(dialog, "frmTrdAcc.lcTrdAcc", OwnAccount);
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrClose);
  Modals.Drive([&](TForm& editor) {
    Modals.Drive([&](TForm& run) {
      Modals.Answer(mrYes);
      Click(&run, "StartStop");
      ASSERT_TRUE(WaitFor([&] { return TextOf(&run, "Status") == "Packet entered."; }));
      Click(&run, "Close");
    });
    Click(&editor, "ExecuteAll");
    Press(&editor, "Escape");
  });
  ChooseFromRowMenu(deals, Action("AcceptPacket").text());

  const auto sent = Simulator.Transactions("NEGDEAL");
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_TRUE(sent[0].accepted) << sent[0].reply;
  EXPECT_EQ(sent[0].params.at("ACCEPTEDORDERNO"), offer);
  EXPECT_EQ(sent[0].params.at("PRICE"), "-0.02");
  const auto trades = Simulator.Select("TRADES", {{"FIRMID", simulator::kTrader.firm}, {"SECCODE", "USDRUB_WAPV"}});
  ASSERT_THAT(trades, SizeIs(1));
  EXPECT_EQ(trades[0].at("PRICE"), "92.48");
}

}  // namespace
}  // namespace salvent
