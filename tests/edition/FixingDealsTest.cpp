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

}  // namespace
}  // namespace salvent
