#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include "admin/dialogs/PartnersDialog.h"
#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "risk/whatif/DisplayUTL.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "simulator/exchange/serving/SystemFront.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/edition/support/EnglishTexts.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/ui/framework/support/PromptsInDialogs.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/actions/MultiAction.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/shell/access/BrokerRefs.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/actions/ActionCycle.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// An administrator in front of the table windows of the practice exchange.
struct AdminWindows : EditionTest {
  void LogOnAs(const simulator::PracticeUser& user) {
    LogOn(user);
    Settings().Profile().ConfirmTransactions = false;
  }

  /// Opens the table window and focuses the row that has the values.
  TfrBaseBrowse* OpenAt(const QString& action, const simulator::TextRecord& values) {
    auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable(action));
    EXPECT_NE(window, nullptr) << action.toStdString();
    if (!window) return nullptr;
    const bool found = WaitFor([&] {
      const TVynView* view = window->GetGridView();
      for (int row = 0; view && row < view->Records().Count(); ++row) {
        const TVynRecord* record = view->Records()[row];
        if (!std::ranges::all_of(values, [&](const auto& value) {
              return record->AsString(QString::fromStdString(value.first)) == QString::fromStdString(value.second);
            }))
          continue;
        window->SetFocused({0, row});
        Main->UpdateActions();
        return true;
      }
      return false;
    });
    EXPECT_TRUE(found) << action.toStdString();
    // The columns fit the rows as soon as these come, before the user sees them.
    Settle();
    return window;
  }

  /// Opens the row menu of the focused row and chooses the item of that action.
  void ChooseFromRowMenu(TfrBaseBrowse* window, const QString& action) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(OpenRowMenu(window).isVisible());
    ChooseInRowMenu(window, action);
  }

  /// What the confirmation of the row command asks; the user then cancels it.
  QString AskedBy(TfrBaseBrowse* window, const QString& action) {
    QString asked;
    Modals.Drive([&](TForm& confirmation) {
      asked = VisibleTexts(&confirmation).join('\n');
      Click(&confirmation, "Cancel");
    });
    ChooseFromRowMenu(window, action);
    EXPECT_TRUE(WaitFor([&] { return !asked.isEmpty(); }));
    return asked;
  }

  /// The value that the store shows in the row of that key.
  QString Shown(const QString& table, const std::vector<Variant>& key, const QString& column) const {
    const TVynTable* rows = Main->MainStore().Tables().Find(table);
    const TVynRecord* row = rows ? rows->Records().Find(key) : nullptr;
    return row ? row->AsString(column) : QString();
  }

  bool Arrived(const std::string& name) { return !Simulator.Transactions(name).empty(); }

  /// What the user is told when he sets the dollar limit without full pre-funding of the practice firm's own funds
  /// above the 2 million dollars that they plan to hold, with the breach of the limit not allowed.
  QString RefusalOfABrokenLimit(const char* picture) {
    const PromptsInDialogs prompts;
    TfrBaseBrowse* limits = OpenAt("BankaccFCLimits", {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}});
    QString refusal;
    Modals.Drive([&](TForm& dialog) {
      AwaitTheRows(dialog);
      // The limit may be broken, as its row keeps.
      EXPECT_TRUE(Child<QCheckBox>(&dialog, "Limit.AllowBreach")->isChecked());
      Click(&dialog, "Limit.AllowBreach");
      Fill(&dialog, "Limit.edExtLimit", "2500000");
      Click(&dialog, "Ok");
      EXPECT_TRUE(WaitFor([&] { return !refusal.isEmpty(); }));
      Press(&dialog, "Escape");
    });
    Modals.Drive([&](TForm& shown) {
      Settle();
      Picture(&shown, picture);
      EXPECT_THAT(ClippedTexts(shown), IsEmpty());
      refusal = VisibleTexts(&shown).join('\n');
      Press(&shown, "Escape");
    });
    ChooseFromRowMenu(limits, "SetBankaccFCLimit1");
    EXPECT_EQ(Shown("BANKACC_FULLCOVERED_LIMITS", {"NRTH00100000", "NRTH00100001", "USD"}, "MAXLIMIT"), "1000000");
    return refusal;
  }

  /// Chooses the action from the row menu and confirms it twice, as a command that cannot be undone asks.
  void ConfirmFromRowMenu(TfrBaseBrowse* window, const QString& action, const std::string& asks = "") {
    Modals.Drive([&](TForm& confirmation) {
      EXPECT_THAT(VisibleTexts(&confirmation).join('\n').toStdString(), HasSubstr(asks));
      Click(&confirmation, "DoubleCheck");
      Click(&confirmation, "Ok");
    });
    ChooseFromRowMenu(window, action);
  }

  /// Cancels the trade of that number with the action of the window's row menu: the exchange must take it.
  void CancelFromRowMenu(TfrBaseBrowse* window, const QString& action, const std::string& number) {
    Modals.Drive([&](TForm& confirmation) {
      // The confirmation names the number as the exchange does, without digit grouping.
      const auto* list = Child<QTreeWidget>(&confirmation, "ParamList");
      QStringList values;
      for (int row = 0; row < list->topLevelItemCount(); ++row) values << list->topLevelItem(row)->text(1);
      EXPECT_THAT(values, Contains(QString::fromStdString(number)));
      Click(&confirmation, "DoubleCheck");
      Click(&confirmation, "Ok");
    });
    ChooseFromRowMenu(window, action);
    ASSERT_TRUE(WaitFor([&] { return Arrived("OPR_CANCEL_TRADE"); }));
    EXPECT_EQ(Received("OPR_CANCEL_TRADE").at("TRADENO"), number);
  }

  /// The number under which the exchange books 500 dollars that the practice trader moves to the clients' account.
  std::string BookedDollarTransfer() {
    TransferDollars("500");
    const auto executed = Simulator.Select("TRANSFERS", {{"ACCOUNT", simulator::kTrader.account}});
    return executed.empty() ? std::string() : executed.back().at("TRADENO");
  }

  /// Waits until the lists of a dialog opened on a row have that row: the dialog then shows what the row holds, over
  /// anything typed before.
  static void AwaitTheRows(TForm& dialog) {
    const QList<TVynLookupCombo*> lookups = dialog.findChildren<TVynLookupCombo*>();
    EXPECT_TRUE(WaitFor([&] { return std::ranges::none_of(lookups, &TVynLookupCombo::AwaitsRow); }, 30'000));
    Settle();
  }

  /// Looks at the dialog and sends it with OK; a dialog that stays open after a success is then closed.
  void Send(TForm& dialog, const char* picture, const std::string& transaction, bool staysOpen = true) {
    // A dialog opened on a row takes OK once the lists have that row, which may come in after it has opened.
    auto* ok = Child<QWidget>(&dialog, "Ok");
    ASSERT_TRUE(WaitFor(
        [&] {
          RunActionCycle();
          return ok->isEnabled();
        },
        30'000));
    Settle();
    Picture(&dialog, picture);
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
    ASSERT_TRUE(WaitFor([&] { return Arrived(transaction); })) << transaction;
    if (!staysOpen) return;
    // The answer comes back after the exchange has the transaction.
    const auto* sending = dynamic_cast<const TdlgBaseTransaction*>(&dialog);
    ASSERT_TRUE(WaitFor([&] { return sending && !sending->Executing(); }));
    Press(&dialog, "Escape");
  }
};

constexpr char Harbour[] = "HRBR00200000";

/// The key of a row that the exchange numbers, from the number that it gives.
Variant NumberKey(const std::string& number) {
  return Variant(static_cast<std::int64_t>(std::stoll(number)));
}

/// A case's name as a test's: without its dashes.
std::string TestName(const char* name) {
  return QString(name).remove('-').toStdString();
}

/// A case's name and then its language.
template <typename Case>
std::string NameInLanguage(const TestParamInfo<std::tuple<Case, const char*>>& info) {
  return TestName(std::get<0>(info.param).name) + std::get<1>(info.param);
}

simulator::TextRecord DollarOrder() {
  return {{"BUYSELL", "B"}, {"MKTLIMIT", "L"}, {"SECBOARD", "DVNQ"},       {"SECCODE", "USDRUB_TOM"},
          {"PRICE", "90"},  {"QUANTITY", "2"}, {"ACCOUNT", "HRBR002CURR0"}};
}

TEST_F(AdminWindows, SuspendAFirmWhoseOrdersTheExchangeThenRefuses) {
  LogOnAs(simulator::kOperator);
  // The scope's firm list follows the choice of names over ids, not that of counterparties shown by name.
  Settings().Profile().ShowCpFirmName = false;
  Settings().Profile().NamesInsteadOfIds = true;
  TfrBaseBrowse* firms = OpenAt("Firms", {{"FIRMID", Harbour}});

  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Suspend/Unsuspend Firm");
    EXPECT_EQ(Child<QTabBar>(&dialog, "SuspUnsusp")->currentIndex(), 0);
    EXPECT_EQ(Child<TVynLookupCombo>(&dialog, "frmSec.lcId")->Text(), "Harbour Brokers");
    Click(&dialog, "WdOrders");
    Send(dialog, "firm-suspension", "OPR_FIRM_SUSP");
  });
  ChooseFromRowMenu(firms, "AdminFirmSusp");

  const simulator::TextRecord sent = Received("OPR_FIRM_SUSP");
  EXPECT_EQ(sent.at("FIRMID"), Harbour);
  EXPECT_EQ(sent.at("WITHDRAW"), "Y");
  EXPECT_TRUE(WaitFor([&] { return Shown("FIRMS", {Harbour}, "STATUS") == "S"; }));
  EXPECT_THAT([&] { Simulator.Execute(simulator::kRival.id, "ORDER", DollarOrder()); },
              ThrowsMessage<simulator::Refusal>(HasSubstr("suspended")));

  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(Child<QTabBar>(&dialog, "SuspUnsusp")->currentIndex(), 1) << "the firm is suspended";
    Press(&dialog, "Ctrl+Tab");
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "WdOrders")->isVisible());
    Press(&dialog, "Ctrl+Tab");
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "WdOrders")->isVisible());
    Send(dialog, "firm-unsuspension", "OPR_FIRM_UNSUSP");
  });
  ChooseFromRowMenu(firms, "AdminFirmSusp");
  EXPECT_EQ(Received("OPR_FIRM_UNSUSP").count("WITHDRAW"), 0);
  EXPECT_TRUE(WaitFor([&] { return Shown("FIRMS", {Harbour}, "STATUS") == "A"; }));
  EXPECT_NO_THROW(Simulator.Execute(simulator::kRival.id, "ORDER", DollarOrder()));
}

TEST_F(AdminWindows, GrantAFirmAPermissionAndReadItBack) {
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* permissions = OpenAt("FirmPerms", {{"FIRMID", Harbour}});

  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Change Firm Permissions");
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "Perm3")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "Perm5")->isEnabled());
    Click(&dialog, "Perm6");
    Send(dialog, "firm-permissions", "OPR_FIRM_PERMS");
  });
  ChooseFromRowMenu(permissions, "AdminFirmPerms");

  // Seventeen positions, bit 0 last: viewing prices, the book and the firm, trading, and now reports.
  EXPECT_EQ(Received("OPR_FIRM_PERMS").at("PERMISSION"), "00000000001001111");
  EXPECT_TRUE(WaitFor([&] { return Shown("FIRM_PERMS", {Harbour, "", "", "", "", ""}, "PERMSCODE") == "79"; }));
  // The windows name bits where the interface gives their names.
  const struct {
    const char* table;
    std::vector<Variant> key;
    const char* column;
    const char* names;
  } named[] = {
      {"FIRM_PERMS", {Harbour, "", "", "", "", ""}, "PERMSCODE", "Prices, Order book, Trading, Firm's data, Reports"},
      {"FIRMS", {"KLZ000100000"}, "TYPE", "Central counterparty"},
      {"USERS", {simulator::kFirmAdmin.id}, "USERTYPE", "Trader, Firm manager, Firm administrator"},
      {"TRDACC", {"NRTH001CURR1", "NRTH00100000"}, "TRDACCORDERTYPE", "Buy, Sell, Weighted average price"},
      {"BOARDS", {"CNGD"}, "ORDERMETHODS", "Negotiated deals, Partners, Quotes taken in part"},
      {"BOARDS", {"DVNQ"}, "ORDERMETHODS2", "Book or cancel"},
  };
  for (const auto& [table, key, column, names] : named) {
    const TVynTable* rows = Main->MainStore().Tables().Find(table);
    const TVynRecord* row = rows ? rows->Records().Find(key) : nullptr;
    ASSERT_NE(row, nullptr) << table;
    EXPECT_EQ(row->Format(rows->Columns().Find(column)), names) << table;
  }
  // The change replaces the firm's row, which the window shows once.
  int rows = 0;
  for (const TVynRecord* row : permissions->GetGridView()->Records()) rows += row->AsString("FIRMID") == Harbour;
  EXPECT_EQ(rows, 1);
}

void Choose(TForm& dialog, const QString& combo, const QString& key) {
  auto* lookup = Child<TVynLookupCombo>(&dialog, combo);
  EXPECT_TRUE(WaitFor([&] {
    lookup->SetKeyValue(key);
    return lookup->KeyValue() == Variant(key);
  }));
  Settle();
}

TEST_F(AdminWindows, ARowOfPermissionsThatHoldsASuspensionShowsThePermissionsThatItWasGiven) {
  // Harbour Brokers may read reports too, beside the four permissions that the practice firms start with; Harbour's
  // trader has no row of his own, and so the permissions that the dialog takes when it knows nothing else.
  Simulator.Execute(simulator::kOperator.id, "OPR_FIRM_PERMS", {{"FIRMID", Harbour}, {"PERMISSION", "1001111"}});
  Simulator.Execute(simulator::kOperator.id, "OPR_FIRM_SUSP", {{"FIRMID", Harbour}, {"BOARDID", "DVNQ"}});
  Simulator.Execute(simulator::kOperator.id, "OPR_USER_SUSP", {{"USERID", simulator::kRival.id}, {"BOARDID", "DVNQ"}});
  LogOnAs(simulator::kOperator);
  const struct {
    const char* window;
    const char* owner;
    std::string id;
    const char* action;
    const char* ticked;
  } cases[] = {
      {"FirmPerms", "FIRMID", Harbour, "AdminFirmPerms", "Perm0 Perm1 Perm2 Perm3 Perm6"},
      {"UserPerms", "USERID", simulator::kRival.id, "AdminUserPerms", "Perm0 Perm1 Perm2 Perm3"},
  };
  for (const auto& [window, owner, id, action, ticked] : cases) {
    TfrBaseBrowse* permissions = OpenAt(window, {{owner, id}, {"BOARDID", "DVNQ"}});
    QStringList shown;
    Modals.Drive([&](TForm& dialog) {
      // The dialog reads the row of the board again as the user chooses it.
      Choose(dialog, "frmSec.lcBoard", "CNGD");
      Choose(dialog, "frmSec.lcBoard", "DVNQ");
      for (const QCheckBox* box : dialog.findChildren<QCheckBox*>(QRegularExpression("^Perm\\d+$")))
        if (box->isChecked()) shown << box->objectName();
      Click(&dialog, "Cancel");
    });
    ChooseFromRowMenu(permissions, action);
    shown.sort();
    EXPECT_EQ(shown.join(' ').toStdString(), ticked) << window;
  }
}

TEST_F(AdminWindows, TheSuspensionDialogOfAFirmOrUserThatIsSuspendedOpensOnUnsuspend) {
  Simulator.Execute(simulator::kOperator.id, "OPR_FIRM_SUSP", {{"FIRMID", Harbour}});
  Simulator.Execute(simulator::kOperator.id, "OPR_USER_SUSP", {{"USERID", simulator::kTrader.id}});
  LogOnAs(simulator::kOperator);
  const struct {
    const char* window;
    const char* key;
    std::string id;
    const char* action;
    const char* opensOn;
  } cases[] = {
      {"Firms", "FIRMID", Harbour, "AdminFirmSusp", "Unsuspend"},
      {"Users", "USERID", simulator::kTrader.id, "AdminUserSusp", "Unsuspend"},
      {"Users", "USERID", simulator::kRival.id, "AdminUserSusp", "Suspend"},
  };
  for (const auto& [window, key, id, action, opensOn] : cases) {
    TfrBaseBrowse* rows = OpenAt(window, {{key, id}});
    QString ok;
    Modals.Drive([&](TForm& dialog) {
      ok = TextOf(&dialog, "Ok");
      Click(&dialog, "Cancel");
    });
    ChooseFromRowMenu(rows, action);
    EXPECT_EQ(ok.toStdString(), opensOn) << id;
  }
}

TEST_F(AdminWindows, TurnTheSingleLimitCheckOffForTheChosenAccount) {
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* accounts = OpenAt("BankAcc", {{"BANKACCID", "NRTH00100002"}});

  ConfirmFromRowMenu(accounts, "SetBankAccRmCheck", "turn OFF single limit check for 1 ");

  ASSERT_TRUE(WaitFor([&] { return Arrived("OPR_SET_BANKACC_RMCHECK"); }));
  const simulator::TextRecord sent = Received("OPR_SET_BANKACC_RMCHECK");
  EXPECT_EQ(sent.at("BANKACCID"), "NRTH00100002");
  EXPECT_EQ(sent.at("ALLOWUTSLBREACH"), "Y");
  EXPECT_TRUE(WaitFor([&] { return Shown("BANKACC", {"NRTH00100002"}, "ALLOWUTSLBREACH") == "Y"; }));
}

TEST_F(AdminWindows, CheckTheCollateralOfAnAccountAndWithdrawTheOrdersThatItNoLongerCovers) {
  LogOnAs(simulator::kOperator);
  BidForDollars(simulator::kTrader, "90", "2");
  const auto active = [&] {
    return Simulator.Select("ORDERS", {{"BANKACCID", "NRTH00100001"}, {"STATUS", "O"}}).size();
  };
  ASSERT_EQ(active(), 1);
  TfrBaseBrowse* accounts = OpenAt("BankAcc", {{"BANKACCID", "NRTH00100001"}});
  // The question reads whole, and the account follows it on a line of its own.
  const auto check = [&] {
    ConfirmFromRowMenu(accounts, "CheckSingleLimit",
                       "active orders will be cancelled. Continue with the following parameters?\n\nNRTH00100001 ");
  };

  // The account's currencies cover its order: nothing is withdrawn.
  check();
  ASSERT_TRUE(WaitFor([&] { return Arrived("CHECK_SINGLE_LIMIT"); }));
  EXPECT_THAT(Simulator.Transactions("CHECK_SINGLE_LIMIT")[0].reply, HasSubstr("sufficient"));
  EXPECT_EQ(active(), 1);

  // Once the least that the single limit may fall to is above what the account holds, the order goes.
  RaiseTheSingleLimitsFloor(simulator::kTrader.firm, "NRTH00100001");
  check();
  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("CHECK_SINGLE_LIMIT").size() == 2; }));
  EXPECT_THAT(Simulator.Transactions("CHECK_SINGLE_LIMIT")[1].reply, HasSubstr("1 orders withdrawn"));
  EXPECT_EQ(active(), 0);
  const auto orders = Simulator.Select("ORDERS", {{"BANKACCID", "NRTH00100001"}});
  ASSERT_THAT(orders, SizeIs(1));
  Action("Orders").trigger();
  const Variant number = NumberKey(orders[0].at("ORDERNO"));
  EXPECT_TRUE(WaitFor([&] { return Shown("ORDERS", {number}, "STATUS") == "W"; }))
      << Shown("ORDERS", {number}, "STATUS").toStdString();
}

TEST_F(AdminWindows, CancelATradeWhoseSidesThenHoldWhatTheyHeldBefore) {
  LogOnAs(simulator::kOperator);
  const simulator::TextRecord dollars = {
      {"FIRMID", simulator::kTrader.firm}, {"CURRCODE", "USD"}, {"BANKACCID", "NRTH00100001"}, {"POSNGROUP", "D"}};
  // The dollars that the trades of the day have brought, none at first.
  const auto held = [&] {
    const std::string moved = Simulator.Select("POSITIONS", dollars).at(0).at("NETOBL");
    return moved.empty() ? std::string("0") : moved;
  };
  // Another trade stays as it was, beside the cancelled one.
  const std::string kept = BuyADollarLot();
  ASSERT_FALSE(kept.empty());
  const std::string before = held();
  const std::string number = BuyADollarLot();
  ASSERT_FALSE(number.empty());
  ASSERT_NE(held(), before);
  TfrBaseBrowse* trades = OpenAt("Trades", {{"TRADENO", number}});

  ASSERT_NO_FATAL_FAILURE(CancelFromRowMenu(trades, "AdminCancelTrade", number));
  EXPECT_EQ(held(), before);
  EXPECT_TRUE(WaitFor([&] { return Shown("TRADES", {NumberKey(number), "B"}, "CANCELLED") == "Y"; }));
  EXPECT_EQ(Shown("TRADES", {NumberKey(kept), "B"}, "CANCELLED"), "N") << "a trade that stands says so too";
  // Both sides say so in the window, in a column of their own and in the grey of a cancelled trade.
  EXPECT_TRUE(trades->Grid->Columns().Find("CANCELLED") || trades->Grid->Columns().Find("CANCELLED.TEXT"));
  const auto backsOfSides = [&] {
    std::set<QRgb> backs;
    const TVynView& view = *trades->GetGridView();
    // Away from the highlight of the focused row.
    for (int row = 0; row < view.Records().Count(); ++row) {
      if (view.Records()[row]->AsString("TRADENO") == QString::fromStdString(kept)) trades->Grid->FocusRow(row);
    }
    for (int row = 0; row < view.Records().Count(); ++row) {
      if (view.Records()[row]->AsString("TRADENO") != QString::fromStdString(number)) continue;
      const QImage picture = trades->Grid->viewport()->grab().toImage();
      const QRect cell = trades->Grid->GetActualCellBounds({1, row});
      backs.insert(picture.pixel(QPoint(cell.right() - 2, cell.center().y()) * picture.devicePixelRatio()));
    }
    return backs;
  };
  EXPECT_TRUE(WaitFor([&] { return backsOfSides() == std::set<QRgb>{0xFFE4E6EB}; }));
  // and struck through: a line crosses the cell's number, longer than any stroke of a digit.
  const auto longestStroke = [&](const QString& tradeNo) {
    const TVynView& view = *trades->GetGridView();
    int longest = 0;
    for (int row = 0; row < view.Records().Count(); ++row) {
      if (view.Records()[row]->AsString("TRADENO") != tradeNo) continue;
      const QImage picture = trades->Grid->viewport()->grab().toImage();
      const qreal ratio = picture.devicePixelRatio();
      const QRect cell = trades->Grid->GetActualCellBounds({0, row});
      const QRgb back = picture.pixel(QPoint(cell.left() + 1, cell.top() + 1) * ratio);
      for (int y = qRound(cell.top() * ratio); y < qRound((cell.bottom() + 1) * ratio); ++y) {
        int run = 0;
        for (int x = qRound(cell.left() * ratio); x < qRound((cell.right() + 1) * ratio); ++x) {
          run = picture.pixel(x, y) == back ? 0 : run + 1;
          longest = std::max(longest, run);
        }
      }
    }
    return longest;
  };
  const qreal textWidth = trades->Grid->fontMetrics().horizontalAdvance(QString::fromStdString(number));
  EXPECT_GT(longestStroke(QString::fromStdString(number)), 0.6 * textWidth * trades->Grid->devicePixelRatioF());
  EXPECT_THAT([&] { Simulator.Execute(simulator::kOperator.id, "OPR_CANCEL_TRADE", {{"TRADENO", number}}); },
              ThrowsMessage<simulator::Refusal>(HasSubstr("already cancelled")));
}

TEST_F(AdminWindows, CancelATransferWhoseValueThenMovesBack) {
  LogOnAs(simulator::kOperator);
  const auto dollars = [&](const char* bankAcc) {
    return Simulator.Select("POSITIONS", {{"BANKACCID", bankAcc}, {"TAG", "CASH"}, {"CURRCODE", "USD"}})
        .at(0)
        .at("CURRENTPOS");
  };
  const std::string before = dollars("NRTH00100001");
  const std::string number = BookedDollarTransfer();
  ASSERT_FALSE(number.empty());
  ASSERT_NE(dollars("NRTH00100001"), before);
  TfrBaseBrowse* transfers = OpenAt("Transfers", {{"TRADENO", number}, {"CANCELLED", "N"}});
  Picture(transfers, "executed-transfers");

  ASSERT_NO_FATAL_FAILURE(CancelFromRowMenu(transfers, "AdminCancelTransfer", number));
  EXPECT_EQ(dollars("NRTH00100001"), before);
  EXPECT_TRUE(WaitFor([&] { return Shown("TRANSFERS", {NumberKey(number)}, "CANCELLED") == "Y"; }));
  EXPECT_EQ(transfers->GetCurrent()->AsString("CANCELLED"), "Y");
  // Cancelling a trade is the trades windows' command, a transfer's the transfers window's.
  EXPECT_TRUE(WaitFor([&] {
    Main->UpdateActions();
    return Action("AdminCancelTransfer").isEnabled();
  }));
  EXPECT_FALSE(Action("AdminCancelTrade").isEnabled());
}

TEST_F(AdminWindows, CancelATradeFromTheClearingSystemsTrades) {
  LogOnAs(simulator::kOperator);
  const std::string number = BuyADollarLot();
  ASSERT_FALSE(number.empty());
  TfrBaseBrowse* trades = OpenAt("RiskTrades", {{"TRADENO", number}, {"BUYSELL", "B"}});

  ASSERT_NO_FATAL_FAILURE(CancelFromRowMenu(trades, "AdminCancelTrade", number));
  EXPECT_TRUE(WaitFor([&] { return Shown("RISK_TRADES", {NumberKey(number), "B"}, "CANCELLED") == "Y"; }));
}

TEST_F(AdminWindows, ChangeTheLimitWithoutFullPrefundingOfAnAccount) {
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* limits = OpenAt("BankaccFCLimits", {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}});
  EXPECT_EQ(Shown("BANKACC_FULLCOVERED_LIMITS", {"NRTH00100000", "NRTH00100001", "USD"}, "MAXLIMIT"), "1000000");

  Modals.Drive([&](TForm& dialog) {
    AwaitTheRows(dialog);
    auto* edit = Child<TKelmaNumberEdit>(&dialog, "Limit.edExtLimit");
    EXPECT_EQ(edit->AsFixed(), TFixed(1000000));
    // Out of the box's editing, as in Russian.
    Child<QWidget>(&dialog, "Cancel")->setFocus();
    Settle();
    EXPECT_EQ(edit->text(), "+1,000,000.00");
    Fill(edit, "2500000");
    Send(dialog, "fullcovered-limit", "SET_BANKACC_FCLIMIT1");
  });
  ChooseFromRowMenu(limits, "SetBankaccFCLimit1");

  EXPECT_EQ(Received("SET_BANKACC_FCLIMIT1").at("LIMIT1"), "2500000");
  EXPECT_TRUE(WaitFor([&] {
    return Shown("BANKACC_FULLCOVERED_LIMITS", {"NRTH00100000", "NRTH00100001", "USD"}, "MAXLIMIT") == "2500000";
  }));
}

TEST_F(AdminWindows, KeepWhetherALimitWithoutFullPrefundingMayBeBrokenAndRefuseItsBreachWhereItMayNot) {
  LogOnAs(simulator::kOperator);
  EXPECT_THAT(RefusalOfABrokenLimit("fullcovered-limit-breach").toStdString(),
              HasSubstr("The planned USD of settlement account 'NRTH00100001' is 2,000,000.00, below the limit of "
                        "2,500,000.00, which it may not break"));

  // A limit that the planned position holds to is taken without the breach allowed, and shows so again.
  TfrBaseBrowse* limits = OpenAt("BankaccFCLimits", {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}});
  Modals.Drive([&](TForm& dialog) {
    AwaitTheRows(dialog);
    Click(&dialog, "Limit.AllowBreach");
    Fill(&dialog, "Limit.edExtLimit", "1500000");
    Send(dialog, "fullcovered-limit-unbroken", "SET_BANKACC_FCLIMIT1");
  });
  ChooseFromRowMenu(limits, "SetBankaccFCLimit1");
  const auto sent = Simulator.Transactions("SET_BANKACC_FCLIMIT1");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(sent.back().accepted) << sent.back().reply;
  EXPECT_EQ(sent.back().params.at("ALLOWBREACH"), "N");
  ASSERT_TRUE(WaitFor([&] {
    return Shown("BANKACC_FULLCOVERED_LIMITS", {"NRTH00100000", "NRTH00100001", "USD"}, "ALLOWBREACH") == "N";
  }));
  Modals.Drive([&](TForm& dialog) {
    AwaitTheRows(dialog);
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "Limit.AllowBreach")->isChecked());
    Press(&dialog, "Escape");
  });
  ChooseFromRowMenu(limits, "SetBankaccFCLimit1");
}

TEST_F(AdminWindows, KeepALimitTypedBeforeTheAccountHasComeIn) {
  // Neither the session's load of the accounts nor the dialog's own brings them: they come once the limit is typed.
  Simulator.Withhold("BANKACC");
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* limits = OpenAt("BankaccFCLimits", {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}});

  Modals.Drive([&](TForm& dialog) {
    auto* account = Child<TVynLookupCombo>(&dialog, "frmBankAcc.lcBankAcc");
    EXPECT_EQ(account->CurrentRow(), nullptr);
    Fill(&dialog, "Limit.edExtLimit", "2500000");
    Simulator.Release("BANKACC");
    Main->UlmarManager().LoadTable("BANKACC");
    EXPECT_TRUE(WaitFor([&] { return account->CurrentRow() != nullptr; }));
    Send(dialog, "fullcovered-limit-late-account", "SET_BANKACC_FCLIMIT1");
  });
  ChooseFromRowMenu(limits, "SetBankaccFCLimit1");

  const simulator::TextRecord sent = Received("SET_BANKACC_FCLIMIT1");
  EXPECT_EQ(sent.at("BANKACCID"), "NRTH00100001");
  EXPECT_EQ(sent.at("LIMIT1"), "2500000");
}

TEST_F(AdminWindows, SuspendTheTradingOfAFirmsUserAndWithdrawHisOrders) {
  LogOnAs(simulator::kFirmAdmin);
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", "TRADER"}});
  // A user who trades can only be suspended.
  EXPECT_TRUE(RowMenuItemEnabled(users, "Suspend Trading..."));
  EXPECT_FALSE(RowMenuItemEnabled(users, "Unsuspend Trading..."));

  Modals.Drive([&](TForm& confirmation) {
    // The question names the user, by code and name.
    EXPECT_THAT(VisibleTexts(&confirmation).join('\n').toStdString(), HasSubstr("suspend 1 user trading?\n\nTRADER ("));
    Click(&confirmation, "DontShow");
    Click(&confirmation, "Ok");
  });
  ChooseFromRowMenu(users, "UserTradeSuspend");

  ASSERT_TRUE(WaitFor([&] { return Arrived("USER_TRADE_SUSP"); }));
  const simulator::TextRecord sent = Received("USER_TRADE_SUSP");
  EXPECT_EQ(sent.at("USERID"), "TRADER");
  EXPECT_EQ(sent.at("WITHDRAW"), "Y");
  EXPECT_TRUE(WaitFor([&] { return Shown("USERS", {"TRADER"}, "TRADINGSTATUS") == "S"; }));

  // A suspended one may be suspended again, the box of withdrawal cleared as every time.
  Main->UpdateActions();
  EXPECT_TRUE(RowMenuItemEnabled(users, "Unsuspend Trading..."));
  Modals.Drive([&](TForm& confirmation) {
    EXPECT_FALSE(Child<QCheckBox>(&confirmation, "DontShow")->isChecked());
    Click(&confirmation, "Ok");
  });
  ChooseFromRowMenu(users, "UserTradeSuspend");
  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("USER_TRADE_SUSP").size() == 2; }));
  EXPECT_EQ(Simulator.Transactions("USER_TRADE_SUSP")[1].params.at("WITHDRAW"), "N");

  // Among marked users, the one who trades can still be suspended.
  const TVynViewRecords& rows = users->GetGridView()->Records();
  for (int row = 0; row < rows.Count(); ++row) {
    if (const QString user = rows[row]->AsString("USERID"); user == "MANAGER" || user == "TRADER")
      users->GetSelection()->Append(rows[row]);
  }
  ASSERT_EQ(users->GetSelection()->Count(), 2);
  EXPECT_TRUE(RowMenuItemEnabled(users, "Suspend Trading..."));
  EXPECT_TRUE(RowMenuItemEnabled(users, "Unsuspend Trading..."));

  // The question names both users, and no parameters of the current row that would name one of them alone.
  const QString asked = AskedBy(users, "UserTradeUnsuspend");
  EXPECT_THAT(asked.toStdString(), AllOf(HasSubstr("unsuspend 2 users trading?\n\n"), HasSubstr("\nTRADER ("),
                                         HasSubstr("\nMANAGER ("), Not(HasSubstr("parameters"))));
}

// The question ends on the word for the user in Russian, where his name then follows.
TEST_F(AdminWindows, NameTheUserWhoMustChangeHisPasswordRightAfterTheWordUserInRussian) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kFirmAdmin);
  Settings().Profile().ConfirmTransactions = true;
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", "TRADER"}});

  EXPECT_THAT(AskedBy(users, "ForcePwdChange").toStdString(),
              HasSubstr("потребовать смены пароля при следующем входе пользователя TRADER ("));
}

TEST_F(AdminWindows, ListOnlyTheUsersOfItsOwnFirmToAFirmsAdministratorAndOfferOnlyThemANewPassword) {
  LogOnAs(simulator::kFirmAdmin);
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", "MANAGER"}});
  ASSERT_NE(users, nullptr);
  const auto firmsOf = [](const TVynView* view) {
    QStringList firms;
    for (int row = 0; view && row < view->Records().Count(); ++row) firms << view->Records()[row]->AsString("FIRMID");
    return firms;
  };
  const QStringList northwick(5, simulator::kFirmAdmin.firm);
  EXPECT_EQ(firmsOf(users->GetGridView()), northwick);

  QStringList offered;
  Modals.Drive([&](TForm& dialog) {
    Settle();
    offered = firmsOf(Child<TVynLookupCombo>(&dialog, "lcUser")->ListSource());
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(users, "SetUserPassword");
  EXPECT_EQ(offered, northwick);
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

/// An action of a row, the dialog that it opens, what the exchange then receives and what the windows then show.
struct DialogCase {
  const char* name;
  const simulator::PracticeUser* user;
  const char* window;
  simulator::TextRecord row;
  const char* action;
  /// What the user does in the dialog before OK.
  std::function<void(TForm&)> fill;
  const char* transaction;
  simulator::TextRecord sent;
  /// The table, the key of its row, the column and the value that it then shows.
  const char* table;
  std::vector<Variant> key;
  const char* column;
  const char* shown;
  bool staysOpen = true;
  /// The action stands in a menu of the main window, not in the row menu.
  bool fromMenu = false;
  /// What the exchange then holds beyond its tables.
  std::function<void(simulator::Simulator&)> holds = {};
  /// The profile lists firms and traders by id rather than by name.
  bool byId = false;
};

void PrintTo(const DialogCase& test, std::ostream* out) {
  *out << test.name;
}

/// The dialog of each case, in English or in Russian: its texts show whole either way.
struct AdminDialogs : AdminWindows, WithParamInterface<std::tuple<DialogCase, const char*>> {};

TEST_P(AdminDialogs, SendTheirTransactionAndShowWhatTheExchangeThenHolds) {
  const auto& [test, language] = GetParam();
  Settings().Globals().Language = language;
  LogOnAs(*test.user);
  Settings().Profile().ShowCpFirmName = !test.byId;
  TfrBaseBrowse* window = OpenAt(test.window, test.row);

  const QString picture = language == QString("Russian") ? QString(test.name) + "-russian" : QString(test.name);
  Modals.Drive([&](TForm& dialog) {
    AwaitTheRows(dialog);
    if (test.fill) test.fill(dialog);
    Settle();
    if (language == QString("Russian")) EXPECT_EQ(EnglishTexts(dialog).join('\n').toStdString(), "");
    Send(dialog, qPrintable(picture), test.transaction, test.staysOpen);
  });
  if (test.fromMenu) {
    ASSERT_TRUE(Action(test.action).isEnabled());
    Action(test.action).trigger();
  } else {
    ChooseFromRowMenu(window, test.action);
  }

  const simulator::TextRecord sent = Received(test.transaction);
  for (const auto& [name, value] : test.sent) EXPECT_EQ(sent.count(name) ? sent.at(name) : "(none)", value) << name;
  EXPECT_TRUE(WaitFor([&] { return Shown(test.table, test.key, test.column) == test.shown; }))
      << Shown(test.table, test.key, test.column).toStdString();
  if (test.holds) test.holds(Simulator);
}

/// The user logs on to the trading system with the new password and no longer with the old one.
std::function<void(simulator::Simulator&)> PasswordChanged(const simulator::PracticeUser& user,
                                                           const std::string& password) {
  return [&user, password](simulator::Simulator& exchange) {
    const auto logOn = [&](const std::string& with) {
      return simulator::SystemFront(exchange, simulator::System::Trading)
          .LogOn({{{"USERID", user.id}, {"PASSWORD", with}, {"INTERFACE", "IFC_Trade9"}}});
    };
    EXPECT_NO_THROW(logOn(password));
    EXPECT_THROW(logOn(user.password), simulator::Refusal);
  };
}

/// The exchange refuses the trader's order for a lot of tomorrow's dollars on the account, with that answer.
std::function<void(simulator::Simulator&)> Refuses(const char* account, const char* side, const char* answer,
                                                   const simulator::PracticeUser& trader = simulator::kTrader) {
  return [=, &trader](simulator::Simulator& exchange) {
    const simulator::TextRecord order = {{"BUYSELL", side},         {"MKTLIMIT", "L"}, {"SECBOARD", "DVNQ"},
                                         {"SECCODE", "USDRUB_TOM"}, {"PRICE", "90"},   {"QUANTITY", "1"},
                                         {"ACCOUNT", account}};
    EXPECT_THAT([&] { exchange.Execute(trader.id, "ORDER", order); },
                ThrowsMessage<simulator::Refusal>(HasSubstr(answer)));
  };
}

const DialogCase DialogCases[] = {
    {.name = "board-suspension",
     .user = &simulator::kOperator,
     .window = "Boards",
     .row = {{"BOARDID", "SDBP"}},
     .action = "AdminBoardSusp",
     .transaction = "OPR_BOARD_SUSP",
     .sent = {{"BOARDID", "SDBP"}},
     .table = "BOARDS",
     .key = {"SDBP"},
     .column = "STATUS",
     .shown = "S"},
    {.name = "security-suspension",
     .user = &simulator::kOperator,
     .window = "Secs",
     .row = {{"SECBOARD", "DVNQ"}, {"SECCODE", "EURRUB_TOM"}},
     .action = "AdminSecSusp",
     .fill = [](TForm& dialog) { Choose(dialog, "frmSec.lcSec", "EURRUB_TOM"); },
     .transaction = "OPR_SEC_SUSP",
     .sent = {{"SECCODE", "EURRUB_TOM"}},
     .table = "SECURITIES",
     .key = {"DVNQ", "EURRUB_TOM"},
     .column = "STATUS",
     .shown = "S"},
    // Only the ticked operations stay allowed: buying and at the weighted average price.
    {.name = "order-types",
     .user = &simulator::kOperator,
     .window = "TrdAcc",
     .row = {{"TRDACCID", "NRTH001CURR1"}},
     .action = "AdminTrdAccOrderType",
     .fill =
         [](TForm& dialog) {
           EXPECT_TRUE(Child<QCheckBox>(&dialog, "Sell")->isChecked());
           Click(&dialog, "Sell");
         },
     .transaction = "OPR_TRDACC_ORDERTYPE",
     .sent = {{"ORDERTYPE", "0000000000000101"}},
     .table = "TRDACC",
     .key = {"NRTH001CURR1", "NRTH00100000"},
     .column = "TRDACCORDERTYPE",
     .shown = "5",
     .holds = Refuses("NRTH001CURR1", "S", "(309) Trading account 'NRTH001CURR1' may not sell")},
    {.name = "bankacc-suspension",
     .user = &simulator::kOperator,
     .window = "BankAcc",
     .row = {{"BANKACCID", "HRBR00200001"}},
     .action = "AdminBankAccSusp",
     .transaction = "OPR_BANKACC_SUSP",
     .sent = {{"BANKACCID", "HRBR00200001"}},
     .table = "BANKACC",
     .key = {"HRBR00200001"},
     .column = "STATUS",
     .shown = "S",
     .staysOpen = false},
    {.name = "trdacc-suspension",
     .user = &simulator::kOperator,
     .window = "TrdAcc",
     .row = {{"TRDACCID", "HRBR002CURR0"}},
     .action = "AdminTrdAccSusp",
     .transaction = "OPR_TRDACC_SUSP",
     .sent = {{"FIRMID", "HRBR00200000"}, {"TRDACCID", "HRBR002CURR0"}},
     .table = "TRDACC",
     .key = {"HRBR002CURR0", "HRBR00200000"},
     .column = "STATUS",
     .shown = "S"},
    {.name = "user-suspension",
     .user = &simulator::kOperator,
     .window = "Users",
     .row = {{"USERID", "RIVAL"}},
     .action = "AdminUserSusp",
     .transaction = "OPR_USER_SUSP",
     .sent = {{"USERID", "RIVAL"}, {"WITHDRAW", "N"}},
     .table = "USERS",
     .key = {"RIVAL"},
     .column = "STATUS",
     .shown = "S"},
    {.name = "user-password",
     .user = &simulator::kOperator,
     .window = "Users",
     .row = {{"USERID", "RIVAL"}},
     .action = "AdminUserPwd",
     .fill = [](TForm& dialog) { Fill(&dialog, "edPwd", "harbour7"); },
     .transaction = "OPR_USER_PASSWORD",
     .sent = {{"USERID", "RIVAL"}, {"NEWPW", "harbour7"}},
     .table = "USERS",
     .key = {"RIVAL"},
     .column = "USERID",
     .shown = "RIVAL",
     .holds = PasswordChanged(simulator::kRival, "harbour7")},
    {.name = "user-permissions",
     .user = &simulator::kOperator,
     .window = "UserPerms",
     .row = {{"USERID", "MANAGER"}},
     .action = "AdminUserPerms",
     .fill = [](TForm& dialog) { Click(&dialog, "Perm2"); },
     .transaction = "OPR_USER_PERMS",
     .sent = {{"USERID", "MANAGER"}, {"PERMISSION", "00000000000001011"}},
     .table = "USER_PERMS",
     .key = {"MANAGER", "", "", "", "", ""},
     .column = "PERMSCODE",
     .shown = "11",
     .holds = Refuses("NRTH001CURR0", "B", "(304) MANAGER may not trade USDRUB_TOM", simulator::kManager)},
    // A security on its board goes as one code, which the exchange keeps whole.
    {.name = "security-permissions",
     .user = &simulator::kOperator,
     .window = "FirmPerms",
     .row = {{"FIRMID", "NRTH00100000"}},
     .action = "AdminFirmPerms",
     .fill =
         [](TForm& dialog) {
           Choose(dialog, "frmSec.lcBoard", "DVNQ");
           Choose(dialog, "frmSec.lcSec", "USDRUB_TOM");
           Click(&dialog, "Perm2");
         },
     .transaction = "OPR_FIRM_PERMS",
     .sent = {{"SECUNIQ", "0DVNQUSDRUB_TOM"}, {"BOARDID", ""}, {"PERMISSION", "00000000000001011"}},
     .table = "FIRM_PERMS",
     .key = {"NRTH00100000", "", "", "", "", "0DVNQUSDRUB_TOM"},
     .column = "PERMSCODE",
     .shown = "11",
     .holds = Refuses("NRTH001CURR0", "B", "(304) Firm NRTH00100000 may not trade USDRUB_TOM")},
    {.name = "holdings-check",
     .user = &simulator::kOperator,
     .window = "TrdAcc",
     .row = {{"TRDACCID", "LRCH003CURR0"}},
     .action = "SetTrdAccCheckHoldings",
     .fill = [](TForm& dialog) { Click(&dialog, "CheckHoldings"); },
     .transaction = "SET_TRDACC_CHECK_HOLDINGS",
     .sent = {{"TRDACCID", "LRCH003CURR0"}, {"CHECK_HOLDINGS", "Y"}},
     .table = "TRDACC",
     .key = {"LRCH003CURR0", "LRCH00300000"},
     .column = "CHECK_HOLDINGS",
     .shown = "Y"},
    {.name = "firm-user-password",
     .user = &simulator::kFirmAdmin,
     .window = "Users",
     .row = {{"USERID", "MANAGER"}},
     .action = "SetUserPassword",
     .fill = [](TForm& dialog) { Fill(&dialog, "edPwd", "north42"); },
     .transaction = "SET_USER_PASSWORD",
     .sent = {{"USERID", "MANAGER"}, {"NEWPW", "north42"}},
     .table = "USERS",
     .key = {"MANAGER"},
     .column = "USERID",
     .shown = "MANAGER",
     .staysOpen = false,
     .holds = PasswordChanged(simulator::kManager, "north42")},
    {.name = "user-cash-limit",
     .user = &simulator::kFirmAdmin,
     .window = "UserCash",
     .row = {{"USERID", "TRADER"}},
     .action = "SetUserCashLimit",
     .fill = [](TForm& dialog) { Fill(&dialog, "frmLimit.edLimit", "12000000"); },
     .transaction = "USERCASHLIMIT",
     .sent = {{"USERID", "TRADER"}, {"CASHLIMIT", "12000000"}, {"BANKACCID", "NRTH00100001"}},
     .table = "USERCASH",
     .key = {"TRADER", "RUB", "CASH", "NRTH00100001"},
     .column = "CASHLIMIT",
     .shown = "12000000",
     .staysOpen = false},
    {.name = "internal-firm-limit",
     .user = &simulator::kFirmAdmin,
     .window = "Positions",
     .row = {{"BANKACCID", "NRTH00100002"}, {"CURRCODE", "RUB"}, {"TAG", "CASH"}},
     .action = "SetFirmLimitInternal",
     .fill =
         [](TForm& dialog) {
           Fill(&dialog, "Limit.edLimit", "70000000");
           Click(&dialog, "Limit.Check");
         },
     .transaction = "SET_LIMIT2",
     .sent = {{"FIRMID", "NRTH00100000"}, {"LIMIT2", "70000000"}, {"LIMIT2SET", "Y"}},
     .table = "POSITIONS",
     .key = {"NRTH00100000", "RUB", "CASH", "NRTH00100002"},
     .column = "LIMIT2",
     .shown = "70000000",
     .staysOpen = false},
    {.name = "set-limits-disabling",
     .user = &simulator::kOperator,
     .window = "Users",
     .row = {{"USERID", "MANAGER"}},
     .action = "EnableSetLimit",
     .transaction = "OPR_ENABLE_SET_LIMIT",
     .sent = {{"USERID", "MANAGER"}, {"YESNO", "N"}},
     .table = "USERS",
     .key = {"MANAGER"},
     .column = "SETLIMITS",
     .shown = "N",
     .fromMenu = true,
     .holds =
         [](simulator::Simulator& exchange) {
           const simulator::TextRecord limit = {{"FIRMID", "NRTH00100000"},    {"CURRCODE", "RUB"}, {"TAG", "CASH"},
                                                {"BANKACCID", "NRTH00100002"}, {"LIMIT2", "1000"},  {"LIMIT2SET", "Y"}};
           EXPECT_THAT([&] { exchange.Execute(simulator::kManager.id, "SET_LIMIT2", limit); },
                       ThrowsMessage<simulator::Refusal>(HasSubstr("(304) MANAGER may not change money limits")));
         }},
    {.name = "firm-suspension",
     .user = &simulator::kOperator,
     .window = "Firms",
     .row = {{"FIRMID", Harbour}},
     .action = "AdminFirmSusp",
     .transaction = "OPR_FIRM_SUSP",
     .sent = {{"FIRMID", Harbour}},
     .table = "FIRMS",
     .key = {Harbour},
     .column = "STATUS",
     .shown = "S"},
    // A suspension on a board is held in the firm's row of permissions for the board, and holds there only.
    {.name = "board-firm-suspension",
     .user = &simulator::kOperator,
     .window = "FirmPerms",
     .row = {{"FIRMID", "NRTH00100000"}},
     .action = "AdminFirmSusp",
     .fill = [](TForm& dialog) { Choose(dialog, "frmSec.lcBoard", "DVNQ"); },
     .transaction = "OPR_FIRM_SUSP",
     .sent = {{"FIRMID", "NRTH00100000"}, {"BOARDID", "DVNQ"}},
     .table = "FIRM_PERMS",
     .key = {"NRTH00100000", "DVNQ", "", "", "", ""},
     .column = "STATUS",
     .shown = "S",
     .holds =
         [](simulator::Simulator& exchange) {
           Refuses("NRTH001CURR0", "B", "(304) Firm NRTH00100000 is suspended")(exchange);
           const simulator::TextRecord deal = {
               {"BUYSELL", "B"},     {"SECBOARD", "CNGD"},         {"SECCODE", "USDRUB_TOM"},  {"PRICE", "92.5"},
               {"QUANTITY", "1000"}, {"CPFIRMID", "HRBR00200000"}, {"ACCOUNT", "NRTH001CURR0"}};
           EXPECT_THAT(exchange.Execute(simulator::kTrader.id, "NEGDEAL", deal),
                       HasSubstr("(103) Buy negotiated deal"));
         }},
    {.name = "security-block",
     .user = &simulator::kOperator,
     .window = "Secs",
     .row = {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}},
     .action = "AdminSecBlock",
     .fill =
         [](TForm& dialog) {
           EXPECT_EQ(Child<TVynLookupCombo>(&dialog, "lcSec")->KeyValue(), Variant("USDRUB_TOM"));
           Click(&dialog, "BlockTrading");
         },
     .transaction = "OPR_SEC_STATUS",
     .sent = {{"SECCODE", "USDRUB_TOM"}, {"STATUS", "N"}},
     .table = "SECURITIES",
     .key = {"DVNQ", "USDRUB_TOM"},
     .column = "STATUS",
     .shown = "N",
     .holds =
         [](simulator::Simulator& exchange) {
           EXPECT_THAT([&] { exchange.Execute(simulator::kRival.id, "ORDER", DollarOrder()); },
                       ThrowsMessage<simulator::Refusal>(HasSubstr("suspended")));
         }},
    {.name = "external-fullcovered-limit",
     .user = &simulator::kOperator,
     .window = "BankaccFCLimits",
     .row = {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}},
     .action = "SetBankaccFCLimit1",
     .fill =
         [](TForm& dialog) {
           EXPECT_EQ(dialog.focusWidget(), Child<QWidget>(&dialog, "Limit.edExtLimit"));
           Fill(&dialog, "Limit.edExtLimit", "2500000");
         },
     .transaction = "SET_BANKACC_FCLIMIT1",
     .sent = {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}, {"LIMIT1", "2500000"}},
     .table = "BANKACC_FULLCOVERED_LIMITS",
     .key = {"NRTH00100000", "NRTH00100001", "USD"},
     .column = "LIMIT1",
     .shown = "2500000"},
    {.name = "internal-fullcovered-limit",
     .user = &simulator::kFirmAdmin,
     .window = "BankaccFCLimits",
     .row = {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}},
     .action = "SetBankaccFCLimit2",
     .fill =
         [](TForm& dialog) {
           EXPECT_EQ(dialog.focusWidget(), Child<QWidget>(&dialog, "Limit.edLimit"));
           Fill(&dialog, "Limit.edLimit", "1500000");
           if (!Child<QCheckBox>(&dialog, "Limit.Check")->isChecked()) Click(&dialog, "Limit.Check");
         },
     .transaction = "SET_BANKACC_FCLIMIT2",
     .sent = {{"BANKACCID", "NRTH00100001"}, {"LIMIT2", "1500000"}, {"LIMIT2SET", "Y"}},
     .table = "BANKACC_FULLCOVERED_LIMITS",
     .key = {"NRTH00100000", "NRTH00100001", "USD"},
     .column = "LIMIT2",
     .shown = "1500000",
     .staysOpen = false},
    {.name = "external-firm-limit",
     .user = &simulator::kOperator,
     .window = "Positions",
     .row = {{"BANKACCID", "HRBR00200001"}, {"CURRCODE", "RUB"}, {"TAG", "CASH"}},
     .action = "AdminFirmLimitExt",
     .fill =
         [](TForm& dialog) {
           EXPECT_EQ(TextOf(&dialog, "edFirm"), "Harbour Brokers");
           // The limit beside the external one is the internal limit, in either language.
           EXPECT_THAT(TextOf(&dialog, "Limit.Limit"), AnyOf(Eq("Internal limit:"), Eq("Внутренний лимит:")));
           Fill(&dialog, "Limit.edExtLimit", "250000000");
         },
     .transaction = "SET_LIMIT1",
     .sent = {{"FIRMID", Harbour}, {"BANKACCID", "HRBR00200001"}, {"LIMIT1", "250000000"}},
     .table = "POSITIONS",
     .key = {Harbour, "RUB", "CASH", "HRBR00200001"},
     .column = "LIMIT1",
     .shown = "250000000",
     .fromMenu = true},
    {.name = "external-firm-limit-by-id",
     .user = &simulator::kOperator,
     .window = "Positions",
     .row = {{"BANKACCID", "HRBR00200001"}, {"CURRCODE", "USD"}},
     .action = "AdminFirmLimitExt",
     .fill =
         [](TForm& dialog) {
           EXPECT_EQ(TextOf(&dialog, "edFirm"), Harbour);
           Fill(&dialog, "Limit.edExtLimit", "1200000");
         },
     .transaction = "SET_LIMIT1",
     .sent = {{"FIRMID", Harbour}, {"CURRCODE", "USD"}, {"LIMIT1", "1200000"}},
     .table = "POSITIONS",
     .key = {Harbour, "USD", "CASH", "HRBR00200001"},
     .column = "LIMIT1",
     .shown = "1200000",
     .fromMenu = true,
     .byId = true},
    {.name = "user-trading-suspension",
     .user = &simulator::kOperator,
     .window = "Users",
     .row = {{"USERID", "TRUSTEE"}},
     .action = "UserTradeSusp",
     .transaction = "USER_TRADE_SUSP",
     .sent = {{"USERID", "TRUSTEE"}, {"WITHDRAW", "N"}},
     .table = "USERS",
     .key = {"TRUSTEE"},
     .column = "TRADINGSTATUS",
     .shown = "S",
     .fromMenu = true},
};

INSTANTIATE_TEST_SUITE_P(Each, AdminDialogs, Combine(ValuesIn(DialogCases), Values("English", "Russian")),
                         NameInLanguage<DialogCase>);

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

/// The partners dialog on the negotiated deals board, where the practice firms name their partners.
TdlgPartners& OnTheDealsBoard(TForm& form) {
  auto& dialog = dynamic_cast<TdlgPartners&>(form);
  Choose(dialog, "frmBoard.lcBoard", "CNGD");
  return dialog;
}

TEST_F(AdminWindows, NameAPartnerOnABoardOfPartnersAndShowWhoNamedTheFirm) {
  LogOnAs(simulator::kTrader);
  Modals.Drive([&](TForm& form) {
    TdlgPartners& dialog = OnTheDealsBoard(form);
    auto* available = Child<TVynGrid>(&dialog, "grAvailable");
    auto* selected = Child<TVynGrid>(&dialog, "grSelection");
    const auto rowOf = [](const TVynGrid* grid, const QString& firm) {
      const TVynView* view = grid->View();
      for (int row = 0; view && row < view->Records().Count(); ++row) {
        if (view->Records()[row]->AsString("FIRMID") == firm) return row;
      }
      return -1;
    };
    ASSERT_TRUE(WaitFor([&] { return rowOf(available, "LRCH00300000") >= 0 && available->isEnabled(); }));
    EXPECT_LT(rowOf(available, simulator::kTrader.firm), 0);
    // Harbour Brokers has named the trader's firm.
    EXPECT_TRUE(dialog.AmPartnerOf("HRBR00200000"));
    EXPECT_FALSE(dialog.IsMyPartner("HRBR00200000"));

    available->FocusRow(rowOf(available, "LRCH00300000"));
    Settle();
    Picture(&dialog, "partners");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Append");
    EXPECT_TRUE(WaitFor([&] { return rowOf(selected, "LRCH00300000") >= 0; }));
    EXPECT_LT(rowOf(available, "LRCH00300000"), 0);

    // Taken back, the firm returns to the left once the exchange's relations say so.
    ASSERT_TRUE(WaitFor([&] { return selected->isEnabled() && dialog.IsMyPartner("LRCH00300000"); }));
    selected->FocusRow(rowOf(selected, "LRCH00300000"));
    Settle();
    ASSERT_TRUE(WaitFor([&] { return Child<QWidget>(&dialog, "Remove")->isEnabled(); }));
    Click(&dialog, "Remove");
    EXPECT_TRUE(WaitFor([&] { return rowOf(available, "LRCH00300000") >= 0; }));
    EXPECT_LT(rowOf(selected, "LRCH00300000"), 0);
    EXPECT_FALSE(dialog.IsMyPartner("LRCH00300000"));
    Press(&dialog, "Escape");
  });
  Action("Partners").Execute();

  for (const char* transaction : {"SET_FIRMRELATION", "DEL_FIRMRELATION"}) {
    const simulator::TextRecord sent = Received(transaction);
    EXPECT_EQ(sent.at("FIRMID"), simulator::kTrader.firm) << transaction;
    EXPECT_EQ(sent.at("CPFIRMID"), "LRCH00300000") << transaction;
    EXPECT_EQ(sent.at("BOARDID"), "CNGD") << transaction;
    EXPECT_EQ(sent.at("RELTYPE"), "P") << transaction;
  }
  EXPECT_THAT(Simulator.Select("FIRM_RELATIONS", {{"CPFIRMID", "LRCH00300000"}, {"STATUS", "A"}}), IsEmpty());
}

TEST_F(AdminWindows, NameNoPartnerButTheOneMarked) {
  LogOnAs(simulator::kTrader);
  Modals.Drive([&](TForm& form) {
    TdlgPartners& dialog = OnTheDealsBoard(form);
    auto* available = Child<TVynGrid>(&dialog, "grAvailable");
    auto* selected = Child<TVynGrid>(&dialog, "grSelection");
    auto* append = Child<QWidget>(&dialog, "Append");
    ASSERT_TRUE(WaitFor([&] { return available->RowCount() >= 2 && available->isEnabled(); }));
    // The grid holds a focus, which it doesn't show while the button has the input focus, on a row that nobody marked.
    Settle();
    EXPECT_FALSE(append->isEnabled());
    Click(append);
    Settle();
    EXPECT_THAT(Simulator.Transactions("SET_FIRMRELATION"), IsEmpty());

    const TVynRecord* chosen = available->RecordAt(1);
    ASSERT_TRUE(chosen);
    const QString firm = chosen->AsString("FIRMID");
    available->FocusRow(1);
    ASSERT_TRUE(WaitFor([&] { return append->isEnabled(); }));
    Click(append);
    // The firm named moves across, and the focus stays on the row that took its place, unmarked.
    ASSERT_TRUE(WaitFor(
        [&] { return selected->View()->Records().Count() > 0 && selected->isEnabled() && dialog.IsMyPartner(firm); }));
    ASSERT_TRUE(available->FocusedRow());
    Settle();
    EXPECT_FALSE(append->isEnabled());
    Click(append);
    Settle();
    Press(&dialog, "Escape");
  });
  Action("Partners").Execute();

  std::vector<std::string> named;
  for (const auto& sent : Simulator.Transactions("SET_FIRMRELATION")) named.push_back(sent.params.at("CPFIRMID"));
  EXPECT_THAT(named, SizeIs(1));
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

TEST_F(AdminWindows, TheLimitsWindowFollowsTheChosenFirmAndSettlementAccount) {
  LogOnAs(simulator::kOperator);
  TMasterPeer* firms = Main->Module<TBrokerRefs>().FirmMaster;
  ASSERT_TRUE(firms);
  TVynContextAction* bankAccs = Main->FindContextAction("BankAcc");
  ASSERT_TRUE(bankAccs);
  TMasterPeer& accounts = Main->RelationsManager().RegisterMaster(bankAccs, "BANKACCID");
  for (const auto& [master, detail] :
       {std::pair{firms, "BankaccFCLimits"}, std::pair{firms, "StopList"}, std::pair{&accounts, "BankaccFCLimits"}}) {
    const TDetailPeer* peer = master->Find(detail);
    ASSERT_TRUE(peer) << detail;
    EXPECT_EQ(peer->Method(), rkImplicit) << detail;
  }
  EXPECT_FALSE(accounts.Find("StopList"));
}

TEST_F(AdminWindows, LogAUserOffWhoseSessionThenEnds) {
  LogOnAs(simulator::kOperator);
  const auto rival = simulator::SystemFront(Simulator, simulator::System::Trading)
                         .LogOn({{{"USERID", simulator::kRival.id},
                                  {"PASSWORD", simulator::kRival.password},
                                  {"INTERFACE", "IFC_Trade9"}}});
  EXPECT_NO_THROW(rival->Execute("USER_HEARTBEAT", ""));
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", simulator::kRival.id}});

  ChooseFromRowMenu(users, "AdminUserLogoff");

  ASSERT_TRUE(WaitFor([&] { return Arrived("OPR_USER_LOGOFF"); }));
  EXPECT_EQ(Received("OPR_USER_LOGOFF").at("USERID"), simulator::kRival.id);
  EXPECT_THAT([&] { rival->Execute("USER_HEARTBEAT", ""); },
              ThrowsMessage<simulator::Refusal>(HasSubstr("logged off")));
}

TEST_F(AdminWindows, LogAUserOffFromTheWindowsOfAFirmsUsers) {
  LogOnAs(simulator::kOperator);
  const struct {
    const char *window, *action, *transaction;
  } cases[] = {{"FirmUsers", "AdminUserLogoff", "OPR_USER_LOGOFF"},
               {"RiskFirmUsers", "AdminRiskUserLogoff", "RISK_OPR_USER_LOGOFF"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.window);
    OpenAt("Firms", {{"FIRMID", Harbour}});
    TfrBaseBrowse* users = OpenAt(test.window, {{"USERID", simulator::kRival.id}});
    ASSERT_NE(users, nullptr);
    // Only the users of the firm chosen in the firms window.
    const TVynView* view = users->GetGridView();
    for (int row = 0; row < view->Records().Count(); ++row)
      EXPECT_EQ(view->Records()[row]->AsString("FIRMID"), Harbour);
    Picture(users, test.window);

    ScriptedPrompts prompts;
    ChooseFromRowMenu(users, test.action);

    ASSERT_TRUE(WaitFor([&] { return Arrived(test.transaction); }));
    EXPECT_EQ(Received(test.transaction).at("USERID"), simulator::kRival.id);
    // The exchange's answer, which the administrator reads before going on.
    ASSERT_TRUE(WaitFor([&] { return !prompts.Shown.empty(); }));
    EXPECT_EQ(prompts.Shown[0].message.toStdString(), "(100) User RIVAL logged off");
  }
}

TEST_F(AdminWindows, AFirmsWindowFollowsTheFirmChosenInTheFirmsWindow) {
  LogOnAs(simulator::kOperator);
  OpenAt("Firms", {{"FIRMID", Harbour}});
  TfrBaseBrowse* accounts = OpenAt("FirmTrdAcc", {{"TRDACCID", simulator::kRival.account}});
  ASSERT_NE(accounts, nullptr);
  const auto shownFirms = [&] {
    QSet<QString> shown;
    for (const TVynRecord* row : accounts->GetGridView()->Records()) shown.insert(row->AsString("FIRMID"));
    return shown;
  };
  EXPECT_EQ(shownFirms(), QSet<QString>{Harbour});

  // Back in the firms window, the next firm.
  OpenAt("Firms", {{"FIRMID", simulator::kTrader.firm}});
  EXPECT_TRUE(WaitFor([&] { return shownFirms() == QSet<QString>{simulator::kTrader.firm}; }))
      << shownFirms().values().join(' ').toStdString();
}

TEST_F(AdminWindows, AskTheQueriesOfASettlementAccountFromTheWindowOfOneFirmsAccounts) {
  LogOnAs(simulator::kOperator);
  Settings().Profile().ModalDialogs = false;
  OpenAt("Firms", {{"FIRMID", simulator::kTrader.firm}});
  TfrBaseBrowse* accounts = OpenAt("FirmBankAcc", {{"BANKACCID", "NRTH00100002"}});

  ChooseFromRowMenu(accounts, "DisplayUTL");

  TdlgDisplayUTL* dialog = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if ((dialog = qobject_cast<TdlgDisplayUTL*>(window)) && dialog->isVisible()) return true;
    }
    return false;
  }));
  EXPECT_EQ(Child<TVynLookupCombo>(dialog, "frmFirmBankAcc.lcFirm")->KeyValue().ToString(), simulator::kTrader.firm);
  const auto* account = Child<TVynLookupCombo>(dialog, "frmFirmBankAcc.lcBankAcc");
  EXPECT_TRUE(WaitFor([&] { return account->KeyValue().ToString() == "NRTH00100002"; }))
      << account->KeyValue().ToString().toStdString();
  dialog->close();
}

TEST_F(AdminWindows, AllowAUserANetworkAddressRangeAndShowIt) {
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", simulator::kRival.id}});

  Modals.Drive([&](TForm& dialog) {
    Modals.Drive([&](TForm& range) {
      Fill(&range, "edFrom", "127.0.0.10");
      Fill(&range, "edTo", "127.0.0.20");
      Picture(&range, "user-address-range");
      EXPECT_THAT(ClippedTexts(range), IsEmpty());
      Click(&range, "Ok");
    });
    Click(&dialog, "Add");
    ASSERT_TRUE(WaitFor([&] { return Arrived("OPR_SET_IPADDR"); }));
    auto* grid = Child<TVynGrid>(&dialog, "IpAddr");
    ASSERT_TRUE(WaitFor([&] { return grid->RowCount() == 1; }));
    EXPECT_EQ(grid->RecordAt(0)->AsString("IPTO"), "127.0.0.20");
    Settle();
    Picture(&dialog, "user-addresses");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Press(&dialog, "Escape");
  });
  ChooseFromRowMenu(users, "AdminUserIpAddr");

  const simulator::TextRecord sent = Received("OPR_SET_IPADDR");
  EXPECT_EQ(sent.at("USERORFIRM"), "U");
  EXPECT_EQ(sent.at("USERFIRMID"), simulator::kRival.id);
  EXPECT_EQ(sent.at("ACTION"), "A");
  EXPECT_EQ(sent.at("NEWIPFROM"), "127.0.0.10");
  EXPECT_THAT(Simulator.Select("USER_IPADDR", {{"USERID", simulator::kRival.id}}), SizeIs(1));
}

/// Whose network addresses a dialog shows, in which language, and whether the profile lists firms and traders by name.
struct AddressOwnerCase {
  const char* name;
  const char* window;
  simulator::TextRecord row;
  const char* action;
  const char* language;
  bool names;
  /// The label and the firm or user beside it.
  QString label, shown;
  /// What the exchange receives as USERORFIRM and USERFIRMID.
  const char* kind;
  const char* id;
};

void PrintTo(const AddressOwnerCase& test, std::ostream* out) {
  *out << test.name;
}

struct AddressOwners : AdminWindows, WithParamInterface<AddressOwnerCase> {};

TEST_P(AddressOwners, AreShownAsTheProfileListsThemAndSentById) {
  const AddressOwnerCase& test = GetParam();
  Settings().Globals().Language = test.language;
  LogOnAs(simulator::kOperator);
  Settings().Profile().ShowCpFirmName = test.names;
  TfrBaseBrowse* window = OpenAt(test.window, test.row);

  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(TextOf(&dialog, "Id"), test.label);
    EXPECT_EQ(TextOf(&dialog, "edId"), test.shown);
    Modals.Drive([&](TForm& range) {
      Fill(&range, "edFrom", "127.0.0.40");
      Click(&range, "Ok");
    });
    Click(&dialog, "Add");
    // The dialog asks the exchange again for the addresses of the id, not of what it shows.
    auto* grid = Child<TVynGrid>(&dialog, "IpAddr");
    EXPECT_TRUE(WaitFor([&] {
      for (int row = 0; row < grid->RowCount(); ++row) {
        if (grid->RecordAt(row)->AsString("IPFROM") == "127.0.0.40") return true;
      }
      return false;
    }));
    Settle();
    Picture(&dialog, test.name);
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    if (test.language == QString("Russian")) EXPECT_EQ(EnglishTexts(dialog).join('\n').toStdString(), "");
    Press(&dialog, "Escape");
  });
  ChooseFromRowMenu(window, test.action);

  const simulator::TextRecord sent = Received("OPR_SET_IPADDR");
  EXPECT_EQ(sent.at("USERORFIRM"), test.kind);
  EXPECT_EQ(sent.at("USERFIRMID"), test.id);
}

const AddressOwnerCase AddressOwnerCases[] = {
    {.name = "user-addresses-by-name-russian",
     .window = "Users",
     .row = {{"USERID", simulator::kRival.id}},
     .action = "AdminUserIpAddr",
     .language = "Russian",
     .names = true,
     .label = "Трейдер:",
     .shown = "Трейдер Harbour",
     .kind = "U",
     .id = simulator::kRival.id},
    {.name = "user-addresses-by-id",
     .window = "Users",
     .row = {{"USERID", simulator::kRival.id}},
     .action = "AdminUserIpAddr",
     .language = "English",
     .names = false,
     .label = "Trader:",
     .shown = simulator::kRival.id,
     .kind = "U",
     .id = simulator::kRival.id},
    {.name = "firm-addresses-by-name",
     .window = "Firms",
     .row = {{"FIRMID", Harbour}},
     .action = "AdminFirmIpAddr",
     .language = "English",
     .names = true,
     .label = "Firm:",
     .shown = "Harbour Brokers",
     .kind = "F",
     .id = Harbour},
    {.name = "firm-addresses-by-id-russian",
     .window = "Firms",
     .row = {{"FIRMID", Harbour}},
     .action = "AdminFirmIpAddr",
     .language = "Russian",
     .names = false,
     .label = "Фирма:",
     .shown = Harbour,
     .kind = "F",
     .id = Harbour},
};

INSTANTIATE_TEST_SUITE_P(Each, AddressOwners, ValuesIn(AddressOwnerCases),
                         [](const TestParamInfo<AddressOwnerCase>& info) { return TestName(info.param.name); });

TEST_F(AdminWindows, OfferEachCommandOnceInTheAdminMenu) {
  LogOnAs(simulator::kOperator);
  QStringList offered;
  const std::function<void(const QMenu&)> walk = [&](const QMenu& menu) {
    for (QAction* item : menu.actions()) {
      if (!item->isVisible() || item->isSeparator()) continue;
      if (item->menu()) {
        walk(*item->menu());
      } else if (const auto* group = qobject_cast<const TVynMultiAction*>(item)) {
        for (const TVynActionItem& member : group->Items) offered << member.Action->objectName();
      } else {
        offered << item->objectName();
      }
    }
  };
  walk(Main->Menu("AdminMenu"));

  QStringList once = offered;
  once.removeDuplicates();
  EXPECT_EQ(offered.size(), once.size()) << offered.join(", ").toStdString();
  EXPECT_THAT(offered, IsSupersetOf({QString("AdminFirmIpAddr"), QString("AdminFirmLimitExt")}));
}

TEST_F(AdminWindows, OfferTheWindowsOfOneFirmToOperatorsAndTheExecutedTransfersToAll) {
  const auto offered = [&] {
    return VisibleItems(Main->Menu("TableMenu")) + VisibleItems(Main->Menu("ParticipantsMenu")) +
           VisibleItems(Main->Menu("ClearingMenu"));
  };
  LogOnAs(simulator::kOperator);
  EXPECT_THAT(offered(),
              IsSupersetOf({"Transfers", "FirmUsers", "FirmBankAcc", "FirmTrdAcc", "RiskFirmUsers", "RiskTrades"}));
  LogOff();
  LogOnAs(simulator::kManager);
  const QStringList manager = offered();
  EXPECT_THAT(manager, IsSupersetOf({"Transfers", "RiskTrades", "Users"}));
  for (const char* firmWindow : {"FirmUsers", "FirmBankAcc", "FirmTrdAcc", "RiskFirmUsers"})
    EXPECT_THAT(manager, Not(Contains(firmWindow)));
}

struct RussianAdminWindows : AdminWindows {};

TEST_F(RussianAdminWindows, ShowAUsersNetworkAddressesInRussian) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", simulator::kRival.id}});

  Modals.Drive([&](TForm& dialog) {
    Settle();
    EXPECT_EQ(EnglishTexts(dialog).join('\n').toStdString(), "");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Picture(&dialog, "user-addresses-russian");
    Press(&dialog, "Escape");
  });
  ChooseFromRowMenu(users, "AdminUserIpAddr");
}

TEST_F(RussianAdminWindows, ShowTheWindowsOfTransfersClearingTradesAndOneFirmInRussian) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kOperator);
  BookedDollarTransfer();
  BuyADollarLot();
  for (const char* code : {"Transfers", "RiskTrades", "FirmUsers", "FirmBankAcc", "FirmTrdAcc", "RiskFirmUsers"}) {
    SCOPED_TRACE(code);
    if (QString(code).startsWith("Firm") || QString(code) == "RiskFirmUsers")
      OpenAt("Firms", {{"FIRMID", simulator::kTrader.firm}});
    auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable(code));
    ASSERT_NE(window, nullptr);
    Settle();
    EXPECT_EQ(EnglishTexts(*window).join('\n').toStdString(), "");
    EXPECT_THAT(window->Caption().toStdString(), HasSubstr(Action(code).text().remove('&').toStdString()));
    Picture(window->Frame() ? static_cast<QWidget*>(window->Frame()) : window, QString(code) + "-russian");
  }
}

TEST_F(RussianAdminWindows, ShowALimitInTheFormOfEnglishInTheRussianMarks) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* limits = OpenAt("BankaccFCLimits", {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}});
  QString shown;
  Modals.Drive([&](TForm& dialog) {
    Child<QWidget>(&dialog, "Cancel")->setFocus();
    Settle();
    shown = Child<TKelmaNumberEdit>(&dialog, "Limit.edExtLimit")->text();
    Press(&dialog, "Escape");
  });
  ChooseFromRowMenu(limits, "SetBankaccFCLimit1");
  EXPECT_EQ(shown, u"+1\u00A0000\u00A0000,00");
}

TEST_F(RussianAdminWindows, RefuseTheBreachOfALimitWithoutFullPrefundingInRussian) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kOperator);
  EXPECT_THAT(RefusalOfABrokenLimit("fullcovered-limit-breach-russian").toStdString(),
              HasSubstr("Плановая позиция расчётного кода 'NRTH00100001' в USD равна 2\u00A0000\u00A0000,00, ниже "
                        "лимита 2\u00A0500\u00A0000,00, который ей нельзя нарушать"));
}

TEST_F(RussianAdminWindows, ShowThePartnersInRussian) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kTrader);
  Modals.Drive([&](TForm& dialog) {
    Choose(dialog, "frmBoard.lcBoard", "CNGD");
    ASSERT_TRUE(WaitFor([&] { return Child<TVynGrid>(&dialog, "grAvailable")->isEnabled(); }));
    Settle();
    EXPECT_EQ(EnglishTexts(dialog).join('\n').toStdString(), "");
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edAvailable")->placeholderText(), "Поиск...");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Picture(&dialog, "partners-russian");
    Press(&dialog, "Escape");
  });
  Action("Partners").Execute();
}

/// A limit of a trading account's holding of a security: the short-selling limits that the operator (1) and the firm's
/// manager (2) set, and the sell limit.
struct HoldingLimitCase {
  const char* name;
  const simulator::PracticeUser* user;
  const char* action;
  const char* limitEdit;
  const char* check;
  const char* transaction;
  /// The parameter that carries the limit, and the exchange's column that keeps it.
  const char* param;
  const char* column;
  bool staysOpen;
  /// The box that lets the planned holding break the limit, where the exchange takes a limit above it only so.
  const char* allowBreach = nullptr;
  /// Whether picking an object without a holding empties the limit, rather than keep it for that object.
  bool emptiedWithoutHolding = false;
};

void PrintTo(const HoldingLimitCase& test, std::ostream* out) {
  *out << test.name;
}

/// Each dialog in English and in Russian.
struct HoldingLimits : AdminWindows, WithParamInterface<std::tuple<HoldingLimitCase, const char*>> {
  const HoldingLimitCase& Case() const { return std::get<0>(GetParam()); }
  bool Russian() const { return std::get<1>(GetParam()) == QString("Russian"); }
  QString PictureOf(const QString& name) const { return Russian() ? name + "-russian" : name; }

  /// Opens the dialog of the action and lets it be driven.
  void Open(const std::function<void(TForm&)>& drive) {
    Modals.Drive(drive);
    ASSERT_TRUE(Action(Case().action).isEnabled());
    Action(Case().action).trigger();
  }

  /// Picks the trading account, and the bond, the security that the dialog offers.
  void Pick(TForm& dialog, const QString& account) {
    if (Case().user == &simulator::kOperator) Choose(dialog, "frmTrdAcc.lcFirm", simulator::kTrader.firm);
    Choose(dialog, "frmTrdAcc.lcTrdAcc", account);
    Choose(dialog, "frmAsset.lcAsset", "OFZ1");
  }

  const TKelmaMessage& Holdings() const { return *Main->UlmarManager().FindTable("ACCOUNT_BALANCE"); }
};

TEST_P(HoldingLimits, AreSetAndShownWhenTheDialogOpensAgainOnTheSameHolding) {
  const HoldingLimitCase& test = Case();
  Settings().Globals().Language = std::get<1>(GetParam());
  LogOnAs(*test.user);
  Open([&](TForm& dialog) {
    Pick(dialog, "NRTH001CURR1");
    auto* limit = Child<TKelmaNumberEdit>(&dialog, test.limitEdit);
    EXPECT_FALSE(limit->Valid());
    // The limit stands below the holding that it is for, which shows its own limit when picked.
    const auto top = [&](const char* name) { return Child<QWidget>(&dialog, name)->mapTo(&dialog, QPoint()).y(); };
    EXPECT_GT(top(test.limitEdit), top("frmAsset.lcAsset"));
    EXPECT_GT(top("frmAsset.lcAsset"), top("frmTrdAcc.lcTrdAcc"));
    EXPECT_EQ(limit->MaxLength(), 16);
    Fill(&dialog, test.limitEdit, "250000");
    if (!Child<QCheckBox>(&dialog, test.check)->isChecked()) Click(&dialog, test.check);
    // The account plans to hold no bonds.
    if (test.allowBreach) Click(&dialog, test.allowBreach);
    if (Russian()) EXPECT_EQ(EnglishTexts(dialog).join('\n').toStdString(), "");
    Send(dialog, qPrintable(PictureOf(test.name)), test.transaction, test.staysOpen);
  });

  const simulator::TextRecord sent = Received(test.transaction);
  EXPECT_EQ(sent.at("FIRMID"), simulator::kTrader.firm);
  EXPECT_EQ(sent.at("TRDACCID"), "NRTH001CURR1");
  EXPECT_EQ(sent.at("SECCODE"), "OFZ1");
  EXPECT_EQ(sent.at(test.param), "250000");
  const auto held = Simulator.Select("HOLDING_LIMITS", {{"ACCOUNT", "NRTH001CURR1"}, {"SECCODE", "OFZ1"}});
  ASSERT_THAT(held, SizeIs(1));
  EXPECT_EQ(held[0].at(test.column), "250000");
  // Nothing keeps the holdings refreshed once the dialog has closed.
  EXPECT_FALSE(Holdings().HasObservers());

  Open([&](TForm& dialog) {
    Pick(dialog, "NRTH001CURR1");
    auto* edit = Child<TKelmaNumberEdit>(&dialog, test.limitEdit);
    EXPECT_TRUE(WaitFor([&] { return edit->Valid() && edit->AsInteger() == 250000; })) << edit->Text().toStdString();
    EXPECT_TRUE(Child<QCheckBox>(&dialog, test.check)->isChecked());
    EXPECT_TRUE(Holdings().HasObservers());
    Settle();
    Picture(&dialog, PictureOf(QString(test.name) + "-stored"));
    // A box unticked, and then a limit being typed, stay when the holding changes meanwhile.
    const auto changeHolding = [&](const char* sellLimit) {
      Simulator.Execute(simulator::kOperator.id, "SET_HOLD_LIMITS",
                        {{"FIRMID", simulator::kTrader.firm},
                         {"TRDACCID", "NRTH001CURR1"},
                         {"SECCODE", "OFZ1"},
                         {"QTYLIMITSELL", sellLimit},
                         {"LIMITSELLSET", "Y"}});
      EXPECT_TRUE(WaitFor([&] {
        return Shown("ACCOUNT_BALANCE", {simulator::kTrader.firm, "OFZ1", "NRTH001CURR1"}, "LIMITSELL") == sellLimit;
      }));
      Settle();
    };
    Click(&dialog, test.check);
    changeHolding("7");
    EXPECT_FALSE(Child<QCheckBox>(&dialog, test.check)->isChecked());
    EXPECT_EQ(edit->AsInteger(), 250000);
    Fill(edit, "300000");
    changeHolding("8");
    EXPECT_EQ(edit->AsInteger(), 300000);
    // The firm's own account holds no bonds and has no limit of them.
    Choose(dialog, "frmTrdAcc.lcTrdAcc", "NRTH001CURR0");
    if (test.emptiedWithoutHolding) {
      EXPECT_FALSE(edit->Valid()) << edit->Text().toStdString();
    } else {
      EXPECT_EQ(edit->AsInteger(), 300000);
    }
    EXPECT_FALSE(Child<QCheckBox>(&dialog, test.check)->isChecked());
    Press(&dialog, "Escape");
  });
  EXPECT_FALSE(Holdings().HasObservers());
}

const HoldingLimitCase HoldingLimitCases[] = {
    {"external-short-selling-limit", &simulator::kOperator, "SetHoldFCLimit1", "frmLimit.edExtLimit", "frmLimit.Check",
     "SET_HOLD_FCLIMIT1", "LIMIT1", "LIMIT1", true},
    {"internal-short-selling-limit", &simulator::kManager, "SetHoldFCLimit2", "frmLimit.edLimit", "frmLimit.Check",
     "SET_HOLD_FCLIMIT2", "LIMIT2", "LIMIT2", false},
    {"sell-limit", &simulator::kManager, "SetHoldLimits", "edLimit", "Check", "SET_HOLD_LIMITS", "QTYLIMITSELL",
     "LIMITSELL", false, "AllowBreach", true},
};

INSTANTIATE_TEST_SUITE_P(Each, HoldingLimits, Combine(ValuesIn(HoldingLimitCases), Values("English", "Russian")),
                         NameInLanguage<HoldingLimitCase>);

TEST_F(AdminWindows, AManagersLimitDialogKeepsToHisFirmWhenOpenedOverAnotherFirmsRow) {
  LogOnAs(simulator::kManager);
  OpenAt("Firms", {{"FIRMID", Harbour}});
  Modals.Drive([&](TForm& dialog) {
    auto* firm = Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcFirm");
    EXPECT_TRUE(WaitFor([&] { return firm->KeyValue() == Variant(simulator::kTrader.firm); }))
        << VarToStr(firm->KeyValue()).toStdString();
    Press(&dialog, "Escape");
  });
  Action("SetHoldFCLimit2").trigger();
}

TEST_F(AdminWindows, ASoftSellLimitIsSetNoHigherThanThePlannedHoldingAsTheDialogThenShows) {
  LogOnAs(simulator::kManager);
  const auto pick = [](TForm& dialog) {
    Choose(dialog, "frmTrdAcc.lcTrdAcc", "NRTH001CURR1");
    Choose(dialog, "frmAsset.lcAsset", "OFZ1");
  };
  // The clients' account has never traded the bond, so it plans to hold none.
  Modals.Drive([&](TForm& dialog) {
    pick(dialog);
    Fill(&dialog, "edLimit", "10");
    Click(&dialog, "Check");
    Click(&dialog, "SoftLimit");
    Click(&dialog, "Ok");
    ASSERT_TRUE(WaitFor([&] { return Arrived("SET_HOLD_LIMITS"); }));
  });
  Action("SetHoldLimits").trigger();
  const auto sent = Simulator.Transactions("SET_HOLD_LIMITS");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.at("SOFTLIMITSELL"), "Y");
  EXPECT_THAT(sent[0].reply, HasSubstr("Sell limit set at the planned holding, 0"));

  Modals.Drive([&](TForm& dialog) {
    pick(dialog);
    auto* limit = Child<TKelmaNumberEdit>(&dialog, "edLimit");
    EXPECT_TRUE(WaitFor([&] { return limit->Valid() && limit->AsInteger() == 0; })) << limit->Text().toStdString();
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "Check")->isChecked());
    Press(&dialog, "Escape");
  });
  Action("SetHoldLimits").trigger();
}

TEST_F(AdminWindows, ASellLimitMayBeNegativeAndWithoutANumberOnlyItsFlagsGo) {
  LogOnAs(simulator::kManager);
  const auto send = [&](const std::function<void(TForm&)>& fill) {
    const std::size_t sent = Simulator.Transactions("SET_HOLD_LIMITS").size();
    Modals.Drive([&](TForm& dialog) {
      Choose(dialog, "frmTrdAcc.lcTrdAcc", "NRTH001CURR1");
      Choose(dialog, "frmAsset.lcAsset", "OFZ1");
      fill(dialog);
      Click(&dialog, "Ok");
      ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("SET_HOLD_LIMITS").size() > sent; }));
    });
    Action("SetHoldLimits").trigger();
    const auto all = Simulator.Transactions("SET_HOLD_LIMITS");
    EXPECT_TRUE(all.back().accepted) << all.back().reply;
    return all.back().params;
  };
  const auto stored = [&] {
    return Simulator.Select("HOLDING_LIMITS", {{"ACCOUNT", "NRTH001CURR1"}, {"SECCODE", "OFZ1"}}).at(0).at("LIMITSELL");
  };

  const simulator::TextRecord negative = send([](TForm& dialog) {
    Fill(&dialog, "edLimit", "-5");
    Click(&dialog, "Check");
  });
  EXPECT_EQ(negative.at("QTYLIMITSELL"), "-5");
  EXPECT_EQ(negative.at("LIMITSELLSET"), "Y");
  EXPECT_EQ(stored(), "-5");

  const simulator::TextRecord none = send([](TForm& dialog) {
    auto* limit = Child<TKelmaNumberEdit>(&dialog, "edLimit");
    EXPECT_TRUE(WaitFor([&] { return limit->Valid() && limit->AsInteger() == -5; })) << limit->Text().toStdString();
    Fill(limit, "");
    Click(&dialog, "Check");
    Click(&dialog, "AllowBreach");
  });
  EXPECT_EQ(none.at("QTYLIMITSELL"), "");
  EXPECT_EQ(none.at("LIMITSELLSET"), "N");
  EXPECT_EQ(none.at("SOFTLIMITSELL"), "N");
  EXPECT_EQ(none.at("ALLOWBREACHSELL"), "Y");
  EXPECT_EQ(stored(), "");
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

/// A row command that sends its transaction after a confirmation, what the exchange then receives and what it then
/// holds.
struct CommandCase {
  const char* name;
  const simulator::PracticeUser* user;
  const char* window;
  simulator::TextRecord row;
  const char* action;
  const char* transaction;
  simulator::TextRecord sent;
  std::function<void(simulator::Simulator&, const AdminWindows&)> holds;
  /// The command asks even when the user lets transactions go unconfirmed.
  bool asks = true;
  /// What the exchange has done before the user logs on.
  std::function<void(simulator::Simulator&)> before = {};
};

void PrintTo(const CommandCase& test, std::ostream* out) {
  *out << test.name;
}

struct RowCommands : AdminWindows, WithParamInterface<CommandCase> {};

TEST_P(RowCommands, SendTheirTransactionForTheChosenRow) {
  const CommandCase& test = GetParam();
  if (test.before) test.before(Simulator);
  LogOnAs(*test.user);
  TfrBaseBrowse* window = OpenAt(test.window, test.row);

  if (test.asks) {
    Modals.Drive([&](TForm& confirmation) {
      if (confirmation.findChild<QWidget*>("DoubleCheck")) Click(&confirmation, "DoubleCheck");
      Click(&confirmation, "Ok");
    });
  }
  ChooseFromRowMenu(window, test.action);

  ASSERT_TRUE(WaitFor([&] { return Arrived(test.transaction); }));
  const simulator::TextRecord sent = Received(test.transaction);
  for (const auto& [name, value] : test.sent) EXPECT_EQ(sent.count(name) ? sent.at(name) : "(none)", value) << name;
  test.holds(Simulator, *this);
}

void LoggedTraderOff(simulator::Simulator& exchange, const AdminWindows&) {
  EXPECT_THAT(exchange.Transactions("USER_LOGOFF")[0].reply, HasSubstr("TRADER logged off"));
}

const CommandCase CommandCases[] = {
    {.name = "firm-user-logoff",
     .user = &simulator::kFirmAdmin,
     .window = "Users",
     .row = {{"USERID", "TRADER"}},
     .action = "UserLogoff",
     .transaction = "USER_LOGOFF",
     .sent = {{"USERID", "TRADER"}},
     .holds = LoggedTraderOff},
    // The clearing system takes the firm's own logoff under the trading system's name.
    {.name = "firm-user-clearing-logoff",
     .user = &simulator::kFirmAdmin,
     .window = "RiskUsers",
     .row = {{"USERID", "TRADER"}},
     .action = "RiskUserLogoff",
     .transaction = "USER_LOGOFF",
     .sent = {{"USERID", "TRADER"}},
     .holds = LoggedTraderOff},
    {.name = "forced-password-change",
     .user = &simulator::kFirmAdmin,
     .window = "Users",
     .row = {{"USERID", "TRADER"}},
     .action = "ForcePwdChange",
     .transaction = "FORCE_USER_CHANGE_PASSWORD",
     .sent = {{"USERID", "TRADER"}},
     .holds =
         [](simulator::Simulator& exchange, const AdminWindows&) {
           EXPECT_EQ(exchange.Select("USERS", {{"USERID", "TRADER"}}).at(0).at("PASSWORDDAYS"), "0");
         },
     .asks = false},
    {.name = "trading-unsuspension",
     .user = &simulator::kFirmAdmin,
     .window = "Users",
     .row = {{"USERID", "TRADER"}},
     .action = "UserTradeUnsuspend",
     .transaction = "USER_TRADE_UNSUSP",
     .sent = {{"USERID", "TRADER"}, {"WITHDRAW", "(none)"}},
     .holds =
         [](simulator::Simulator&, const AdminWindows& test) {
           EXPECT_TRUE(WaitFor([&] { return test.Shown("USERS", {"TRADER"}, "TRADINGSTATUS") == "A"; }));
         },
     .before =
         [](simulator::Simulator& exchange) {
           exchange.Execute(simulator::kFirmAdmin.id, "USER_TRADE_SUSP", {{"USERID", "TRADER"}, {"WITHDRAW", "N"}});
         }},
    {.name = "default-procedure",
     .user = &simulator::kOperator,
     .window = "BankAcc",
     .row = {{"BANKACCID", "HRBR00200001"}},
     .action = "AdminSetDefaulter",
     .transaction = "OPR_SET_BANKACCMODE",
     .sent = {{"BANKACCID", "HRBR00200001"}, {"MODE", "1"}, {"BANKACCFLAG", "S"}},
     .holds =
         [](simulator::Simulator&, const AdminWindows& test) {
           EXPECT_TRUE(WaitFor([&] { return test.Shown("BANKACC", {"HRBR00200001"}, "DEFAULTER") == "Y"; }));
         }},
    {.name = "closed-session",
     .user = &simulator::kOperator,
     .window = "Secs",
     .row = {{"SECBOARD", "DVNQ"}, {"SECCODE", "EURRUB_TOM"}},
     .action = "AdminSecClose",
     .transaction = "OPR_SEC_CLOSE",
     .sent = {{"SECBOARD", "DVNQ"}, {"SECCODE", "EURRUB_TOM"}},
     .holds =
         [](simulator::Simulator&, const AdminWindows& test) {
           EXPECT_TRUE(WaitFor([&] { return test.Shown("SECURITIES", {"DVNQ", "EURRUB_TOM"}, "STATUS") == "S"; }));
         },
     .asks = false},
};

INSTANTIATE_TEST_SUITE_P(Each, RowCommands, ValuesIn(CommandCases),
                         [](const TestParamInfo<CommandCase>& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace salvent
