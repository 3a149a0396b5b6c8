#include <algorithm>
#include <ranges>

#include <QListWidget>
#include <QScreen>
#include <QTest>

#include <gmock/gmock.h>

#include "edition/books/OrderbookCX.h"
#include "edition/dialogs/OrderDialog.h"
#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/ui/toolkit/support/Input.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/desktop/windows/BaseChild.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/toolkit/images/ImageIndex.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

TQuoteIndices Book(const std::vector<std::tuple<char, double, std::int64_t>>& levels) {
  std::vector<TQuoteLevel> rows;
  for (const auto& [side, price, quantity] : levels) {
    rows.push_back({.Direction = QChar(side), .Price = price, .Quantity = quantity});
  }
  return BuildQuoteIndex(rows);
}

struct FillCase {
  const char* what;
  std::int64_t qty;
  bool fullAmount;
  double price;
  double waPrice;
  std::int64_t quantity;
};

TEST(TurboFill, WalksTheOtherSideFromItsBestPrice) {
  // Buys at 89 and 90 lie below the sells of 5 lots each at 91, 92 and 93.
  const TQuoteIndices book = Book({{'S', 93, 5}, {'S', 91, 5}, {'B', 90, 4}, {'S', 92, 5}, {'B', 89, 7}});
  const FillCase cases[] = {
      {"within the book", 12, false, 93, (5 * 91 + 5 * 92 + 2 * 93) / 12.0, 15},
      {"past the book", 20, false, 93, (5 * 91 + 5 * 92 + 5 * 93) / 15.0, 15},
      {"at the best level", 3, false, 91, 91, 5},
  };
  for (const FillCase& c : cases) {
    TQuoteFill fill;
    ASSERT_TRUE(ScanQuotes(book, u'S', c.qty, c.fullAmount, fill)) << c.what;
    EXPECT_DOUBLE_EQ(fill.Price, c.price) << c.what;
    EXPECT_DOUBLE_EQ(fill.WaPrice, c.waPrice) << c.what;
    EXPECT_EQ(fill.Quantity, c.quantity) << c.what;
  }

  TQuoteFill sold;
  ASSERT_TRUE(ScanQuotes(book, u'B', 6, false, sold));
  EXPECT_DOUBLE_EQ(sold.Price, 89);
  EXPECT_DOUBLE_EQ(sold.WaPrice, (4 * 90 + 2 * 89) / 6.0);
  EXPECT_EQ(sold.Quantity, 11);
}

TEST(TurboFill, TakesOnAFullAmountBoardTheFirstLevelThatCoversTheOrder) {
  const TQuoteIndices book = Book({{'S', 91, 3}, {'S', 92, 2}, {'S', 93, 6}, {'S', 94, 9}});
  TQuoteFill fill;
  ASSERT_TRUE(ScanQuotes(book, u'S', 5, true, fill));
  EXPECT_DOUBLE_EQ(fill.Price, 93);
  EXPECT_DOUBLE_EQ(fill.WaPrice, 93);
  EXPECT_EQ(fill.Quantity, 6);

  // None covers 20: the largest level is taken.
  ASSERT_TRUE(ScanQuotes(book, u'S', 20, true, fill));
  EXPECT_DOUBLE_EQ(fill.Price, 94);
  EXPECT_EQ(fill.Quantity, 9);
}

TEST(TurboFill, FindsNothingOnAnEmptySide) {
  TQuoteFill fill;
  EXPECT_FALSE(ScanQuotes(Book({{'B', 90, 4}}), u'S', 1, false, fill));
  EXPECT_FALSE(ScanQuotes({}, u'B', 1, true, fill));
}

TEST(TurboFill, PassesOverALevelOfNoLots) {
  TQuoteFill fill;
  ASSERT_TRUE(ScanQuotes(Book({{'S', 90, 0}, {'S', 91, 5}}), u'S', 3, false, fill));
  EXPECT_DOUBLE_EQ(fill.Price, 91);
  EXPECT_DOUBLE_EQ(fill.WaPrice, 91);
  EXPECT_EQ(fill.Quantity, 5);
  EXPECT_FALSE(ScanQuotes(Book({{'B', 90, 0}}), u'B', 1, false, fill));
}

/// The shipped desktop's order book, with its turbo panel shown as the set-up page shows it.
class TurboOrder : public EditionTest {
protected:
  void OpenBook(const simulator::PracticeUser& user = simulator::kTrader) {
    LogOn(user);
    for (const auto& child : Main->MDIManager().Children()) {
      if (auto* found = qobject_cast<TfrBrowseOrderbookCX*>(child.data())) book = found;
    }
    ASSERT_TRUE(book);
    panel = book->frmTurboOrder;
    panel->TickCount = [this] { return now; };
    panel->LastInputTime = [this] { return lastInput; };
    panel->show();
    ASSERT_TRUE(WaitFor([&] { return !book->Indices().empty(); }));
  }

  /// The rival's firm has one settlement account, whose trading account is then the default.
  void OpenBookWithDefaultAccount() {
    OpenBook(simulator::kRival);
    for (const char* table : {"BANKACC", "TRDACC"}) Main->UlmarManager().LoadTable(table);
    ASSERT_TRUE(WaitFor([&] {
      return std::ranges::all_of(std::initializer_list<const char*>{"BANKACC", "TRDACC"}, [&](const char* table) {
        return Main->MainStore().Tables().Find(table)->Records().Count() > 0;
      });
    }));
  }

  void TurnTurboOn(const QString& lots) {
    Fill(panel->neOrderValue, lots);
    Modals.Answer(mrClose);
    Click(panel->cbTurboMode);
    ASSERT_TRUE(panel->TurboMode());
  }

  /// Clicks where the control lies on the screen, on whatever covers it there.
  static void ClickOnScreen(QWidget* control) {
    QWidget* window = control->window();
    const QPoint at = control->mapTo(window, control->rect().center());
    QWidget* target = window->childAt(at);
    ASSERT_TRUE(target);
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, at));
    Settle();
  }

  double BestPrice(QChar side) const {
    const TQuoteIndices& index = book->Indices();
    const auto best = side == u'S'
                          ? std::ranges::find(index, side, &TQuoteIndex::Direction)
                          : std::ranges::find(index | std::views::reverse, side, &TQuoteIndex::Direction).base() - 1;
    return best->Price;
  }

  std::vector<simulator::ReceivedTransaction> Orders() { return Simulator.Transactions("ORDER"); }

  TfrBrowseOrderbookCX* book = nullptr;
  TfrTurboOrder* panel = nullptr;
  std::uint32_t now = 100'000;
  std::uint32_t lastInput = 100'000;
};

/// The same book of a trader who chose Russian.
using OrderBookInRussian = TurboOrder;

TEST_F(OrderBookInRussian, NamesTheSidesOfItsColumnsAndOfItsTurboPanelInRussian) {
  Settings().Globals().Language = "Russian";
  OpenBook();
  book->SetMode(qmSideBySide);

  EXPECT_EQ(book->Grid->Columns().Find("B_QUANTITY")->ActualCaption(), "(Пок.) Лоты");
  EXPECT_EQ(book->Grid->Columns().Find("S_PRICE")->ActualCaption(), "(Прод.) Цена");
  EXPECT_EQ(panel->SellButton->text(), "Продажа");
  EXPECT_EQ(panel->BuyButton->toolTip(), "Цена заявки на покупку");
  Picture(book->Frame(), "book-side-by-side-russian");
}

// The notice sends the user to a page of the options, which he finds by the title of its tab.
TEST_F(OrderBookInRussian, TheTurboNoticeNamesThePageOfTheOptionsByItsTab) {
  Settings().Globals().Language = "Russian";
  OpenBook();
  TurnTurboOn("5");
  const QString page = Translate("BaseSetup", "AdvancedPage", "Adv. Options");
  ASSERT_EQ(page, "Доп. настройки");
  // On one line: the name's blank doesn't break.
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("«Доп.\u00A0настройки»"));
}

TEST_F(TurboOrder, SendsAnOrderAtTheOtherSidesPriceWithOneClick) {
  OpenBookWithDefaultAccount();
  TurnTurboOn("1");
  EXPECT_TRUE(book->Frame()->RedFrame());
  EXPECT_EQ(book->Frame()->ImageIndex(), imgTurbo);
  EXPECT_THAT(ClippedTexts(*panel), IsEmpty());
  Picture(book->Frame(), "turbo");

  ClickOnScreen(panel->BuyButton);
  ASSERT_TRUE(WaitFor([&] { return Orders().size() == 1; }));
  const auto buy = Orders()[0].params;
  EXPECT_EQ(buy.at("BUYSELL"), "B");
  EXPECT_EQ(buy.at("SECCODE"), "USDRUB_TOM");
  EXPECT_EQ(buy.at("QUANTITY"), "1");
  EXPECT_DOUBLE_EQ(std::stod(buy.at("PRICE")), BestPrice(u'S'));
  EXPECT_EQ(buy.at("ACCOUNT"), simulator::kRival.account);
  EXPECT_EQ(buy.at("MKTLIMIT"), "L");

  // A bounce within half a second is the same click; later, the sell goes.
  now += 400;
  ClickOnScreen(panel->SellButton);
  now += 200;
  Fill(panel->neOrderValue, "3");
  ClickOnScreen(panel->SellButton);
  ASSERT_TRUE(WaitFor([&] { return Orders().size() == 2; }));
  const auto sell = Orders()[1].params;
  EXPECT_EQ(sell.at("BUYSELL"), "S");
  EXPECT_EQ(sell.at("QUANTITY"), "3");
  EXPECT_DOUBLE_EQ(std::stod(sell.at("PRICE")), panel->Side(u'S').Price);
  EXPECT_LE(std::stod(sell.at("PRICE")), BestPrice(u'B'));
}

TEST_F(OrderBookInRussian, SendsTheLotsAsTypedWithTheRussianGroupingAndBlanksWithOneClick) {
  Settings().Globals().Language = "Russian";
  OpenBookWithDefaultAccount();
  TurnTurboOn(" 001 000 ");
  ClickOnScreen(panel->BuyButton);
  ASSERT_TRUE(WaitFor([&] { return Orders().size() == 1; }));
  EXPECT_EQ(Orders()[0].params.at("QUANTITY"), "1000");
}

TEST_F(TurboOrder, PaintsAClickedButtonOnlyAfterItsOrderHasGoneOrUnderTheDialogThatItOpens) {
  OpenBookWithDefaultAccount();
  struct TPaintCount : QObject {
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++Count;
      return false;
    }
    int Count = 0;
  } paints;
  QPushButton* buy = panel->BuyButton;
  Settle();
  buy->installEventFilter(&paints);

  // Out of turbo mode the click opens the order dialog, over the button shown released.
  Fill(panel->neOrderValue, "1");
  bool releasedUnderDialog = false;
  Modals.Drive([&](TForm& form) {
    releasedUnderDialog = WaitFor([&] { return paints.Count > 0; }) && !buy->isDown();
    Press(&form, "Escape");
  });
  QTest::mousePress(buy, Qt::LeftButton);
  // The button shows pressed while the user holds it.
  Settle();
  paints.Count = 0;
  QTest::mouseRelease(buy, Qt::LeftButton);
  EXPECT_TRUE(releasedUnderDialog);

  TurnTurboOn("1");
  Settle();
  paints.Count = 0;
  now += 1000;
  QTest::mouseClick(buy, Qt::LeftButton);
  EXPECT_EQ(paints.Count, 0) << "painted while the click was sending its order";
  ASSERT_TRUE(WaitFor([&] { return Orders().size() == 1; }));
  EXPECT_TRUE(WaitFor([&] { return paints.Count > 0; }));
  EXPECT_FALSE(buy->isDown());
}

TEST_F(TurboOrder, ReportsASuccessOnlyAsTheOptionsSayAndAFailureAlways) {
  OpenBookWithDefaultAccount();
  TurnTurboOn("1");
  ScriptedPrompts prompts;
  // Clicks Buy and waits until the terminal has heard the exchange's answer: what it then says, if anything.
  const auto click = [&] {
    prompts.Shown.clear();
    now += 1000;
    const std::size_t before = Orders().size();
    ClickOnScreen(panel->BuyButton);
    EXPECT_TRUE(WaitFor([&] { return Orders().size() == before + 1; }));
    if (Orders().back().accepted) {
      const auto entered = Simulator.Select("ORDERS", {{"FIRMID", simulator::kRival.firm}});
      const Variant number(static_cast<std::int64_t>(std::stoll(entered.back().at("ORDERNO"))));
      EXPECT_TRUE(WaitFor([&] { return Main->MainStore().Tables().Find("ORDERS")->Records().Find({number}); }));
    } else {
      EXPECT_TRUE(WaitFor([&] { return !prompts.Shown.empty(); }));
    }
    Settle();
    QStringList said;
    for (const TUserPrompt& prompt : prompts.Shown) said << prompt.message + ' ' + prompt.content;
    return said.join('\n').toStdString();
  };
  // "Show successful transaction execution results" in Tools, Options, Actions.
  Settings().Profile().AsyncTransactions = false;
  EXPECT_THAT(click(), HasSubstr("accepted"));
  Settings().Profile().AsyncTransactions = true;
  EXPECT_EQ(click(), "") << "one click, one order, nothing to answer";
  Simulator.Fail("ORDER", 1, "Trading is halted");
  EXPECT_THAT(click(), HasSubstr("Trading is halted"));
}

TEST_F(TurboOrder, LetsBuyAndSellOnALevelOfTheBookTakeItsPrice) {
  OpenBook();
  for (const QChar side : {u'S', u'B'}) {
    const double level = BestPrice(side);
    const TVynView& shown = *book->GetGridView();
    int row = 0;
    while (row < shown.Records().Count() && shown.Records()[row]->AsDouble("PRICE") != level) ++row;
    ASSERT_LT(row, shown.Records().Count());
    book->Frame()->SetFocus();
    book->SetFocused({0, row});
    ASSERT_TRUE(WaitFor([&] { return Main->GetActiveBrowser() == book; }));

    double price = 0;
    Modals.Drive([&](TForm& form) {
      price = dynamic_cast<TdlgTransOrder&>(form).FindFrame<TfrmTransElemPriceBase>()->PriceEdit()->AsDouble();
      Press(&form, "Escape");
    });
    ASSERT_TRUE(Action(side == u'S' ? "OrderBuy" : "OrderSell").Execute());
    EXPECT_DOUBLE_EQ(price, level) << QString(side).toStdString();
  }
}

TEST_F(TurboOrder, SendsNothingFromALockedBookOrAnEmptySide) {
  OpenBookWithDefaultAccount();
  TurnTurboOn("1");

  // A minute without input locks the book under a shade that takes the click.
  lastInput = now - 60'000;
  ASSERT_TRUE(WaitFor([&] { return panel->TurboLocked(); }));
  EXPECT_EQ(book->Frame()->ImageIndex(), imgTurboLocked);
  ClickOnScreen(panel->BuyButton);
  ClickOnScreen(panel->SellButton);

  // The header's icon unlocks it.
  lastInput = now;
  book->Frame()->OnIconClick();
  ASSERT_FALSE(panel->TurboLocked());

  // A book without sells gives the Buy button nothing to show or send.
  TQuoteIndices buysOnly = book->Indices();
  std::erase_if(buysOnly, [](const TQuoteIndex& entry) { return entry.Direction == u'S'; });
  panel->UpdateQuotes(buysOnly);
  EXPECT_FALSE(panel->BuyButton->isEnabled());
  EXPECT_TRUE(panel->SellButton->isEnabled());
  EXPECT_TRUE(panel->Spread->isHidden());
  ClickOnScreen(panel->BuyButton);
  Settle();
  EXPECT_THAT(Orders(), IsEmpty());
}

TEST_F(TurboOrder, SwitchesItselfOffAfterItsTimeWhateverTheUserDoes) {
  OpenBookWithDefaultAccount();
  TurnTurboOn("1");

  now += 300'000;
  lastInput = now;
  Settle();
  EXPECT_TRUE(panel->TurboMode()) << "Not before the time is past";
  now += 1;
  ASSERT_TRUE(WaitFor([&] { return !panel->TurboMode(); }));
  EXPECT_FALSE(panel->cbTurboMode->isChecked());
  EXPECT_FALSE(book->Frame()->RedFrame());
  EXPECT_NE(book->Frame()->ImageIndex(), imgTurbo);
}

TEST_F(TurboOrder, IsShownFromTheSetUpPageAndKeptInTheLayout) {
  OpenBook();
  panel->hide();
  QStringList columns;
  Modals.Drive([&](TForm& dialog) {
    const auto* list = Child<QListWidget>(&dialog, "Columns");
    for (int row = 0; row < list->count(); ++row) columns << list->item(row)->text();
    Click(&dialog, "BuySellButtons");
    Click(&dialog, "MarkBestQuotes");
    Click(&dialog, "Ok");
  });
  book->ShowSetup();
  EXPECT_FALSE(panel->isHidden());
  // The side, shown by its name, is one column with its letter.
  EXPECT_EQ(columns.count("Buy/Sell"), 1) << columns.join(", ").toStdString();
  EXPECT_EQ(columns.removeDuplicates(), 0) << columns.join(", ").toStdString();
  EXPECT_TRUE(book->MarkBestQuotes());

  const TXmlNode layout = TXmlNode::Create("Table");
  book->SaveLayout(layout, lmComplete);
  EXPECT_EQ(layout.GetAttr("BuySellButtons"), "True");
  EXPECT_EQ(layout.GetAttr("MarkBestQuotes"), "True");

  for (const auto& [value, shown] :
       {std::pair{"yes", false}, {"Y", true}, {"y", true}, {"TRUE", true}, {"1", true}, {"0", false}}) {
    layout.SetAttr("BuySellButtons", value);
    book->LoadLayout(layout, lmComplete);
    EXPECT_EQ(!panel->isHidden(), shown) << value;
  }
}

TEST_F(TurboOrder, GrowsItsWindowToShowItWholeUpwardFromTheBottomOfTheDesktopAndOutOfAMinimisedOne) {
  OpenBook();
  panel->hide();
  TMDIFrame* frame = book->Frame();
  const QRect desktop = frame->parentWidget()->contentsRect();
  frame->setGeometry(frame->x(), desktop.bottom() - 59, frame->width(), 60);
  const int low = frame->ClientRect().height();

  panel->show();
  const int needed = frame->ClientRect().height();
  EXPECT_GT(needed, low);
  EXPECT_EQ(panel->height(), panel->sizeHint().height()) << "the book gives way to the panel";
  EXPECT_EQ(frame->geometry().bottom(), desktop.bottom());

  panel->hide();
  frame->Minimize();
  panel->show();
  EXPECT_EQ(frame->ClientRect().height(), needed);
  EXPECT_EQ(frame->geometry().bottom(), desktop.bottom());
}

TEST_F(TurboOrder, TabAndShiftTabGoRoundTheBooksWindowAloneAmidTheOthersOfTheDesk) {
  OpenBook();
  ASSERT_GT(Main->MDIManager().Children().size(), 1);
  const TMDIFrame* frame = book->Frame();

  // From the book's grid, the last box of its window, Tab comes back to the panel's lots, and Shift+Tab goes the same
  // way back.
  const std::vector<QWidget*> forward = FocusRound(panel->neOrderValue, "Tab");
  QStringList road;
  for (const QWidget* control : forward) road << control->objectName();
  EXPECT_EQ(road.join(' ').toStdString(), "cbTurboMode VwapMode QuickButtons Grid neOrderValue");
  for (const QWidget* control : forward) EXPECT_TRUE(frame->isAncestorOf(control)) << road.join(' ').toStdString();
  const std::vector<QWidget*> backward = FocusRound(panel->neOrderValue, "Shift+Tab");
  ASSERT_EQ(backward.back(), forward.back());
  EXPECT_TRUE(std::ranges::equal(backward | std::views::take(backward.size() - 1),
                                 forward | std::views::take(forward.size() - 1) | std::views::reverse));
}

TEST_F(TurboOrder, TakesTheQuantityFromTheCommonQuantitiesOfTheOrderDialog) {
  OpenBook();
  Q_EMIT panel->QuickMenu->aboutToShow();
  const QList<QAction*> items = panel->QuickMenu->actions();
  ASSERT_THAT(items.size(), Gt(2));
  EXPECT_EQ(items[1]->text(), "10");

  items[1]->trigger();
  EXPECT_EQ(panel->neOrderValue->AsInteger(), 10);
  EXPECT_THAT(panel->LotSize->text().toStdString(), HasSubstr("total: 10,000"));
}

TEST_F(TurboOrder, SaysSoAndSendsNothingWithoutADefaultAccount) {
  // The trader's firm has two settlement accounts, so none is the default.
  OpenBook();
  TurnTurboOn("1");

  Modals.Answer(mrClose);
  // Then the order dialog opens, filled in, for the trader to choose the account; the trader closes it.
  Modals.Answer(mrCancel);
  ClickOnScreen(panel->BuyButton);

  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("No default account specified"));
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Trading account:"));
  EXPECT_THAT(Orders(), IsEmpty());
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

/// The panel shown from the set-up page on the trading desk of a laptop's screen at 200%, whose book is narrower than
/// the quantity and the two modes side by side, and of a small laptop's screen, where they stay on one line; in English
/// and in Russian, whose captions are longer. Every caption reads whole, and the book keeps rows in view, in turbo mode
/// too.
class TurboOrderOnSmallScreens : public TurboOrder, public WithParamInterface<const char*> {
protected:
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    TurboOrder::SetUp();
  }
};

TEST_P(TurboOrderOnSmallScreens, ShowsEveryCaptionOfThePanelWholeTheModesUnderTheQuantityWhereTheBookIsNarrow) {
  ASSERT_NO_FATAL_FAILURE(OpenBook());
  // The desk as it opens, without the panel, which the sheet then makes room for.
  panel->hide();
  Settle();
  for (QScreen* screen : {&ZoomedLaptopScreen(), &SmallLaptopScreen()}) {
    SCOPED_TRACE(screen->name().toStdString());
    Main->showNormal();
    Main->move(screen->availableGeometry().topLeft());
    Main->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return FillsTheWorkArea(*Main, *screen); }));
    Settle();
    Modals.Drive([&](TForm& dialog) {
      Click(&dialog, "BuySellButtons");
      Click(&dialog, "Ok");
    });
    book->ShowSetup();
    Settle();
    EXPECT_THAT(ClippedTexts(*book->Frame()), IsEmpty());
    const int quantity = panel->neOrderValue->geometry().bottom();
    const bool narrow = screen == &ZoomedLaptopScreen();
    EXPECT_EQ(panel->cbTurboMode->geometry().top() > quantity, narrow);
    EXPECT_EQ(panel->VwapMode->geometry().top(), panel->cbTurboMode->geometry().top());
    EXPECT_THAT(book->Grid->VisibleRowCount(), Ge(3));
    EXPECT_THAT(CoveredCaptions(*Main), IsEmpty());
    Picture(Main.Get(), QString("turbo-panel-%1-%2").arg(screen->name(), GetParam()));

    // In turbo mode, with a price on each button and the spread between them, the buttons lie whole within the book
    // and the spread clear of their captions, and the book's window, grown to the panel, over no other.
    ASSERT_NO_FATAL_FAILURE(TurnTurboOn("3"));
    Settle();
    ASSERT_TRUE(panel->Spread->isVisible());
    for (const QWidget* shown :
         std::initializer_list<const QWidget*>{panel->SellButton, panel->Spread, panel->BuyButton, book->Grid}) {
      EXPECT_TRUE(InSight(shown)) << shown->objectName().toStdString();
    }
    const QRect spread = panel->Spread->geometry();
    const QFontMetrics metrics(panel->SellButton->font());
    const QRect sell = panel->SellButton->geometry();
    const QRect buy = panel->BuyButton->geometry();
    EXPECT_GE(spread.left(), sell.left() + 4 + metrics.horizontalAdvance(panel->SellButton->text()));
    EXPECT_LE(spread.right(), buy.right() - 4 - metrics.horizontalAdvance(panel->BuyButton->text()));
    EXPECT_THAT(book->Grid->VisibleRowCount(), Ge(3));
    EXPECT_THAT(CoveredCaptions(*Main), IsEmpty());
    Picture(Main.Get(), QString("turbo-mode-%1-%2").arg(screen->name(), GetParam()));
    Click(panel->cbTurboMode);
    panel->hide();
    Settle();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TurboOrderOnSmallScreens, Values("English", "Russian"));

}  // namespace
}  // namespace salvent
