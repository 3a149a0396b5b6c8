#include <QComboBox>

#include "tests/edition/support/OrderEntry.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"

namespace salvent {
namespace {

/// A dollar instrument, how the order dialog takes its price, and what an order of two lots sends and is booked at.
struct FixingKind {
  const char* code;
  /// None where the price box takes nothing.
  const char* typed;
  bool priceEnabled;
  TRequireValue required;
  bool negatives;
  bool valueEnabled;
  bool fixingShown;
  const char* sentPrice;
  /// The exchange books a fixing order at the price that it names, and deals it at the fixing.
  const char* bookedPrice;
};

struct FixingOrders : OrderEntry {
  void ChooseSecurity(const char* code) {
    ShowActive(Main.Get());
    Action("Secs").Execute();
    ASSERT_TRUE(WaitFor(
        [&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", code}}) && Action("OrderFromMenu").isEnabled(); }));
  }

  /// Types a negative margin in `price`, chooses the dollar for tomorrow, which takes no negative price, and checks
  /// that the margin stays as it showed, refused.
  static void KeepsANegativeMarginOnceTheDollarIsChosen(QWidget& dialog, TKelmaNumberEdit* price) {
    Fill(price, "-0.05");
    Press(price, "Tab");
    const QString typed = price->text();
    ASSERT_TRUE(price->Valid()) << typed.toStdString();
    auto* security = Child<TVynLookupCombo>(&dialog, "frmSec.lcSec");
    security->SelectValue("USDRUB_TOM");
    ASSERT_EQ(security->KeyValue(), Variant("USDRUB_TOM"));
    EXPECT_EQ(price->text(), typed);
    EXPECT_TRUE(price->Refused());
  }

  /// What of the order dialog of each fixing, opened with the main window on a laptop's screen at 200%, lies out of
  /// sight: the dialog off the screen, its buttons cut off, or a text clipped. The dialogs are pictured.
  QStringList OutOfSightOnALaptop(const QString& picture) {
    QStringList faults;
    Main->SetBounds(ZoomedLaptopScreen().availableGeometry());
    for (const char* code : {"USDRUB_FIX", "USDRUB_WAPV"}) {
      ChooseSecurity(code);
      Modals.Drive([&](TForm& form) {
        Settle();
        if (!ZoomedLaptopScreen().availableGeometry().contains(form.frameGeometry())) faults << "off the screen";
        for (const char* button : {"Ok", "Cancel"}) {
          if (const QWidget* control = form.findChild<QWidget*>(button); !control || !InSight(control))
            faults << button;
        }
        faults << ClippedTexts(form);
        Picture(&form, picture + '.' + code);
        Click(&form, "Cancel");
      });
      Press(Main->focusWidget(), "F2");
    }
    return faults;
  }
};

TEST_F(FixingOrders, TakeThePriceThatTheirKindAsksForAndAreBookedAtTheFixing) {
  const FixingKind kinds[] = {
      {"USDRUB_TOM", "92", true, rvNotNullOrZero, false, true, false, "92", "92"},
      {"USDRUB_FIX", nullptr, false, rvAny, false, false, true, "0", "0"},
      {"USDRUB_WAPV", "-0.05", true, rvNotNull, true, false, true, "-0.05", "-0.05"},
  };
  std::vector<std::string> numbers;
  for (const FixingKind& kind : kinds) {
    SCOPED_TRACE(kind.code);
    ChooseSecurity(kind.code);
    bool priceEnabled = false, negatives = false, valueEnabled = false, fixingShown = false;
    TRequireValue required = rvAny;
    Modals.Drive([&](TForm& form) {
      auto& dialog = dynamic_cast<TdlgTransOrder&>(form);
      Settle();
      auto* price = dialog.FindFrame<TfrmTransElemPricePML>();
      priceEnabled = price->PriceEdit()->isEnabled();
      required = price->RequireValue;
      negatives = price->NegativeAllowed();
      valueEnabled = Child<QWidget>(&dialog, "frmValue")->isEnabled();
      const auto* fixing = Child<QLabel>(&dialog, "frmSettleInfo.FixingInfo");
      fixingShown = fixing->isVisible() && fixing->text().startsWith("Fixing date: ");
      if (kind.typed) Fill(price->PriceEdit(), kind.typed);
      Fill(dialog.FindFrame<TfrmTransElemQtyA>()->QtyEdit(), "2");
      Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
      if (QString(kind.code) == "USDRUB_FIX") Picture(&dialog, "order-fixing");
      Click(&dialog, "Ok");
    });
    Modals.Answer(mrYes);
    Press(Main->focusWidget(), "F2");
    ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("ORDER").size() == numbers.size() + 1; }));
    ASSERT_TRUE(WaitFor([&] { return ActiveOrders().size() == numbers.size() + 1; }));

    EXPECT_EQ(priceEnabled, kind.priceEnabled);
    EXPECT_EQ(required, kind.required);
    EXPECT_EQ(negatives, kind.negatives);
    EXPECT_EQ(valueEnabled, kind.valueEnabled);
    EXPECT_EQ(fixingShown, kind.fixingShown);
    const auto sent = Simulator.Transactions("ORDER").back().params;
    EXPECT_EQ(sent.at("SECCODE"), kind.code);
    EXPECT_EQ(sent.at("PRICE"), kind.sentPrice);
    EXPECT_EQ(sent.at("PRICEYIELDENTERTYPE"), "P");
    EXPECT_EQ(sent.at("SPLITFLAG"), "S");
    const auto booked = Simulator.Select("ORDERS", {{"SECCODE", kind.code}, {"USERID", simulator::kTrader.id}});
    ASSERT_THAT(booked, SizeIs(1));
    EXPECT_EQ(booked[0].at("STATUS"), "O");
    EXPECT_EQ(booked[0].at("PRICE"), kind.bookedPrice);
    numbers.push_back(booked[0].at("ORDERNO"));
  }

  // The orders window shows each of them.
  ShowActive(Main.Get());
  Action("Orders").Execute();
  for (const std::string& number : numbers) {
    EXPECT_TRUE(WaitFor([&] { return Focus({{"ORDERNO", QString::fromStdString(number)}}); })) << number;
  }
}

// The row of an order with a margin over the fixing shows the margin, which a copy sends again and a condition on the
// price, below nought, picks.
TEST_F(FixingOrders, AreCopiedAndWithdrawnByAConditionOnTheirMargin) {
  for (const char* margin : {"0.05", "-0.05"}) {
    Simulator.Execute(simulator::kTrader.id, "ORDER",
                      {{"SECBOARD", "DVNQ"},
                       {"SECCODE", "USDRUB_WAPV"},
                       {"BUYSELL", "B"},
                       {"PRICE", margin},
                       {"QUANTITY", "2"},
                       {"ACCOUNT", simulator::kTrader.account}});
  }
  ShowActive(Main.Get());
  auto* orders = dynamic_cast<TfrBaseBrowse*>(OpenTable("Orders"));
  ASSERT_NE(orders, nullptr);
  const QString below = QString::fromStdString(Simulator.Select("ORDERS", {{"PRICE", "-0.05"}}).at(0).at("ORDERNO"));
  ASSERT_TRUE(WaitFor([&] { return Focus({{"ORDERNO", below}}) && Action("CopyOrder").isEnabled(); }));
  QString copied;
  Modals.Drive([&](TForm& form) {
    copied = form.findChild<TfrmTransElemPricePML*>()->PriceEdit()->text();
    Click(&form, "Ok");
  });
  Modals.Answer(mrYes);
  Action("CopyOrder").Execute();
  ASSERT_TRUE(WaitFor([&] { return ActiveOrders().size() == 3; }));
  const auto copy = Simulator.Transactions("ORDER").back();
  EXPECT_TRUE(copy.accepted) << copy.reply;
  EXPECT_EQ(copy.params.at("PRICE"), "-0.05");
  EXPECT_EQ(copied.toStdString(), "-0.0500");

  Modals.Drive([&](TForm& dialog) {
    Settle();
    auto* relation = Child<QComboBox>(&dialog, "frmCondPrice.cbRelation");
    EXPECT_TRUE(WaitFor([&] { return relation->isEnabled(); }));
    relation->setCurrentIndex(relation->findText("<"));
    Fill(&dialog, "frmCondPrice.nePrice", "0");
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  ChooseFromRowMenu(orders, "Withdraw Orders by Co&ndition...");
  ASSERT_TRUE(WaitFor([&] { return !Simulator.Transactions("WD_ORDERS").empty(); }));
  const auto withdrawal = Simulator.Transactions("WD_ORDERS")[0];
  EXPECT_TRUE(withdrawal.accepted) << withdrawal.reply;
  EXPECT_EQ(withdrawal.params.at("CONDITION"), "<");
  EXPECT_THAT(withdrawal.reply, HasSubstr("Orders withdrawn: 2"));
  ASSERT_THAT(ActiveOrders(), SizeIs(1));
  EXPECT_EQ(ActiveOrders()[0].at("PRICE"), "0.05");
}

// A negative margin typed in the order dialog stays as typed once a security without margins is chosen, refused,
// rather than become a price of 0.
TEST_F(FixingOrders, KeepANegativeMarginTypedRefusedOnceASecurityWithoutOneIsChosen) {
  ChooseSecurity("USDRUB_WAPV");
  Modals.Drive([&](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransOrder&>(form);
    Settle();
    KeepsANegativeMarginOnceTheDollarIsChosen(dialog, dialog.FindFrame<TfrmTransElemPricePML>()->PriceEdit());
    Click(&dialog, "Cancel");
  });
  Press(Main->focusWidget(), "F2");
  EXPECT_TRUE(Simulator.Transactions("ORDER").empty());
}

// A negative margin typed as the condition stays as typed once a security without margins is chosen, refused, rather
// than become a price of 0, which would have withdrawn every order of the security above it.
TEST_F(FixingOrders, KeepANegativeConditionTypedForAMarginRefusedOnceASecurityWithoutOneIsChosen) {
  Simulator.Execute(simulator::kTrader.id, "ORDER",
                    {{"SECBOARD", "DVNQ"},
                     {"SECCODE", "USDRUB_WAPV"},
                     {"BUYSELL", "B"},
                     {"PRICE", "-0.05"},
                     {"QUANTITY", "2"},
                     {"ACCOUNT", simulator::kTrader.account}});
  ShowActive(Main.Get());
  auto* orders = dynamic_cast<TfrBaseBrowse*>(OpenTable("Orders"));
  ASSERT_NE(orders, nullptr);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"SECCODE", "USDRUB_WAPV"}}) && Action("CopyOrder").isEnabled(); }));
  Modals.Drive([&](TForm& dialog) {
    Settle();
    auto* relation = Child<QComboBox>(&dialog, "frmCondPrice.cbRelation");
    ASSERT_TRUE(WaitFor([&] { return relation->isEnabled(); }));
    relation->setCurrentIndex(relation->findText(">"));
    auto* price = Child<TKelmaNumberEdit>(&dialog, "frmCondPrice.nePrice");
    KeepsANegativeMarginOnceTheDollarIsChosen(dialog, price);
    // Nothing goes while it is refused: Enter only points at it.
    Press(Child(&dialog, "frmSec.lcSec"), "Return");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(price->hasFocus());
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(orders, "Withdraw Orders by Co&ndition...");
  EXPECT_TRUE(Simulator.Transactions("WD_ORDERS").empty());
}

TEST_F(FixingOrders, KeepTheirOrderDialogInSightOnALaptop) {
  EXPECT_THAT(OutOfSightOnALaptop("order-fixing-laptop"), IsEmpty());
}

TEST_F(FixingOrders, ADealAtTheFixingWithATraderOfAnotherFirmIsMadeAtTheFixingPrice) {
  // A rival sells at the fixing; the trader's order meets it.
  Simulator.Execute(simulator::kRival.id, "ORDER",
                    {{"SECBOARD", "DVNQ"},
                     {"SECCODE", "USDRUB_FIX"},
                     {"BUYSELL", "S"},
                     {"PRICE", "0"},
                     {"QUANTITY", "3"},
                     {"ACCOUNT", simulator::kRival.account}});
  ChooseSecurity("USDRUB_FIX");
  QStringList confirmed;
  Modals.Drive([&](TForm& form) {
    Fill(&form, "frmQty.edQty", "3");
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Click(&form, "Ok");
  });
  Modals.Drive([&](TForm& confirmation) {
    const auto* list = Child<QTreeWidget>(&confirmation, "ParamList");
    for (int row = 0; row < list->topLevelItemCount(); ++row) confirmed << list->topLevelItem(row)->text(0);
    Click(&confirmation, "Ok");
  });
  Press(Main->focusWidget(), "F2");

  ASSERT_TRUE(WaitFor([&] { return !Simulator.Select("TRADES", {{"USERID", simulator::kTrader.id}}).empty(); }));
  const auto trade = Simulator.Select("TRADES", {{"USERID", simulator::kTrader.id}})[0];
  EXPECT_EQ(trade.at("SECCODE"), "USDRUB_FIX");
  EXPECT_EQ(trade.at("PRICE"), "92.5");
  EXPECT_EQ(trade.at("QUANTITY"), "3");
  // The price of 0 that the dialog adds is not the trader's, and the confirmation doesn't list it.
  EXPECT_THAT(confirmed, Contains("Lots"));
  EXPECT_THAT(confirmed, Not(Contains("Price")));
}

struct FixingOrdersInRussian : FixingOrders {
  void SetUp() override {
    Settings().Globals().Language = "Russian";
    FixingOrders::SetUp();
  }
};

TEST_F(FixingOrdersInRussian, ShowTheOrderDialogOfAFixingWholeAndInRussian) {
  ChooseSecurity("USDRUB_FIX");
  Modals.Drive([&](TForm& form) {
    Settle();
    Picture(&form, "order-fixing-russian");
    EXPECT_EQ(EnglishTexts(form).join('\n').toStdString(), "");
    EXPECT_THAT(ClippedTexts(form), IsEmpty());
    EXPECT_FALSE(form.findChild<TfrmTransElemPricePML*>()->PriceEdit()->isEnabled());
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");
}

TEST_F(FixingOrdersInRussian, KeepTheirOrderDialogInSightOnALaptop) {
  EXPECT_THAT(OutOfSightOnALaptop("order-fixing-laptop-russian"), IsEmpty());
}

}  // namespace
}  // namespace salvent
