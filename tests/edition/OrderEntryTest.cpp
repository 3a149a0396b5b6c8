#include <tuple>
#include <utility>

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <gmock/gmock.h>

#include "edition/dialogs/DualOrderDialogs.h"
#include "edition/dialogs/OrderDialog.h"
#include "edition/dialogs/elements/TransElemCommissionFrame.h"
#include "edition/orders/OrderPacketFrame.h"
#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "market/settings/CXSettings.h"
#include "risk/positions/OrderRisk.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/edition/support/EnglishTexts.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/framework/support/PromptsInDialogs.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/layout/BodyScroller.h"
#include "ui/transactions/frames/TransElemPricePMLFrame.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader in front of the instruments.
struct OrderEntry : EditionTest {
  void SetUp() override {
    LogOn();
    ChooseTheDollar();
  }

  void ChooseTheDollar() {
    Action("Secs").Execute();
    ASSERT_TRUE(WaitFor([this] {
      return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}) && Action("OrderFromMenu").isEnabled();
    }));
  }

  /// Presses F2 in the focused window, and at the dialog types the price and the quantity and presses OK, which the
  /// confirmation follows.
  void EnterOrder(const char* price, const char* quantity, const std::function<void(TdlgTransOrder&)>& check = {}) {
    Modals.Drive([=](TForm& form) {
      auto& dialog = dynamic_cast<TdlgTransOrder&>(form);
      if (check) check(dialog);
      Fill(dialog.FindFrame<TfrmTransElemPricePML>()->PriceEdit(), price);
      Fill(dialog.FindFrame<TfrmTransElemQtyA>()->QtyEdit(), quantity);
      // The trader's firm has two settlement accounts, so that the account is the trader's choice.
      Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
      Click(&dialog, "Ok");
    });
    Modals.Answer(mrYes);
    Press(Main->focusWidget(), "F2");
  }

  /// Enters an order on the focused instrument and opens the orders window on its row.
  std::string PlaceOrder(const char* price, const char* quantity) {
    EnterOrder(price, quantity);
    if (!WaitFor([this] { return ActiveOrders().size() == 1; })) return {};
    const std::string number = ActiveOrders()[0].at("ORDERNO");
    ShowActive(Main.Get());
    Action("Orders").Execute();
    const bool shown = WaitFor([&] { return Focus({{"ORDERNO", QString::fromStdString(number)}}); });
    return shown ? number : std::string();
  }

  /// Sends a sell order of 3 lots at 93 as a no-dialog command does.
  void SellWithoutADialog() {
    Main->ExecuteNoUI("ORDER",
                      {{"SECBOARD", "DVNQ"},
                       {"SECCODE", "USDRUB_TOM"},
                       {"BUYSELL", "S"},
                       {"PRICE", 93.0},
                       {"QUANTITY", 3},
                       {"ACCOUNT", simulator::kTrader.account}},
                      {Main.Get(), [](TKelmaJob&) {}});
  }

  /// Loads a file of that content into the packet page of that kind, and returns the rows of the kind's table.
  std::vector<const TVynRecord*> LoadPacket(const QString& kind, const QByteArray& content) {
    const QString path = TestSettings.Folder + kind + ".txt";
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    Modals.Drive([&](TForm& editor) {
      const auto pages = editor.findChildren<TfrmOrderPacket*>();
      const auto page = std::ranges::find(pages, kind, &TfrmOrderPacket::TransName);
      EXPECT_NE(page, pages.end());
      if (page != pages.end()) {
        Child<QTabWidget>(&editor, "Packets")->setCurrentWidget(*page);
        Modals.ChooseFile(path, 2);
        Click(Child<QPushButton>(*page, "Load"));
      }
      Click(&editor, "Cancel");
    });
    Action("OrderPacket").Execute();
    const TVynTable& packet = *Main->MainStore().Tables().GetTable("SYS_PKT_" + kind);
    return {packet.Records().begin(), packet.Records().end()};
  }

  /// The number boxes of the order dialog that show cut the largest quantity, and then a value of fourteen digits,
  /// with pictures of the dialog named after `tag`.
  QStringList CutFiguresOfTheLargestOrder(const QString& tag) {
    QStringList cut;
    Modals.Drive([&](TForm& form) {
      Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "99999.9999");
      for (const auto& [lots, hidden, name] :
           {std::tuple{"9999999999", "9999999999", "quantity"}, {"999999", "", "value"}}) {
        Fill(&form, "frmQty.edQty", lots);
        Fill(&form, "frmHidden.edHidden", hidden);
        // The boxes that the focus has left show their figures grouped, at their widest.
        form.findChild<TfrmTransElemPricePML*>()->PriceEdit()->setFocus();
        cut << CutNumbers(form);
        Picture(&form, QString("largest-%1-%2").arg(name, tag));
      }
      Click(&form, "Cancel");
    });
    Press(Main->focusWidget(), "F2");
    return cut;
  }

  /// What the order dialog works out as the commission of a bid for a lot at 92.44, the best bid, before sending it,
  /// and what the orders and the trades windows show as that of the bid and of its trade once a rival has sold the
  /// lot to it.
  std::vector<QString> CommissionsOfAFilledBid() {
    QString calculated;
    Modals.Drive([&](TForm& form) {
      Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
      Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92.44");
      Fill(&form, "frmQty.edQty", "1");
      calculated = CalculatedCommission(form).first;
      Click(&form, "Ok");
    });
    Modals.Answer(mrYes);
    Press(Main->focusWidget(), "F2");
    if (!WaitFor([this] { return ActiveOrders().size() == 1; })) return {calculated};
    const QString order = QString::fromStdString(ActiveOrders()[0].at("ORDERNO"));
    OfferDollars(simulator::kRival, "92.44");
    const auto trades =
        Simulator.Select("TRADES", {{"USERID", simulator::kTrader.id}, {"ORDERNO", order.toStdString()}});
    if (trades.size() != 1) return {calculated};
    std::vector<QString> shown = {calculated};
    for (const auto& [window, key, value] : {std::tuple{"Orders", "ORDERNO", order},
                                             {"Trades", "TRADENO", QString::fromStdString(trades[0].at("TRADENO"))}}) {
      ShowActive(Main.Get());
      Action(window).Execute();
      if (!WaitFor([&] { return Focus({{key, value}}); })) return shown;
      // The commission is a column of the default sheets' templates rather than of the windows' own fields.
      auto* browse = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
      browse->Grid->BatchLayout([&] { browse->Grid->Columns().Add("COMMISSION"); });
      shown.push_back(CellText(browse, key, value, "COMMISSION"));
    }
    return shown;
  }

  std::vector<simulator::TextRecord> ActiveOrders() {
    return Simulator.Select("ORDERS", {{"STATUS", "O"}, {"USERID", simulator::kTrader.id}});
  }

  /// Enters at the dialog an order from the account that the exchange refuses, and reads the box that says why,
  /// keeping its picture as `picture` and the texts that it clips in `clipped`.
  QString RefusalOf(const char* account, const char* price, const char* quantity, const QString& picture,
                    QStringList& clipped) {
    const PromptsInDialogs prompts;
    QString refusal;
    Modals.Drive([&](TForm& form) {
      Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(account);
      Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), price);
      Fill(&form, "frmQty.edQty", quantity);
      Click(&form, "Ok");
      EXPECT_TRUE(WaitFor([&] { return !refusal.isEmpty(); }));
      if (form.isVisible()) Click(&form, "Cancel");
    });
    Modals.Answer(mrYes);
    Modals.Drive([&](TForm& shown) {
      Settle();
      Picture(&shown, picture);
      clipped = ClippedTexts(shown);
      refusal = VisibleTexts(&shown).join('\n');
      Press(&shown, "Escape");
    });
    Press(Main->focusWidget(), "F2");
    return refusal;
  }
};

TEST_F(OrderEntry, SendsTheOrderOfTheInstrumentAfterTheConfirmation) {
  QString security, firm;
  bool firmChoosable = true;
  EnterOrder("92", "3", [&](TdlgTransOrder& dialog) {
    security = dialog.CurrentSec();
    const auto* firms = Child<TVynLookupCombo>(&dialog, "frmTrdAccFirm.lcFirm");
    firm = VarToStr(firms->KeyValue());
    firmChoosable = firms->isEnabled();
    Picture(&dialog, "order");
  });

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 1; }));
  EXPECT_EQ(security, "USDRUB_TOM");
  const auto sent = Simulator.Transactions("ORDER")[0].params;
  EXPECT_EQ(sent.at("SECBOARD"), "DVNQ");
  EXPECT_EQ(sent.at("SECCODE"), "USDRUB_TOM");
  EXPECT_EQ(sent.at("BUYSELL"), "B");
  EXPECT_EQ(sent.at("PRICE"), "92");
  EXPECT_EQ(sent.at("QUANTITY"), "3");
  EXPECT_EQ(sent.at("HIDDEN"), "0");
  EXPECT_EQ(sent.at("MKTLIMIT"), "L");
  EXPECT_EQ(sent.at("PRICEYIELDENTERTYPE"), "P");
  EXPECT_EQ(sent.at("ACCOUNT"), simulator::kTrader.account);
  // The trader's firm clears for no other, so its own accounts are the only ones to choose from.
  EXPECT_EQ(firm, simulator::kTrader.firm);
  EXPECT_FALSE(firmChoosable);
  EXPECT_EQ(sent.at("TRDACCFIRMID"), simulator::kTrader.firm);
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("enter order"));
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), Not(HasSubstr(simulator::kTrader.firm)));
  EXPECT_THAT(ActiveOrders(), SizeIs(1));
}

TEST_F(OrderEntry, ConfirmsTheOrdersOfAnInstrumentAsTheProfileSaysForIt) {
  const TVynParams dollar{{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}};
  /// Enters an order on the side's button, OK for none, and answers a confirmation if there is one to answer.
  const auto enter = [&](const char* side, bool confirmed) {
    Modals.Drive([=](TForm& form) {
      Child<TVynLookupCombo>(&form, QString("frmTrdAcc%1.lcTrdAcc").arg(side))->SetKeyValue(simulator::kTrader.account);
      Fill(&form, QString("frmPrice%1.edPrice").arg(side), "92");
      Fill(&form, QString("frmQty%1.edQty").arg(side), "1");
      Click(&form, *side ? side : "Ok");
    });
    if (confirmed) Modals.Answer(mrYes);
    Press(Main->focusWidget(), "F2");
  };
  CXProfile().OverrideConfirmation(dollar, coNever);
  enter("", false);
  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 1; }));
  const QStringList unconfirmed = Modals.Texts();

  // Asked for although the user has switched confirmations off, in a two-sided dialog too.
  Settings().Profile().ConfirmTransactions = false;
  CXProfile().DualOrderDialogs = true;
  CXProfile().OverrideConfirmation(dollar, coAlways);
  enter("Buy", true);
  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 2; }));

  EXPECT_THAT(unconfirmed.join('\n').toStdString(), Not(HasSubstr("Do you really")));
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("Do you really want to enter order"));
}

TEST_F(OrderEntry, WithdrawsAnOrderFromItsRow) {
  const std::string number = PlaceOrder("92", "2");
  ASSERT_FALSE(number.empty());
  ASSERT_TRUE(WaitFor([this] { return Action("WdOrders").isEnabled(); }));

  Modals.Answer(mrYes);
  Press(Main->focusWidget(), "Ctrl+Del");

  ASSERT_TRUE(WaitFor([this] { return ActiveOrders().empty(); }));
  EXPECT_EQ(Simulator.Select("ORDERS", {{"ORDERNO", number}}).at(0).at("STATUS"), "W");
  // The question names the order as its row shows it, the side in words.
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("withdraw order #" + number + " USDRUB_TOM Buy 2"));
  EXPECT_TRUE(WaitFor([this] { return !Action("WdOrders").isEnabled(); }));
}

TEST_F(OrderEntry, WithdrawsTheMarkedOrdersOneByOneInOneRun) {
  const std::string kept = PlaceOrder("92", "2");
  ASSERT_FALSE(kept.empty());
  for (const double price : {90.0, 91.0}) {
    Main->ExecuteNoUI("ORDER",
                      {{"SECBOARD", "DVNQ"},
                       {"SECCODE", "USDRUB_TOM"},
                       {"BUYSELL", "B"},
                       {"PRICE", price},
                       {"QUANTITY", 1},
                       {"ACCOUNT", simulator::kTrader.account}},
                      {Main.Get(), [](TKelmaJob&) {}});
  }
  IVynBrowser* orders = Main->GetActiveBrowser();
  ASSERT_TRUE(WaitFor([&] { return orders->GetGridView()->Records().Count() == 3; }));
  EXPECT_FALSE(Action("WdOrdersPkt").isEnabled());
  // The two orders other than the one just placed are marked, and one of them is focused.
  const TVynViewRecords& rows = orders->GetGridView()->Records();
  std::vector<TVynRecord*> marked;
  for (int row = 0; row < rows.Count(); ++row) {
    if (rows[row]->AsString("ORDERNO") == QString::fromStdString(kept)) continue;
    orders->SetFocused({0, row});
    marked.push_back(rows[row]);
  }
  for (TVynRecord* row : marked) orders->GetSelection()->Append(row);
  ASSERT_TRUE(WaitFor([this] { return Action("WdOrdersPkt").isEnabled(); }));

  Modals.Answer(mrYes);
  Modals.Drive([](TForm&) {});
  Modals.Answer(mrClose);
  Action("WdOrdersPkt").Execute();

  ASSERT_TRUE(WaitFor([this] { return ActiveOrders().size() == 1; }));
  EXPECT_EQ(ActiveOrders()[0].at("ORDERNO"), kept);
  EXPECT_THAT(Simulator.Transactions("WD_ORDER"), SizeIs(2));
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("withdraw multiple orders (2)"));
}

TEST_F(OrderEntry, ChangesAnOrderByWithdrawingItAndEnteringTheChangedOne) {
  const std::string number = PlaceOrder("92", "2");
  ASSERT_TRUE(WaitFor([this] { return Action("EditOrder").isEnabled(); }));

  QString caption;
  Modals.Drive([&](TForm& form) {
    caption = form.windowTitle();
    EXPECT_EQ(TextOf(&form, "frmQty.edQty"), "2");
    // The price, rather than the hidden quantity that the order left empty.
    TKelmaNumberEdit* price = form.findChild<TfrmTransElemPricePML*>()->PriceEdit();
    EXPECT_EQ(form.focusWidget(), price);
    Fill(price, "91.5");
    Click(&form, "Ok");
  });
  Modals.Answer(mrYes);
  Action("EditOrder").Execute();

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 2; }));
  EXPECT_THAT(caption.toStdString(), HasSubstr(number));
  EXPECT_EQ(Simulator.Select("ORDERS", {{"ORDERNO", number}}).at(0).at("STATUS"), "W");
  ASSERT_THAT(ActiveOrders(), SizeIs(1));
  EXPECT_EQ(ActiveOrders()[0].at("PRICE"), "91.5");
  EXPECT_EQ(ActiveOrders()[0].at("QUANTITY"), "2");
}

TEST_F(OrderEntry, CopiesAnOrderIntoANewOne) {
  const std::string number = PlaceOrder("92", "2");
  ASSERT_TRUE(WaitFor([this] { return Action("CopyOrder").isEnabled(); }));

  Modals.Drive([](TForm& form) { Click(&form, "Ok"); });
  Modals.Answer(mrYes);
  Action("CopyOrder").Execute();

  ASSERT_TRUE(WaitFor([this] { return ActiveOrders().size() == 2; }));
  for (const auto& order : ActiveOrders()) {
    EXPECT_EQ(order.at("PRICE"), "92");
    EXPECT_EQ(order.at("QUANTITY"), "2");
    EXPECT_EQ(order.at("ACCOUNT"), simulator::kTrader.account);
  }
}

TEST_F(OrderEntry, ShowsTheOrdersCommissionAndSingleLimitOnRequest) {
  QString before, hint, delta, after, commission, requantified, cleared;
  Modals.Drive([&](TForm& form) {
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
    Fill(&form, "frmQty.edQty", "1");
    before = TextOf(&form, "frmCommission.lbLimitAfter");
    hint = Child(&form, "frmCommission.CalcCommission")->toolTip();
    std::tie(commission, after) = CalculatedCommission(form);
    delta = TextOf(&form, "frmCommission.lbLimitDelta");
    Fill(&form, "frmQty.edQty", "2");
    requantified = TextOf(&form, "frmCommission.lbCommission") + TextOf(&form, "frmCommission.lbLimitAfter");
    // Asked again and changed before the answer comes: the answer is for the former order and is not shown.
    const TVynTable* answers = Main->MainStore().Tables().Find("COMMISSION_ORDER");
    ASSERT_TRUE(answers);
    const int answered = answers->Records().Count();
    form.findChild<TfrmTransElemCommission*>()->CalcCommissionClick();
    dynamic_cast<TdlgBaseTE&>(form).UpdateActions();
    Child<QTabBar>(&form, "BuySell")->setCurrentIndex(1);
    EXPECT_TRUE(WaitFor([&] { return answers->Records().Count() > answered; }, 30'000));
    Settle();
    cleared = TextOf(&form, "frmCommission.lbCommission") + " " + TextOf(&form, "frmCommission.lbLimitAfter");
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  EXPECT_EQ(before, "-");
  EXPECT_EQ(hint, "Calculate order commission and single limit required");
  EXPECT_NE(delta, "0.00") << delta.toStdString();
  EXPECT_EQ(commission, "9.20");
  EXPECT_EQ(requantified, "--") << "another quantity outdates both figures";
  EXPECT_EQ(cleared, "- -");
}

TEST_F(OrderEntry, SaysThatNoCommissionCameWhenTheSessionDropsBeforeItsRequestRuns) {
  QString shown;
  Modals.Drive([&](TForm& form) {
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
    Fill(&form, "frmQty.edQty", "1");
    ASSERT_NO_FATAL_FAILURE(QueueTheSessionsEnd());
    Click(&form, "frmCommission.CalcCommission");
    dynamic_cast<TdlgBaseTE&>(form).UpdateActions();
    EXPECT_TRUE(WaitFor([&] { return Main->UlmarManager().State() == kcsDisconnected; }));
    EXPECT_TRUE(WaitFor([&] { return TextOf(&form, "frmCommission.lbCommission") == "calculation n/a"; }, 15'000));
    shown = TextOf(&form, "frmCommission.lbCommission");
    Click(&form, "Cancel");
  });
  // The notice of the lost session.
  Modals.Answer(mrClose);
  Press(Main->focusWidget(), "F2");

  EXPECT_EQ(shown, "calculation n/a");
}

TEST_F(OrderEntry, AsksTheCommissionOfAnOrderWithItsHiddenLots) {
  QString commission;
  Modals.Drive([&](TForm& form) {
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
    Fill(&form, "frmQty.edQty", "1");
    Fill(&form, "frmHidden.edHidden", "2");
    commission = CalculatedCommission(form).first;
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  EXPECT_EQ(commission, "27.60");
}

TEST_F(OrderEntry, ShowsNoValueForAnOrderWorthMoreThanItsBoxHolds) {
  QStringList values;
  Modals.Drive([&](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransOrder&>(form);
    Fill(dialog.FindFrame<TfrmTransElemPricePML>()->PriceEdit(), "99999.9999");
    // Ten billion lots of a thousand dollars, and then two lots.
    for (const char* lots : {"9999999999", "2"}) {
      Fill(dialog.FindFrame<TfrmTransElemQtyA>()->QtyEdit(), lots);
      Press(dialog.FindFrame<TfrmTransElemQtyA>()->QtyEdit(), "Tab");
      values << Child<TKelmaNumberEdit>(&form, "frmValue.edValue")->Text();
    }
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");
  EXPECT_THAT(values, ElementsAre("", "199999999.80"));
}

TEST_F(OrderEntry, ShowsTheLargestQuantityAndValueWhole) {
  const QStringList cut = CutFiguresOfTheLargestOrder("en");
  EXPECT_THAT(cut, IsEmpty()) << cut.join('\n').toStdString();
}

TEST_F(OrderEntry, ShowsTheCommissionOfTheOrderAndOfItsTradeThatTheDialogWorkedOutBeforeSending) {
  EXPECT_THAT(CommissionsOfAFilledBid(), ElementsAre("9.24", "9.24", "9.24"));
}

TEST_F(OrderEntry, ShowsTheLargestQuantityUnderItsBoxWithoutMovingTheRowsBelowAndFillsItInOnAClick) {
  QString largest, filled;
  int moved = -1;
  Modals.Drive([&](TForm& form) {
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
    ASSERT_TRUE(WaitFor([] { return OrderRisk() && OrderRisk()->Ready(); }, 30'000));
    Settle();
    const QWidget* below = Child(&form, "frmHidden.edHidden");
    const int before = below->mapTo(&form, QPoint()).y();
    Click(&form, "frmQty.CalcMaxQty");
    auto* shown = Child<QLabel>(&form, "frmQty.MaxQty");
    EXPECT_TRUE(WaitFor([&] { return shown->isVisible() && shown->text().front().isDigit(); }));
    Settle();
    moved = below->mapTo(&form, QPoint()).y() - before;
    largest = shown->text();
    Click(shown);
    filled = TextOf(&form, "frmQty.edQty");
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  EXPECT_EQ(moved, 0);
  EXPECT_FALSE(largest.isEmpty());
  EXPECT_EQ(filled, largest);
}

TEST_F(OrderEntry, SaysSoWhereTheRiskDataIsMissingAndNeverShowsNoLimit) {
  ScriptedPrompts prompts;
  QString figures;
  bool maxQtyShown = true;
  Modals.Drive([&](TForm& form) {
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
    Fill(&form, "frmQty.edQty", "1");
    ASSERT_TRUE(WaitFor([] { return OrderRisk() && OrderRisk()->Ready(); }, 30'000));
    // The firm's single limit drops out of the store.
    TVynTable& positions = *Main->MainStore().Tables().Find("POSITIONS");
    for (int row = positions.Records().Count() - 1; row >= 0; --row) {
      if (positions.Records()[row]->AsString("TAG") == "UTSL") positions.Records()[row]->Delete();
    }
    Click(&form, "frmCommission.CalcCommission");
    EXPECT_TRUE(WaitFor([&] { return prompts.Shown.size() == 1; }));
    figures = TextOf(&form, "frmCommission.lbLimitDelta") + " | " + TextOf(&form, "frmCommission.lbLimitAfter");
    Click(&form, "frmQty.CalcMaxQty");
    EXPECT_TRUE(WaitFor([&] { return prompts.Shown.size() == 2; }));
    maxQtyShown = Child<QLabel>(&form, "frmQty.MaxQty")->isVisible();
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  EXPECT_EQ(figures, "calculation n/a | calculation n/a");
  EXPECT_FALSE(maxQtyShown);
  for (const TUserPrompt& shown : prompts.Shown) EXPECT_EQ(shown.message, "Could not perform calculations");
}

TEST_F(OrderEntry, EntersBothSidesOfATwoSidedOrderWithdrawingTheActiveBuyOrdersFirst) {
  const std::string withdrawn = PlaceOrder("91", "1");
  ASSERT_FALSE(withdrawn.empty());
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); }));
  CXProfile().DualOrderDialogs = true;
  bool buyAlone = false, okAlone = true, okBoth = false;
  Modals.Drive([&](TForm& form) {
    ASSERT_NE(dynamic_cast<TdlgDualOrder*>(&form), nullptr);
    const auto fill = [&](const QString& side, const char* price, const char* quantity) {
      Child<TVynLookupCombo>(&form, "frmTrdAcc" + side + ".lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
      Fill(&form, "frmPrice" + side + ".edPrice", price);
      Fill(&form, "frmQty" + side + ".edQty", quantity);
      dynamic_cast<TdlgDualOrder&>(form).UpdateActions();
    };
    fill("Buy", "92", "2");
    buyAlone = Child<QWidget>(&form, "Buy")->isEnabled() && !Child<QWidget>(&form, "Sell")->isEnabled();
    okAlone = Child<QWidget>(&form, "Ok")->isEnabled();
    fill("Sell", "93", "1");
    okBoth = Child<QWidget>(&form, "Ok")->isEnabled();
    Click(&form, "WithdrawBuy");
    Click(&form, "Ok");
  });
  Modals.Answer(mrYes);
  Modals.Answer(mrYes);
  Press(Main->focusWidget(), "F2");

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 3; }));
  EXPECT_TRUE(buyAlone);
  EXPECT_FALSE(okAlone);
  EXPECT_TRUE(okBoth);
  std::vector<std::string> sent;
  for (const auto& transaction : Simulator.Transactions()) {
    if (transaction.name == "WD_ORDERS" || transaction.name == "ORDER") {
      sent.push_back(transaction.name + " " + transaction.params.at("BUYSELL"));
    }
  }
  EXPECT_THAT(sent, ElementsAre("ORDER B", "WD_ORDERS B", "ORDER B", "ORDER S"));
  const auto withdrawal = Simulator.Transactions("WD_ORDERS").at(0).params;
  EXPECT_EQ(withdrawal.at("SECCODE"), "USDRUB_TOM");
  EXPECT_EQ(Simulator.Select("ORDERS", {{"ORDERNO", withdrawn}}).at(0).at("STATUS"), "W");
  EXPECT_EQ(Simulator.Transactions("ORDER")[2].params.at("PRICE"), "93");
  EXPECT_EQ(Simulator.Transactions("ORDER")[2].params.at("PRICEYIELDENTERTYPE"), "P");
}

TEST_F(OrderEntry, FillsOnlyTheSideOfACopiedOrderInTheTwoSidedDialog) {
  SellWithoutADialog();
  ASSERT_TRUE(WaitFor([this] { return ActiveOrders().size() == 1; }));
  ShowActive(Main.Get());
  Action("Orders").Execute();
  ASSERT_TRUE(WaitFor([this] { return Focus({{"BUYSELL", "S"}}) && Action("CopyOrder").isEnabled(); }));
  CXProfile().DualOrderDialogs = true;
  QStringList shown;
  Modals.Drive([&](TForm& form) {
    for (const char* field : {"frmPriceBuy.edPrice", "frmQtyBuy.edQty", "frmPriceSell.edPrice", "frmQtySell.edQty"}) {
      shown << TextOf(&form, field);
    }
    Click(&form, "Cancel");
  });
  Action("CopyOrder").Execute();

  EXPECT_THAT(shown, ElementsAre("", "", "93.0000", "3"));
}

TEST_F(OrderEntry, LetsTheUserChooseTwoSidedDialogsInThePreferences) {
  EXPECT_FALSE(CXProfile().DualOrderDialogs);
  Modals.Drive([](TForm& form) {
    Click(&form, "OrderOptions.DualOrderDialogs");
    Click(&form, "Ok");
  });
  Action("Preferences").Execute();

  EXPECT_TRUE(CXProfile().DualOrderDialogs);
  EXPECT_TRUE(CXProfile().CloseOnSuccess);
  Modals.Drive([](TForm& form) {
    EXPECT_TRUE(Child<QCheckBox>(&form, "OrderOptions.DualOrderDialogs")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(&form, "OrderOptions.ShowQuantityFirst")->isEnabled());
    Click(&form, "OrderOptions.DualOrderDialogs");
    Click(&form, "Cancel");
  });
  Action("Preferences").Execute();
  EXPECT_TRUE(CXProfile().DualOrderDialogs) << "Cancel stores nothing";
}

TEST_F(OrderEntry, LetsTheUserSetTheTurboTimeoutsAmongTheAdvancedOptions) {
  QStringList shown;
  Modals.Drive([&](TForm& form) {
    auto* lock = Child<QSpinBox>(&form, "edLockTimeout");
    if (Child<QWidget>(&form, "AdvancedPage")->isAncestorOf(lock))
      shown << lock->text() << TextOf(&form, "edOffTimeout");
    // More than a day stays as typed, and OK waits for it.
    Fill(lock, "90000");
    EXPECT_EQ(lock->text(), "90000");
    EXPECT_FALSE(Child<QWidget>(&form, "Ok")->isEnabled());
    Fill(lock, "0");
    Fill(&form, "edOffTimeout", "120");
    Click(&form, "Ok");
  });
  Action("Preferences").Execute();

  EXPECT_THAT(shown, ElementsAre("60", "300"));
  EXPECT_EQ(CXProfile().TurboModeLockTimeout, 0);
  EXPECT_EQ(CXProfile().TurboModeOffTimeout, 120);
}

TEST_F(OrderEntry, PutsTheQuantityAboveThePriceInBothBoxesWhenTheProfileAsks) {
  CXProfile().DualOrderDialogs = true;
  CXProfile().ShowQuantityFirst = true;
  std::vector<bool> quantityFirst;
  Modals.Drive([&](TForm& form) {
    for (const char* side : {"Buy", "Sell"}) {
      const QWidget* price = Child<QWidget>(&form, QString("frmPrice") + side);
      const QWidget* quantity = Child<QWidget>(&form, QString("frmQty") + side);
      quantityFirst.push_back(quantity->y() < price->y());
    }
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "F2");

  EXPECT_THAT(quantityFirst, ElementsAre(true, true));
}

TEST_F(OrderEntry, KeepsOrdersDealsAndTheirSwapsInPacketsOfTheirOwn) {
  std::vector<std::string> pages;
  Modals.Drive([&](TForm& form) {
    const auto* tabs = Child<QTabWidget>(&form, "Packets");
    for (int index = 0; index < tabs->count(); ++index) {
      const auto* page = qobject_cast<const TfrmOrderPacket*>(tabs->widget(index));
      pages.push_back(page ? page->TransName().toStdString() : "");
    }
    Click(&form, "Cancel");
  });
  Action("OrderPacket").Execute();

  EXPECT_THAT(pages, ElementsAre("ORDER", "ORDER_SWAP", "NEGDEAL", "NEGDEAL_SWAP"));
}

TEST_F(OrderEntry, LoadsIntoADealsPacketOnlyTheDealsOfItsKind) {
  const auto rows = LoadPacket("NEGDEAL_SWAP",
                               "SECBOARD\tSECCODE\tBUYSELL\tPRICE\tQUANTITY\tCPFIRMID\n"
                               "CNGD\tUSD_TODTOM\tB\t0.03\t10\tHRBR00200000\n"
                               "CNGD\tUSDRUB_TOM\tS\t92.5\t10\tHRBR00200000\n");

  // The spot deal is refused.
  ASSERT_THAT(rows, SizeIs(1));
  EXPECT_EQ(rows[0]->AsString("SECCODE"), "USD_TODTOM");
}

TEST_F(OrderEntry, GivesALoadedPacketRowTheUsersFirmAsTheFirmOfItsAccount) {
  const auto rows =
      LoadPacket("ORDER",
                 "SECBOARD\tSECCODE\tBUYSELL\tPRICE\tQUANTITY\tMKTLIMIT\tSPLITFLAG\tPRICEYIELDENTERTYPE\tACCOUNT\n"
                 "DVNQ\tUSDRUB_TOM\tB\t92\t1\tL\tS\tP\tNRTH001CURR0\n");

  ASSERT_THAT(rows, SizeIs(1));
  EXPECT_EQ(rows[0]->AsString("TRDACCFIRMID"), simulator::kTrader.firm);
}

TEST_F(OrderEntry, ShowsThePricesOfAPacketWithTheDecimalsOfTheirInstruments) {
  const auto rows =
      LoadPacket("ORDER",
                 "SECBOARD\tSECCODE\tBUYSELL\tPRICE\tQUANTITY\tMKTLIMIT\tSPLITFLAG\tPRICEYIELDENTERTYPE\tACCOUNT\n"
                 "DVNQ\tUSDRUB_TOM\tB\t92.1\t1\tL\tS\tP\tNRTH001CURR0\n"
                 "DVNQ\tEURUSD_SPT\tS\t1.08\t1\tL\tS\tP\tNRTH001CURR0\n");

  ASSERT_THAT(rows, SizeIs(2));
  EXPECT_EQ(rows[0]->Format("PRICE"), "92.1000");
  EXPECT_EQ(rows[1]->Format("PRICE"), "1.08000");
}

TEST_F(OrderEntry, LoadsSwapPacketRowsWithoutTheModesThatASwapOrderAlwaysHas) {
  // Neither kind of packet needs the account, which may come from the firm.
  const QByteArray modeless = "SECBOARD\tSECCODE\tBUYSELL\tPRICE\tQUANTITY\n";
  std::map<std::string, size_t> loaded;
  for (const auto& [kind, security] : {std::pair{"ORDER_SWAP", "USD_TODTOM"}, std::pair{"ORDER", "USDRUB_TOM"}}) {
    loaded[kind] = LoadPacket(kind, modeless + "DVNQ\t" + security + "\tB\t0.03\t1\n").size();
  }

  EXPECT_THAT(loaded, ElementsAre(Pair("ORDER", 0), Pair("ORDER_SWAP", 1)));
}

TEST_F(OrderEntry, OffersToSaveToAPacketOnlyTheMarkedRowsOfAWindowWhoseRowsAPacketTakes) {
  IVynBrowser* securities = Main->GetActiveBrowser();
  securities->GetSelection()->Append(securities->GetGridView()->Records()[0]);
  Main->UpdateActions();
  EXPECT_FALSE(Action("SaveToPacket").isEnabled());
  EXPECT_FALSE(Action("AcceptPacket").isEnabled());

  ASSERT_FALSE(PlaceOrder("92", "2").empty());
  IVynBrowser* orders = Main->GetActiveBrowser();
  orders->GetSelection()->Append(orders->GetGridView()->Records()[0]);
  Main->UpdateActions();
  EXPECT_TRUE(Action("SaveToPacket").isEnabled());
  EXPECT_FALSE(Action("AcceptPacket").isEnabled()) << "an own order is accepted by no packet";
}

TEST_F(OrderEntry, SavesTheMarkedOwnOrdersToTheirPacketAndOpensItsPage) {
  const std::string first = PlaceOrder("92", "2");
  ASSERT_FALSE(first.empty());
  SellWithoutADialog();
  IVynBrowser* orders = Main->GetActiveBrowser();
  ASSERT_TRUE(WaitFor([&] { return orders->GetGridView()->Records().Count() == 2; }));
  for (TVynRecord* row : orders->GetGridView()->Records()) orders->GetSelection()->Append(row);
  ASSERT_TRUE(WaitFor([this] { return Action("SaveToPacket").isEnabled(); }));

  QString dialogClass, page;
  std::vector<std::string> rows;
  Modals.Drive([&](TForm& form) {
    dialogClass = form.metaObject()->className();
    Click(&form, "Ok");
  });
  Modals.Answer(mrClose);
  Modals.Drive([&](TForm& form) {
    const auto* pages = Child<QTabWidget>(&form, "Packets");
    page = pages->tabText(pages->currentIndex());
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "Ctrl+Shift+F2");

  EXPECT_EQ(dialogClass, "salvent::TdlgStoreOrdersToPacket");
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("2 orders added to packet"));
  EXPECT_EQ(page, TranslateConst("PktOrders"));
  const TVynTable& packet = *Main->MainStore().Tables().GetTable("SYS_PKT_ORDER");
  for (const TVynRecord* row : packet.Records()) {
    rows.push_back(
        QStringList{row->AsString("BUYSELL"), row->Format("PRICE"), row->AsString("QUANTITY")}.join(' ').toStdString());
  }
  EXPECT_THAT(rows, UnorderedElementsAre("B 92.0000 2", "S 93.0000 3"));
}

/// The practice trader, with Russian chosen.
struct OrderEntryInRussian : OrderEntry {
  void SetUp() override {
    Settings().Globals().Language = "Russian";
    OrderEntry::SetUp();
  }
};

TEST_F(OrderEntryInRussian, SavesOwnOrdersToAPacketInADialogOfItsLanguage) {
  ASSERT_FALSE(PlaceOrder("92", "2").empty());
  IVynBrowser* orders = Main->GetActiveBrowser();
  orders->GetSelection()->Append(orders->GetGridView()->Records()[0]);
  ASSERT_TRUE(WaitFor([this] { return Action("SaveToPacket").isEnabled(); }));
  Modals.Drive([&](TForm& form) {
    Settle();
    Picture(&form, "save-to-packet-russian");
    EXPECT_EQ(EnglishTexts(form).join('\n').toStdString(), "");
    EXPECT_THAT(ClippedTexts(form), IsEmpty());
    Click(&form, "Cancel");
  });
  Press(Main->focusWidget(), "Ctrl+Shift+F2");
}

TEST_F(OrderEntryInRussian, AsksWhetherToGoOnLoadingAPacketAndShowsTheStatusOfARefusedRowWhole) {
  Settings().Profile().OrderPacketSettings.AskConfirmation = false;
  const QString path = TestSettings.Folder + "refused.txt";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "SECBOARD\tSECCODE\tBUYSELL\tPRICE\tQUANTITY\tMKTLIMIT\tSPLITFLAG\tPRICEYIELDENTERTYPE\tACCOUNT\n"
      "DVNQ\tUSDRUB_TOM\tB\tabc\t1\tL\tS\tP\tNRTH001CURR0\n"
      "DVNQ\tUSDRUB_TOM\tB\t92\t1\tL\tS\tP\tNOBODY\n");
  file.close();
  ScriptedPrompts prompts;
  prompts.Answers = {mrYes};
  QStringList cut;
  Modals.Drive([&](TForm& editor) {
    const auto pages = editor.findChildren<TfrmOrderPacket*>();
    const auto page = std::ranges::find(pages, "ORDER", &TfrmOrderPacket::TransName);
    ASSERT_NE(page, pages.end());
    Child<QTabWidget>(&editor, "Packets")->setCurrentWidget(*page);
    Modals.ChooseFile(path, 2);
    Click(Child<QPushButton>(*page, "Load"));
    Modals.Drive([](TForm& run) {
      Click(&run, "StartStop");
      ASSERT_TRUE(WaitFor([&] { return TextOf(&run, "ErrorsNum") == "1"; }));
      Click(&run, "Close");
    });
    Click(&editor, "ExecuteAll");
    Settle();
    EXPECT_TRUE(WaitFor([&] { return (cut = CutCells(editor)).isEmpty(); })) << cut.join('\n').toStdString();
    Click(&editor, "Cancel");
  });
  Action("OrderPacket").Execute();

  ASSERT_FALSE(prompts.Shown.empty());
  EXPECT_EQ(prompts.Shown[0].message, "Продолжить загрузку пакета?");
}

TEST_F(OrderEntryInRussian, ShowsTheLargestQuantityAndValueWhole) {
  const QStringList cut = CutFiguresOfTheLargestOrder("ru");
  EXPECT_THAT(cut, IsEmpty()) << cut.join('\n').toStdString();
}

TEST_F(OrderEntryInRussian, ShowsTheCommissionOfTheOrderAndOfItsTradeThatTheDialogWorkedOutBeforeSending) {
  EXPECT_THAT(CommissionsOfAFilledBid(), ElementsAre("9,24", "9,24", "9,24"));
}

TEST_F(OrderEntryInRussian, NamesTheOrderToWithdrawByItsNumberOnceAndItsSideInWords) {
  const std::string number = PlaceOrder("92", "2");
  ASSERT_FALSE(number.empty());
  ASSERT_TRUE(WaitFor([this] { return Action("WdOrders").isEnabled(); }));
  const PromptsInDialogs prompts;
  // The question, answered yes, and then the exchange's reply, each as the trader reads it.
  QStringList read;
  for (const auto& [picture, answer] :
       {std::pair{"withdrawal-question-russian", mrYes}, {"withdrawal-russian", mrClose}}) {
    Modals.Drive([&read, picture, answer](TForm& form) {
      Settle();
      Picture(&form, picture);
      read << VisibleTexts(&form).join('\n');
      ClickButtonWithResult(form, answer);
    });
  }
  Press(Main->focusWidget(), "Ctrl+Del");
  ASSERT_TRUE(WaitFor([&] { return read.size() == 2; }));
  // The number stands apart from its sign, on the same line: the question and the exchange write it alike.
  EXPECT_THAT(read[0].toStdString(), HasSubstr("снять заявку №\u00A0" + number + " USDRUB_TOM Покупка 2"));
  EXPECT_THAT(read[1].toStdString(), HasSubstr("Заявка №\u00A0" + number + " снята"));
  EXPECT_TRUE(WaitFor([this] { return ActiveOrders().empty(); }));
}

// A client's type in Russian is far longer than its one-letter code.
TEST_F(OrderEntryInRussian, ShowsTheRowsOfEveryDropDownOfItsOrderDialogsWhole) {
  const struct {
    const char* security;
    bool dual;
  } cases[] = {{"USDRUB_TOM", false}, {"USDRUB_TOM", true}, {"USD_TODTOM", false}, {"USD_TODTOM", true}};
  QStringList cut;
  for (const auto& [security, dual] : cases) {
    // The dropped lists took the activation from the main window.
    ShowActive(Main.Get());
    ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", security}}); }));
    CXProfile().DualOrderDialogs = dual;
    Modals.Drive([&](TForm& form) {
      Settle();
      for (const QString& list : CutDropDowns(form)) cut << QString("%1 %2: %3").arg(security).arg(dual).arg(list);
      Press(&form, "Escape");
    });
    Press(Main->focusWidget(), "F2");
    ASSERT_TRUE(WaitFor([&] { return !QApplication::activeModalWidget(); }));
  }
  EXPECT_THAT(cut, IsEmpty()) << cut.join('\n').toStdString();
}

// The near leg of a swap sells what the far leg buys back, and the tabs of the swap's dialogs say so in either form.
TEST_F(OrderEntryInRussian, ShowsTheSwapOrderDialogsInRussianWithBothLegsOnTheirTabs) {
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USD_TODTOM"}}); }));
  QStringList english;
  QStringList sides;
  for (const bool dual : {false, true}) {
    CXProfile().DualOrderDialogs = dual;
    Modals.Drive([&, dual](TForm& form) {
      Settle();
      Picture(&form, dual ? "swap-dual-russian" : "swap-russian");
      english << EnglishTexts(form);
      if (dual) {
        for (const char* box : {"BuyBox", "SellBox"}) sides << Child<QGroupBox>(&form, box)->title().trimmed();
        for (const char* button : {"Buy", "Sell"}) sides << Child<QAbstractButton>(&form, button)->text();
      } else {
        const auto* tabs = Child<QTabBar>(&form, "BuySell");
        for (int tab = 0; tab < tabs->count(); ++tab) sides << tabs->tabText(tab);
      }
      Click(&form, "Cancel");
    });
    Press(Main->focusWidget(), "F2");
  }

  EXPECT_EQ(english.join('\n').toStdString(), "");
  EXPECT_THAT(sides, ElementsAre("Продажа/Покупка", "Покупка/Продажа", "Продажа/Покупка", "Покупка/Продажа",
                                 "Продать/Купить", "Купить/Продать"));
}

TEST_F(OrderEntryInRussian, SaysWhyTheExchangeRefusesAPurchaseBeyondWhatTheAccountHasFunded) {
  Simulator.Execute(simulator::kManager.id, "SET_BANKACC_FULLCOVERED",
                    {{"BANKACCID", "NRTH00100001"}, {"FULLCOVEREDBUY", "Y"}});
  QStringList clipped;
  // 5406 lots at 92.5 cost 500,055,000 roubles, of which the account holds 500 million.
  const QString refusal = RefusalOf(simulator::kTrader.account, "92.5", "5406", "prefunding-refusal-russian", clipped);

  EXPECT_THAT(refusal.toStdString(),
              AllOf(HasSubstr("Расчётному коду 'NRTH00100001' запрещена торговля без полного предварительного "
                              "депонирования: его плановая позиция в RUB упала бы до"),
                    HasSubstr("ниже 0,00")));
  EXPECT_THAT(clipped, IsEmpty());
  EXPECT_THAT(ActiveOrders(), IsEmpty());
}

/// A sponsored client, in either language.
struct SponsoredOrderEntry : OrderEntry, WithParamInterface<const char*> {
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    LogOn(simulator::kClient1);
    ChooseTheDollar();
  }
};

TEST_P(SponsoredOrderEntry, SaysWhyTheExchangeRefusesAnOrderFromAnAccountThatHisRestrictionsKeepToAnotherBoard) {
  const bool russian = QString(GetParam()) == "Russian";
  // His account is kept to the negotiated deals board in place of the order book.
  for (const auto& [board, status] : {std::pair{"DVNQ", "D"}, std::pair{"CNGD", "A"}}) {
    Simulator.Execute(simulator::kFirmAdmin.id, "SET_U_TRDACC_BOARD_RESTR",
                      {{"FIRMID", simulator::kClient1.firm},
                       {"SMALIMITSOWNERTYPE", "U"},
                       {"USERID", simulator::kClient1.id},
                       {"TRDACCID", simulator::kClient1.account},
                       {"BOARDID", board},
                       {"USERLIMITSTATUS", status}});
  }
  QStringList clipped;
  const QString refusal =
      RefusalOf(simulator::kClient1.account, "92.5", "1", QString("account-board-refusal-") + GetParam(), clipped);

  EXPECT_THAT(
      refusal.toStdString(),
      HasSubstr(russian ? "Пользователю CLIENT1 запрещено торговать в режиме DVNQ по торговому счёту 'NRTH001CURR0'"
                        : "CLIENT1 may not trade on board DVNQ for trading account 'NRTH001CURR0'"));
  EXPECT_THAT(clipped, IsEmpty());
  EXPECT_THAT(Simulator.Select("ORDERS", {{"USERID", simulator::kClient1.id}}), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Languages, SponsoredOrderEntry, Values("English", "Russian"),
                         [](const auto& language) { return std::string(language.param); });

TEST_F(OrderEntry, SendsASwapOrderAsALimitOrderAtSplitPrices) {
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USD_TODTOM"}}); }));
  QString caption;
  Modals.Drive([&](TForm& form) {
    caption = form.windowTitle();
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "-0.01");
    Fill(&form, "frmQty.edQty", "2");
    Picture(&form, "swap");
    Click(&form, "Ok");
  });
  Modals.Answer(mrYes);
  Press(Main->focusWidget(), "F2");

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER_SWAP").size() == 1; }));
  EXPECT_EQ(caption, "Enter SWAP Order");
  const auto sent = Simulator.Transactions("ORDER_SWAP")[0].params;
  EXPECT_EQ(sent.at("SECCODE"), "USD_TODTOM");
  EXPECT_EQ(sent.at("PRICE"), "-0.01");
  EXPECT_EQ(sent.at("MKTLIMIT"), "L");
  EXPECT_EQ(sent.at("SPLITFLAG"), "S");
  EXPECT_EQ(sent.at("PRICEYIELDENTERTYPE"), "P");
}

TEST_F(OrderEntry, ShowsASwapsValueOnOneLineAndKeepsTheRowsOfTheTwoBoxesInLine) {
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USD_TODTOM"}}); }));
  QString value;
  std::vector<int> lines;
  QStringList clipped;
  std::vector<int> offsets;
  for (const QString side : {"", "Buy"}) {
    CXProfile().DualOrderDialogs = !side.isEmpty();
    Modals.Drive([&](TForm& form) {
      // The sell side of the two-sided dialog is left empty, so its information is a line shorter.
      Fill(&form, "frmQty" + side + ".edQty", "250");
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      const auto* info = Child<QLabel>(&form, "frmQty" + side + ".LotSize");
      value = info->text().section(u'\n', 1);
      const QFontMetrics metrics(info->font());
      const int flags = int(info->alignment()) | (info->wordWrap() ? Qt::TextWordWrap : 0);
      lines.push_back(metrics.boundingRect(info->contentsRect(), flags, info->text()).height() / metrics.lineSpacing());
      clipped += ClippedTexts(*Child<QWidget>(&form, "frmQty" + side));
      if (!side.isEmpty()) {
        for (const char* row : {"frmHidden%1", "frmPosition%1", "frmTrdAccFirm%1"}) {
          const auto top = [&](const char* box) { return Child<QWidget>(&form, QString(row).arg(box))->y(); };
          offsets.push_back(top("Sell") - top("Buy"));
        }
      }
      Picture(&form, side.isEmpty() ? "swap-value" : "swap-dual");
      Click(&form, "Cancel");
    });
    Press(Main->focusWidget(), "F2");
  }

  EXPECT_EQ(value, "Value: 25,000,000 US dollar");
  EXPECT_THAT(lines, Each(2)) << "the lot size, and the value with its currency";
  EXPECT_THAT(clipped.join("\n").toStdString(), IsEmpty());
  EXPECT_THAT(offsets, Each(0));
}

TEST_F(OrderEntry, SaysThatAnOrderWhoseAnswerWasLostMayHaveRunAndLaterWhetherItDid) {
  using simulator::Fault;
  using simulator::Request;
  // The link is cut as the answer goes out, or before the order reaches the exchange; the client library logs on
  // again and sends the order once more, and then the link fails again, so that the terminal gives the server up.
  const struct {
    const char* name;
    std::vector<Fault> faults;
    TQELResult code;
    bool ran;
  } cases[] = {
      {"the resent order's link is cut too",
       {Fault::DropAfter().On(Request::Transaction), Fault::DropAfter().On(Request::Transaction)},
       QEL_TOOSLOW,
       true},
      {"the logon after the cut is refused",
       {Fault::DropAfter().On(Request::Transaction), Fault::Refuse(simulator::Status::BadRequest).On(Request::Relogon)},
       QEL_CONNREJECTED,
       true},
      {"neither try reaches the exchange",
       {Fault::DropBefore().On(Request::Transaction), Fault::DropBefore().On(Request::Transaction)},
       QEL_TOOSLOW,
       false},
  };
  const PromptsInDialogs prompts;
  for (const auto& [name, faults, code, ran] : cases) {
    SCOPED_TRACE(name);
    const std::size_t runs = Simulator.Select("ORDERS", {{"USERID", simulator::kTrader.id}}).size();
    for (const Fault& fault : faults) Simulator.Trading().Inject(fault);
    Modals.Clear();
    EnterOrder("92", "3");
    ASSERT_TRUE(WaitFor([this] { return Main->Session.OfflineMode; }));
    Settle();

    EXPECT_EQ(Simulator.Select("ORDERS", {{"USERID", simulator::kTrader.id}}).size(), runs + (ran ? 1 : 0));
    EXPECT_FALSE(QApplication::activeModalWidget());
    const QString told = Modals.Texts().join('\n');
    EXPECT_THAT(told.toStdString(), HasSubstr("Outcome unknown"));
    EXPECT_THAT(told.toStdString(), HasSubstr("Don't send it again"));
    EXPECT_THAT(told.toStdString(), HasSubstr(QString("Error Code:\t%1\n").arg(code).toStdString()));
    const TVynTable& log = *Main->MainStore().Tables().GetTable("SYS_TRANSLOG");
    const QString logged = log.Records().Last()->AsString("TRANSACTION");
    EXPECT_EQ(log.Records().Last()->AsString("STATUS"), "");
    EXPECT_THAT(log.Records().Last()->AsString("MESSAGE").toStdString(), StartsWith("Outcome unknown"));
    const int number = log.Records().Last()->AsInteger("TRANSNO");

    // Once the trader is back, the terminal finds the order by what it was sent with.
    Modals.Clear();
    LogOff();
    LogOn();
    // Unless the terminal has told it meanwhile.
    if (!Modals.Texts().join('\n').contains("What became of the order")) {
      Modals.Drive([=](TForm& form) {
        Picture(&form, ran ? "lost-answer-found" : "lost-answer-found-not-run");
        form.SetModalResult(mrClose);
      });
    }
    ASSERT_TRUE(WaitFor([this] { return Modals.Texts().join('\n').contains("What became of the order"); }));
    const std::vector<simulator::TextRecord> orders = Simulator.Select("ORDERS", {{"USERID", simulator::kTrader.id}});
    EXPECT_THAT(Modals.LastText().toStdString(),
                HasSubstr(ran ? "Buy 3 USDRUB_TOM at 92.0000 ran: it is order " + orders.back().at("ORDERNO")
                              : "Buy 3 USDRUB_TOM at 92.0000 did not run. You may send it again."));
    const TVynRecord* row = Main->MainStore().Tables().GetTable("SYS_TRANSLOG")->Records().Find({number});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->AsString("TRANSACTION"), logged);
    EXPECT_EQ(row->AsString("STATUS"), ran ? "Y" : "N");
    ChooseTheDollar();
  }
}

TEST_F(OrderEntry, FindsOutAtOnceWhetherAnOrderRanWhenItsLinkWasMadeAgainToAnotherGateway) {
  const PromptsInDialogs prompts;
  Simulator.Trading().Inject(simulator::Fault::DropAfter().On(simulator::Request::Transaction).AsAnotherServer());
  EnterOrder("92", "3");

  ASSERT_TRUE(WaitFor([this] { return Modals.Texts().join('\n').contains("What became of the order"); }));
  const QString told = Modals.Texts().join('\n');
  EXPECT_THAT(told.toStdString(), HasSubstr("Outcome unknown"));
  EXPECT_THAT(told.toStdString(), HasSubstr("[916]"));
  EXPECT_THAT(told.toStdString(),
              HasSubstr("Buy 3 USDRUB_TOM at 92.0000 ran: it is order " + ActiveOrders()[0].at("ORDERNO")));
  EXPECT_EQ(Main->UlmarManager().State(), kcsConnected);
  EXPECT_EQ(Main->MainStore().Tables().GetTable("SYS_TRANSLOG")->Records().Last()->AsString("STATUS"), "Y");
}

TEST_F(OrderEntry, KeepsEveryControlOfItsDialogsWithinReachOnAShortScreen) {
  const struct {
    QScreen* screen;
    const char* security;
    bool dual;
  } cases[] = {{QGuiApplication::primaryScreen(), "USDRUB_TOM", false},
               {&LaptopScreen(), "USDRUB_TOM", false},
               {&LaptopScreen(), "USD_TODTOM", false},
               {&LaptopScreen(), "USDRUB_TOM", true}};
  QStringList faults;
  for (const auto& [screen, security, dual] : cases) {
    const QRect workArea = screen->availableGeometry();
    Main->SetBounds(workArea);
    ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", security}}); }));
    CXProfile().DualOrderDialogs = dual;
    const bool tall = screen == QGuiApplication::primaryScreen();
    const bool sent = !tall && !dual && security == QString("USDRUB_TOM");
    Modals.Drive([&](TForm& form) {
      const QString name = QString("%1 on %2: ").arg(form.metaObject()->className(), screen->name());
      if (!workArea.contains(form.frameGeometry())) faults << name + "off the screen";
      // A laptop holds the one-sided dialogs whole.
      if ((tall || !dual) && TBodyScroller::Of(form)) faults << name + "scrolls";
      for (const char* button : {"Ok", "Cancel"}) {
        if (!InSight(Child(&form, button))) faults << name + button + " out of sight";
      }
      // The focus goes through every control to the buttons, and each shows as the focus reaches it. The last one
      // brings the figures below it along.
      const TBodyScroller* scroller = TBodyScroller::Of(form);
      bool endShown = true;
      QWidget* cancel = Child(&form, "Cancel");
      for (int tab = 0; tab < 100 && form.focusWidget() != cancel; ++tab) {
        Press(&form, "Tab");
        QWidget* focused = form.focusWidget();
        if (!InSight(focused)) faults << name + focused->objectName() + " out of sight";
        if (scroller && scroller->isAncestorOf(focused)) {
          endShown = scroller->verticalScrollBar()->value() == scroller->verticalScrollBar()->maximum();
        }
      }
      if (!endShown) faults << name + "the end out of sight";
      Picture(&form, QString("fit-%1-%2%3").arg(screen->name(), security, dual ? "-dual" : ""));
      if (!sent) return Press(&form, "Escape");

      Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
      Fill(form.findChild<TfrmTransElemPricePML*>()->PriceEdit(), "92");
      Fill(&form, "frmQty.edQty", "3");
      Press(Child(&form, "frmQty.edQty"), "Return");
    });
    if (sent) Modals.Answer(mrYes);
    Press(Main->focusWidget(), "F2");
    ASSERT_TRUE(WaitFor([&] { return !QApplication::activeModalWidget(); }));
  }

  EXPECT_THAT(faults.join("\n").toStdString(), IsEmpty());
  EXPECT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 1; }));
}

}  // namespace
}  // namespace salvent
