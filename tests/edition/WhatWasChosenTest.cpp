#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

#include <gmock/gmock.h>

#include "edition/dialogs/OrderDialog.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "store/criteria/VynFilter.h"
#include "store/tables/VynRecord.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/transactions/frames/TransElemPricePMLFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A user in front of tables that new rows keep coming into: whatever moves while he chooses a command, it acts on the
/// row that he chose.
struct WhatWasChosen : EditionTest {
  /// Opens the table window and waits until it shows at least that many rows.
  TfrBaseBrowse* OpenWithRows(const QString& action, int rows) {
    auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable(action));
    EXPECT_NE(window, nullptr) << action.toStdString();
    if (window && !WaitFor([&] { return window->Grid->RowCount() >= rows; })) ADD_FAILURE() << "too few rows";
    return window;
  }

  static int RowOf(TfrBaseBrowse* window, const QString& column, const QString& value) {
    const TVynView* view = window->GetGridView();
    for (int row = 0; view && row < view->Records().Count(); ++row) {
      if (view->Records()[row]->AsString(column) == value) return row;
    }
    return -1;
  }

  /// Clicks the row's cell with that button, as the user does to choose the row or to open its menu.
  static void ClickRow(TfrBaseBrowse* window, int row, Qt::MouseButton button = Qt::LeftButton) {
    window->Grid->ScrollIntoView({0, row});
    QWidget* viewport = window->Grid->viewport();
    const QPoint at = window->Grid->GetActualCellBounds({1, row}).center();
    QTest::mouseClick(viewport, button, {}, at);
    // The window system follows a right click with the request for a menu.
    if (button == Qt::RightButton) {
      QContextMenuEvent request(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
      QApplication::sendEvent(viewport, &request);
    }
    Settle();
  }

  /// A bid of the practice trader well below the market, which stays in the book; its number.
  std::string Bid(const char* price) {
    BidForDollars(simulator::kTrader, price);
    const auto orders = Simulator.Select("ORDERS", {{"USERID", simulator::kTrader.id}, {"PRICE", price}});
    return orders.empty() ? std::string() : orders.back().at("ORDERNO");
  }

  /// Logs the practice trader on at midday with two bids, at 80 and then at 81, and opens his orders, which show the
  /// newer bid last; its number.
  QString LogOnWithTwoBids(TfrBaseBrowse*& orders) {
    Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
    LogOn();
    Bid("80");
    const QString newer = QString::fromStdString(Bid("81"));
    orders = OpenWithRows("Orders", 2);
    return newer;
  }

  /// Opens the book of dollars for roubles from the securities window; null where it didn't open.
  TfrBaseBrowse* OpenDollarBook() {
    Action("Secs").Execute();
    if (!WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); })) return nullptr;
    return dynamic_cast<TfrBaseBrowse*>(OpenTable("Orderbook"));
  }

  /// Sorts the window by the column, the largest first, as clicks on its header do: each turns the order of the
  /// column up, down and back.
  static void SortNewestFirst(TfrBaseBrowse* window, const QString& column) {
    const TVynGridColumn* found = window->Grid->Columns().Find(column);
    ASSERT_TRUE(found) << column.toStdString();
    const QString wanted = column + " desc";
    for (int click = 0; click < 3 && window->GetDataSet()->OrderBy().compare(wanted, Qt::CaseInsensitive) != 0;
         ++click) {
      window->Grid->ScrollIntoView({found->Index(), std::max(window->Grid->Current().y(), 0)});
      const QRect header = window->Grid->GetActualCellBounds({found->Index(), -1});
      QTest::mouseClick(window->Grid->viewport(), Qt::LeftButton, {}, header.center());
      Settle();
    }
    ASSERT_EQ(window->GetDataSet()->OrderBy().toLower().toStdString(), wanted.toLower().toStdString());
  }

  /// A message of the system's, ordinary unless the urgency says otherwise.
  void PutMessage(const char* number, const char* text, const char* urgency = "O") {
    Simulator.Put("BCMESSAGES", {{"MSGNO", number}, {"URGENCY", urgency}, {"FROMUSER", "System"}, {"MSGTEXT", text}});
  }

  /// Chooses View Message in the open row menu of the messages window; the text that the viewer shows.
  QString ViewFromTheRowMenu(TfrBaseBrowse* messages) {
    QString shown;
    Modals.Drive([&](TForm& viewer) {
      shown = TextOf(&viewer, "Memo");
      Press(&viewer, "Escape");
    });
    ChooseInRowMenu(messages, "MessageView");
    EXPECT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
    return shown;
  }

  /// The numbers that the exchange was asked to withdraw, or to cancel, by that transaction.
  std::vector<std::string> Sent(const std::string& transaction, const std::string& key) {
    std::vector<std::string> numbers;
    for (const auto& sent : Simulator.Transactions(transaction)) numbers.push_back(sent.params.at(key));
    return numbers;
  }
};

TEST_F(WhatWasChosen, CancelTradeCancelsTheTradeRightClickedThoughNewTradesCameWhileItsMenuWasOpen) {
  LogOn(simulator::kOperator);
  Settings().Profile().ConfirmTransactions = false;
  BuyADollarLot();
  const QString chosen = QString::fromStdString(BuyADollarLot());
  TfrBaseBrowse* trades = OpenWithRows("Trades", 2);
  ASSERT_TRUE(trades);
  // The window follows its newest row, on which the user opens the menu.
  const int row = trades->Grid->RowCount() - 1;
  ASSERT_EQ(trades->Grid->RecordAt(row)->AsString("TRADENO"), chosen);
  ClickRow(trades, row, Qt::RightButton);

  const int shown = trades->Grid->RowCount();
  const std::string newer = BuyADollarLot();
  ASSERT_TRUE(WaitFor([&] { return RowOf(trades, "TRADENO", QString::fromStdString(newer)) >= 0; }));
  EXPECT_GT(trades->Grid->RowCount(), shown);
  EXPECT_EQ(trades->Grid->FocusedRow()->AsString("TRADENO"), chosen) << "the focus stays on the row of the menu";

  Modals.Drive([&](TForm& confirmation) {
    // The question names the trade whole, as the user checks it.
    EXPECT_THAT(VisibleTexts(&confirmation).join('\n').toStdString(),
                HasSubstr("cancel trade #" + chosen.toStdString() + " USDRUB_TOM Buy 1 \u00D7 92."));
    Click(&confirmation, "DoubleCheck");
    Click(&confirmation, "Ok");
  });
  ASSERT_NO_FATAL_FAILURE(ChooseInRowMenu(trades, "AdminCancelTrade"));
  ASSERT_TRUE(WaitFor([&] { return !Simulator.Transactions("OPR_CANCEL_TRADE").empty(); }));
  EXPECT_THAT(Sent("OPR_CANCEL_TRADE", "TRADENO"), ElementsAre(chosen.toStdString()));
}

TEST_F(WhatWasChosen, TheMarkedOrdersAreTheOnesWithdrawnThoughNewOrdersCameWhileTheMenuWasOpen) {
  LogOn();
  Bid("79");
  const QString first = QString::fromStdString(Bid("80"));
  const QString last = QString::fromStdString(Bid("81"));
  TfrBaseBrowse* orders = OpenWithRows("Orders", 3);
  ASSERT_TRUE(orders);
  const int row = RowOf(orders, "ORDERNO", last);
  ASSERT_EQ(row, orders->Grid->RowCount() - 1);
  ClickRow(orders, RowOf(orders, "ORDERNO", first));
  QTest::mouseClick(orders->Grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    orders->Grid->GetActualCellBounds({1, row}).center());
  ASSERT_EQ(orders->GetSelection()->Count(), 2);
  ClickRow(orders, row, Qt::RightButton);

  const std::string newer = Bid("82");
  ASSERT_TRUE(WaitFor([&] { return RowOf(orders, "ORDERNO", QString::fromStdString(newer)) >= 0; }));
  EXPECT_EQ(orders->Grid->FocusedRow()->AsString("ORDERNO"), last) << "the focus stays on the row of the menu";
  ASSERT_EQ(orders->GetSelection()->Count(), 2);

  Modals.Drive([&](TForm& confirmation) {
    // Each order by its number, instrument, side, quantity and price, as the user checks it.
    EXPECT_THAT(VisibleTexts(&confirmation).join('\n').toStdString(),
                AllOf(HasSubstr("?\n\n#" + first.toStdString() + " USDRUB_TOM Buy 1 \u00D7 80.0000\n#" +
                                last.toStdString() + " USDRUB_TOM Buy 1 \u00D7 81.0000"),
                      Not(HasSubstr("82.0000"))));
    Picture(&confirmation, "withdraw-marked-orders");
    Click(&confirmation, "Ok");
  });
  Modals.Drive([](TForm&) {});
  Modals.Answer(mrClose);
  ASSERT_NO_FATAL_FAILURE(ChooseInRowMenu(orders, "WdOrdersPkt"));
  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("WD_ORDER").size() == 2; }));
  EXPECT_THAT(Sent("WD_ORDER", "ORDERNO"), ElementsAre(first.toStdString(), last.toStdString()));
}

TEST_F(WhatWasChosen, AnOrderWithdrawnWhileItsMenuWasOpenIsTheOneTheMenuSpeaksOfAndNoOtherIsWithdrawn) {
  TfrBaseBrowse* orders = nullptr;
  const QString chosen = LogOnWithTwoBids(orders);
  ASSERT_TRUE(orders);
  Settings().Profile().ConfirmTransactions = false;
  ClickRow(orders, RowOf(orders, "ORDERNO", chosen), Qt::RightButton);
  auto* menu = orders->findChild<QMenu*>("RowMenu");
  ASSERT_TRUE(menu->isVisible());
  TAction* withdraw = &Action("WdOrders");
  ASSERT_TRUE(menu->actions().contains(withdraw));
  ASSERT_TRUE(withdraw->isEnabled());

  // The trader withdraws it meanwhile from another terminal.
  Simulator.Execute(simulator::kTrader.id, "WD_ORDER", {{"ORDERNO", chosen.toStdString()}});
  const size_t before = Simulator.Transactions("WD_ORDER").size();
  ASSERT_TRUE(WaitFor([&] {
    RunActionCycle();
    return orders->GetCurrent() && orders->GetCurrent()->AsString("STATUS") == "W";
  }));
  EXPECT_EQ(orders->GetCurrent()->AsString("ORDERNO"), chosen) << "the menu still speaks of the withdrawn order";
  EXPECT_FALSE(withdraw->isEnabled());
  menu->setActiveAction(withdraw);
  Press(menu, "Return");
  Settle();
  // A click on the greyed item says why it does nothing.
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(withdraw).center());
  Settle();
  EXPECT_EQ(Simulator.Transactions("WD_ORDER").size(), before) << "the older bid stays";
  EXPECT_EQ(Main->findChild<QLabel*>("StatusText")->text(),
            "Order #" + chosen + " is not active and can't be withdrawn.");
}

TEST_F(WhatWasChosen, CtrlDelWithdrawsTheOrderOnWhichItWasPressedThoughNewOrdersCameWhileItAsked) {
  TfrBaseBrowse* orders = nullptr;
  const QString chosen = LogOnWithTwoBids(orders);
  ASSERT_TRUE(orders);
  ClickRow(orders, RowOf(orders, "ORDERNO", chosen));
  ASSERT_TRUE(WaitFor([this] { return Action("WdOrders").isEnabled(); }));

  std::string newer;
  Modals.Drive([&](TForm& confirmation) {
    newer = Bid("82");
    EXPECT_TRUE(WaitFor([&] { return RowOf(orders, "ORDERNO", QString::fromStdString(newer)) >= 0; }));
    EXPECT_EQ(orders->GetCurrent()->AsString("ORDERNO"), chosen);
    Click(&confirmation, "Ok");
  });
  Press(orders->Grid, "Ctrl+Del");
  ASSERT_TRUE(WaitFor([&] { return !Simulator.Transactions("WD_ORDER").empty(); }));
  EXPECT_THAT(Sent("WD_ORDER", "ORDERNO"), ElementsAre(chosen.toStdString()));
  EXPECT_EQ(orders->Grid->FocusedRow()->AsString("ORDERNO"), chosen);
}

/// What the status line says when the user asks to withdraw an order that has left the book, in his language.
struct TRefusal {
  const char* language;
  /// "%1" is the order's number.
  const char* says;
};

struct WhatCantBeDone : WhatWasChosen, WithParamInterface<TRefusal> {};

INSTANTIATE_TEST_SUITE_P(Languages, WhatCantBeDone,
                         Values(TRefusal{"English", "Order #%1 is not active and can't be withdrawn."},
                                TRefusal{"Russian", "Заявка №\u00A0%1 не активна, её нельзя снять."}),
                         [](const TestParamInfo<TRefusal>& test) { return std::string(test.param.language); });

TEST_P(WhatCantBeDone, CtrlDelOnAMatchedOrderWithdrawsNothingAndSaysWhyInTheStatusLineTillTheNextKey) {
  Settings().Globals().Language = GetParam().language;
  LogOn();
  const std::string trade = BuyADollarLot();
  ASSERT_FALSE(trade.empty());
  const QString matched = QString::fromStdString(Simulator.Select("TRADES", {{"TRADENO", trade}}).at(0).at("ORDERNO"));
  Bid("80");
  TfrBaseBrowse* orders = OpenWithRows("Orders", 2);
  ASSERT_TRUE(orders);
  ClickRow(orders, RowOf(orders, "ORDERNO", matched));
  ASSERT_NE(orders->GetCurrent()->AsString("STATUS"), "O");
  const auto* status = Main->findChild<QLabel*>("StatusText");
  const QString connected = status->text();

  Press(orders->Grid, "Ctrl+Del");
  Settle();
  EXPECT_EQ(status->text().toStdString(), QString::fromUtf8(GetParam().says).arg(matched).toStdString());
  EXPECT_THAT(Simulator.Transactions("WD_ORDER"), IsEmpty());
  Picture(Main.Get(), QString("order-not-active-") + GetParam().language);
  Press(orders->Grid, "Down");
  Settle();
  EXPECT_EQ(status->text(), connected);
}

TEST_F(WhatWasChosen, ViewMessageShowsTheMessageRightClickedThoughANewerOneCameAboveItWhileTheMenuWasOpen) {
  LogOn();
  PutMessage("2", "The chosen message");
  TfrBaseBrowse* messages = OpenWithRows("BCMessages", 2);
  ASSERT_TRUE(messages);
  ASSERT_NO_FATAL_FAILURE(SortNewestFirst(messages, "MSGNO"));
  ASSERT_EQ(RowOf(messages, "MSGNO", "2"), 0);
  ClickRow(messages, 0, Qt::RightButton);

  PutMessage("3", "A newer message");
  ASSERT_TRUE(WaitFor([&] { return RowOf(messages, "MSGNO", "3") == 0; }));
  EXPECT_EQ(ViewFromTheRowMenu(messages).toStdString(), "The chosen message");
}

TEST_F(WhatWasChosen, ViewMessageShowsTheMessageRightClickedThoughItLeftTheFilteredWindowWhileTheMenuWasOpen) {
  LogOn();
  PutMessage("2", "The chosen message");
  PutMessage("3", "Another message");
  TfrBaseBrowse* messages = OpenWithRows("BCMessages", 3);
  ASSERT_TRUE(messages);
  TVynFilter& filter = messages->GetBrowseContext()->GetFilter();
  filter.Batch([&] {
    filter.Params().Add("URGENCY", "O");
    filter.SetActive(true);
  });
  ClickRow(messages, RowOf(messages, "MSGNO", "2"), Qt::RightButton);

  // The sender makes it urgent: it leaves the ordinary messages, and another comes into its place.
  PutMessage("2", "The chosen message", "U");
  ASSERT_TRUE(WaitFor([&] { return RowOf(messages, "MSGNO", "2") < 0; }));
  ASSERT_NE(messages->Grid->FocusedRow(), nullptr);
  EXPECT_EQ(ViewFromTheRowMenu(messages).toStdString(), "The chosen message");
}

TEST_F(WhatWasChosen, ARowMenuActsOnTheRowOfItsOwnWindowThoughTheFocusWasInAnotherTable) {
  LogOn();
  Settings().Profile().ConfirmTransactions = false;
  BuyADollarLot();
  const QString chosen = QString::fromStdString(Bid("80"));
  Bid("81");
  TfrBaseBrowse* orders = OpenWithRows("Orders", 3);
  TfrBaseBrowse* trades = OpenWithRows("Trades", 1);
  ASSERT_TRUE(orders && trades);
  ClickRow(trades, 0);
  ASSERT_EQ(Main->GetActiveBrowser(), trades);
  const int focused = orders->Grid->Current().y();

  ClickRow(orders, RowOf(orders, "ORDERNO", chosen), Qt::RightButton);
  EXPECT_NE(orders->Grid->Current().y(), focused) << "the click chose another row than the window's last";
  EXPECT_EQ(Main->GetActiveBrowser(), orders);
  ASSERT_NO_FATAL_FAILURE(ChooseInRowMenu(orders, "WdOrders"));
  ASSERT_TRUE(WaitFor([&] { return !Simulator.Transactions("WD_ORDER").empty(); }));
  EXPECT_THAT(Sent("WD_ORDER", "ORDERNO"), ElementsAre(chosen.toStdString()));
  EXPECT_THAT(Simulator.Transactions("OPR_CANCEL_TRADE"), IsEmpty());
}

TEST_F(WhatWasChosen, TheMainMenuWithdrawsTheOrderChosenThoughANewerOneCameWhileTheMenuWasOpen) {
  TfrBaseBrowse* orders = nullptr;
  const QString chosen = LogOnWithTwoBids(orders);
  ASSERT_TRUE(orders);
  Settings().Profile().ConfirmTransactions = false;
  // The newest order, which the window follows as new ones come.
  const int row = RowOf(orders, "ORDERNO", chosen);
  ASSERT_EQ(row, orders->Grid->RowCount() - 1);
  ClickRow(orders, row);
  auto* menu = Main->findChild<QMenu*>("ActionMenu");
  ASSERT_TRUE(menu);
  QTest::mouseClick(Main->MainMenu, Qt::LeftButton, {}, Main->MainMenu->actionGeometry(menu->menuAction()).center());
  ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));

  const std::string newer = Bid("82");
  ASSERT_TRUE(WaitFor([&] { return RowOf(orders, "ORDERNO", QString::fromStdString(newer)) >= 0; }));
  EXPECT_EQ(orders->Grid->FocusedRow()->AsString("ORDERNO"), chosen) << "the focus stays on the chosen row";
  TAction* withdraw = &Action("WdOrders");
  ASSERT_TRUE(menu->actions().contains(withdraw));
  ASSERT_TRUE(withdraw->isEnabled());
  menu->setActiveAction(withdraw);
  Press(menu, "Return");
  ASSERT_TRUE(WaitFor([&] { return !Simulator.Transactions("WD_ORDER").empty(); }));
  EXPECT_THAT(Sent("WD_ORDER", "ORDERNO"), ElementsAre(chosen.toStdString()));
  EXPECT_FALSE(menu->isVisible());
}

TEST_F(WhatWasChosen, ADoubleClickChangesTheOrderUnderTheMouseThoughANewerOneCameBetweenItsClicks) {
  TfrBaseBrowse* orders = nullptr;
  const QString chosen = LogOnWithTwoBids(orders);
  ASSERT_TRUE(orders);
  ASSERT_EQ(RowOf(orders, "ORDERNO", chosen), orders->Grid->RowCount() - 1);
  QWidget* viewport = orders->Grid->viewport();
  const QPoint at = orders->Grid->GetActualCellBounds({1, RowOf(orders, "ORDERNO", chosen)}).center();

  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  const std::string newer = Bid("82");
  ASSERT_TRUE(WaitFor([&] { return RowOf(orders, "ORDERNO", QString::fromStdString(newer)) >= 0; }));
  EXPECT_EQ(orders->Grid->FocusedRow()->AsString("ORDERNO"), chosen)
      << "the window follows no newer row while the user works in it";

  double price = 0;
  Modals.Clear();
  Modals.Drive([&](TForm& dialog) {
    price = dialog.findChild<TfrmTransElemPricePML*>()->PriceEdit()->AsDouble();
    Click(&dialog, "Cancel");
  });
  // The second click of a double click as the window system delivers it: a double click with no press before it.
  QMouseEvent click(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(viewport, &click);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
  Settle();
  // A change withdraws the order first, and opens its dialog once the exchange has answered.
  ASSERT_TRUE(WaitFor([&] { return Modals.Shown().size() == 1; }));
  EXPECT_DOUBLE_EQ(price, 81);
}

TEST_F(WhatWasChosen, OrdersComingAboveLeaveTheOrderUnderTheMouseInItsPlaceSoThatAClickChoosesIt) {
  TfrBaseBrowse* orders = nullptr;
  const QString newer = LogOnWithTwoBids(orders);
  ASSERT_TRUE(orders);
  ASSERT_NO_FATAL_FAILURE(SortNewestFirst(orders, "ORDERNO"));
  ASSERT_EQ(RowOf(orders, "ORDERNO", newer), 0);
  // The user points at the older bid, under the newer one.
  QWidget* viewport = orders->Grid->viewport();
  const QPoint at = orders->Grid->GetActualCellBounds({1, 1}).center();
  const QString pointed = orders->Grid->RecordAt(1)->AsString("ORDERNO");
  QTest::mouseMove(viewport, at);

  // The window has room for them all, and shows the new bids above the one pointed at all the same.
  std::vector<QString> coming;
  for (const char* price : {"82", "83"}) {
    coming.push_back(QString::fromStdString(Bid(price)));
    ASSERT_TRUE(WaitFor([&] { return RowOf(orders, "ORDERNO", coming.back()) >= 0; }));
    ASSERT_EQ(orders->Grid->RecordAt(orders->Grid->GetRowAtPoint(at.y()))->AsString("ORDERNO"), pointed);
  }
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  Settle();
  EXPECT_EQ(orders->Grid->FocusedRow()->AsString("ORDERNO"), pointed);
  EXPECT_EQ(orders->Grid->TopRow(), 2) << "the new bids wait above the view";
  Picture(orders, "orders-held-under-the-mouse");

  // Once the user works elsewhere, the window shows them from the top again.
  BuyADollarLot();
  ASSERT_TRUE(OpenWithRows("Trades", 1));
  QTest::mouseMove(Main->MainMenu, {1, 1});
  EXPECT_TRUE(WaitFor([&] { return orders->Grid->TopRow() == 0; }));
}

TEST_F(WhatWasChosen, F2ThenDigitsTypeThePriceAndTheArrowKeysNeverMakeAMarketOrder) {
  LogOn();
  Action("Secs").Execute();
  ASSERT_TRUE(WaitFor([this] {
    return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}) && Action("OrderFromMenu").isEnabled();
  }));
  Modals.Drive([](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransOrder&>(form);
    TKelmaNumberEdit* price = dialog.FindFrame<TfrmTransElemPricePML>()->PriceEdit();
    EXPECT_EQ(dialog.focusWidget(), price);
    Type(dialog.focusWidget(), "92.5");
    EXPECT_EQ(price->text(), "92.5");

    auto* limit = Child<QRadioButton>(&dialog, "OptionLimit");
    limit->setFocus();
    Press(limit, "Right, Down");
    EXPECT_TRUE(limit->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(&dialog, "OptionMarket")->isChecked());
    Press(dialog.focusWidget(), "Space");
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "OptionMarket")->isChecked()) << "a deliberate choice";
    Click(&dialog, "Cancel");
  });
  Press(Main->focusWidget(), "F2");
}

TEST_F(WhatWasChosen, ABuyFromTheBookIsAtThePriceRightClickedThoughTheLevelsAboveItWentWhileTheMenuWasOpen) {
  LogOn();
  Settings().Profile().ConfirmTransactions = false;
  TfrBaseBrowse* book = OpenDollarBook();
  ASSERT_TRUE(book);
  // The offers above, the bids below: the best bid is the first of the bids.
  const int bestBid = RowOf(book, "BUYSELL", "B");
  ASSERT_GT(bestBid, 0);
  const TVynRecord* bestOffer = book->GetGridView()->Records()[bestBid - 1];
  const QString offerPrice = bestOffer->AsString("PRICE");
  const QString offerLots = bestOffer->AsString("QUANTITY");
  const QString chosen = book->GetGridView()->Records()[bestBid]->AsString("PRICE");
  ClickRow(book, bestBid, Qt::RightButton);
  ASSERT_EQ(book->GetCurrent()->AsString("PRICE"), chosen);

  // Another firm buys the best offer whole: its level goes, and each bid moves up a row.
  BidForDollars(simulator::kRival, offerPrice.toStdString(), offerLots.toStdString());
  ASSERT_TRUE(WaitFor([&] { return RowOf(book, "BUYSELL", "B") == bestBid - 1; }));
  EXPECT_EQ(book->GetCurrent()->AsString("PRICE").toStdString(), chosen.toStdString());

  Modals.Drive([&](TForm& dialog) {
    EXPECT_DOUBLE_EQ(dialog.findChild<TfrmTransElemPricePML*>()->PriceEdit()->AsDouble(), chosen.toDouble());
    auto* lots = dialog.findChild<TKelmaNumberEdit*>("edQty");
    ASSERT_TRUE(lots);
    EXPECT_EQ(dialog.focusWidget(), lots) << "the price is given";
    Type(lots, "1");
    // The trader's firm has two settlement accounts, so that the account is the trader's choice.
    Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    ASSERT_TRUE(WaitFor([&] { return Child(&dialog, "Ok")->isEnabled(); }))
        << dialog.focusWidget()->objectName().toStdString() << " " << lots->text().toStdString();
    Click(&dialog, "Ok");
  });
  ASSERT_NO_FATAL_FAILURE(ChooseInRowMenu(book, "OrderBuy"));
  ASSERT_TRUE(WaitFor([&] { return !Simulator.Transactions("ORDER").empty(); }));
  const auto sent = Simulator.Transactions("ORDER").back().params;
  EXPECT_EQ(sent.at("BUYSELL"), "B");
  EXPECT_DOUBLE_EQ(std::stod(sent.at("PRICE")), chosen.toDouble());
}

TEST_F(WhatWasChosen, ABookLevelThatWentWhileItsMenuWasOpenIsBoughtAtNoOtherLevelsPrice) {
  LogOn();
  TfrBaseBrowse* book = OpenDollarBook();
  ASSERT_TRUE(book);
  const int bestBid = RowOf(book, "BUYSELL", "B");
  ASSERT_GE(bestBid, 0);
  const TVynRecord* level = book->GetGridView()->Records()[bestBid];
  const QString chosen = level->AsString("PRICE");
  const std::string lots = level->AsString("QUANTITY").toStdString();
  ClickRow(book, bestBid, Qt::RightButton);

  // Another firm sells into the best bid whole: the level goes, and the next bid takes its row.
  Simulator.Execute(simulator::kRival.id, "ORDER",
                    {{"BUYSELL", "S"},
                     {"MKTLIMIT", "L"},
                     {"SECBOARD", "DVNQ"},
                     {"SECCODE", "USDRUB_TOM"},
                     {"PRICE", chosen.toStdString()},
                     {"QUANTITY", lots},
                     {"ACCOUNT", simulator::kRival.account}});
  ASSERT_TRUE(WaitFor([&] { return RowOf(book, "PRICE", chosen) < 0; }));
  ASSERT_GE(RowOf(book, "BUYSELL", "B"), 0);

  EXPECT_EQ(book->GetCurrent(), nullptr) << "the chosen level is gone";

  Modals.Drive([&](TForm& dialog) {
    // The order is the user's to price: the dialog takes no other level's price for the one that went.
    EXPECT_EQ(dialog.findChild<TfrmTransElemPricePML*>()->PriceEdit()->text().toStdString(), "");
    Click(&dialog, "Cancel");
  });
  ASSERT_NO_FATAL_FAILURE(ChooseInRowMenu(book, "OrderBuy"));
  EXPECT_THAT(Simulator.Transactions("ORDER"), IsEmpty());
}

TEST_F(WhatWasChosen, LevelsComingAboveLeaveTheLevelUnderTheMouseInItsPlaceSoThatAClickAndItsOrderTakeItsPrice) {
  LogOn();
  TfrBaseBrowse* book = OpenDollarBook();
  ASSERT_TRUE(book);
  ASSERT_TRUE(WaitFor([&] { return RowOf(book, "BUYSELL", "B") > 0; }));
  // The user points at the best bid, under the offers.
  const int bestBid = RowOf(book, "BUYSELL", "B");
  book->Grid->ScrollIntoView({1, bestBid});
  QWidget* viewport = book->Grid->viewport();
  QPoint at = book->Grid->GetActualCellBounds({1, bestBid}).center();
  const QString pointed = book->Grid->RecordAt(bestBid)->AsString("PRICE");
  QTest::mouseMove(viewport, at);
  const auto underTheMouse = [&] { return book->Grid->RecordAt(book->Grid->GetRowAtPoint(at.y())); };

  // Another firm offers far above the market: each offer is a level at the top of the book, above the one pointed at.
  const auto offerAbove = [&](const char* price) {
    Simulator.Execute(simulator::kRival.id, "ORDER",
                      {{"BUYSELL", "S"},
                       {"MKTLIMIT", "L"},
                       {"SECBOARD", "DVNQ"},
                       {"SECCODE", "USDRUB_TOM"},
                       {"PRICE", price},
                       {"QUANTITY", "1"},
                       {"ACCOUNT", simulator::kRival.account}});
    ASSERT_TRUE(WaitFor([&] { return RowOf(book, "PRICE", price) >= 0; })) << price;
    ASSERT_EQ(underTheMouse()->AsString("PRICE").toStdString(), pointed.toStdString()) << price;
  };
  for (const char* price : {"105", "106"}) ASSERT_NO_FATAL_FAILURE(offerAbove(price));
  Picture(book, "book-held-under-the-mouse");
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  Settle();
  ASSERT_EQ(book->GetCurrent()->AsString("PRICE").toStdString(), pointed.toStdString());

  double price = 0;
  Modals.Drive([&](TForm& dialog) {
    price = dialog.findChild<TfrmTransElemPricePML*>()->PriceEdit()->AsDouble();
    Click(&dialog, "Cancel");
  });
  ASSERT_TRUE(WaitFor([&] { return Main->GetActiveBrowser() == book; }));
  ASSERT_TRUE(Action("OrderSell").Execute());
  EXPECT_DOUBLE_EQ(price, pointed.toDouble());

  // The rows held above came into view while the dialog was open. The user points at the level again, one more level
  // comes above, and a click still chooses the level pointed at.
  at = book->Grid->GetActualCellBounds(book->Grid->Current()).center();
  QTest::mouseMove(viewport, at);
  ASSERT_EQ(underTheMouse()->AsString("PRICE").toStdString(), pointed.toStdString());
  ASSERT_NO_FATAL_FAILURE(offerAbove("104.5"));
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  Settle();
  EXPECT_EQ(book->GetCurrent()->AsString("PRICE").toStdString(), pointed.toStdString());
}

TEST_F(WhatWasChosen, AcceptingADealersQuoteTakesTheQuoteRightClickedThoughNewQuotesCameWhileTheMenuWasOpen) {
  LogOn();
  // The practice dealers' quotes 1 to 4, and one more of Harbour Brokers that comes while the menu is open.
  TfrBaseBrowse* quotes = OpenWithRows("Quotes", 4);
  ASSERT_TRUE(quotes);
  const int row = RowOf(quotes, "QUOTENO", "4");
  ASSERT_EQ(row, quotes->Grid->RowCount() - 1);
  ClickRow(quotes, row, Qt::RightButton);
  Simulator.Put("QUOTES", {{"QUOTENO", "5"},
                           {"STATUS", "O"},
                           {"SECBOARD", "CNGD"},
                           {"SECCODE", "USDRUB_TOM"},
                           {"BUYSELL", "S"},
                           {"PRICE", "92.6"},
                           {"QUANTITY", "10000"},
                           {"SETTLECODE", "T1"},
                           {"FIRMID", simulator::kRival.firm},
                           {"USERID", simulator::kRival.id},
                           {"ACCOUNT", simulator::kRival.account}});
  ASSERT_TRUE(WaitFor([&] { return RowOf(quotes, "QUOTENO", "5") >= 0; }));
  EXPECT_EQ(quotes->Grid->FocusedRow()->AsString("QUOTENO").toStdString(), "4")
      << "the focus stays on the row of the menu";

  Modals.Drive([&](TForm& dialog) {
    auto* account = Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcTrdAcc");
    EXPECT_TRUE(WaitFor([&] {
      account->SetKeyValue(simulator::kTrader.account);
      return account->KeyValue() == Variant(simulator::kTrader.account);
    }));
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrClose);
  Modals.Drive([&](TForm& editor) { ExecuteThePacket(editor, 1); });
  ASSERT_NO_FATAL_FAILURE(ChooseInRowMenu(quotes, "AcceptPacket"));
  EXPECT_THAT(Sent("NEGDEAL", "ACCEPTEDQUOTENO"), ElementsAre("4")) << Modals.Texts().join('\n').toStdString();
}

TEST_F(WhatWasChosen, ADealerIsOfferedToAcceptNoQuoteOfHisOwnFirm) {
  LogOn(simulator::kRival);
  // Quotes 1 and 2 are Harbour Brokers' own, 3 and 4 Larchfield Trust's.
  TfrBaseBrowse* quotes = OpenWithRows("Quotes", 4);
  ASSERT_TRUE(quotes);
  TAction& accept = Action("AcceptPacket");
  ClickRow(quotes, RowOf(quotes, "QUOTENO", "3"));
  ASSERT_TRUE(WaitFor([&] {
    Main->UpdateActions();
    return accept.isEnabled();
  }));

  ClickRow(quotes, RowOf(quotes, "QUOTENO", "1"));
  ASSERT_EQ(quotes->GetCurrent()->AsString("FIRMID").toStdString(), simulator::kRival.firm);
  Main->UpdateActions();
  EXPECT_FALSE(accept.isEnabled());
  // A double click runs the command that accepts, where it may run.
  Modals.Clear();
  const QPoint at = quotes->Grid->GetActualCellBounds({1, RowOf(quotes, "QUOTENO", "1")}).center();
  QTest::mouseDClick(quotes->Grid->viewport(), Qt::LeftButton, {}, at);
  Settle();
  EXPECT_THAT(Modals.Shown(), IsEmpty()) << Modals.Texts().join('\n').toStdString();
}

/// The trader's bids at 79 to 83 in his orders window.
struct WhatWasChosenAmongOrders : WhatWasChosen {
  void SetUp() override {
    Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
    LogOn();
    for (const char* price : {"79", "80", "81", "82", "83"}) Numbers[price] = QString::fromStdString(Bid(price));
    Orders = OpenWithRows("Orders", 5);
    ASSERT_TRUE(Orders);
  }

  /// Shows only the active orders.
  void ShowActiveOnly() {
    TVynFilter& filter = Orders->GetBrowseContext()->GetFilter();
    filter.Batch([&] {
      filter.Params().Add("STATUS", "O");
      filter.SetActive(true);
    });
  }

  /// Marks the bids at 80, 82 and 83, in that order, as clicks do; the focus is then on the last.
  void MarkThree() {
    ClickRow(Orders, RowOf(Orders, "ORDERNO", Numbers["80"]));
    for (const char* price : {"82", "83"}) {
      QTest::mouseClick(Orders->Grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                        Orders->Grid->GetActualCellBounds({1, RowOf(Orders, "ORDERNO", Numbers[price])}).center());
    }
    Settle();
  }

  /// The trader withdraws the bid from another terminal; this waits until the window shows it.
  void WithdrawElsewhere(const char* price) {
    Simulator.Execute(simulator::kTrader.id, "WD_ORDER", {{"ORDERNO", Numbers[price].toStdString()}});
    const bool shown = WaitFor([&] {
      RunActionCycle();
      const int row = RowOf(Orders, "ORDERNO", Numbers[price]);
      return Orders->GetBrowseContext()->GetFilter().Active()
                 ? row < 0
                 : row >= 0 && Orders->GetGridView()->Records()[row]->AsString("STATUS") == "W";
    });
    EXPECT_TRUE(shown) << price;
  }

  /// The orders that the exchange was asked to withdraw since `WithdrawnBefore` was taken.
  std::vector<std::string> WithdrawnSince() {
    std::vector<std::string> numbers = Sent("WD_ORDER", "ORDERNO");
    numbers.erase(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(WithdrawnBefore));
    return numbers;
  }

  /// The numbers of the marked orders, in the order of marking.
  std::vector<std::string> Marked() const {
    std::vector<std::string> numbers;
    const TVynGridBookmarks* marks = Orders->GetSelection();
    for (int i = 0; marks && i < marks->Count(); ++i)
      numbers.push_back(marks->GetItem(i)->AsString("ORDERNO").toStdString());
    return numbers;
  }

  std::map<std::string, QString> Numbers;
  TfrBaseBrowse* Orders = nullptr;
  size_t WithdrawnBefore = 0;
};

TEST_F(WhatWasChosenAmongOrders,
       AMarkedOrderThatWentWhileItsMenuWasOpenLeavesNoMarkedOrdersToWithdrawWhateverCameInItsPlace) {
  ShowActiveOnly();
  MarkThree();
  TAction* withdraw = &Action("WdOrdersPkt");
  // The marked bid at 83 comes into the place of that at 82, the unmarked bid at 81 into the place of that at 80.
  for (const char* price : {"82", "80"}) {
    SCOPED_TRACE(price);
    ClickRow(Orders, RowOf(Orders, "ORDERNO", Numbers[price]), Qt::RightButton);
    auto* menu = Orders->findChild<QMenu*>("RowMenu");
    ASSERT_TRUE(menu->isVisible());
    ASSERT_TRUE(menu->actions().contains(withdraw));
    ASSERT_TRUE(withdraw->isEnabled());

    WithdrawElsewhere(price);
    WithdrawnBefore = Simulator.Transactions("WD_ORDER").size();
    Modals.Clear();
    EXPECT_EQ(Orders->GetCurrent()->AsString("ORDERNO"), Numbers[price]) << "the menu still speaks of it";
    EXPECT_FALSE(withdraw->isEnabled());
    menu->setActiveAction(withdraw);
    Press(menu, "Return");
    Settle();
    EXPECT_THAT(WithdrawnSince(), IsEmpty());
    EXPECT_THAT(Modals.Shown(), IsEmpty()) << Modals.Texts().join('\n').toStdString();
  }
}

TEST_F(WhatWasChosenAmongOrders, NoPacketIsMadeOfTheMarkedOrdersOnceTheFocusedOneWentAndAnotherCameInItsPlace) {
  ShowActiveOnly();
  ClickRow(Orders, RowOf(Orders, "ORDERNO", Numbers["80"]));
  QTest::mouseClick(Orders->Grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    Orders->Grid->GetActualCellBounds({1, RowOf(Orders, "ORDERNO", Numbers["82"])}).center());
  Settle();
  ASSERT_EQ(Orders->GetSelection()->Count(), 2);
  ASSERT_TRUE(WaitFor([this] {
    Main->UpdateActions();
    return Action("SaveToPacket").isEnabled();
  }));

  // The focused bid goes, and the unmarked bid at 83 takes its place; the bid at 80 stays marked.
  WithdrawElsewhere("82");
  ASSERT_EQ(Orders->Grid->FocusedRow()->AsString("ORDERNO"), Numbers["83"]);
  ASSERT_EQ(Orders->GetSelection()->Count(), 1);
  Main->UpdateActions();
  EXPECT_FALSE(Action("SaveToPacket").isEnabled());
  Modals.Clear();
  Press(Orders->Grid, "Ctrl+Shift+F2");
  Settle();
  EXPECT_THAT(Modals.Shown(), IsEmpty()) << Modals.Texts().join('\n').toStdString();
}

TEST_F(WhatWasChosenAmongOrders, CopyFromTheMenuOfAnOrderThatWentMeanwhileCopiesNoCellOfTheOrderThatCameInItsPlace) {
  ShowActiveOnly();
  ClickRow(Orders, RowOf(Orders, "ORDERNO", Numbers["82"]), Qt::RightButton);
  Orders->Grid->MoveFocusTo({Orders->Grid->Columns().Find("ORDERNO")->Index(), Orders->Grid->Current().y()});
  QApplication::clipboard()->setText("as it was");

  WithdrawElsewhere("82");
  ASSERT_EQ(Orders->Grid->FocusedRow()->AsString("ORDERNO"), Numbers["83"]) << "the bid at 83 took its place";
  ASSERT_NO_FATAL_FAILURE(ChooseInRowMenu(Orders, "CopyCell"));
  Settle();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "as it was");

  // The copy of an order that stays is its cell.
  ClickRow(Orders, RowOf(Orders, "ORDERNO", Numbers["83"]), Qt::RightButton);
  Orders->Grid->MoveFocusTo({Orders->Grid->Columns().Find("ORDERNO")->Index(), Orders->Grid->Current().y()});
  ASSERT_NO_FATAL_FAILURE(ChooseInRowMenu(Orders, "CopyCell"));
  Settle();
  EXPECT_EQ(QApplication::clipboard()->text(), Numbers["83"]);
}

/// What reorders or narrows the trader's orders window between his choice and his command.
struct TWindowChange {
  const char* name;
  /// Shows only the active orders.
  bool activeOnly = false;
  /// The column that the window is sorted by, the largest first; none keeps the order of the numbers.
  const char* sortedBy = nullptr;
  /// The prices of the bids that he withdraws meanwhile from another terminal, and of one that he enters there.
  std::vector<const char*> withdrawn = {};
  const char* entered = nullptr;
};

/// The trader chooses some of his bids; then the window changes under his choice.
struct WhatWasChosenAsTheWindowChanged : WhatWasChosenAmongOrders, WithParamInterface<TWindowChange> {
  /// Has the window change as the case says, and waits until it shows the change.
  void ChangeTheWindow() {
    const TWindowChange& change = GetParam();
    if (change.activeOnly) ShowActiveOnly();
    if (change.sortedBy) ASSERT_NO_FATAL_FAILURE(SortNewestFirst(Orders, change.sortedBy));
    for (const char* price : change.withdrawn) ASSERT_NO_FATAL_FAILURE(WithdrawElsewhere(price));
    if (change.entered) {
      const QString entered = QString::fromStdString(Bid(change.entered));
      ASSERT_TRUE(WaitFor([&] { return RowOf(Orders, "ORDERNO", entered) >= 0; }));
    }
    WithdrawnBefore = Simulator.Transactions("WD_ORDER").size();
  }

  /// Whether the case withdraws the bid at that price meanwhile.
  bool Withdrawn(const char* price) const {
    return std::ranges::any_of(GetParam().withdrawn, [&](const char* gone) { return qstrcmp(gone, price) == 0; });
  }
};

TEST_P(WhatWasChosenAsTheWindowChanged, WithdrawMarkedOrdersWithdrawsTheMarkedOnesThatStayActiveAndNoOther) {
  MarkThree();
  std::vector<std::string> marked;
  for (const char* price : {"80", "82", "83"}) marked.push_back(Numbers[price].toStdString());
  ASSERT_THAT(Marked(), ElementsAreArray(marked));
  ASSERT_NO_FATAL_FAILURE(ChangeTheWindow());

  std::vector<std::string> expected;
  for (const char* price : {"80", "82", "83"}) {
    if (!Withdrawn(price)) expected.push_back(Numbers[price].toStdString());
  }
  // A mark leaves with its row; a row that stays keeps its mark however it moved.
  EXPECT_THAT(Marked(), ElementsAreArray(GetParam().activeOnly ? expected : marked));
  QString question;
  Modals.Drive([&](TForm& confirmation) {
    question = VisibleTexts(&confirmation).join('\n');
    Click(&confirmation, "Ok");
  });
  Modals.Drive([](TForm&) {});
  Modals.Answer(mrClose);
  ClickRow(Orders, RowOf(Orders, "ORDERNO", Numbers["80"]), Qt::RightButton);
  ASSERT_NO_FATAL_FAILURE(ChooseInRowMenu(Orders, "WdOrdersPkt"));
  ASSERT_TRUE(WaitFor([&] { return WithdrawnSince().size() >= expected.size(); }))
      << Modals.Texts().join('\n').toStdString();
  Settle();
  EXPECT_THAT(WithdrawnSince(), ElementsAreArray(expected));
  // The question names each order that goes, and no other.
  for (const auto& [price, number] : Numbers) {
    const bool asked = std::ranges::find(expected, number.toStdString()) != expected.end();
    EXPECT_EQ(question.contains("#" + number + " "), asked) << price << "\n" << question.toStdString();
  }
}

TEST_P(WhatWasChosenAsTheWindowChanged, CtrlDelWithdrawsTheFocusedOrderWhereverItMoved) {
  ClickRow(Orders, RowOf(Orders, "ORDERNO", Numbers["80"]));
  ASSERT_NO_FATAL_FAILURE(ChangeTheWindow());
  ASSERT_TRUE(Orders->Grid->FocusedRow());
  EXPECT_EQ(Orders->Grid->FocusedRow()->AsString("ORDERNO"), Numbers["80"]) << "the focus stays on its order";

  Modals.Drive([&](TForm& confirmation) {
    EXPECT_THAT(VisibleTexts(&confirmation).join('\n').toStdString(),
                HasSubstr(Numbers["80"].toStdString() + " USDRUB_TOM Buy 1 \u00D7 80."));
    Click(&confirmation, "Ok");
  });
  Press(Orders->Grid, "Ctrl+Del");
  ASSERT_TRUE(WaitFor([&] { return !WithdrawnSince().empty(); }));
  EXPECT_THAT(WithdrawnSince(), ElementsAre(Numbers["80"].toStdString()));
}

INSTANTIATE_TEST_SUITE_P(Changes, WhatWasChosenAsTheWindowChanged,
                         Values(TWindowChange{"SortedByPrice", false, "PRICE"},
                                TWindowChange{"SortedByPriceAsAHigherBidCameAbove", false, "PRICE", {}, "84"},
                                TWindowChange{"RowsAboveAndBetweenLeftTheActiveOnes", true, nullptr, {"79", "81"}},
                                TWindowChange{"SortedByPriceAsRowsAboveLeftTheActiveOnes", true, "PRICE", {"81"}, "84"},
                                // The withdrawn orders move above the active ones.
                                TWindowChange{"SortedByStateAsOthersWereWithdrawn", false, "STATUS.TEXT", {"81", "83"}},
                                TWindowChange{"AMarkedOrderLeftTheActiveOnes", true, nullptr, {"82"}},
                                TWindowChange{"AMarkedOrderWasWithdrawnElsewhere", false, "PRICE", {"79", "82"}}),
                         [](const TestParamInfo<TWindowChange>& change) { return std::string(change.param.name); });

/// A table window whose rows the exchange adds to while the user chooses a command on one of them.
struct TMovingTable {
  const char* name;
  const char* window;
  /// The column of the row's number, and the parameter that names it in the transaction.
  const char* key;
  /// The command chosen in the row menu, or else the keys pressed on the row.
  const char* command;
  const char* keys;
  const char* transaction;
  const simulator::PracticeUser* user;
  /// The sessions besides the trading one that the window's table comes by.
  bool rfs = false;
  bool algo = false;
  /// Whether the user's rights come from the practice file of roles.
  bool roles = false;
};

struct WhatWasChosenInTables : WhatWasChosen, WithParamInterface<TMovingTable> {
  void SetUp() override {
    // At midday, so that no auction or algorithmic order of the test runs past midnight.
    Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
    if (GetParam().rfs) EnableSession("RFS", Simulator.Rfs());
    if (GetParam().algo) EnableSession("ALGO", Simulator.Algo());
    if (GetParam().roles) ASSERT_TRUE(PutThePracticeFirmsRoleFile());
  }

  /// The number that the exchange's answer gives after the number sign.
  static std::string NumberIn(const std::string& answer) {
    const auto start = answer.find('#') + 1;
    return answer.substr(start, answer.find_first_not_of("0123456789", start) - start);
  }

  /// A two-way auction of the user's for 2000 dollars, for five minutes; its number.
  std::string StartAuction(const simulator::PracticeUser& user) {
    return NumberIn(Simulator.Execute(user.id, "RFS_AUCTION_START",
                                      {{"SECBOARD", "RFSP"},
                                       {"SECCODE", "USDRUB_TOM"},
                                       {"DIRECTION", " "},
                                       {"QUANTITY", "2"},
                                       {"DURATION", "300"},
                                       {"ACCOUNT", user.account}}));
  }

  /// Has the exchange add a row of the window's table; its number.
  std::string AddRow() {
    const std::string name = GetParam().name;
    if (name == "NegotiatedDeals") {
      return NumberIn(Simulator.Execute(simulator::kTrader.id, "NEGDEAL",
                                        {{"SECBOARD", "CNGD"},
                                         {"SECCODE", "USDRUB_TOM"},
                                         {"BUYSELL", "B"},
                                         {"PRICE", "92.5"},
                                         {"QUANTITY", "10"},
                                         {"CPFIRMID", simulator::kRival.firm},
                                         {"ACCOUNT", simulator::kTrader.account}}));
    }
    if (name == "ExecutedTransfers") {
      TransferDollars("500");
      return Simulator.Select("TRANSFERS", {{"ACCOUNT", simulator::kTrader.account}}).back().at("TRADENO");
    }
    if (name == "InitiatedRfsAuctions") return StartAuction(simulator::kTrader);
    if (name == "ActiveRfsAuctions") {
      // Larchfield's trader asks, and the practice provider quotes: his quotes are what the command withdraws.
      const std::string auction = StartAuction(simulator::kTrustee);
      Simulator.Execute(simulator::kRival.id, "RFS_QUOTE_PLACE",
                        {{"AUCTIONID", auction}, {"BUYSELL", " "}, {"BUYPRICE", "92"}, {"SELLPRICE", "93"}});
      return auction;
    }
    if (name == "AlgoOrders") {
      Simulator.Execute(simulator::kTrader.id, "ALGO_ALGOORDER_TWAP",
                        {{"SECBOARD", "DVNQ"},
                         {"SECCODE", "USDRUB_TOM"},
                         {"BUYSELL", "B"},
                         {"QUANTITY", "4"},
                         {"ACCOUNT", simulator::kTrader.account},
                         {"MKTLIMIT", "L"},
                         {"PRICELIMIT", "91"},
                         {"STARTENTRYTYPE", "C"},
                         {"STOPTIME", "235959"},
                         {"INTERVALENTRYTYPE", "N"},
                         {"ORDERSCOUNT", "2"}});
      return Simulator.Select("ALGO_ALGOORDERS").back().at("ALGOORDERNO");
    }
    if (name == "SentReports") {
      // The manager's report on a trade with Harbour Brokers, open until the counterparty matches it.
      const std::string number = std::to_string(++fLastReport);
      Simulator.Put("REPORTS", {{"REPORTNO", number},
                                {"STATUS", "O"},
                                {"REPORTTYPE", "O"},
                                {"VALUE", "92500"},
                                {"FIRMID", simulator::kManager.firm},
                                {"TRDACCID", simulator::kManager.account},
                                {"CPFIRMID", simulator::kRival.firm},
                                {"CPTRDACCID", simulator::kRival.account},
                                {"USERID", simulator::kManager.id}});
      return number;
    }
    ADD_FAILURE() << "no rows for " << name;
    return {};
  }

  int fLastReport = 9100;

  /// Opens the window, has new rows come while the user chooses the newest and its command, and checks what was sent.
  void ChooseWhileNewRowsCome(bool newestFirst);

  /// Answers the next question with yes, once a newer row has come into the window meanwhile.
  void ConfirmWhenANewerRowHasCome(TfrBaseBrowse* window) {
    Modals.Drive([this, window](TForm& confirmation) {
      const QString newer = QString::fromStdString(AddRow());
      EXPECT_TRUE(WaitFor([&] { return RowOf(window, GetParam().key, newer) >= 0; }));
      if (auto* check = confirmation.findChild<QCheckBox*>("DoubleCheck"); check && check->isVisible()) {
        Click(check);
      }
      Click(&confirmation, "Ok");
    });
  }
};

void WhatWasChosenInTables::ChooseWhileNewRowsCome(bool newestFirst) {
  const TMovingTable& table = GetParam();
  LogOn(*table.user);
  AddRow();
  const QString chosen = QString::fromStdString(AddRow());
  ASSERT_TRUE(WaitFor([&] {
    Main->UpdateActions();
    return Action(table.window).isEnabled();
  }));
  TfrBaseBrowse* window = OpenWithRows(table.window, 2);
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitFor([&] { return RowOf(window, table.key, chosen) >= 0; }));
  if (newestFirst) ASSERT_NO_FATAL_FAILURE(SortNewestFirst(window, table.key));
  // The newest row, which the window follows as new ones come: below the others, or above them once sorted so.
  const int row = RowOf(window, table.key, chosen);
  ASSERT_EQ(row, newestFirst ? 0 : window->Grid->RowCount() - 1);

  ConfirmWhenANewerRowHasCome(window);
  if (*table.command) {
    ClickRow(window, row, Qt::RightButton);
    const QString newer = QString::fromStdString(AddRow());
    ASSERT_TRUE(WaitFor([&] { return RowOf(window, table.key, newer) >= 0; }));
    EXPECT_EQ(window->Grid->FocusedRow()->AsString(table.key).toStdString(), chosen.toStdString())
        << "the focus stays on the row of the menu";
    ASSERT_NO_FATAL_FAILURE(ChooseInRowMenu(window, table.command));
  } else {
    ClickRow(window, row);
    Press(window->Grid, table.keys);
  }
  ASSERT_TRUE(WaitFor([&] { return !Simulator.Transactions(table.transaction).empty(); }))
      << Modals.Texts().join('\n').toStdString();
  EXPECT_THAT(Sent(table.transaction, table.key), ElementsAre(chosen.toStdString()));
  EXPECT_EQ(window->Grid->FocusedRow()->AsString(table.key).toStdString(), chosen.toStdString());
}

TEST_P(WhatWasChosenInTables, ARowCommandActsOnTheRowChosenThoughNewRowsCameWhileTheUserChose) {
  ChooseWhileNewRowsCome(false);
}

TEST_P(WhatWasChosenInTables, ARowCommandActsOnTheRowChosenThoughNewRowsCameAboveItInAWindowSortedNewestFirst) {
  ChooseWhileNewRowsCome(true);
}

INSTANTIATE_TEST_SUITE_P(Tables, WhatWasChosenInTables,
                         Values(TMovingTable{"NegotiatedDeals", "Negdeals", "DEALNO", "NegdealWd", "", "WD_NEGDEAL",
                                             &simulator::kTrader},
                                TMovingTable{"ExecutedTransfers", "Transfers", "TRADENO", "AdminCancelTransfer", "",
                                             "OPR_CANCEL_TRADE", &simulator::kOperator},
                                TMovingTable{"InitiatedRfsAuctions", "RfsMyAuctions", "AUCTIONID", "RfsCancelAuction",
                                             "", "AUCTION_CANCEL", &simulator::kTrader, true},
                                TMovingTable{"ActiveRfsAuctions", "RfsIncomingAuctions", "AUCTIONID", "", "Del",
                                             "QUOTES_WD", &simulator::kRival, true},
                                TMovingTable{"AlgoOrders", "AlgoOrders", "ALGOORDERNO", "", "Del", "WD_ALGOORDERS",
                                             &simulator::kTrader, false, true},
                                TMovingTable{"SentReports", "SentReports", "REPORTNO", "", "Del", "WD_REPORT",
                                             &simulator::kManager, false, false, true}),
                         [](const TestParamInfo<TMovingTable>& table) { return std::string(table.param.name); });

}  // namespace
}  // namespace salvent
