#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <QTest>

#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace test {

/// A user in front of tables that new rows keep coming into: whatever moves while he chooses a command, it acts on the
/// row that he chose.
struct WhatWasChosen : EditionTest {
  /// Opens the table window and waits until it shows at least that many rows.
  salvent::TfrBaseBrowse* OpenWithRows(const QString& action, int rows) {
    auto* window = dynamic_cast<salvent::TfrBaseBrowse*>(OpenTable(action));
    EXPECT_NE(window, nullptr) << action.toStdString();
    if (window && !WaitFor([&] { return window->Grid->RowCount() >= rows; })) ADD_FAILURE() << "too few rows";
    return window;
  }

  static int RowOf(salvent::TfrBaseBrowse* window, const QString& column, const QString& value) {
    const salvent::TVynView* view = window->GetGridView();
    for (int row = 0; view && row < view->Records().Count(); ++row) {
      if (view->Records()[row]->AsString(column) == value) return row;
    }
    return -1;
  }

  /// A bid of the practice trader well below the market, which stays in the book; its number.
  std::string Bid(const char* price) {
    BidForDollars(simulator::kTrader, price);
    const auto orders = Simulator.Select("ORDERS", {{"USERID", simulator::kTrader.id}, {"PRICE", price}});
    return orders.empty() ? std::string() : orders.back().at("ORDERNO");
  }

  /// Logs the practice trader on at midday with two bids, at 80 and then at 81, and opens his orders, which show the
  /// newer bid last; its number.
  QString LogOnWithTwoBids(salvent::TfrBaseBrowse*& orders) {
    Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
    LogOn();
    Bid("80");
    const QString newer = QString::fromStdString(Bid("81"));
    orders = OpenWithRows("Orders", 2);
    return newer;
  }

  /// Opens the book of dollars for roubles from the securities window; null where it didn't open.
  salvent::TfrBaseBrowse* OpenDollarBook() {
    Action("Secs").Execute();
    if (!WaitFor([this] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); })) return nullptr;
    return dynamic_cast<salvent::TfrBaseBrowse*>(OpenTable("Orderbook"));
  }

  /// Sorts the window by the column, the largest first, as clicks on its header do: each turns the order of the
  /// column up, down and back.
  static void SortNewestFirst(salvent::TfrBaseBrowse* window, const QString& column) {
    const salvent::TVynGridColumn* found = window->Grid->Columns().Find(column);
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
  QString ViewFromTheRowMenu(salvent::TfrBaseBrowse* messages) {
    QString shown;
    Modals.Drive([&](salvent::TForm& viewer) {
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

}  // namespace test
