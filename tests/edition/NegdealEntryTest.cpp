#include <optional>

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gmock/gmock.h>

#include "edition/books/NegdealbookCX.h"
#include "edition/dialogs/DualNegdealDialogs.h"
#include "edition/dialogs/NegdealDialogs.h"
#include "edition/dialogs/OrderInfoDialogs.h"
#include "edition/dialogs/TransferDialogs.h"
#include "edition/dialogs/WdConditionDialogs.h"
#include "edition/negdeals/OtctResponseManager.h"
#include "engine/UlmarManager.h"
#include "foundation/utils/MoneyFormat.h"
#include "market/settings/CXSettings.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/views/VynView.h"
#include "tests/edition/support/NegdealEntry.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/edits/Refusal.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// The trader of Harbour Brokers, which clears for Larchfield Trust.
struct ClearingFirmDeals : NegdealEntry {
  void SetUp() override {
    User = &simulator::kRival;
    NegdealEntry::SetUp();
  }
};

TEST_F(ClearingFirmDeals, RejectTheDealsOfferedToAFirmThatItClearsForAndWithdrawThoseThatItSent) {
  const std::string offered = Offer(simulator::kTrader, "S", simulator::kTrustee.firm);
  const std::string sent = Offer(simulator::kTrustee, "B", simulator::kTrader.firm);
  TfrBaseBrowse* deals = ShowRow("Negdeals", {{"DEALNO", QString::fromStdString(offered)}});
  ASSERT_NE(deals, nullptr);
  // Harbour sees the settlement accounts of Larchfield once they have come.
  ASSERT_TRUE(WaitFor([&] { return RowMenuItemEnabled(deals, "&Reject Negdeal"); }));
  EXPECT_FALSE(RowMenuItemEnabled(deals, "&Withdraw Negdeal"));
  Main->UpdateActions();
  EXPECT_FALSE(Action("NegdealWd").isEnabled());
  Modals.Answer(mrYes);
  ChooseFromRowMenu(deals, "&Reject Negdeal");
  ASSERT_TRUE(WaitFor([&] { return StatusOf(offered) == "R"; }));

  ASSERT_TRUE(WaitFor([&] { return Focus({{"DEALNO", QString::fromStdString(sent)}}); }));
  EXPECT_FALSE(RowMenuItemEnabled(deals, "&Reject Negdeal"));
  Modals.Answer(mrYes);
  ChooseFromRowMenu(deals, "&Withdraw Negdeal");
  ASSERT_TRUE(WaitFor([&] { return StatusOf(sent) == "W"; }));
  EXPECT_THAT(Simulator.Transactions("WD_NEGDEAL"), SizeIs(2));
}

/// The trader with the boards over the counter chosen too.
struct OverTheCounter : NegdealEntry {
  void SetUp() override {
    Start();
    Settings().SetUserID(simulator::kTrader.id);
    Settings().Profile().SelectedBoards = {"DVNQ", "SDBP", "CNGD", "TRAN", "OTCT", "OTCF"};
    Settings().SetUserID({});
    NegdealEntry::SetUp();
    Followed().Timeout = std::chrono::minutes(1);
  }

  void TearDown() override {
    Followed().Timeout = std::chrono::seconds(1);
    NegdealEntry::TearDown();
  }

  static TOtctResponseManager& Followed() { return TOtctResponseManager::Instance(); }

  /// Enters a deal in dollars at that price with F2, and hands the open dialog to `then` once the exchange has
  /// answered it.
  void EnterDeal(const char* price, const std::function<void(QPointer<TForm>)>& then) {
    ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "OTCT"}, {"SECCODE", "USDRUB_TOM"}}); }));
    const std::size_t sent = Simulator.Transactions("NEGDEAL").size();
    Modals.Drive([&](TForm& dialog) {
      const auto* counterparty = Child<TVynLookupCombo>(&dialog, "frmCpFirm.lcCpFirm");
      EXPECT_EQ(counterparty->KeyValue(), Variant("KLZ000100000"));
      EXPECT_FALSE(counterparty->isEnabled());
      Fill(&dialog, "frmPrice.edPrice", price);
      Fill(&dialog, "frmQty.edQty", "5");
      ChooseAccount(dialog, "frmTrdAcc.lcTrdAcc", OwnAccount);
      Settle();
      Picture(&dialog, "negdeal-otc");
      EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
      Click(&dialog, "Ok");
      ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("NEGDEAL").size() == sent + 1 && Followed().Count(); }));
      then(&dialog);
    });
    Modals.Answer(mrYes);
    Press(Main->focusWidget(), "F2");
  }

  /// The dialog has ended, and closes as soon as control is back in its loop.
  static bool Closed(const QPointer<TForm>& dialog) { return !dialog || dialog->ModalResult() != mrNone; }
};

TEST_F(OverTheCounter, ShowsTheResultOfADealOnlyOnceTheCentralCounterpartyHasMatchedOrRejectedIt) {
  EnterDeal("92.5", [this](QPointer<TForm> dialog) {
    EXPECT_THAT(Simulator.Transactions("NEGDEAL").back().reply, StartsWith("(123) "));
    Simulator.Step(0);
    EXPECT_FALSE(Closed(dialog)) << "the deal is still to be answered";
    // The central counterparty takes a deal at the market's price a moment after it comes.
    EXPECT_TRUE(WaitFor([&] {
      Simulator.Step(0);
      return Closed(dialog);
    }));
  });
  const std::string matched = Simulator.Transactions("NEGDEAL").back().params.at("SECBOARD");
  EXPECT_EQ(matched, "OTCT");
  EXPECT_EQ(Simulator.Select("NEGDEALS", {{"SECBOARD", "OTCT"}}).at(0).at("STATUS"), "M");
  EXPECT_EQ(Followed().Count(), 0);

  // A deal far from the market is rejected, and its dialog stays open and says so.
  ScriptedPrompts prompts;
  EnterDeal("99", [this](QPointer<TForm> dialog) {
    EXPECT_TRUE(WaitFor([&] {
      Simulator.Step(0);
      return Followed().Count() == 0;
    }));
    EXPECT_FALSE(Closed(dialog));
    Click(dialog, "Cancel");
  });
  EXPECT_THAT(Messages(prompts), HasSubstr("The central counterparty has rejected negotiated deal #"));
  EXPECT_THAT(Messages(prompts), HasSubstr("too far from the market's. Check the price"));

  // Without an answer in time, the dialog hears what the exchange said.
  Followed().Timeout = std::chrono::milliseconds(1);
  EnterDeal("92.5", [](QPointer<TForm> dialog) { EXPECT_TRUE(WaitFor([&] { return Closed(dialog); })); });
  EXPECT_EQ(Simulator.Select("NEGDEALS", {{"SECBOARD", "OTCT"}}).back().at("STATUS"), "O");
}

TEST_F(NegdealEntry, OffersTheDealsTransfersAndQueriesInTheMenusAndGreysWhatNoRowAllows) {
  EXPECT_THAT(
      VisibleItems(Main->Menu("ActionMenu")),
      IsSupersetOf({"NegdealComplex", "NegdealComplexCP", "NegdealSwapComplex", "NegdealSwapComplexCP", "NegdealWd",
                    "NegdealReject", "NegdealEdit", "NegdealCopy", "NegdealWdCondition", "NegdealRejectCondition",
                    "WdOrdersCondition", "Transfer", "TransferComplex", "RiskTransfer"}));
  EXPECT_THAT(VisibleItems(Main->Menu("QueryMenu")), IsSupersetOf({"OneOrderInfo", "OrderInfo", "PriceLimits"}));
  EXPECT_THAT(VisibleItems(Main->Menu("TableMenu")), IsSupersetOf({"Negdealbook", "TransferOrders"}));
  // On an instrument's row no deal, order or transfer is chosen.
  Main->UpdateActions();
  for (const char* name : {"NegdealWd", "NegdealReject", "NegdealEdit", "NegdealCopy", "OrderInfo", "TransferInfo"})
    EXPECT_FALSE(Action(name).isEnabled()) << name;
  EXPECT_TRUE(Action("PriceLimits").isEnabled());
}

TEST_F(NegdealEntry, EntersADealOnTheBoardOfDealsWithF2AndTradesWhenTheCounterpartyAccepts) {
  QString caption;
  Modals.Drive([&](TForm& dialog) {
    caption = dialog.windowTitle();
    EXPECT_NE(dynamic_cast<TdlgTransNegdeal*>(&dialog), nullptr);
    Child<TVynLookupCombo>(&dialog, "frmCpFirm.lcCpFirm")->SetKeyValue(simulator::kRival.firm);
    Fill(&dialog, "frmPrice.edPrice", "92.51");
    Fill(&dialog, "frmQty.edQty", "7");
    ChooseAccount(dialog, "frmTrdAcc.lcTrdAcc", OwnAccount);
    ChooseAccount(dialog, "frmSettleCode.lcSettleCode", "T0");
    Settle();
    Picture(&dialog, "negdeal");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  Press(Main->focusWidget(), "F2");

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("NEGDEAL").size() == 1; }));
  const auto sent = Simulator.Transactions("NEGDEAL")[0];
  EXPECT_TRUE(sent.accepted) << sent.reply;
  EXPECT_EQ(caption, "Enter Negdeal / OTC Negdeal");
  EXPECT_EQ(sent.params.at("SECBOARD"), "CNGD");
  EXPECT_EQ(sent.params.at("BUYSELL"), "B");
  EXPECT_EQ(sent.params.at("CPFIRMID"), simulator::kRival.firm);
  EXPECT_EQ(sent.params.at("PRICE"), "92.51");
  EXPECT_EQ(sent.params.at("QUANTITY"), "7");
  EXPECT_EQ(sent.params.at("ACCOUNT"), OwnAccount);
  EXPECT_EQ(sent.params.at("SETTLECODE"), "T0");
  EXPECT_THAT(AllTexts(), HasSubstr("enter negdeal / OTC negdeal"));
  EXPECT_THAT(Simulator.Transactions("ORDER"), IsEmpty());

  // Harbour, with nobody logged on, accepts a second after it sees the deal.
  const std::string deal = Simulator.Select("NEGDEALS", {{"USERID", "TRADER"}}).at(0).at("DEALNO");
  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    const TVynRecord* row =
        Main->MainStore().Tables().GetTable("NEGDEALS")->Records().Find({QString::fromStdString(deal)});
    return row && row->AsString("STATUS") == "M";
  }));
  EXPECT_THAT(Simulator.Select("TRADES", {{"ORDERNO", deal}}), SizeIs(1));
}

TEST_F(NegdealEntry, WithdrawsRejectsChangesAndCopiesADealFromItsRow) {
  const std::string sent = Offer(simulator::kTrader, "S", simulator::kRival.firm);
  const std::string offered = Offer(simulator::kRival, "B", simulator::kTrader.firm);
  TfrBaseBrowse* deals = ShowRow("Negdeals", {{"DEALNO", QString::fromStdString(offered)}});
  ASSERT_NE(deals, nullptr);
  EXPECT_FALSE(RowMenuItemEnabled(deals, "&Withdraw Negdeal"));
  // A deal offered to the firm is accepted through a packet, and one that it sent is not.
  const QString acceptPacket = Action("AcceptPacket").text();
  EXPECT_TRUE(RowMenuItemEnabled(deals, acceptPacket));
  Confirm();
  ChooseFromRowMenu(deals, "&Reject Negdeal");
  ASSERT_TRUE(WaitFor([&] { return StatusOf(offered) == "R"; }));
  EXPECT_THAT(AllTexts(), HasSubstr("reject negdeal #" + offered));
  // The confirmation lists the deal, and not which of the firm's deals the transaction is to look among.
  EXPECT_EQ(Listing.join('\n').toStdString(), "Deal no.: " + offered);

  // The copy opens the deal's dialog filled with it, and enters a deal of its own.
  ASSERT_TRUE(WaitFor([&] { return Focus({{"DEALNO", QString::fromStdString(sent)}}); }));
  EXPECT_FALSE(RowMenuItemEnabled(deals, "&Reject Negdeal"));
  EXPECT_FALSE(RowMenuItemEnabled(deals, acceptPacket));
  QString copiedPrice, copiedSide;
  Modals.Drive([&](TForm& dialog) {
    copiedPrice = TextOf(&dialog, "frmPrice.edPrice");
    copiedSide = Child<QTabBar>(&dialog, "BuySell")->tabText(Child<QTabBar>(&dialog, "BuySell")->currentIndex());
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(deals, "Cop&y Negdeal...");
  EXPECT_EQ(copiedPrice, "92.5000");
  EXPECT_EQ(copiedSide, "Sell");

  // A change withdraws the deal, and enters it again with the changes.
  Modals.Drive([&](TForm& dialog) {
    EXPECT_THAT(dialog.windowTitle().toStdString(), HasSubstr(sent));
    Fill(&dialog, "frmQty.edQty", "12");
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  ChooseFromRowMenu(deals, "C&hange Negdeal...");
  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("NEGDEAL").size() == 1; }));
  EXPECT_EQ(StatusOf(sent), "W");
  EXPECT_EQ(Simulator.Transactions("NEGDEAL")[0].params.at("QUANTITY"), "12");
  EXPECT_EQ(Simulator.Transactions("NEGDEAL")[0].params.at("CPFIRMID"), simulator::kRival.firm);

  // The new one is withdrawn in turn, by Withdraw.
  const std::string changed = Simulator.Select("NEGDEALS", {{"QUANTITY", "12"}}).at(0).at("DEALNO");
  ASSERT_TRUE(WaitFor([&] { return Focus({{"DEALNO", QString::fromStdString(changed)}}); }));
  Listing.clear();
  Confirm();
  ChooseFromRowMenu(deals, "&Withdraw Negdeal");
  ASSERT_TRUE(WaitFor([&] { return StatusOf(changed) == "W"; }));
  EXPECT_EQ(Listing.join('\n').toStdString(), "Deal no.: " + changed);
  const auto withdrawals = Simulator.Transactions("WD_NEGDEAL");
  ASSERT_THAT(withdrawals, SizeIs(3));
  EXPECT_EQ(withdrawals[0].params.at("SENTRECV"), "R");
  EXPECT_EQ(withdrawals[2].params.at("DEALNO"), changed);

  // Withdraw, greyed for the deal withdrawn, says why when it is clicked all the same.
  ASSERT_TRUE(WaitFor([&] { return deals->GetCurrent() && deals->GetCurrent()->AsString("STATUS") == "W"; }));
  QMenu& menu = OpenRowMenu(deals);
  QAction* withdraw = &Action("NegdealWd");
  ASSERT_FALSE(withdraw->isEnabled());
  QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(withdraw).center());
  Settle();
  EXPECT_EQ(Main->findChild<QLabel*>("StatusText")->text().toStdString(),
            "Negdeal #" + changed + " is not active and can't be withdrawn.");
  EXPECT_THAT(Simulator.Transactions("WD_NEGDEAL"), SizeIs(3));
}

TEST_F(NegdealEntry, TradesAComplexDealBetweenTwoAccountsOfTheFirmFromTheActionMenu) {
  int tabs = 0;
  QString source, target;
  Modals.Drive([&](TForm& dialog) {
    tabs = Child<QTabBar>(&dialog, "BuySell")->count();
    Fill(&dialog, "frmPrice.edPrice", "92.5");
    Fill(&dialog, "frmQty.edQty", "20");
    ChooseAccount(dialog, "frmSource.lcTrdAcc", OwnAccount);
    ChooseAccount(dialog, "frmTarget.lcTrdAcc", ClientsAccount);
    ChooseAccount(dialog, "frmSettleCode.lcSettleCode", "T1");
    source = Child<QGroupBox>(&dialog, "frmSource.TrdAccBox")->title();
    target = Child<QGroupBox>(&dialog, "frmTarget.TrdAccBox")->title();
    Settle();
    Picture(&dialog, "negdeal-complex");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
  });
  Confirm();
  Action("NegdealComplex").trigger();

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("COMPLEX_NEGDEAL").size() == 1; }));
  const auto sent = Simulator.Transactions("COMPLEX_NEGDEAL")[0];
  EXPECT_TRUE(sent.accepted) << sent.reply;
  EXPECT_EQ(tabs, 1) << "only the sale from the source is entered between the firm's own accounts";
  EXPECT_EQ(source, " Sell from account");
  EXPECT_EQ(target, " Buy to account");
  EXPECT_EQ(sent.params.at("BUYSELL"), "S");
  EXPECT_EQ(sent.params.at("ACCOUNT"), OwnAccount);
  EXPECT_EQ(sent.params.at("CPACCOUNT"), ClientsAccount);
  EXPECT_EQ(sent.params.at("CPFIRMID"), simulator::kTrader.firm);
  // The confirmation names the board, tells which position is withdrawn and which assigned, and keeps the hidden
  // firm to itself.
  EXPECT_THAT(Listing.join('\n').toStdString(),
              AllOf(HasSubstr("Board: Negotiated deals"), HasSubstr("Position to withdraw: NRTH001CURR0"),
                    HasSubstr("Position to assign to: NRTH001CURR1"), Not(HasSubstr(simulator::kTrader.firm))));
  ASSERT_TRUE(WaitFor([this] { return Main->MainStore().Tables().GetTable("TRADES")->Records().Count() >= 2; }));
}

TEST_F(NegdealEntry, EntersASwapDealAndAComplexDealWithAMembersAccount) {
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "CNGD"}, {"SECCODE", "USD_TODTOM"}}); }));
  QStringList tabs;
  Modals.Drive([&](TForm& dialog) {
    EXPECT_NE(dynamic_cast<TdlgTransNegdealSwap*>(&dialog), nullptr);
    const auto* bar = Child<QTabBar>(&dialog, "BuySell");
    for (int index = 0; index < bar->count(); ++index) tabs += bar->tabText(index);
    Child<TVynLookupCombo>(&dialog, "frmCpFirm.lcCpFirm")->SetKeyValue(simulator::kRival.firm);
    Fill(&dialog, "frmPrice.edPrice", "0.03");
    Fill(&dialog, "frmQty.edQty", "2");
    ChooseAccount(dialog, "frmTrdAcc.lcTrdAcc", OwnAccount);
    ChooseAccount(dialog, "frmSettleCode.lcSettleCode", "T0T1");
    Settle();
    Picture(&dialog, "negdeal-swap");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  Press(Main->focusWidget(), "F2");
  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("NEGDEAL_SWAP").size() == 1; }));
  EXPECT_TRUE(Simulator.Transactions("NEGDEAL_SWAP")[0].accepted) << Simulator.Transactions("NEGDEAL_SWAP")[0].reply;
  EXPECT_THAT(tabs, ElementsAre("Sell/Buy", "Buy/Sell"));

  // With a member's account both directions are offered, and the member's firm is listed.
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "CNGD"}, {"SECCODE", "USDRUB_TOM"}}); }));
  int directions = 0;
  Modals.Drive([&](TForm& dialog) {
    auto* bar = Child<QTabBar>(&dialog, "BuySell");
    directions = bar->count();
    bar->setCurrentIndex(0);
    Fill(&dialog, "frmPrice.edPrice", "92.5");
    Fill(&dialog, "frmQty.edQty", "3");
    Child<TVynLookupCombo>(&dialog, "frmTrdAccFirm.lcFirm")->SetKeyValue(simulator::kTrader.firm);
    ChooseAccount(dialog, "frmSource.lcTrdAcc", OwnAccount);
    ChooseAccount(dialog, "frmTarget.lcTrdAcc", ClientsAccount);
    ChooseAccount(dialog, "frmSettleCode.lcSettleCode", "T1");
    Settle();
    Picture(&dialog, "negdeal-complex-member");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
  });
  Confirm();
  Action("NegdealComplexCP").trigger();
  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("COMPLEX_NEGDEAL").size() == 1; }));
  const auto sent = Simulator.Transactions("COMPLEX_NEGDEAL")[0];
  EXPECT_TRUE(sent.accepted) << sent.reply;
  EXPECT_EQ(directions, 2);
  EXPECT_EQ(sent.params.at("BUYSELL"), "B");
  EXPECT_EQ(sent.params.at("CPFIRMID"), simulator::kTrader.firm);
  // The source buys: its position is assigned, the target's withdrawn.
  EXPECT_THAT(Listing.join('\n').toStdString(),
              AllOf(HasSubstr("Position to assign to: NRTH001CURR0"), HasSubstr("Position to withdraw: NRTH001CURR1")));
}

/// The trader's overnight swap deal on a Monday, in each language: one day of a year of 365 from its first leg to its
/// second, on a board whose swaps reckon with no central bank rate.
struct SwapRate : NegdealEntry, testing::WithParamInterface<const char*> {
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
    NegdealEntry::SetUp();
  }

  /// The number as the box shows it, with the language's decimal separator.
  static QString Shown(const char* number) { return QString(number).replace(u'.', FormatSettings().DecimalSeparator); }

  /// The swap deal after the one of number `sent` that the confirmation and F2 then send, once the exchange has it.
  std::optional<simulator::ReceivedTransaction> Confirmed(size_t sent) {
    Modals.Answer(mrYes);
    Press(Main->focusWidget(), "F2");
    if (!WaitFor([&] { return Simulator.Transactions("NEGDEAL_SWAP").size() == sent + 1; })) return std::nullopt;
    return Simulator.Transactions("NEGDEAL_SWAP").back();
  }

  /// Names the rival firm, two lots, the trader's own account and the overnight swap's settlement code T0T1.
  void FillOvernightSwap(TForm& dialog) {
    Child<TVynLookupCombo>(&dialog, "frmCpFirm.lcCpFirm")->SetKeyValue(simulator::kRival.firm);
    Fill(&dialog, "frmQty.edQty", "2");
    ChooseAccount(dialog, "frmTrdAcc.lcTrdAcc", OwnAccount);
    ChooseAccount(dialog, "frmSettleCode.lcSettleCode", "T0T1");
  }
};

INSTANTIATE_TEST_SUITE_P(Languages, SwapRate, testing::Values("English", "Russian"),
                         [](const auto& language) { return std::string(language.param); });

TEST_P(SwapRate, ATypedRateGivesThePriceThatStaysOnceTheBoxIsLeftAndIsSent) {
  struct Case {
    const char* rate;
    /// The base rate 92.5 times the rate for one day.
    const char* price;
    /// The rate of that price, which the box shows once left.
    const char* shown;
  };
  for (const Case& test : {Case{"3.25", "0.0082", "3.2357"}, Case{"-5", "-0.0127", "-5.0114"}}) {
    SCOPED_TRACE(test.rate);
    const size_t sent = Simulator.Transactions("NEGDEAL_SWAP").size();
    ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "CNGD"}, {"SECCODE", "USD_TODTOM"}}); }));
    Modals.Drive([&](TForm& dialog) {
      FillOvernightSwap(dialog);
      Fill(&dialog, "frmYield.edYield", Shown(test.rate));
      EXPECT_EQ(TextOf(&dialog, "frmPrice.edPrice"), Shown(test.price));
      Press(Child<QWidget>(&dialog, "frmYield.edYield"), "Tab");
      Settle();
      EXPECT_EQ(TextOf(&dialog, "frmPrice.edPrice"), Shown(test.price));
      EXPECT_EQ(TextOf(&dialog, "frmYield.edYield"), Shown(test.shown));
      EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
      Picture(&dialog, QString("negdeal-swap-rate-%1").arg(GetParam()));
      Click(&dialog, "Ok");
    });
    const auto deal = Confirmed(sent);
    ASSERT_TRUE(deal);
    EXPECT_TRUE(deal->accepted) << deal->reply;
    EXPECT_EQ(deal->params.at("PRICE"), test.price);
  }
}

// On the desktop's screen and on a laptop's at 200%.
TEST_P(SwapRate, ARateRefusedForABaseRateOf0StandsUntilABaseRateGivesItAPrice) {
  for (QScreen* screen : {QGuiApplication::primaryScreen(), &ZoomedLaptopScreen()}) {
    const QString where = screen == QGuiApplication::primaryScreen() ? "desktop" : "zoomed-laptop";
    SCOPED_TRACE(where.toStdString());
    Main->SetBounds(screen->availableGeometry());
    const size_t sent = Simulator.Transactions("NEGDEAL_SWAP").size();
    ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "CNGD"}, {"SECCODE", "USD_TODTOM"}}); }));
    Modals.Drive([&](TForm& dialog) {
      FillOvernightSwap(dialog);
      Click(&dialog, "frmPositionSWAP.cbOriginPrice");
      Fill(&dialog, "frmPositionSWAP.edOriginPrice", "0");
      Fill(&dialog, "frmYield.edYield", Shown("3.25"));
      auto* rate = Child<TKelmaNumberEdit>(&dialog, "frmYield.edYield");
      EXPECT_TRUE(rate->Refused());
      EXPECT_EQ(TextOf(&dialog, "frmPrice.edPrice"), "");
      // OK sends nothing while the rate stands refused, and goes back to it with its note.
      Click(&dialog, "Ok");
      Settle();
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(FindRefusedBox(&dialog), rate);
      EXPECT_TRUE(WaitForNote(rate));
      EXPECT_TRUE(screen->availableGeometry().contains(dialog.frameGeometry()));
      // The note within the dialog, under the rate.
      const QRect note = NoteOf(rate)->frameGeometry();
      EXPECT_TRUE(dialog.geometry().contains(note)) << note.x() << '+' << note.width() << " in " << dialog.width();
      EXPECT_EQ(note.top(), rate->mapToGlobal(QPoint(0, rate->height())).y());
      EXPECT_TRUE(InSight(rate));
      EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
      Picture(&dialog, QString("negdeal-swap-rate-refused-%1-%2").arg(where, GetParam()));
      // The base rate mended at once, by a paste, the rate as typed gives its price.
      QGuiApplication::clipboard()->setText(Shown("92.5"));
      Press(Child<QWidget>(&dialog, "frmPositionSWAP.edOriginPrice"), "Ctrl+A, Ctrl+V");
      EXPECT_FALSE(rate->Refused());
      EXPECT_EQ(TextOf(&dialog, "frmYield.edYield"), Shown("3.2500"));
      EXPECT_EQ(TextOf(&dialog, "frmPrice.edPrice"), Shown("0.0082"));
      Click(&dialog, "Ok");
    });
    const auto deal = Confirmed(sent);
    ASSERT_TRUE(deal);
    EXPECT_TRUE(deal->accepted) << deal->reply;
    EXPECT_EQ(deal->params.at("PRICE"), "0.0082");
  }
}

TEST_F(NegdealEntry, OpensTheTwoSidedDealDialogWhenTheProfileAsksAndSendsOneSide) {
  CXProfile().DualOrderDialogs = true;
  Modals.Drive([&](TForm& dialog) {
    EXPECT_NE(dynamic_cast<TdlgDualNegdeal*>(&dialog), nullptr);
    Child<TVynLookupCombo>(&dialog, "frmCpFirm.lcCpFirm")->SetKeyValue(simulator::kTrustee.firm);
    ChooseAccount(dialog, "frmTrdAccSell.lcTrdAcc", OwnAccount);
    Fill(&dialog, "frmPriceSell.edPrice", "92.6");
    Fill(&dialog, "frmQtySell.edQty", "3");
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "WithdrawSell")->isEnabled());
    Settle();
    for (const char* market : {"frmPriceBuy.Display", "frmPriceSell.Last"})
      EXPECT_FALSE(Child<QWidget>(&dialog, market)->isVisibleTo(&dialog)) << market;
    Picture(&dialog, "negdeal-dual");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Sell");
    ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("NEGDEAL").size() == 1; }));
    Click(&dialog, "Cancel");
  });
  Modals.Answer(mrYes);
  Press(Main->focusWidget(), "F2");

  const auto sent = Simulator.Transactions("NEGDEAL").at(0);
  EXPECT_TRUE(sent.accepted) << sent.reply;
  EXPECT_EQ(sent.params.at("BUYSELL"), "S");
  EXPECT_EQ(sent.params.at("CPFIRMID"), simulator::kTrustee.firm);
  EXPECT_THAT(Simulator.Transactions("WD_NEGDEAL"), IsEmpty());
}

TEST_F(NegdealEntry, RejectsTheOfferedDealsThatAConditionPicksAndSaysSoWhenItPicksNone) {
  const std::string fromHarbour = Offer(simulator::kRival, "S", simulator::kTrader.firm);
  const std::string fromLarchfield = Offer(simulator::kTrustee, "B", simulator::kTrader.firm);
  TfrBaseBrowse* deals = ShowRow("Negdeals", {{"DEALNO", QString::fromStdString(fromHarbour)}});
  ASSERT_NE(deals, nullptr);
  ScriptedPrompts prompts;
  const auto reject = [&](const QString& firm, size_t sent) {
    Modals.Drive([=, this, &prompts](TForm& dialog) {
      EXPECT_NE(dynamic_cast<TdlgTransRejectNegdeals*>(&dialog), nullptr);
      EXPECT_EQ(TextOf(&dialog, "Ok"), "Reject Orders");
      Child<QCheckBox>(&dialog, "WdBuySell")->setChecked(true);
      Child<TVynLookupCombo>(&dialog, "frmCpFirm.lcCpFirm")->SetKeyValue(firm);
      Settle();
      Picture(&dialog, "reject-negdeals");
      EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
      Click(&dialog, "Ok");
      // A refusal leaves the dialog open.
      EXPECT_TRUE(WaitFor([&] { return Simulator.Transactions("WD_NEGDEAL").size() == sent; }));
      if (sent > 1) EXPECT_TRUE(WaitFor([&] { return Messages(prompts).find("(310)") != std::string::npos; }));
      if (dialog.isVisible()) Click(&dialog, "Cancel");
    });
    Modals.Answer(mrYes);
    ChooseFromRowMenu(deals, "Reject Negdeals by Con&dition...");
  };
  reject(simulator::kRival.firm, 1);
  ASSERT_TRUE(WaitFor([&] { return StatusOf(fromHarbour) == "R"; }));
  EXPECT_EQ(StatusOf(fromLarchfield), "O");
  const auto condition = Simulator.Transactions("WD_NEGDEAL").at(0).params;
  EXPECT_EQ(condition.at("SENTRECV"), "R");
  EXPECT_EQ(condition.at("FIRMID"), simulator::kRival.firm);
  EXPECT_EQ(condition.at("USERID"), "") << "received deals have no trader of the firm's";

  // Nothing is left from Harbour: the exchange says so, and nothing is sent again.
  reject(simulator::kRival.firm, 2);
  EXPECT_THAT(Messages(prompts), HasSubstr("No active negotiated deal meets the conditions"));
  EXPECT_EQ(StatusOf(fromLarchfield), "O");
  EXPECT_THAT(Simulator.Transactions("WD_NEGDEAL"), SizeIs(2));
}

TEST_F(NegdealEntry, ConfirmsAWithdrawalOfTheDealsOfABoardByTheBoardsName) {
  ScriptedPrompts prompts;
  Modals.Drive([&](TForm& dialog) {
    Child<TVynLookupCombo>(&dialog, "frmSec.lcBoard")->SetKeyValue("CNGD");
    Child<TVynLookupCombo>(&dialog, "frmSec.lcSec")->SetKeyValue(Variant());
    Settle();
    Click(&dialog, "Ok");
    // A refusal leaves the dialog open once its answer is told, and the dialog takes no Cancel before then.
    EXPECT_TRUE(WaitFor([&] { return !dialog.isVisible() || !prompts.Shown.empty(); }));
    if (dialog.isVisible()) Click(&dialog, "Cancel");
  });
  Confirm();
  Action("NegdealWdCondition").trigger();

  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("WD_NEGDEAL").size() == 1; }));
  EXPECT_EQ(Simulator.Transactions("WD_NEGDEAL")[0].params.at("BOARDID"), "CNGD");
  EXPECT_THAT(Listing.join('\n').toStdString(), HasSubstr("Board: Negotiated deals"));
}

TEST_F(NegdealEntry, WithdrawsTheOrdersThatAConditionPicksFromTheOrdersRow) {
  for (const auto& [side, price] : {std::pair{"B", "92"}, std::pair{"B", "91"}, std::pair{"S", "95"}}) {
    Simulator.Execute("TRADER", "ORDER",
                      {{"SECBOARD", "DVNQ"},
                       {"SECCODE", "USDRUB_TOM"},
                       {"BUYSELL", side},
                       {"PRICE", price},
                       {"QUANTITY", "1"},
                       {"ACCOUNT", OwnAccount}});
  }
  const std::string first = Simulator.Select("ORDERS", {{"PRICE", "92"}}).at(0).at("ORDERNO");
  TfrBaseBrowse* orders = ShowRow("Orders", {{"ORDERNO", QString::fromStdString(first)}});
  ASSERT_NE(orders, nullptr);
  bool both = true;
  QStringList traders;
  Modals.Drive([&](TForm& dialog) {
    EXPECT_NE(dynamic_cast<TdlgTransWdOrders*>(&dialog), nullptr);
    both = Child<QCheckBox>(&dialog, "WdBuySell")->isChecked();
    const TVynView* offered = Child<TVynLookupCombo>(&dialog, "frmTrader.lcTrader")->ListSource();
    for (int row = 0; offered && row < offered->Records().Count(); ++row)
      traders << offered->Records()[row]->AsString("FIRMID");
    Settle();
    Picture(&dialog, "wd-orders");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  ChooseFromRowMenu(orders, "Withdraw Orders by Co&ndition...");

  ASSERT_TRUE(WaitFor([this] { return Simulator.Select("ORDERS", {{"STATUS", "W"}}).size() == 2; }));
  EXPECT_FALSE(both) << "a buy order's row withdraws buy orders";
  const auto condition = Simulator.Transactions("WD_ORDERS").at(0).params;
  EXPECT_EQ(condition.at("BUYSELL"), "B");
  EXPECT_EQ(condition.at("SECCODE"), "USDRUB_TOM");
  EXPECT_EQ(condition.at("FIRMID"), "") << "a member withdraws its own firm's orders";
  // and may name only its own traders.
  traders.removeDuplicates();
  EXPECT_EQ(traders, QStringList{simulator::kTrader.firm});
  EXPECT_THAT(Simulator.Select("ORDERS", {{"STATUS", "O"}, {"BUYSELL", "S"}}), SizeIs(1));
  EXPECT_THAT(AllTexts(), HasSubstr("withdraw orders"));
}

TEST_F(NegdealEntry, TransfersAnAmountBetweenTheFirmsAccountsAndShowsWhatTheExchangeDid) {
  EXPECT_EQ(EnterTransfer("5000", true), "Withdraw");

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("COMPLEX_TRANSFER").size() == 1; }));
  const auto sent = Simulator.Transactions("COMPLEX_TRANSFER")[0];
  EXPECT_TRUE(sent.accepted) << sent.reply;
  EXPECT_EQ(sent.params.at("BUYSELL"), "S");
  EXPECT_EQ(sent.params.at("VALUE"), "5000");
  EXPECT_EQ(sent.params.at("TRANSFERTYPE"), "F");
  EXPECT_EQ(sent.params.at("ACCOUNT"), OwnAccount);
  EXPECT_EQ(sent.params.at("CPACCOUNT"), ClientsAccount);
  EXPECT_THAT(AllTexts(), HasSubstr("transfer order"));
  EXPECT_THAT(Listing.join('\n').toStdString(),
              AllOf(HasSubstr("Board: Transfers"), HasSubstr("Assign/Withdraw: Withdrawal"),
                    HasSubstr("Position to withdraw: NRTH001CURR0"), HasSubstr("Position to assign to: NRTH001CURR1"),
                    HasSubstr("Transfer type: Available, up to the value")));

  TfrBaseBrowse* transfers = ShowRow("TransferOrders", {{"SECCODE", "USD"}});
  ASSERT_NE(transfers, nullptr);
  QString info;
  Modals.Drive([&](TForm& dialog) {
    info = Child<QPlainTextEdit>(&dialog, "Info")->toPlainText();
    Picture(&dialog, "transfer-info");
    Press(Child<QPlainTextEdit>(&dialog, "Info"), "Escape");
  });
  ChooseFromRowMenu(transfers, "Transfer &Information...");
  EXPECT_EQ(info, "Transferred 5,000.00 USD from NRTH001CURR0 to NRTH001CURR1");
  EXPECT_EQ(Simulator.Select("POSITIONS", {{"BANKACCID", "NRTH00100002"}, {"CURRCODE", "USD"}, {"TAG", "CASH"}})
                .at(0)
                .at("CURRENTPOS"),
            "5000");
}

/// A trader who has chosen Russian, on a computer whatever its regional settings.
struct NegdealEntryInRussian : NegdealEntry {
  void SetUp() override {
    Settings().Globals().Language = "Russian";
    NegdealEntry::SetUp();
  }
};

TEST_F(NegdealEntryInRussian, ConfirmsATransferInWordsOfAWithdrawalFromOneAccountToAnother) {
  EnterTransfer("1000", false);

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("COMPLEX_TRANSFER").size() == 1; }));
  EXPECT_EQ(Simulator.Transactions("COMPLEX_TRANSFER")[0].params.at("BUYSELL"), "S");
  EXPECT_THAT(Listing,
              IsSupersetOf({QString("Режим торгов: Переводы"), QString("Зачисление/Списание: Списание"),
                            QString("Позиция для списания: NRTH001CURR0"),
                            QString("Позиция для зачисления: NRTH001CURR1"), QString("Тип перевода: Весь объём")}))
      << Listing.join('\n').toStdString();
}

TEST_F(NegdealEntryInRussian, ShowsATransfersAmountAndTheExchangesAccountOfItInRussianNumbers) {
  const std::string reply = TransferDollars("1000000");
  ASSERT_THAT(reply, StartsWith("(100) Transfer #"));
  const QString number = QString::fromStdString(reply).section(u'#', 1).section(u':', 0, 0);
  TfrBaseBrowse* transfers = ShowRow("TransferOrders", {{"TRANSFERNO", number}});
  ASSERT_NE(transfers, nullptr);
  const auto cell = [&](const char* column) {
    const TVynGridColumn* shown = transfers->Grid->Columns().Find(column);
    const TVynView* view = transfers->GetGridView();
    for (int row = 0; shown && row < view->Records().Count(); ++row) {
      if (view->Records()[row]->AsString("TRANSFERNO") == number)
        return transfers->Grid->GetCellText({shown->Index(), row});
    }
    return QString();
  };
  // The amount in the Russian marks, the transfer's number as it is.
  EXPECT_EQ(cell("VALUE"), u"1\u00A0000\u00A0000,00");
  EXPECT_EQ(cell("TRANSFERNO"), number);
  Picture(transfers, "transfers-ru");

  QString info;
  Modals.Drive([&](TForm& dialog) {
    // As it is shown: the plain text would have the no-break spaces plain.
    info = Child<QPlainTextEdit>(&dialog, "Info")->document()->toRawText();
    Picture(&dialog, "transfer-info-ru");
    Press(Child<QPlainTextEdit>(&dialog, "Info"), "Escape");
  });
  OpenRowMenu(transfers);
  ChooseInRowMenu(transfers, "TransferInfo");
  EXPECT_EQ(info, u"Переведено 1\u00A0000\u00A0000,00 USD с NRTH001CURR0 на NRTH001CURR1");
}

TEST_F(NegdealEntryInRussian, ShowsTheLargestAmountOfATransferWhole) {
  QStringList cut;
  Modals.Drive([&](TForm& dialog) {
    Fill(&dialog, "frmValue.edOrderValue", "99999999999999");
    // The box that the focus has left shows its amount grouped, at its widest.
    Child(&dialog, "frmSource.lcTrdAcc")->setFocus();
    Settle();
    cut = CutNumbers(dialog);
    Picture(&dialog, "transfer-largest-ru");
    Click(&dialog, "Cancel");
  });
  Action("Transfer").trigger();
  EXPECT_THAT(cut, IsEmpty()) << cut.join('\n').toStdString();
}

TEST_F(NegdealEntry, RefusesARiskTransferToAnAccountThatTheCounterpartyLacksOnce) {
  ScriptedPrompts prompts;
  QString hint;
  Modals.Drive([&](TForm& dialog) {
    Child<TVynLookupCombo>(&dialog, "frmCpFirm.lcCpFirm")->SetKeyValue(simulator::kRival.firm);
    Fill(&dialog, "frmQty.edQty", "4");
    ChooseAccount(dialog, "frmSource.lcTrdAcc", OwnAccount);
    hint = Child<QLineEdit>(&dialog, "edCpTrdAcc")->placeholderText();
    EXPECT_FALSE(Child<QWidget>(&dialog, "Ok")->isEnabled()) << "no account of the counterparty yet";
    Type(Child<QLineEdit>(&dialog, "edCpTrdAcc"), "hrbr002curr9");
    Settle();
    Picture(&dialog, "risk-transfer");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
    ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("RISK_TRANSFER").size() == 1; }));
    EXPECT_TRUE(WaitFor([&] { return !prompts.Shown.empty(); }));
    Click(&dialog, "Cancel");
  });
  Modals.Answer(mrYes);
  Action("RiskTransfer").trigger();

  EXPECT_EQ(hint, "HRBR002");
  const auto sent = Simulator.Transactions("RISK_TRANSFER");
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_EQ(sent[0].params.at("CPACCOUNT"), "HRBR002CURR9");
  EXPECT_THAT(Messages(prompts), HasSubstr("(309) Firm HRBR00200000 has no trading account"));
  EXPECT_THAT(Simulator.Select("SECTRANSFERS"), IsEmpty());
}

TEST_F(NegdealEntry, ShowsAnOrdersAndADealsInformationAndAnInstrumentsPriceLimits) {
  QString lower, upper;
  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Price Limits");
    ASSERT_TRUE(WaitFor([&] { return !TextOf(&dialog, "edLimitLo").isEmpty(); }));
    lower = TextOf(&dialog, "edLimitLo");
    upper = TextOf(&dialog, "edLimitHi");
    Picture(&dialog, "price-limits");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Close");
  });
  ASSERT_TRUE(WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); }));
  ChooseFromRowMenu(dynamic_cast<TfrBaseBrowse*>(Instruments), "&Price Limits...");
  EXPECT_EQ(lower, "78.6250");
  EXPECT_EQ(upper, "106.3750");

  const std::string deal = Offer(simulator::kRival, "S", simulator::kTrader.firm);
  TfrBaseBrowse* deals = ShowRow("Negdeals", {{"DEALNO", QString::fromStdString(deal)}});
  ASSERT_NE(deals, nullptr);
  QString caption, counterparty;
  bool typeShown = true;
  Modals.Drive([&](TForm& dialog) {
    caption = dialog.windowTitle();
    counterparty = TextOf(&dialog, "edCpFirm");
    typeShown = Child<QWidget>(&dialog, "edMktLimit")->isEnabled();
    Picture(&dialog, "negdeal-info");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Close");
  });
  ChooseFromRowMenu(deals, "Order &Information...");
  EXPECT_EQ(caption, "Negotiated Deal");
  EXPECT_EQ(counterparty, "Northwick Bank (NRTH00100000)");
  EXPECT_FALSE(typeShown);

  // The Query menu finds an order by its number.
  Simulator.Execute("TRADER", "ORDER",
                    {{"SECBOARD", "DVNQ"},
                     {"SECCODE", "USDRUB_TOM"},
                     {"BUYSELL", "S"},
                     {"PRICE", "95"},
                     {"QUANTITY", "2"},
                     {"ACCOUNT", OwnAccount}});
  const std::string order = Simulator.Select("ORDERS").at(0).at("ORDERNO");
  QString number, type, value;
  TypeOrderNumber(order);
  Modals.Drive([&](TForm& dialog) {
    caption = dialog.windowTitle();
    number = TextOf(&dialog, "edNumber");
    type = TextOf(&dialog, "edMktLimit");
    value = TextOf(&dialog, "edValue");
    counterparty = TextOf(&dialog, "edCpFirm");
    Picture(&dialog, "order-info");
    Click(&dialog, "Close");
  });
  Action("OneOrderInfo").trigger();
  ASSERT_TRUE(WaitFor([&] { return !number.isEmpty(); }));
  EXPECT_EQ(caption, "Order Information");
  EXPECT_EQ(number.toStdString(), order);
  EXPECT_EQ(type, "Limit");
  EXPECT_TRUE(counterparty.isEmpty());
  // The value is an amount, grouped and with its kopecks.
  const QString exchanges = QString::fromStdString(Simulator.Select("ORDERS").at(0).at("VALUE"));
  EXPECT_EQ(value, FormatMoney(Currency::FromDouble(exchanges.toDouble()), CurrencyDecimals));
  EXPECT_THAT(value.toStdString(), MatchesRegex("[0-9]{1,3}(,[0-9]{3})+\\.[0-9]{2}"));

  // A number that names nothing is said to do so.
  TypeOrderNumber("999999");
  Modals.Answer(mrOk);
  Action("OneOrderInfo").trigger();
  EXPECT_TRUE(WaitFor([&] { return Modals.LastText().contains("Can't get info for order/negdeal #999999"); }))
      << Modals.LastText().toStdString();
}

TEST_F(NegdealEntry, FindsADealByTheNumberTypedBeforeTheFirmsDealsAreInAndSaysWhereItCantGetThem) {
  // The firm's deals in the store are not refreshed before the question is answered.
  TUlmarManager::Instance()->SetRefreshInterval(3600);
  const std::string deal = Offer(simulator::kRival, "S", simulator::kTrader.firm);
  QString caption, number;
  TypeOrderNumber(deal);
  Modals.Drive([&](TForm& dialog) {
    caption = dialog.windowTitle();
    number = TextOf(&dialog, "edNumber");
    Picture(&dialog, "negdeal-info-by-number");
    Click(&dialog, "Close");
  });
  Action("OneOrderInfo").trigger();

  ASSERT_TRUE(WaitFor([&] { return !number.isEmpty(); })) << Modals.LastText().toStdString();
  EXPECT_EQ(caption, "Negotiated Deal");
  EXPECT_EQ(number.toStdString(), deal);

  // Where the exchange doesn't give the order or the deals, the terminal says that it can't get the information.
  const std::string next = Offer(simulator::kRival, "S", simulator::kTrader.firm);
  Simulator.Trading().Inject(
      simulator::Fault::Refuse(simulator::Status::BadRequest).On(simulator::Request::OpenTable).Times(2));
  TypeOrderNumber(next);
  Modals.Answer(mrOk);
  Action("OneOrderInfo").trigger();
  const QString cantGet = QString::fromStdString("Can't get info for order/negdeal #" + next);
  EXPECT_TRUE(WaitFor([&] { return Modals.LastText().contains(cantGet); })) << Modals.LastText().toStdString();
}

TEST_F(NegdealEntry, ShowsTheDealBookOfAnInstrumentAndNarrowsItToTheDealsOfOneFirm) {
  Offer(simulator::kRival, "S", simulator::kTrader.firm);
  Offer(simulator::kTrustee, "B", simulator::kTrader.firm);
  ChooseFromRowMenu(dynamic_cast<TfrBaseBrowse*>(Instruments), "Negotiated Deal Boo&k");
  TfrBrowseNegdealbookCX* book = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    book = dynamic_cast<TfrBrowseNegdealbookCX*>(Main->GetActiveBrowser());
    return book && !book->Indices().empty();
  }));
  const auto firms = [&] {
    QSet<QString> offering;
    for (const TVynRecord* deal : book->GetDataSet()->Records()) offering.insert(deal->AsString("FIRMID"));
    return offering;
  };
  ASSERT_TRUE(WaitFor([&] { return firms().size() == 2; }));
  Settle();
  Picture(book, "negdeal-book");

  bool disabledAtFirst = false;
  Modals.Drive([&](TForm& dialog) {
    auto* page = dialog.findChild<TfrSetupNegdealbook*>();
    ASSERT_NE(page, nullptr);
    disabledAtFirst = !page->lcFirm->isEnabled();
    Click(page->ExtraParams);
    page->lcFirm->SetKeyValue(simulator::kRival.firm);
    auto* pages = Child<QTabWidget>(&dialog, "Pages");
    for (int index = 0; index < pages->count(); ++index) {
      if (pages->widget(index)->isAncestorOf(page)) pages->setCurrentIndex(index);
    }
    Picture(&dialog, "negdeal-book-setup");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
  });
  book->ShowSetup();

  EXPECT_TRUE(disabledAtFirst);
  ASSERT_TRUE(WaitFor([&] { return firms() == QSet<QString>{simulator::kRival.firm}; }));
  EXPECT_EQ(VarToStr(book->GetBrowseContext()->GetParams().Get("FIRMID")), simulator::kRival.firm);
  EXPECT_TRUE(book->HasCustomParams());

  // Whatever the book was last opened with is what the window keeps: here a settlement code in place of the firm.
  TVynParams other = book->GetBrowseContext()->GetParams();
  other.Put("SETTLECODE", "T1");
  other.Delete("FIRMID");
  book->SetViewID(Main->UlmarManager().ReloadTable(book->GetViewID(), &other));
  const TVynParams& kept = book->GetBrowseContext()->GetParams();
  EXPECT_EQ(VarToStr(kept.Get("SETTLECODE")), "T1");
  EXPECT_EQ(kept.Find("FIRMID"), nullptr);

  // Without a link to ask it again, the book says so and keeps what it shows.
  Modals.Drive([](TForm& question) { Press(&question, "Escape"); });
  Simulator.Trading().Inject(
      simulator::Fault::Refuse(simulator::Status::SystemUnavailable).On(simulator::Request::Refresh));
  ASSERT_TRUE(WaitFor([this] { return Main->Session.OfflineMode; }));
  TVynParams firm = kept;
  firm.Put("FIRMID", simulator::kRival.firm);
  try {
    book->ChangeInputParams(firm);
    ADD_FAILURE() << "no error";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "Error setting quotes input parameters");
  }
  EXPECT_EQ(VarToStr(kept.Get("SETTLECODE")), "T1");
  EXPECT_EQ(kept.Find("FIRMID"), nullptr);
}

}  // namespace
}  // namespace salvent
