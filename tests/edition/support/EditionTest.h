#pragma once

#include <array>
#include <map>
#include <utility>

#include "tests/ui/shell/support/ShellTest.h"

class QMenu;

namespace salvent {
class TfrBaseBrowse;
}

namespace test {

/// The currency market's main window on the simulator.
class EditionTest : public ShellTest {
public:
  /// Opens the row menu as a right click on the window's focused row does, or on the first row when none is focused:
  /// the press activates the window, focuses its grid and makes the row current, and the menu then opens for that row.
  static QMenu& OpenRowMenu(salvent::TfrBaseBrowse* window);
  /// Clicks the row's cell with that button, as the user does to choose the row or to open its menu; with no rows, the
  /// grid's empty room under the header.
  static void ClickRow(salvent::TfrBaseBrowse* window, int row, Qt::MouseButton button = Qt::LeftButton);
  /// The windows of the desktop whose captions lie in part under a window in front of them, each with that window.
  static QStringList CoveredCaptions(salvent::TfmBaseMain& main);

protected:
  EditionTest();
  /// The next test starts without the firm's role file that this one put beside the settings, and without liquidation
  /// netting.
  void TearDown() override;

  salvent::TfmBaseMain* CreateMainForm() override;

  /// The firm's own role file beside the settings, which each logon takes up.
  static QString FirmRoleFile();
  /// Puts the practice firm's role file, which lets its managers report and settle trades, beside the settings.
  static bool PutThePracticeFirmsRoleFile();

  /// The quantity elements of the dialog whose largest quantity, shown or keeping its place under the quick
  /// quantities, stands off the baseline of the value's line beside it, each with the rows of its picture, in the
  /// screen's pixels, on which the value, "Max:" and the figure stand. An element without the value's line, or without
  /// the largest quantity, is left out.
  static QString LargestOffTheValuesLine(salvent::TForm& dialog);
  /// Presses the calculator of the open order or deal dialog and waits for its commission and the single limit after
  /// the order, which it gives in that order. The risk tables come in after the logon; until then the figures are
  /// unknown, not unlimited.
  static std::pair<QString, QString> CalculatedCommission(salvent::TForm& dialog);
  /// Switches on the session of that name, on the practice exchange's system behind the gateway, for the next logon.
  static void EnableSession(const char* name, const simulator::Gateway& gateway);
  /// The number of the trade in which the practice trader buys a lot of dollars at the market; empty for none.
  std::string BuyADollarLot();
  /// The exchange's reply to the user's limit order to buy that many lots of tomorrow's dollars at the price.
  std::string BidForDollars(const simulator::PracticeUser& user, const std::string& price,
                            const std::string& lots = "1") {
    return OrderDollars(user, "B", price, lots);
  }
  /// The exchange's reply to the user's limit order to sell that many lots of tomorrow's dollars at the price.
  std::string OfferDollars(const simulator::PracticeUser& user, const std::string& price,
                           const std::string& lots = "1") {
    return OrderDollars(user, "S", price, lots);
  }
  /// Either of the two, by the side: "B" or "S".
  std::string OrderDollars(const simulator::PracticeUser& user, const char* side, const std::string& price,
                           const std::string& lots);
  /// Has the user ask for a two-way stream of 2000 dollars, for that many seconds; the auction's number.
  std::string StartDollarAuction(const simulator::PracticeUser& user, const char* seconds);
  /// The exchange's reply to the practice trader moving that many dollars from his own trading account to his clients'
  /// one, "(100) Transfer #NUMBER: ..." once it is booked.
  std::string TransferDollars(const char* value);
  /// Has the practice operator set the first limit of the settlement account's single limit, the least in roubles that
  /// it may fall to, at a trillion, beyond all that the account holds, and let planned positions break it; the reply.
  std::string RaiseTheSingleLimitsFloor(const char* firm, const char* bankAccount);
  /// Has the clearing administrator set the account's own ranges of the asset's market risk: the first two ending at
  /// those amounts, the third with no end, each with its discount either side of the central rate, in percent.
  void SetOwnRanges(const std::string& firm, const std::string& account, const std::string& asset,
                    const std::string& limit1, const std::string& limit2, const std::array<std::string, 3>& discounts);
  /// The exchange's only transaction of that name, which it must have taken.
  simulator::TextRecord Received(const std::string& name);
  /// Focuses the row of the active table window that has those values; false when it shows none.
  bool Focus(const std::map<QString, QString>& values);
  /// Opens the row menu of the window's focused row and chooses the item with that text.
  void ChooseFromRowMenu(salvent::TfrBaseBrowse* window, const QString& text);
  /// Chooses the row of that key in the dialog's lookup combo at `path` once its list has come.
  static void Choose(salvent::TForm& dialog, const QString& path, const QString& key);
  /// Chooses the item of the action of that name in the window's open row menu, with the keyboard.
  static void ChooseInRowMenu(salvent::TfrBaseBrowse* window, const QString& action);
  /// The window's text in the column of the row whose `key` is `value`, once it has the row, which gets the focus.
  static QString CellText(salvent::TfrBaseBrowse* window, const char* key, const QString& value, const char* column);
  /// The enabled state of the row menu's item with that text, as the menu shows it.
  bool RowMenuItemEnabled(salvent::TfrBaseBrowse* window, const QString& text);
  /// Sends the whole packet of the open editor, answers yes to the question of each of its `deals`, waits until all
  /// have gone and closes the run and the editor.
  void ExecuteThePacket(salvent::TForm& editor, int deals);
  /// Holds the worker with a transaction, and queues behind it a commission request that the exchange answers by
  /// ending the session: whatever is asked next waits behind them and is never sent.
  void QueueTheSessionsEnd();
};

}  // namespace test
