// Commands on the marked orders, and row commands in the windows of every kind of table, while rows come, go and move.

#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMenu>
#include <QTest>

#include <gmock/gmock.h>

#include "store/criteria/VynFilter.h"
#include "store/views/VynBookmarks.h"
#include "tests/edition/support/WhatWasChosen.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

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
  std::string StartAuction(const simulator::PracticeUser& user) { return StartDollarAuction(user, "300"); }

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
