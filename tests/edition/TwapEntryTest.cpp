#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTime>

#include <gmock/gmock.h>

#include "foundation/broadcast/Broadcast.h"
#include "platform/Xml.h"
#include "plugins/algo/AlgoFormat.h"
#include "plugins/algo/AlgoModule.h"
#include "plugins/algo/AlgoOrderDialog.h"
#include "plugins/base/EditionPlugins.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "store/model/VynStore.h"
#include "store/tables/VynColumn.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "tests/edition/support/AlgoSession.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/actions/MultiAction.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/desktop/manager/Boards.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

TEST_F(TwapEntry, ATwapOrderSlicesIntoChildOrdersThatTradeAndIsWithdrawnWithTheRest) {
  EnterTwap([](TdlgTransAlgoOrder& dialog) {
    Quantity(dialog, "4", "2");
    Click(&dialog, "LinkedMarket");
    Click(&dialog, "FromNow");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    EXPECT_EQ(LargestOffTheValuesLine(dialog).toStdString(), "");
    // The randomization scale's middle is written with the English decimal point.
    EXPECT_EQ(Child<QLabel>(&dialog, "lbMid")->text(), "0.5");
    Picture(&dialog, "twap-dialog");
  });
  Modals.Answer(mrYes);
  ChooseFromRowMenu(Secs, "Enter TWAP Order Algo-packet...");

  ASSERT_TRUE(WaitFor([&] { return Simulator.Select("ALGO_ALGOORDERS").size() == 1; }));
  const std::map<std::string, std::string> sent = Sent(0);
  EXPECT_EQ(sent.at("SECCODE"), "USDRUB_TOM");
  EXPECT_EQ(sent.at("BUYSELL"), "B");
  EXPECT_EQ(sent.at("QUANTITY"), "4");
  EXPECT_EQ(sent.at("MKTLIMIT"), "M");
  EXPECT_EQ(sent.at("STARTENTRYTYPE"), "C");
  EXPECT_EQ(sent.at("STOPTIME"), "235959");
  EXPECT_EQ(sent.at("INTERVALENTRYTYPE"), "N");
  EXPECT_EQ(sent.at("ORDERSCOUNT"), "2");
  EXPECT_EQ(sent.at("ACCOUNT"), simulator::kTrader.account);
  EXPECT_EQ(sent.contains("PRICESHIFT") ? sent.at("PRICESHIFT") : "", "") << sent.at("PRICESHIFT");

  // The first child order goes at once, and trades; the second waits for the middle of the window.
  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    return !ChildOrders("M").empty();
  }));
  const QString child = QString::fromStdString(ChildOrders("M").at(0).at("ORDERNO"));
  OpenTable("Orders");
  EXPECT_TRUE(WaitFor([&] { return Focus({{"ORDERNO", child}, {"STATUS", "M"}}); }));
  OpenTable("Trades");
  EXPECT_TRUE(WaitFor([&] { return Focus({{"ORDERNO", child}}); }));
  // The windows fit their columns to their first rows once these have come, and count them in their captions.
  Settle();
  Picture(Main.Get(), "twap-child-trades");

  auto* orders = dynamic_cast<TfrBaseBrowse*>(OpenTable("AlgoOrders"));
  ASSERT_TRUE(WaitFor([&] { return Focus({{"ALGOORDERNO", "1"}, {"STATUS", "O"}, {"BALANCE", "2"}}); }));
  Modals.Answer(mrYes);
  ChooseFromRowMenu(orders, "Withdraw");
  ASSERT_TRUE(WaitFor([&] { return Status() == "W"; }));
  EXPECT_EQ(ActiveChildren(), 0u);

  ASSERT_TRUE(WaitFor([&] { return Focus({{"ALGOORDERNO", "1"}, {"STATUS", "W"}}); }));
  ChooseFromRowMenu(orders, "Order Algo-packet Iterations");
  EXPECT_TRUE(WaitFor([&] { return Focus({{"ALGOORDERNO", "1"}, {"ALGOITERATIONNO", "1"}, {"STATUS", "M"}}); }));
  // The child order's number reads as it does in the Orders window, without digit grouping.
  const TVynRecord* fired = Main->GetActiveBrowser()->GetCurrent();
  const TVynColumn* linked = fired->Table()->Columns().Find("LINKEDORDERNO");
  EXPECT_EQ(linked->FormatValue(fired->GetDataC(linked)), child);
  EXPECT_TRUE(Focus({{"ALGOORDERNO", "1"}, {"ALGOITERATIONNO", "2"}, {"STATUS", "W"}}));
  EXPECT_THAT(dynamic_cast<TfrBaseChild*>(Main->GetActiveDisplay())->Caption().toStdString(),
              AllOf(StartsWith("USDRUB_TOM, DVNQ, Buy, Market: "), HasSubstr("Order Algo-packet Iterations #1")));
  Picture(Main.Get(), "twap-iterations");
}

/// Where the dialog is once the exchange has refused the order for one of its fields: in the box `name`, which tells
/// why below it while the trader mends it. What its note tells.
std::string AtTheRefusedBox(TdlgTransAlgoOrder& dialog, const char* name) {
  const QWidget* box = Child(&dialog, name);
  const QWidget* focused = dialog.focusWidget();
  if (!focused || (focused != box && !box->isAncestorOf(focused)))
    return "the focus is in " + (focused ? focused->objectName().toStdString() : "none");
  const testing::AssertionResult noted = WaitForNote(focused);
  if (!noted) return noted.message();
  // Within the dialog, where it lies over nothing beside it.
  const QRect note = NoteOf(focused)->frameGeometry();
  if (!dialog.geometry().contains(note)) {
    return QString("the note at %1+%2 (%3 wide) past the dialog at %4+%5")
        .arg(note.x())
        .arg(note.y())
        .arg(note.width())
        .arg(dialog.x())
        .arg(dialog.width())
        .toStdString();
  }
  return ShownNote(focused).toStdString();
}

TEST_F(TwapEntry, ALimitFarFromTheMarketIsSentAgainWithForceOnceTheTraderConfirmsIt) {
  EnterTwap([](TdlgTransAlgoOrder& dialog) {
    Quantity(dialog, "2", "2");
    Fill(&dialog, "frmPrice.edPrice", "80");
  });
  Modals.Answer(mrYes);
  Modals.Answer(mrYes);
  ChooseFromRowMenu(Secs, "Enter TWAP Order Algo-packet...");

  ASSERT_TRUE(WaitFor([&] { return Simulator.Select("ALGO_ALGOORDERS").size() == 1; }));
  ASSERT_EQ(Simulator.Transactions("ALGOORDER_TWAP").size(), 2u);
  EXPECT_EQ(Sent(0).at("FORCE"), "");
  EXPECT_EQ(Sent(1).at("FORCE"), "Y");
  EXPECT_EQ(Sent(1).at("MKTLIMIT"), "L");
  EXPECT_EQ(Sent(1).at("PRICELIMIT"), "80");
  // A blank, which the wire doesn't keep.
  EXPECT_EQ(Sent(1).at("PRICESHIFTENTRYTYPE"), "");
  const QString question = Modals.LastText();
  EXPECT_THAT(question.toStdString(), HasSubstr("more than 2% away from the market price"));
  EXPECT_THAT(question.toStdString(), HasSubstr("Are you sure to enter algo-packet?"));
  EXPECT_THAT(question.toStdString(), Not(HasSubstr("ERROR:")));
}

TEST_F(TwapEntry, ALimitFarFromTheMarketThatTheTraderDeclinesLeavesTheDialogOnWhatHeTypedToCorrect) {
  EnterTwap(
      [](TdlgTransAlgoOrder& dialog) {
        Quantity(dialog, "2", "2");
        Fill(&dialog, "frmPrice.edPrice", "100.25");
      },
      [&](TdlgTransAlgoOrder& dialog) {
        // Once the trader has read the exchange's question and said no, the dialog is his again.
        ASSERT_TRUE(WaitFor([&] { return Child(&dialog, "Ok")->isEnabled(); }));
        EXPECT_EQ(TextOf(&dialog, "frmPrice.edPrice"), "100.2500");
        // In the limit price, which tells why below it.
        EXPECT_THAT(AtTheRefusedBox(dialog, "frmPrice.edPrice"), HasSubstr("2% away from the market price"));
        Picture(&dialog, "twap-far-limit-declined");
        Fill(&dialog, "frmPrice.edPrice", "92.5");
        Modals.Answer(mrYes);
        Click(&dialog, "Ok");
      });
  Modals.Answer(mrYes);
  Modals.Answer(mrNo);
  ChooseFromRowMenu(Secs, "Enter TWAP Order Algo-packet...");

  ASSERT_TRUE(WaitFor([&] { return Simulator.Select("ALGO_ALGOORDERS").size() == 1; }));
  EXPECT_THAT(Modals.Texts().join("\n").toStdString(),
              AllOf(HasSubstr("The price limit is more than 2% away from the market price"),
                    HasSubstr("Are you sure to enter algo-packet?")));
  ASSERT_EQ(Simulator.Transactions("ALGOORDER_TWAP").size(), 2u);
  EXPECT_EQ(Sent(0).at("PRICELIMIT"), "100.25");
  EXPECT_EQ(Sent(1).at("PRICELIMIT"), "92.5");
  EXPECT_EQ(Sent(1).at("FORCE"), "");
  EXPECT_EQ(Simulator.Select("ALGO_ALGOORDERS").at(0).at("PRICELIMIT"), "92.5");
}

TEST_F(TwapEntry, AnOrderThatCantBeSlicedOrWhoseWindowHasPassedIsRefusedBeforeItIsSent) {
  // The refusal names what to mend, and the dialog goes to its box, which a dialog that scrolls its body, as on a
  // laptop's screen at 200%, brings into sight: the number of orders, or the time in To.
  const auto refused = [&](const std::function<void(TdlgTransAlgoOrder&)>& fill, const char* text) {
    const std::string box = std::string_view(text).starts_with("Total lots") ? "neOrderCount" : "dtTo";
    EnterTwap(fill, [&](TdlgTransAlgoOrder& dialog) {
      const QWidget* focused = dialog.focusWidget();
      const QWidget* named = Child(&dialog, box.c_str());
      EXPECT_TRUE(focused && (focused == named || named->isAncestorOf(focused)))
          << box << " for " << text << ", not " << (focused ? focused->objectName().toStdString() : "none");
      Click(&dialog, "Cancel");
    });
    Modals.Answer(mrOk);
    ChooseFromRowMenu(Secs, "Enter TWAP Order Algo-packet...");
    EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr(text));
  };
  refused(
      [](TdlgTransAlgoOrder& dialog) {
        Quantity(dialog, "1", "2");
        Click(&dialog, "LinkedMarket");
      },
      "Total lots: 1, orders: 2. Each order needs at least one lot: give more lots or fewer orders.");
  // The figures grouped as the boxes show them.
  refused(
      [](TdlgTransAlgoOrder& dialog) {
        Quantity(dialog, "1000", "1001");
        Click(&dialog, "LinkedMarket");
      },
      "Total lots: 1,000, orders: 1,001.");
  refused(
      [](TdlgTransAlgoOrder& dialog) {
        Quantity(dialog, "3", "2");
        Click(&dialog, "LinkedMarket");
        Click(&dialog, "FromNow");
        Child<QTimeEdit>(&dialog, "dtTo")->setTime(QTime(11, 58));
      },
      // The clock runs on from midday.
      "The algorithm's work time is already over: it ended at 11:58:00, and it is 12:0");
  refused(
      [](TdlgTransAlgoOrder& dialog) {
        Quantity(dialog, "3", "2");
        Click(&dialog, "LinkedMarket");
        Child<QTimeEdit>(&dialog, "dtFrom")->setTime(QTime(13, 0));
        Child<QTimeEdit>(&dialog, "dtTo")->setTime(QTime(12, 30));
      },
      "The algorithm's work time ends at 12:30:00, before it begins at 13:00:00. Give a time in To after the one in "
      "From.");
  EXPECT_TRUE(Simulator.Transactions("ALGOORDER_TWAP").empty());
}

TEST_F(TwapEntry, OneOrderASecondOverALongWindowIsRefusedForTheExchangesLimitOfChildOrdersBeforeTheLots) {
  // From 13:00 to 23:59:59, more child orders than lots too.
  EXPECT_EQ(
      RefusedByTheExchange([](TdlgTransAlgoOrder& dialog) {
        Quantity(dialog, "20000", "2");
        Click(&dialog, "LinkedMarket");
        Child<QComboBox>(&dialog, "IntervalType")->setCurrentIndex(1);
        Child<QTimeEdit>(&dialog, "dtInterval")->setTime(QTime(0, 0, 1));
        Child<QTimeEdit>(&dialog, "dtFrom")->setTime(QTime(13, 0));
      }),
      "ERROR: (303) The work time at this interval makes 39,599 orders, more than 10,000: give a longer interval");
}

TEST_F(TwapEntry, TheExchangesRefusalOfAFieldTakesTheTraderToItsBoxAndTellsWhyBelowIt) {
  struct Refused {
    const char* box;
    std::function<void(TdlgTransAlgoOrder&)> fill;
  };
  const Refused cases[] = {
      // From 13:00 to 23:59:59, one child order every second is more than the exchange takes.
      {"dtInterval",
       [](TdlgTransAlgoOrder& dialog) {
         Quantity(dialog, "20000", "2");
         Click(&dialog, "LinkedMarket");
         Child<QComboBox>(&dialog, "IntervalType")->setCurrentIndex(1);
         Child<QTimeEdit>(&dialog, "dtInterval")->setTime(QTime(0, 0, 1));
         Child<QTimeEdit>(&dialog, "dtFrom")->setTime(QTime(13, 0));
       }},
      // One an hour is 10 child orders, more than the lots.
      {"dtInterval",
       [](TdlgTransAlgoOrder& dialog) {
         Quantity(dialog, "3", "2");
         Click(&dialog, "LinkedMarket");
         Child<QComboBox>(&dialog, "IntervalType")->setCurrentIndex(1);
         Child<QTimeEdit>(&dialog, "dtInterval")->setTime(QTime(1, 0));
         Child<QTimeEdit>(&dialog, "dtFrom")->setTime(QTime(13, 0));
       }},
      {"neOrderCount",
       [](TdlgTransAlgoOrder& dialog) {
         Quantity(dialog, "20000", "10001");
         Click(&dialog, "LinkedMarket");
       }},
  };
  for (const Refused& refused : cases) {
    SCOPED_TRACE(refused.box);
    std::string noted;
    const std::string refusal = RefusedByTheExchange(refused.fill, [&](TdlgTransAlgoOrder& dialog) {
      // Once the trader has read the refusal.
      ASSERT_TRUE(WaitFor([&] { return Child(&dialog, "Ok")->isEnabled(); }));
      noted = AtTheRefusedBox(dialog, refused.box);
      Picture(&dialog, QString("twap-refused.%1").arg(refused.box));
    });
    // The note tells the refusal without its code.
    EXPECT_THAT(refusal, AllOf(StartsWith("ERROR: (30"), EndsWith(") " + noted)));
  }
  EXPECT_TRUE(Simulator.Select("ALGO_ALGOORDERS").empty());
}

/// One child order a second from 13:00 to 23:59:59, more than the exchange takes.
void OneOrderASecond(TdlgTransAlgoOrder& dialog) {
  TwapEntry::Quantity(dialog, "20000", "2");
  Click(&dialog, "LinkedMarket");
  Child<QComboBox>(&dialog, "IntervalType")->setCurrentIndex(1);
  Child<QTimeEdit>(&dialog, "dtInterval")->setTime(QTime(0, 0, 1));
  Child<QTimeEdit>(&dialog, "dtFrom")->setTime(QTime(13, 0));
}

/// On a laptop's screen at 200%, where the dialog scrolls its body, the box that the exchange's refusal names comes
/// into sight with its note, in English and in Russian.
struct TwapRefusalOnALaptop : TwapEntry, WithParamInterface<const char*> {
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    TwapEntry::SetUp();
  }
};

TEST_P(TwapRefusalOnALaptop, BringsTheRefusedBoxAndWhyIntoSight) {
  Main->showNormal();
  Main->move(ZoomedLaptopScreen().availableGeometry().topLeft());
  Main->showMaximized();
  ASSERT_TRUE(WaitFor([&] { return FillsTheWorkArea(*Main, ZoomedLaptopScreen()); }));
  Settle();
  std::string noted;
  bool seen = false;
  RefusedByTheExchange(OneOrderASecond, [&](TdlgTransAlgoOrder& dialog) {
    ASSERT_TRUE(WaitFor([&] { return Child(&dialog, "Ok")->isEnabled(); }));
    noted = AtTheRefusedBox(dialog, "dtInterval");
    Settle();
    seen = InSight(Child(&dialog, "dtInterval"));
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Picture(&dialog, QString("twap-refused-laptop-%1").arg(GetParam()));
  });
  EXPECT_THAT(noted, HasSubstr("10"));
  EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Languages, TwapRefusalOnALaptop, Values("English", "Russian"));

TEST_F(TwapEntry, ARefusalThatFindsTheDialogClosedSaysWhichOfItsFieldsToChange) {
  EXPECT_EQ(
      RefusedOnceTheDialogHasClosed(OneOrderASecond),
      "ERROR: (303) The work time at this interval makes 39,599 orders, more than 10,000: give a longer interval\n"
      "The algo-packet was not entered: open \"Enter TWAP Order Algo-packet\" again, change \"Time between "
      "orders\" and enter it.");
  EXPECT_TRUE(Simulator.Select("ALGO_ALGOORDERS").empty());
}

TEST_F(TwapEntry, LosesNothingTypedIntoItsBoxesAndRefusesAPriceThatItCantTakeUntilItIsCorrected) {
  EnterTwap([](TdlgTransAlgoOrder& dialog) {
    Quantity(dialog, "4", "2");
    auto* price = Child<TKelmaNumberEdit>(&dialog, "frmPrice.edPrice");
    Fill(price, "99999999999");
    EXPECT_TRUE(WaitForNote(price, "Limit price takes numbers from 0 to 99,999.9999"));
    EXPECT_EQ(price->text(), "99999999999");
    Picture(NoteOf(price), "twap-limits-note");
    // Nothing goes while the price is refused: Enter only points at it again.
    EXPECT_FALSE(Child(&dialog, "Ok")->isEnabled());
    Press(Child(&dialog, "neOrderCount"), "Return");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(price->hasFocus());
    Fill(price, "92.45");
    // No order at all is refused as a number of orders beyond the box's length is, with the range that it takes.
    auto* orders = Child<TKelmaNumberEdit>(&dialog, "neOrderCount");
    Fill(orders, "0");
    EXPECT_TRUE(WaitForNote(orders, "Number of orders takes numbers from 1 to 99,999"));
    EXPECT_FALSE(Child(&dialog, "Ok")->isEnabled());
    Fill(orders, "2");

    // Times typed as a trader types them: with the separator and Shift, or with a point.
    Fill(&dialog, "dtFrom", "14:40:00");
    Fill(&dialog, "dtTo", "15.35");
  });
  ASSERT_TRUE(SentFromTheRowMenu());
  const std::map<std::string, std::string> sent = Sent(0);
  EXPECT_EQ(sent.at("PRICELIMIT"), "92.45");
  EXPECT_EQ(sent.at("STARTTIME"), "144000");
  EXPECT_EQ(sent.at("STOPTIME"), "153500");
}

// A shift typed for an instrument of five decimals and kept for one of four shows as typed and is refused for its
// decimals, rather than go to the exchange with a decimal that the instrument's prices lack, or be rounded to one.
/// Has the dialog enter a limit order on the euro against the dollar, priced to five decimals, at a shift in money
/// unless a limit price is given. The instrument's box.
TVynLookupCombo* OnTheEuroWithAShiftInMoney(TdlgTransAlgoOrder& dialog) {
  auto* security = Child<TVynLookupCombo>(&dialog, "frmSec.lcSec");
  security->SelectValue("EURUSD_SPT");
  Click(&dialog, "LinkedLimit");
  Child<QComboBox>(&dialog, "cbShiftType")->setCurrentIndex(1);
  return security;
}

TEST_F(TwapEntry, RefusesAShiftTypedWithMoreDecimalsThanTheInstrumentChosenAfterItTakes) {
  EnterTwap([](TdlgTransAlgoOrder& dialog) {
    Quantity(dialog, "4", "2");
    auto* security = OnTheEuroWithAShiftInMoney(dialog);
    ASSERT_EQ(security->KeyValue(), Variant("EURUSD_SPT"));
    auto* shift = Child<TKelmaNumberEdit>(&dialog, "neShiftPrice");
    Fill(shift, "0.00015");
    ASSERT_TRUE(shift->Valid());
    security->SelectValue("USDRUB_TOM");
    EXPECT_EQ(shift->text(), "0.00015");
    EXPECT_TRUE(shift->Refused());
    // Enter only points at it.
    Press(Child(&dialog, "neOrderCount"), "Return");
    EXPECT_TRUE(shift->hasFocus());
    EXPECT_TRUE(WaitForNote(shift));
    EXPECT_EQ(ShownNote(shift).toStdString(), "Price shift value takes at most 4 decimals");
    Picture(&dialog, "twap-refused-shift");
    Fill(shift, "0.0025");
  });
  ASSERT_TRUE(SentFromTheRowMenu());
  EXPECT_EQ(Sent(0).at("SECCODE"), "USDRUB_TOM");
  EXPECT_EQ(Sent(0).at("PRICESHIFTENTRYTYPE"), "A");
  EXPECT_EQ(Sent(0).at("PRICESHIFT"), "0.0025");
}

TEST_F(TwapEntry, SendsALimitAndAShiftInMoneyOfAsManyDecimalsAsTheInstrumentHasAndShowsThemSo) {
  struct Case {
    const char* box;
    const char* typed;
    const char* field;
  };
  const Case cases[] = {{"frmPrice.edPrice", "1.08345", "PRICELIMIT"}, {"neShiftPrice", "0.00015", "PRICESHIFT"}};
  for (size_t at = 0; at < std::size(cases); ++at) {
    const Case& c = cases[at];
    SCOPED_TRACE(c.field);
    EnterTwap([&](TdlgTransAlgoOrder& dialog) {
      Quantity(dialog, "4", "2");
      ASSERT_EQ(OnTheEuroWithAShiftInMoney(dialog)->KeyValue(), Variant("EURUSD_SPT"));
      auto* box = Child<TKelmaNumberEdit>(&dialog, c.box);
      Fill(box, c.typed);
      ASSERT_TRUE(box->Valid()) << box->text().toStdString();
    });
    // Back in the instruments' window, which the window of algo orders that the case before opened has hidden.
    ASSERT_EQ(OpenTable("Secs"), Secs);
    ASSERT_TRUE(Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}));
    Modals.Answer(mrYes);
    ChooseFromRowMenu(Secs, "Enter TWAP Order Algo-packet...");
    ASSERT_TRUE(WaitFor([&] { return Simulator.Select("ALGO_ALGOORDERS").size() == at + 1; }));
    EXPECT_EQ(Sent(at).at(c.field), c.typed);
    EXPECT_EQ(Sent(at).at("BUYSELL"), "B") << "no side was chosen";
    const simulator::TextRecord held = Simulator.Select("ALGO_ALGOORDERS").at(at);
    EXPECT_EQ(held.at(c.field), c.typed);
    // The window of algo orders shows it as typed, in the instrument's decimals.
    const QString number = QString::fromStdString(held.at("ALGOORDERNO"));
    ASSERT_TRUE(OpenTable("AlgoOrders"));
    ASSERT_TRUE(WaitFor([&] { return Focus({{"ALGOORDERNO", number}}); }));
    const TVynRecord* row = Main->GetActiveBrowser()->GetCurrent();
    const TVynColumn* column = row->Table()->Columns().Find(c.field);
    ASSERT_TRUE(column);
    EXPECT_EQ(row->Format(column).toStdString(), c.typed);
  }
  Settle();
  Picture(Main.Get(), "twap-five-decimals");
}

/// The same dialog of a trader who chose Russian.
struct TwapEntryInRussian : TwapEntry {
  void SetUp() override {
    Settings().Globals().Language = "Russian";
    TwapEntry::SetUp();
  }
};

TEST_F(TwapEntryInRussian, SendsTheLimitAndLotsAsTypedWithTheRussianKeys) {
  EnterTwap([](TdlgTransAlgoOrder& dialog) {
    Quantity(dialog, " 1 000 ", "2");
    Fill(&dialog, "frmPrice.edPrice", "092,45");
    // The number of orders is named in the language of the choice beside it.
    auto* orders = Child<TKelmaNumberEdit>(&dialog, "neOrderCount");
    Fill(orders, "0");
    EXPECT_THAT(orders->LimitsText().toStdString(), testing::StartsWith("Количество заявок: допустимы числа от 1 до"));
    Fill(orders, "2");
  });
  ASSERT_TRUE(SentFromTheRowMenu("Ввести алг&о-пакет заявок TWAP..."));
  EXPECT_EQ(Sent(0).at("PRICELIMIT"), "92.45");
  EXPECT_EQ(Sent(0).at("QUANTITY"), "1000");
}

TEST_F(TwapEntryInRussian, TheExchangesRefusalOfMoreChildOrdersThanItTakesNamesItsLimitInRussian) {
  EXPECT_EQ(RefusedByTheExchange(
                [](TdlgTransAlgoOrder& dialog) {
                  Quantity(dialog, "20000", "10001");
                  Click(&dialog, "LinkedMarket");
                },
                [](TdlgTransAlgoOrder& dialog) {
                  // The dialog stays on what the trader typed, to correct it, in the box to mend, which tells why.
                  ASSERT_TRUE(WaitFor([&] { return Child(&dialog, "Ok")->isEnabled(); }));
                  EXPECT_EQ(Child<TKelmaNumberEdit>(&dialog, "neOrderCount")->AsInteger(), 10001);
                  EXPECT_EQ(AtTheRefusedBox(dialog, "neOrderCount"),
                            "Число заявок должно быть от 1 до 10\u00A0000: укажите меньше заявок или время между ними");
                  Picture(&dialog, "twap-refused-orders-Russian");
                }),
            "ОШИБКА: (303) Число заявок должно быть от 1 до 10\u00A0000: укажите меньше заявок или время между ними");
  EXPECT_TRUE(Simulator.Select("ALGO_ALGOORDERS").empty());
}

TEST_F(TwapEntryInRussian, TheRefusalThatFindsTheDialogClosedNamesTheFieldToChangeInRussian) {
  EXPECT_EQ(RefusedOnceTheDialogHasClosed(OneOrderASecond),
            "ОШИБКА: (303) При таком интервале за время работы выйдет заявок: 39\u00A0599, а можно не больше "
            "10\u00A0000; укажите интервал длиннее\n"
            "Алго-пакет не введён: снова откройте «Ввод алго-пакета заявок TWAP», исправьте «Время между заявками» и "
            "введите его.");
}

TEST_F(TwapEntry, ADialogOpenedAsSoonAsTheAlgoSessionIsBackStaysOpen) {
  Settings().Profile().ModalDialogs = false;
  LogOff();
  LogOn();
  ASSERT_TRUE(WaitFor([&] { return Algo->Connected(); }));
  Secs = dynamic_cast<TfrBaseBrowse*>(OpenTable("Secs"));
  ASSERT_TRUE(Secs);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); }));

  ChooseFromRowMenu(Secs, "Enter TWAP Order Algo-packet...");
  QPointer<TdlgTransAlgoOrder> dialog;
  ASSERT_TRUE(WaitFor([&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* shown = qobject_cast<TdlgTransAlgoOrder*>(window); shown && shown->isVisible()) dialog = shown;
    }
    return !dialog.isNull();
  }));
  // The session's next ticks close only the dialogs that were open before it came back.
  for (int tick = 0; tick < 2; ++tick) Main->BroadcastManager().Broadcast(TKelmaSessionTimerBroadcast(true));
  Settle();
  EXPECT_TRUE(dialog && dialog->isVisible());
  if (dialog) Click(dialog, "Cancel");
}

TEST_F(TwapEntry, ALevelOfTheOrderBookOpensTheTwapDialogOnTheOtherSide) {
  auto* book = dynamic_cast<TfrBaseBrowse*>(OpenTable("Orderbook"));
  ASSERT_TRUE(book);
  ASSERT_TRUE(Focus({{"BUYSELL", "S"}}));
  Modals.Drive([](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransAlgoOrder&>(form);
    EXPECT_EQ(dialog.GetDirection(), u'B');
    EXPECT_EQ(dialog.CurrentSec(), "USDRUB_TOM");
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(book, "Enter TWAP Order Algo-packet...");
}

/// The algo session is lost, and the session manager connects it anew with a new store.
struct TwapEntryCut : TwapEntry {
  /// Cuts the session, and waits until it is back.
  void Cut() {
    Simulator.Algo().Inject(
        simulator::Fault::Refuse(simulator::Status::SystemUnavailable).On(simulator::Request::Refresh));
    ASSERT_TRUE(WaitFor([&] { return Algo->Client()->State() == kcsDisconnected; }));
    ASSERT_TRUE(WaitFor([&] { return Algo->Connected() && Algo->Client()->State() == kcsConnected; }, 30000));
    ASSERT_TRUE(WaitFor([&] { return AlgoInstrumentsLoaded(); }));
  }
};

TEST_F(TwapEntryCut, AnOrderEnteredOnceALostSessionIsBackShowsInTheOpenWindow) {
  // The trader has no orders yet, and the window opens empty.
  Algo->AlgoOrders->Execute();
  QPointer<TfrBaseBrowse> orders;
  ASSERT_TRUE(WaitFor([&] {
    orders = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
    return orders && SameText(orders->GetBrowseContext()->GetSource(), "AlgoOrders") && orders->GetGridView();
  }));
  ASSERT_NO_FATAL_FAILURE(Cut());
  // The order is entered from the instrument's row, with the instruments' window in front.
  Secs = dynamic_cast<TfrBaseBrowse*>(OpenTable("Secs"));
  ASSERT_TRUE(Secs);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); }));
  EnterTwap([](TdlgTransAlgoOrder& dialog) {
    Quantity(dialog, "4", "2");
    Click(&dialog, "LinkedMarket");
  });
  Modals.Answer(mrYes);
  ChooseFromRowMenu(Secs, "Enter TWAP Order Algo-packet...");
  ASSERT_TRUE(WaitFor([&] { return Simulator.Select("ALGO_ALGOORDERS").size() == 1; }));
  const QString number = QString::fromStdString(Simulator.Select("ALGO_ALGOORDERS").at(0).at("ALGOORDERNO"));
  // The row comes within a refresh or two; a loaded machine is given some seconds more.
  EXPECT_TRUE(WaitFor(
      [&] {
        const TVynView* view = orders ? orders->GetGridView() : nullptr;
        for (int row = 0; view && row < view->Records().Count(); ++row) {
          if (view->Records()[row]->AsString("ALGOORDERNO") == number) return true;
        }
        return false;
      },
      5000));
}

// The trader goes through the dialog with Tab alone: each box takes one stop, the times of the work window among
// them, and Shift+Tab comes back the same way.
TEST_F(TwapEntry, TabStopsOnceAtEachBoxOfTheDialogAndShiftTabComesBackTheSameWay) {
  QStringList forward, back;
  Modals.Drive([&](TForm& dialog) {
    const QWidget* first = QApplication::focusWidget();
    ASSERT_TRUE(first);
    do {
      forward << QApplication::focusWidget()->objectName();
      Press(&dialog, "Tab");
    } while (QApplication::focusWidget() != first && forward.size() < 40);
    do {
      Press(&dialog, "Shift+Tab");
      back.prepend(QApplication::focusWidget()->objectName());
    } while (QApplication::focusWidget() != first && back.size() < 40);
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(Secs, Algo->AlgoOrderFromToolbarTWAP->text());

  EXPECT_THAT(forward.join(' ').toStdString(),
              HasSubstr("edQty LinkedLimit cbShiftType neShiftPercent dtFrom FromNow dtTo "
                        "IntervalType neOrderCount tbRandomCoef lcTrdAcc"));
  for (const QString& name : forward) EXPECT_EQ(forward.count(name), 1) << name.toStdString();
  EXPECT_EQ(back, forward);
}

/// The dialogs and windows of algo orders as a trader sees them, in English and in Russian: nothing is cut off.
struct TwapLooks : TwapEntry, WithParamInterface<const char*> {
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    TwapEntry::SetUp();
  }

  /// Looks at the dialog that `open` opens.
  void Look(const std::function<void()>& open, const QString& name) {
    Modals.Drive([=](TForm& form) {
      Settle();
      EXPECT_THAT(ClippedTexts(form) + CutHeaders(form) + CutDropDowns(form), IsEmpty()) << name.toStdString();
      Picture(&form, name + "-" + GetParam());
      Click(&form, "Cancel");
    });
    open();
  }
};

TEST_P(TwapLooks, ShowTheirTextsWhole) {
  Look([&] { ChooseFromRowMenu(Secs, Algo->AlgoOrderFromToolbarTWAP->text()); }, "twap-dialog");
  Look([&] { Algo->AlgoOrderSWAPEnterTWAP->Execute(); }, "twap-swap-dialog");
  // The sheet that the algo session brings, once its tables have come: each caption counts the rows.
  TQRABoard* board = Main->MDIManager().GetActiveBoard();
  ASSERT_TRUE(board);
  const QUuid sheet("{7679CEB6-801C-4067-9D41-2BF93CFDFC25}");
  ASSERT_TRUE(WaitFor([&] { return board->FindLayer(sheet) >= 0; }));
  board->SetActive(board->FindLayer(sheet));
  const TMDILayer& layer = *board->Item(board->FindLayer(sheet));
  ASSERT_TRUE(WaitFor([&] {
    return std::ranges::all_of(layer.Frames(),
                               [](const TMDIFrame* frame) { return frame->Caption() != frame->UncountedCaption(); });
  }));
  Settle();
  Picture(Main.Get(), QString("algo-sheet-") + GetParam());
  EXPECT_EQ(CutHeaders(*Main).join('\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, TwapLooks, Values("English", "Russian"));

}  // namespace
}  // namespace salvent
