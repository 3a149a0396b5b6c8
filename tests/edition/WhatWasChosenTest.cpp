#include <QApplication>
#include <QLabel>
#include <QMenu>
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
#include "tests/edition/support/WhatWasChosen.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/frames/TransElemPricePMLFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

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

/// What the status line says when the user asks for what can't be done, in his language.
struct TRefusal {
  const char* language;
  /// When he withdraws an order that has left the book; "%1" is the order's number.
  const char* says;
  /// When he asks for an order or a book where no instrument is chosen.
  const char* noInstrument;
  /// When he switches on the filter of a table that has none.
  const char* noFilter;
  /// When he asks for a packet of the marked rows while standing on a row that is not marked.
  const char* offMarks;
  /// When he withdraws the marked orders with one order marked.
  const char* fewMarked;
};

struct WhatCantBeDone : WhatWasChosen, WithParamInterface<TRefusal> {};

INSTANTIATE_TEST_SUITE_P(
    Languages, WhatCantBeDone,
    Values(TRefusal{"English", "Order #%1 is not active and can't be withdrawn.",
                    "No instrument is chosen: choose one in Securities, in an order book or on a row of orders or "
                    "trades.",
                    "The table has no filter to switch on: set one first by Filter... or Column Filter... (Ctrl+G) in "
                    "the Data menu.",
                    "The current row is not among the marked rows: click one of them, or click this row alone to act "
                    "on it.",
                    "Withdraw Marked Orders takes two or more orders marked with Ctrl+click; Withdraw Order (Ctrl+Del) "
                    "takes back one."},
           TRefusal{"Russian", "Заявка №\u00A0%1 не активна, её нельзя снять.",
                    "Инструмент не выбран: выберите его в таблице «Инструменты», в стакане или в строке заявок или "
                    "сделок.",
                    "В таблице нет фильтра, который можно включить: сначала задайте его командой «Фильтр...» или "
                    "«Фильтр по столбцу...» (Ctrl+G) в меню «Данные».",
                    "Текущая строка не входит в число отмеченных: щёлкните одну из них или щёлкните только эту строку, "
                    "чтобы выполнить команду для неё.",
                    "Команда «Снять отмеченные заявки» снимает две заявки и более, отмеченные щелчком с Ctrl; одну "
                    "заявку снимает «Снять заявку» (Ctrl+Del)."}),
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

TEST_P(WhatCantBeDone, F2F4AndCtrlSpaceOnAPositionDoNothingAndSayWhy) {
  Settings().Globals().Language = GetParam().language;
  LogOn();
  TfrBaseBrowse* positions = OpenWithRows("Positions", 1);
  ASSERT_TRUE(positions);
  const auto* status = Main->findChild<QLabel*>("StatusText");
  const QStringList windows = WindowCodes();

  for (const auto& [key, says] : {std::pair{"F2", GetParam().noInstrument}, std::pair{"F4", GetParam().noInstrument},
                                  std::pair{"Ctrl+Space", GetParam().noFilter}}) {
    Press(positions->Grid, "Down");
    Press(positions->Grid, key);
    Settle();
    EXPECT_EQ(status->text().toStdString(), says) << key;
  }
  EXPECT_EQ(WindowCodes(), windows);
  EXPECT_FALSE(positions->GetBrowseContext()->GetFilter().Active());
  EXPECT_THAT(Modals.Shown(), SizeIs(1)) << "the logon alone";
}

TEST_P(WhatCantBeDone, CommandsOfTheMarkedRowsOnRowsThatTheyDontTakeDoNothingAndSayWhy) {
  Settings().Globals().Language = GetParam().language;
  LogOn();
  const QString first = QString::fromStdString(Bid("80"));
  const QString last = QString::fromStdString(Bid("81"));
  TfrBaseBrowse* orders = OpenWithRows("Orders", 2);
  ASSERT_TRUE(orders);
  ClickRow(orders, RowOf(orders, "ORDERNO", first));
  // A second Ctrl+click takes the mark off the row and leaves the user standing on it.
  for (int click = 0; click < 2; ++click) {
    QTest::mouseClick(orders->Grid->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      orders->Grid->GetActualCellBounds({1, RowOf(orders, "ORDERNO", last)}).center());
  }
  ASSERT_EQ(orders->GetSelection()->Count(), 1);
  ASSERT_EQ(orders->GetCurrent()->AsString("ORDERNO"), last);
  const auto* status = Main->findChild<QLabel*>("StatusText");

  Press(orders->Grid, "Ctrl+Shift+F2");
  Settle();
  EXPECT_EQ(status->text().toStdString(), GetParam().offMarks);

  // The row menu marks the order that it is opened on, and that one alone.
  ClickRow(orders, RowOf(orders, "ORDERNO", last), Qt::RightButton);
  ASSERT_EQ(orders->GetSelection()->Count(), 1);
  auto* menu = orders->findChild<QMenu*>("RowMenu");
  ASSERT_TRUE(menu->isVisible());
  TAction* withdraw = &Action("WdOrdersPkt");
  ASSERT_TRUE(menu->actions().contains(withdraw));
  EXPECT_FALSE(withdraw->isEnabled());
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(withdraw).center());
  Settle();
  EXPECT_EQ(status->text().toStdString(), GetParam().fewMarked);
  EXPECT_THAT(Simulator.Transactions("WD_ORDER"), IsEmpty());
  EXPECT_THAT(Modals.Shown(), SizeIs(1)) << "the logon alone";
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
  OfferDollars(simulator::kRival, chosen.toStdString(), lots);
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
    OfferDollars(simulator::kRival, price);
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

TEST_F(WhatWasChosen, ACheckMarkOnABookLevelStaysOnItsPriceAsLevelsComeAboveAndGoesWithTheLevel) {
  LogOn();
  TfrBaseBrowse* book = OpenDollarBook();
  ASSERT_TRUE(book);
  ASSERT_TRUE(WaitFor([&] { return RowOf(book, "BUYSELL", "B") > 0; }));
  const auto checkedPrices = [&] {
    std::vector<std::string> prices;
    for (int row = 0; row < book->Grid->RowCount(); ++row) {
      if (book->Grid->Checked(row)) prices.push_back(book->Grid->RecordAt(row)->AsString("PRICE").toStdString());
    }
    return prices;
  };

  // The user puts check marks on from the row menu and checks the best bid.
  ClickRow(book, RowOf(book, "BUYSELL", "B"), Qt::RightButton);
  ASSERT_NO_FATAL_FAILURE(ChooseInRowMenu(book, "CheckMarks"));
  ASSERT_TRUE(book->Grid->Options().Has(tgoCheckboxes));
  const int bestBid = RowOf(book, "BUYSELL", "B");
  const TVynRecord* level = book->Grid->RecordAt(bestBid);
  const std::string checked = level->AsString("PRICE").toStdString();
  const std::string lots = level->AsString("QUANTITY").toStdString();
  ClickRow(book, bestBid);
  Press(book->Grid, "Space");
  ASSERT_THAT(checkedPrices(), ElementsAre(checked));

  // Another firm offers far above the market: the level comes at the top of the book, and the checked one moves down.
  OfferDollars(simulator::kRival, "105");
  ASSERT_TRUE(WaitFor([&] { return RowOf(book, "PRICE", "105") >= 0; }));
  EXPECT_THAT(checkedPrices(), ElementsAre(checked));
  Picture(book, "book-check-mark");

  // The firm sells into the checked bid whole: the next bid takes its line, and no mark.
  OfferDollars(simulator::kRival, checked, lots);
  ASSERT_TRUE(WaitFor([&] { return RowOf(book, "PRICE", QString::fromStdString(checked)) < 0; }));
  ASSERT_GE(RowOf(book, "BUYSELL", "B"), 0);
  EXPECT_THAT(checkedPrices(), IsEmpty());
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

}  // namespace
}  // namespace salvent
