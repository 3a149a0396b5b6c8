#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gmock/gmock.h>

#include "foundation/translation/Translator.h"
#include "platform/Clock.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/platform/support/Values.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/actions/Action.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemBuySellFrame.h"
#include "ui/transactions/frames/TransElemHiddenFrame.h"
#include "ui/transactions/frames/TransElemMktLimitFrame.h"
#include "ui/transactions/frames/TransElemPriceOptionFrames.h"
#include "ui/transactions/frames/TransElemPricePMLFrame.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"
#include "ui/transactions/frames/TransElemSecFrame.h"
#include "ui/transactions/frames/TransElemTrdAccGroupFrame.h"
#include "ui/transactions/frames/TransElemValueFrame.h"
#include "ui/transactions/framework/BaseTEBuySellDialog.h"

namespace test {
namespace {

using namespace salvent;
using testing::SizeIs;

constexpr char Account[] = "NRTH001CURR0";

/// An order dialog made of the frames that the order dialogs place.
struct OrderFrames : TransactionTest {
  OrderFrames() {
    for (const char* table : {"TRDACC", "CLIENTCODES", "TRDACC_CLIENTCODE"}) Session.Open(table);
    Shell->AddAction("PriceLimits", {.caption = "Price limits"});
  }

  FrameHost<TdlgBaseTEBuySell>* OpenOrder(TVynParams params = {}) {
    for (const auto& [name, value] : {std::pair<QString, Variant>{"BUYSELL", "B"},
                                      {"SECBOARD", "DVNQ"},
                                      {"SECCODE", "USDRUB_TOM"},
                                      {"ACCOUNT", Account}}) {
      if (!params.Find(name)) params.Put(name, value);
    }
    Host = OpenHost<TdlgBaseTEBuySell>(
        [this](auto& host) {
          Sec = host.template Add<TfrmTransElemSec>("frmSec");
          Sec->OrderMethods().Add(0x3, mmAnyBitSet);
          host.template Add<TfrmTransElemTrdAccGroup>("frmTrdAcc");
          MktLimit = host.template Add<TfrmTransElemMktLimitVWAP>("frmMktLimit");
          Price = host.template Add<TfrmTransElemPricePML>("frmPrice");
          WaPrice = host.template Add<TfrmTransElemWaPrice>("frmWaPrice");
          Qty = host.template Add<TfrmTransElemQtyA>("frmQty");
          Hidden = host.template Add<TfrmTransElemHidden>("frmHidden");
          Value = host.template Add<TfrmTransElemValue>("frmValue");
          Remainder = host.template Add<TfrmTransElemImmCancel>("frmImmCancel");
          Remainder->ShowBOC = true;
          Split = host.template Add<TfrmTransElemSplitFlag>("frmSplitFlag");
        },
        params);
    return Host;
  }
  TKelmaNumberEdit* PriceEdit() const { return Price->PriceEdit(); }
  TKelmaNumberEdit* QtyEdit() const { return Qty->QtyEdit(); }
  auto Sent() { return Session.Simulator.Transactions("ORDER"); }

  FrameHost<TdlgBaseTEBuySell>* Host = nullptr;
  TfrmTransElemSec* Sec = nullptr;
  TfrmTransElemMktLimitVWAP* MktLimit = nullptr;
  TfrmTransElemPricePML* Price = nullptr;
  TfrmTransElemWaPrice* WaPrice = nullptr;
  TfrmTransElemQtyA* Qty = nullptr;
  TfrmTransElemHidden* Hidden = nullptr;
  TfrmTransElemValue* Value = nullptr;
  TfrmTransElemImmCancel* Remainder = nullptr;
  TfrmTransElemSplitFlag* Split = nullptr;
};

TEST_F(OrderFrames, SendWhatWasTypedIntoThem) {
  OpenOrder();
  Fill(PriceEdit(), "92.5");
  Fill(QtyEdit(), "3");
  Fill(Hidden->HiddenEdit(), "2");
  Click(Host, "frmImmCancel.OptionWithdraw");
  Send(Host);

  ASSERT_THAT(Sent(), SizeIs(1));
  const auto sent = Sent()[0].params;
  EXPECT_EQ(sent.at("PRICE"), "92.5");
  EXPECT_EQ(sent.at("QUANTITY"), "3");
  EXPECT_EQ(sent.at("HIDDEN"), "2");
  EXPECT_EQ(sent.at("MKTLIMIT"), "L");
  EXPECT_EQ(sent.at("IMMCANCEL"), "W");
  EXPECT_EQ(sent.at("SPLITFLAG"), "S");
  EXPECT_EQ(sent.at("ACCOUNT"), Account);
}

TEST_F(OrderFrames, KeepAPriceOnTheSecuritysStep) {
  OpenOrder();
  Fill(PriceEdit(), "92.501");
  // Changing the order type rounds the price; for a buy, one step up.
  Click(Host, "frmMktLimit.OptionWaPrice");
  EXPECT_EQ(PriceEdit()->Text(), "92.5025");
  Click(Host, "frmMktLimit.OptionLimit");

  Click(Host, "frmMktLimit.OptionMarket");
  EXPECT_FALSE(PriceEdit()->isEnabled());
  EXPECT_FALSE(PriceEdit()->Valid());
  EXPECT_FALSE(Child<QRadioButton>(Host, "frmImmCancel.OptionWithdraw")->isEnabled());
  EXPECT_FALSE(Child<QRadioButton>(Host, "frmImmCancel.OptionBookCancel")->isEnabled());
  EXPECT_FALSE(Child<QRadioButton>(Host, "frmSplitFlag.OptionOnePrice")->isEnabled());
  EXPECT_TRUE(Price->InputAccepted());

  Click(Host, "frmMktLimit.OptionLimit");
  ChooseSecurity(Host, "EURUSD_SPT");
  EXPECT_EQ(PriceEdit()->Precision(), 5);
  Fill(PriceEdit(), "1.08385");
  ChooseSecurity(Host, "USDRUB_TOM");
  EXPECT_EQ(PriceEdit()->Text(), "");
}

TEST_F(OrderFrames, SendASuggestedPriceAsAHint) {
  OpenOrder();
  PriceEdit()->setPlaceholderText("92,507.25");
  EXPECT_FALSE(Gathered(Host).Find("PRICE"));
  EXPECT_EQ(Gathered(Host).Get("PRICEHINT"), Variant("92507.25"));
}

TEST_F(OrderFrames, TakeAQuoteIntoThePrice) {
  Session.Simulator.Put("SECURITIES", {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"BID", "92.4"}});
  OpenOrder();
  auto* bid = Child<QLabel>(Price, "lbBid");
  ASSERT_TRUE(WaitFor([&] { return bid->text() == "92.4000"; }));
  QTest::mouseClick(bid, Qt::LeftButton);
  EXPECT_EQ(PriceEdit()->AsFixed(), TFixed(924, 1));

  Price->SetHidePriceInfo(true);
  EXPECT_TRUE(bid->isHidden());
}

TEST_F(OrderFrames, TakeTheWeightedAveragePriceIntoThePriceWithoutOfferingAnOrderAtIt) {
  Session.Simulator.Put("SECURITIES", {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"WAPRICE", "92.4125"}});
  OpenOrder();
  auto* average = Child<QLabel>(WaPrice, "lbWaPrice");
  ASSERT_TRUE(WaitFor([&] { return average->isVisible() && average->text() == "92.4125"; }));
  // On the currency market there is no order at the average price.
  EXPECT_FALSE(Child<QCheckBox>(WaPrice, "WaPrice")->isEnabled());

  QTest::mouseClick(average, Qt::LeftButton);
  EXPECT_EQ(PriceEdit()->AsFixed(), TFixed(924125, 4));

  Click(Host, "frmMktLimit.OptionMarket");
  const QString marketPrice = PriceEdit()->Text();
  QTest::mouseClick(average, Qt::LeftButton);
  EXPECT_EQ(PriceEdit()->Text(), marketPrice);
}

TEST_F(OrderFrames, ShowThePriceLimitsOfTheSecurityAskedFor) {
  const TManualClock clock(Now());
  OpenOrder();
  auto* lower = Child<QLabel>(Price, "lbLower");
  EXPECT_TRUE(lower->isHidden());
  Click(Host, "frmPrice.PriceLimits");
  ASSERT_TRUE(WaitFor([&] { return !lower->isHidden(); }));
  EXPECT_EQ(lower->text(), "78.6250");
  EXPECT_EQ(TextOf(Price, "lbUpper"), "106.3750");
  QTest::mouseClick(lower, Qt::LeftButton);
  EXPECT_EQ(PriceEdit()->AsFixed(), TFixed(786250, 4));

  // The engine refuses a price beyond them.
  Fill(PriceEdit(), "106.3775");
  Fill(QtyEdit(), "1");
  Modals.Answer(mrClose);
  Send(Host);
  EXPECT_TRUE(Modals.LastText().contains("The price is outside the limits 78.625")) << Modals.LastText().toStdString();

  ChooseSecurity(Host, "EURRUB_TOM");
  EXPECT_TRUE(lower->isHidden());
  ChooseSecurity(Host, "USDRUB_TOM");
  EXPECT_FALSE(lower->isHidden());
}

TEST_F(OrderFrames, ShowNoLateLimitsUnderAnotherSecurity) {
  OpenOrder();
  auto* lower = Child<QLabel>(Price, "lbLower");
  auto& gateway = Session.Simulator.Trading();
  const int opened = gateway.Count(simulator::Request::OpenTable);
  gateway.Inject(simulator::Fault::Stall().On(simulator::Request::OpenTable).Times(1));
  Click(Host, "frmPrice.PriceLimits");
  // Resuming frees only a request that has arrived: one still on its way would stall for good.
  ASSERT_TRUE(gateway.WaitFor(simulator::Request::OpenTable, opened + 1));
  ChooseSecurity(Host, "EURRUB_TOM");
  gateway.Resume();
  ASSERT_TRUE(WaitFor([&] { return Session->PendingJobCount() == 0; }));
  Settle();
  EXPECT_TRUE(lower->isHidden());
}

TEST_F(OrderFrames, ShowWhatAQuantityAmountsTo) {
  OpenOrder();
  // No lots at all are refused with the range of lots, rather than only keep the order from going.
  Fill(QtyEdit(), "0");
  EXPECT_TRUE(QtyEdit()->Refused());
  EXPECT_THAT(QtyEdit()->LimitsText().toStdString(), testing::EndsWith("takes numbers from 1 to 9,999,999,999"));
  EXPECT_FALSE(Qty->InputAccepted());
  Fill(QtyEdit(), "5");
  EXPECT_EQ(TextOf(Qty, "LotSize").toStdString(), "Lot size: 1,000\nValue: 5,000 US dollar");
  Fill(QtyEdit(), "");
  EXPECT_EQ(TextOf(Qty, "LotSize").toStdString(), "Lot size: 1,000");
  // The whole line of a value too long for its room is the hint, and goes with the line once the security does.
  auto* lines = Child<QLabel>(Qty, "LotSize");
  Fill(QtyEdit(), "9999999999");
  ASSERT_THAT(lines->toolTip().toStdString(), testing::EndsWith("9,999,999,999,000 US dollar"));
  Host->SecurityChanged(nullptr);
  Settle();
  EXPECT_EQ(lines->text(), "");
  EXPECT_EQ(lines->toolTip(), "");
  ChooseSecurity(Host);
  Fill(QtyEdit(), "");

  EXPECT_EQ(TextOf(Qty, "QtyButton6"), "1K");
  Hidden->HiddenEdit()->setFocus();
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(Host, &activate);
  Click(Qty, "QtyButton4");
  EXPECT_EQ(Hidden->HiddenEdit()->AsInteger(), 100);
  EXPECT_EQ(TextOf(Hidden, "Total"), "Total quantity:");
  Fill(QtyEdit(), "3");
  EXPECT_EQ(TextOf(Hidden, "Total").toStdString(), "Total quantity: 103, Value: 103,000 US dollar");

  // A currency's Russian name would have to agree with the number before it: Russian writes the code, after an amount
  // grouped as Russian groups it.
  const ScopedLanguage russian("Russian");
  Fill(QtyEdit(), "5");
  EXPECT_TRUE(TextOf(Qty, "LotSize").endsWith(u" 5\u00A0000 USD")) << TextOf(Qty, "LotSize").toStdString();
  EXPECT_TRUE(TextOf(Hidden, "Total").endsWith(u" 105\u00A0000 USD")) << TextOf(Hidden, "Total").toStdString();
}

TEST_F(OrderFrames, TurnAValueIntoWholeLotsOrAPrice) {
  OpenOrder();
  // The security's currency as its row writes it, and not the currency's name.
  EXPECT_EQ(TextOf(Value, "Currency").toStdString(), "Currency: RUB");
  Picture(Host, "order-value-frame");
  Fill(PriceEdit(), "92.5");
  EXPECT_EQ(TextOf(Value, "ValueToQty"), "-> qty");
  Fill(Value->ValueEdit(), "300000");
  Click(Value, "ValueToQty");
  EXPECT_EQ(QtyEdit()->AsInteger(), 3);
  EXPECT_EQ(Value->ValueEdit()->AsFixed(), TFixed(277500));

  Fill(PriceEdit(), "");
  Settle();
  EXPECT_EQ(TextOf(Value, "ValueToQty"), "-> price");
}

TEST_F(OrderFrames, GiveWayToAnOrderValue) {
  struct Case {
    double balance, quantity;
    const char* entry;
    double expectedQuantity;
    std::optional<double> hidden;
  };
  for (const auto& [balance, quantity, entry, expectedQuantity, hidden] :
       {Case{100, 10, "", 10, 90}, {10, 10, "", 10, std::nullopt}, {100, 10, "V", 10, std::nullopt}}) {
    TVynParams order{{"SECBOARD", "DVNQ"}, {"BALANCE", balance}, {"QUANTITY", quantity}, {"VALUEENTRYTYPE", entry}};
    TfrmTransElemHidden::UpdateOrderBalance(order);
    EXPECT_EQ(order.Get("QUANTITY").ToDouble(), expectedQuantity);
    EXPECT_EQ(order.Find("HIDDEN") ? std::optional(order.Get("HIDDEN").ToDouble()) : std::nullopt, hidden);
  }
}

TEST_F(OrderFrames, RefuseAZeroOrderValueWithItsRangeAndLeaveThePriceAndLotsOpen) {
  TfrmTransElemOrderValue* value = nullptr;
  Host = OpenHost<TdlgBaseTEBuySell>(
      [&](auto& host) {
        host.template Add<TfrmTransElemSec>("frmSec");
        Price = host.template Add<TfrmTransElemPricePML>("frmPrice");
        Qty = host.template Add<TfrmTransElemQtyA>("frmQty");
        value = host.template Add<TfrmTransElemOrderValue>("frmOrderValue");
      },
      {{"BUYSELL", "B"}, {"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}});
  Fill(value->ValueEdit(), "0");
  EXPECT_TRUE(value->ValueEdit()->Refused());
  EXPECT_EQ(value->ValueEdit()->LimitsText().toStdString(), "Value takes numbers from 0.01 to 99,999,999,999,999.99");
  EXPECT_FALSE(value->InputAccepted());
  // A refused value is no value, and so takes the price and the lots from no one.
  EXPECT_TRUE(PriceEdit()->isEnabled() && QtyEdit()->isEnabled());
  Fill(value->ValueEdit(), "0.01");
  EXPECT_TRUE(value->InputAccepted());
  EXPECT_FALSE(QtyEdit()->isEnabled());
}

TEST_F(OrderFrames, RefuseAZeroPriceWithTheRangeOfTheSecuritysDecimals) {
  OpenOrder();
  for (const auto& [security, limits] : {std::pair{"USDRUB_TOM", "Price takes numbers from 0.0001 to 99,999.9999"},
                                         std::pair{"EURUSD_SPT", "Price takes numbers from 0.00001 to 9,999.99999"}}) {
    SCOPED_TRACE(security);
    ChooseSecurity(Host, security);
    Fill(PriceEdit(), "0");
    EXPECT_TRUE(PriceEdit()->Refused());
    EXPECT_EQ(PriceEdit()->LimitsText().toStdString(), limits);
    EXPECT_FALSE(Price->InputAccepted());
  }
}

TEST_F(OrderFrames, TakeAZeroPriceWhileTheSecurityLetsThePriceBeZero) {
  OpenOrder();
  Fill(PriceEdit(), "0");
  ASSERT_TRUE(PriceEdit()->Refused());
  // As an order dialog does on choosing a security: whether the price may be 0, then whether it may be negative.
  for (const auto& [require, refused] : {std::pair{rvNotNull, false}, {rvAny, false}, {rvNotNullOrZero, true}}) {
    SCOPED_TRACE(static_cast<int>(require));
    Price->RequireValue = require;
    Price->SetNegativeAllowed(false);
    EXPECT_EQ(PriceEdit()->Refused(), refused);
    EXPECT_EQ(Price->InputAccepted(), !refused);
  }
}

TEST_F(OrderFrames, TellOnEnterWhichEmptyBoxKeepsOkGreyButNotOnOpening) {
  const struct {
    TVynParams params;
    const char* box;
    const char* note;
  } cases[] = {
      {{{"QUANTITY", 1}}, "frmPrice.edPrice", "Price is required"},
      {{{"PRICE", 92.5}}, "frmQty.edQty", "Quantity is required"},
      {{{"PRICE", 92.5}, {"QUANTITY", 1}, {"ACCOUNT", ""}}, "frmTrdAcc.lcTrdAcc", "Trading account is required"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.box);
    OpenOrder(row.params);
    auto* box = Child<QWidget>(Host, row.box);
    EXPECT_FALSE(Child(Host, "Ok")->isEnabled());
    EXPECT_EQ(ShownNote(box), "");
    Hidden->HiddenEdit()->setFocus();
    Press(Hidden->HiddenEdit(), "Return");
    ASSERT_TRUE(WaitForNote(box));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(ShownNote(box).toStdString(), row.note);
    Host->Close();
  }
  EXPECT_THAT(Sent(), SizeIs(0));
}

TEST_F(OrderFrames, OfferOnlyTheOrderTypesOfTheBoard) {
  OpenOrder({{"SECBOARD", "SDBP"}});
  EXPECT_FALSE(Child<QRadioButton>(Host, "frmMktLimit.OptionMarket")->isEnabled());
  EXPECT_FALSE(Child<QRadioButton>(Host, "frmMktLimit.OptionWaPrice")->isEnabled());
  EXPECT_FALSE(Child<QRadioButton>(Host, "frmSplitFlag.OptionOnePrice")->isEnabled());
  EXPECT_TRUE(Child<QRadioButton>(Host, "frmImmCancel.OptionImmCancel")->isEnabled());
  Host->RestoreParams({{"SECBOARD", "SDBP"}, {"SECCODE", "USDRUB_TOM"}, {"MKTLIMIT", "M"}, {"IMMCANCEL", "X"}});
  EXPECT_EQ(MktLimit->OrderType(), u'L');
  EXPECT_EQ(Remainder->OrderType(), u' ');
}

}  // namespace
}  // namespace test
