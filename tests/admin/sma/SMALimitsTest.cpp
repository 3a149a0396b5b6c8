#include <map>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gmock/gmock.h>

#include "admin/sma/SMALimitsDialog.h"
#include "foundation/translation/TextSources.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/framework/support/PromptsInDialogs.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/helpers/Screen.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// The practice firm's sponsored user, who has limits of each kind.
constexpr char ClientOne[] = "CLIENT1";

/// An administrator in front of the restrictions of the practice firm's sponsored users.
struct SMALimits : EditionTest {
  void LogOnAs(const simulator::PracticeUser& user) {
    LogOn(user);
    Settings().Profile().ConfirmTransactions = false;
  }

  /// Opens the users' window at the user and the editor from the row menu; `user` drives the editor.
  void OpenFor(const QString& userId, std::function<void(TdlgTransSMALimits&)> user,
               const QString& menuItem = "SMA Limits...") {
    auto* users = dynamic_cast<TfrBaseBrowse*>(OpenTable("Users"));
    ASSERT_NE(users, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Focus({{"USERID", userId}}); }));
    Modals.Drive([&](TForm& form) {
      auto& dialog = dynamic_cast<TdlgTransSMALimits&>(form);
      ASSERT_TRUE(WaitFor([&] { return !dialog.Loading() && !dialog.CurrentLimitOwnerID().isEmpty(); }));
      Settle();
      user(dialog);
      if (dialog.isVisible()) Press(&dialog, "Escape");
    });
    ChooseFromRowMenu(users, menuItem);
  }

  /// Clicks the list's item that leads to the page.
  static void ChoosePage(TdlgTransSMALimits& dialog, const QString& caption) {
    auto* list = Child<QListWidget>(&dialog, "lvLimits");
    const QList<QListWidgetItem*> items = list->findItems(caption, Qt::MatchExactly);
    ASSERT_THAT(items, SizeIs(1)) << caption.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
    Settle();
  }

  /// Adds a row through the page's editor, the values by column.
  static void AddRow(TdlgTransSMALimits& dialog, const QString& page,
                     const std::vector<std::pair<QString, QString>>& values) {
    for (const auto& [column, value] : values) Fill(&dialog, "Edit" + page + "_" + column, value);
    Click(&dialog, "Edit" + page + ".Add");
    Settle();
  }

  static QStringList Rows(const TVynGrid* grid, const QString& column) {
    QStringList rows;
    for (const TVynRecord* row : grid->View()->Records()) rows << row->AsString(column);
    return rows;
  }

  static QStringList Marked(const TVynGrid* grid, const QString& column) {
    QStringList rows;
    for (const TVynRecord* row : grid->View()->Records()) {
      if (row->RowFlags().Has(rfHighlight)) rows << row->AsString(column);
    }
    return rows;
  }

  /// The sponsored-access transactions that the exchange received, in order.
  std::vector<simulator::ReceivedTransaction> Sent() {
    std::vector<simulator::ReceivedTransaction> sent;
    for (const auto& transaction : Simulator.Transactions()) {
      if (transaction.name.starts_with("SET_U_") || transaction.name == "OPR_USER_CLIENT_SET")
        sent.push_back(transaction);
    }
    return sent;
  }

  static std::vector<std::string> Names(const std::vector<simulator::ReceivedTransaction>& sent) {
    std::vector<std::string> names;
    for (const auto& transaction : sent) names.push_back(transaction.name);
    return names;
  }

  std::string Held(const char* table, const simulator::TextRecord& where, const char* column) {
    const auto rows = Simulator.Select(table, where);
    return rows.size() == 1 ? rows[0].at(column) : "(" + std::to_string(rows.size()) + " rows)";
  }
};

TEST_F(SMALimits, ShowTheRestrictionsOfTheSponsoredUserOfTheChosenRow) {
  LogOnAs(simulator::kOperator);
  OpenFor(ClientOne, [&](TdlgTransSMALimits& dialog) {
    EXPECT_EQ(dialog.CurrentFirmID(), simulator::kTrader.firm);
    EXPECT_EQ(dialog.CurrentLimitOwnerID(), ClientOne);
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "RestrictionOn")->isChecked());
    EXPECT_EQ(Child<TKelmaNumberEdit>(&dialog, "neTransRateLimit")->AsInteger(), 50);
    EXPECT_THAT(Rows(dialog.GridOf(smaOrders), "SECCODE"), ElementsAre("EURRUB_TOM", "USDRUB_TOM"));
    EXPECT_TRUE(dialog.SwitchOf(smaOrders)->isChecked());
    EXPECT_EQ(dialog.SwitchOf(smaOrders)->text(), "Turn on order limits (2/500)");
    // One of its rows is active, the other suspended.
    EXPECT_TRUE(dialog.SwitchOf(smaTrdaccBoard)->isChecked());
    EXPECT_THAT(Rows(dialog.GridOf(smaTrdaccBoard), "USERLIMITSTATUS"), ElementsAre("A", "S"));
    EXPECT_TRUE(dialog.SwitchOf(smaBoards)->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "WhiteBoards")->isChecked());
    EXPECT_FALSE(dialog.SwitchOf(smaSecs)->isChecked());
    EXPECT_FALSE(Child<QWidget>(&dialog, "btApply")->isEnabled());
    for (const auto& [page, picture] :
         std::vector<std::pair<QString, QString>>{{"Order limits", "sma-order-limits"},
                                                  {"Max. security positions", "sma-security-positions"},
                                                  {"Max. money positions", "sma-money-positions"},
                                                  {"Client code limits", "sma-client-codes"},
                                                  {"List of boards", "sma-boards"},
                                                  {"List of security codes", "sma-security-codes"},
                                                  {"List of securities", "sma-securities"},
                                                  {"Trd. accounts - boards", "sma-account-boards"}}) {
      ChoosePage(dialog, page);
      Picture(&dialog, picture);
      EXPECT_THAT(ClippedTexts(dialog), IsEmpty()) << page.toStdString();
    }

    // An amount reads as in the grid, grouped and with its decimals.
    ChoosePage(dialog, "Max. money positions");
    EXPECT_EQ(Child<TKelmaNumberEdit>(&dialog, "EditPositions_MAXBUY")->text(), "1,000,000.00");

    // A group lists only the pages whose tables have groups among their owners.
    Click(&dialog, "rbGroups");
    ASSERT_TRUE(WaitFor([&] { return !dialog.Loading(); }));
    EXPECT_EQ(dialog.CurrentLimitOwnerID(), "DMA");
    EXPECT_EQ(Child<QListWidget>(&dialog, "lvLimits")->findItems("Client code limits", Qt::MatchExactly).size(), 0);
    EXPECT_THAT(Rows(dialog.GridOf(smaOrders), "MAXQUANTITY"), ElementsAre("500"));
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "BlackBoards")->isChecked());
  });
}

TEST_F(SMALimits, FitTheScreenOfALaptopAt200PercentAndOfASmallLaptopWithTheirButtonsInReach) {
  LogOnAs(simulator::kOperator);
  for (QScreen* screen : {&ZoomedLaptopScreen(), &SmallLaptopScreen()}) {
    const std::string where = screen->name().toStdString();
    Main->SetBounds(screen->availableGeometry());
    OpenFor(ClientOne, [&](TdlgTransSMALimits& dialog) {
      Picture(&dialog, "sma-on-" + screen->name());
      EXPECT_TRUE(screen->availableGeometry().contains(dialog.frameGeometry()))
          << where << ": " << dialog.frameGeometry().width() << 'x' << dialog.frameGeometry().height();
      for (const char* button : {"btApply", "btRevert", "Cancel"})
        EXPECT_TRUE(InSight(Child<QWidget>(&dialog, button))) << button << " on " << where;
      // The list of pages lies whole beside the page it chooses, rather than below the controls that scroll.
      EXPECT_TRUE(InSight(Child<QWidget>(&dialog, "lvLimits"))) << "the list of pages on " << where;
      // Each page's editors lie whole under their columns, in the page's width.
      for (const TLimitElem element : {smaOrders, smaHoldings, smaPositions, smaTrdaccBoard}) {
        dialog.SelectPage(element);
        Settle();
        for (const QWidget* editor : dialog.EditorOf(element)->findChildren<QWidget*>()) {
          const bool box = qobject_cast<const QAbstractSpinBox*>(editor) || qobject_cast<const QLineEdit*>(editor);
          if (box && editor->isVisible())
            EXPECT_TRUE(InSight(editor)) << editor->objectName().toStdString() << " on " << where;
        }
      }
    });
  }
}

TEST_F(SMALimits, StandInTheToolsMenuForTheRolesThatUseThem) {
  for (const auto& [user, shown] : {std::pair{&simulator::kOperator, true}, std::pair{&simulator::kFirmAdmin, true},
                                    std::pair{&simulator::kManager, true}, std::pair{&simulator::kTrader, false}}) {
    LogOnAs(*user);
    EXPECT_EQ(VisibleItems(Main->Menu("ToolsMenu")).contains("SMALimits"), shown) << user->id;
    LogOff();
  }
}

TEST_F(SMALimits, AFirmsManagerOnlySeesHisOwnRestrictions) {
  LogOnAs(simulator::kManager);
  Modals.Drive([&](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransSMALimits&>(form);
    ASSERT_TRUE(WaitFor([&] { return !dialog.Loading() && dialog.CurrentLimitOwnerID() == simulator::kManager.id; }));
    EXPECT_EQ(dialog.CurrentFirmID(), simulator::kManager.firm);
    EXPECT_FALSE(Child<QWidget>(&dialog, "OnlySMAUsers")->isVisible());
    for (const char* control : {"frmFirmID", "frmUserID", "RestrictionOn", "neTransRateLimit"})
      EXPECT_FALSE(Child<QWidget>(&dialog, control)->isEnabled()) << control;
    EXPECT_FALSE(dialog.SwitchOf(smaOrders)->isEnabled());
    Press(&dialog, "Escape");
  });
  ASSERT_TRUE(Action("SMALimits").isEnabled());
  Action("SMALimits").trigger();
}

TEST_F(SMALimits, SendEachChangeAsItsOwnTransactionInOrderAndShowWhatTheExchangeThenHolds) {
  LogOnAs(simulator::kOperator);
  OpenFor(ClientOne, [&](TdlgTransSMALimits& dialog) {
    Fill(&dialog, "neTransRateLimit", "75");
    ChoosePage(dialog, "Order limits");
    AddRow(dialog, "Orders", {{"SECBOARD", "DVNQ"}, {"SECCODE", "CNYRUB_TOM"}, {"MAXQUANTITY", "30"}});
    ChoosePage(dialog, "Max. security positions");
    dialog.GridOf(smaHoldings)->FocusRow(0);
    Press(dialog.GridOf(smaHoldings), "Delete");
    ChoosePage(dialog, "Client code limits");
    AddRow(dialog, "Clients", {{"CLIENTCODE", "C2"}});
    ChoosePage(dialog, "List of boards");
    AddRow(dialog, "Boards", {{"BOARDID", "CNGD"}});
    Click(&dialog, "BlackBoards");
    EXPECT_THAT(Marked(dialog.GridOf(smaBoards), "BOARDID"), ElementsAre("CNGD"));
    EXPECT_TRUE(dialog.Changes().HasAll({smaGeneral, smaOrders, smaHoldings, smaBoards}));
    // The owner stays until the changes are applied or reverted.
    EXPECT_FALSE(Child<QWidget>(&dialog, "frmUserID")->isEnabled());
    Picture(&dialog, "sma-edited");

    // While the exchange's answer shows, nothing is left to apply or revert.
    const PromptsInDialogs prompts;
    std::map<std::string, bool> enabled;
    Modals.Drive([&](TForm& answer) {
      for (const char* button : {"btApply", "btRevert", "Ok"})
        enabled[button] = Child<QWidget>(&dialog, button)->isEnabled();
      Press(&answer, "Escape");
    });
    Click(&dialog, "btApply");
    ASSERT_TRUE(WaitFor([&] { return !dialog.Executing() && dialog.Changes().IsEmpty() && !dialog.Loading(); }));
    EXPECT_THAT(enabled, ElementsAre(Pair("Ok", false), Pair("btApply", false), Pair("btRevert", false)));
    ASSERT_TRUE(WaitFor([&] { return dialog.GridOf(smaOrders)->RowCount() == 3; }));
    EXPECT_THAT(Rows(dialog.GridOf(smaOrders), "SECCODE"), ElementsAre("CNYRUB_TOM", "EURRUB_TOM", "USDRUB_TOM"));
    EXPECT_EQ(dialog.GridOf(smaHoldings)->RowCount(), 0);
    EXPECT_THAT(Rows(dialog.GridOf(smaBoards), "BOARDID"), ElementsAre("CNGD", "DVNQ"));
    EXPECT_THAT(Marked(dialog.GridOf(smaBoards), "BOARDID"), IsEmpty());
    EXPECT_THAT(Rows(dialog.GridOf(smaClients), "CLIENTCODE"), ElementsAre("C1", "C2"));
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "BlackBoards")->isChecked());
    EXPECT_TRUE(Child<QWidget>(&dialog, "frmUserID")->isEnabled());
  });

  const auto sent = Sent();
  ASSERT_THAT(Names(sent), ElementsAre("SET_U_LIMIT_PARAMS", "SET_U_ORDER_LIMIT", "SET_U_HOLD_LIMIT",
                                       "OPR_USER_CLIENT_SET", "SET_U_BOARD_ACCESS"));
  for (const auto& transaction : sent) {
    EXPECT_TRUE(transaction.accepted) << transaction.name << ": " << transaction.reply;
    EXPECT_EQ(transaction.params.at("USERID"), ClientOne);
    // The client codes are a user's only.
    if (transaction.name == "OPR_USER_CLIENT_SET") continue;
    EXPECT_EQ(transaction.params.at("FIRMID"), simulator::kTrader.firm);
    EXPECT_EQ(transaction.params.at("SMALIMITSOWNERTYPE"), "U");
  }
  EXPECT_EQ(sent[0].params.at("TRATELIMIT"), "75");
  EXPECT_EQ(sent[0].params.at("RESTRICTIONON"), "Y");
  EXPECT_EQ(sent[1].params.at("SECCODE"), "CNYRUB_TOM");
  EXPECT_EQ(sent[1].params.at("USERLIMITSTATUS"), "A");
  EXPECT_EQ(sent[2].params.at("SECCODE"), "USDRUB_TOM");
  EXPECT_EQ(sent[2].params.at("USERLIMITSTATUS"), "D");
  EXPECT_EQ(sent[3].params.at("CLIENTCODE"), "C2");
  // A list goes whole, one repeated block for each of its boards.
  EXPECT_EQ(sent[4].params.at("SETMODE"), "B");
  ASSERT_THAT(sent[4].repeats, SizeIs(2));
  EXPECT_EQ(sent[4].repeats[0].at("BOARDID"), "CNGD");
  EXPECT_EQ(sent[4].repeats[1].at("BOARDID"), "DVNQ");
  EXPECT_EQ(Held("USERS", {{"USERID", ClientOne}}, "TRATELIMIT"), "75");
  EXPECT_EQ(Held("USERS", {{"USERID", ClientOne}}, "BOARDACCESSTYPE"), "B");
}

TEST_F(SMALimits, TheEditorLosesNothingTypedButRefusesWhatAFieldCantTakeAndSaysWhatItTakes) {
  LogOnAs(simulator::kOperator);
  OpenFor(ClientOne, [&](TdlgTransSMALimits& dialog) {
    const auto told = [&](const QString& editor, const QString& text) {
      return WaitForNote(Child(&dialog, editor), text);
    };
    const auto text = [&](const QString& editor) { return Child<QLineEdit>(&dialog, editor)->text(); };
    // A position may be short: the loaded row takes it.
    ChoosePage(dialog, "Max. security positions");
    Fill(&dialog, "EditHoldings_VALPOSITION", "-5");
    EXPECT_FALSE(Child<TKelmaNumberEdit>(&dialog, "EditHoldings_VALPOSITION")->Refused());

    // A value beyond a field's range stays as typed, the field says what it takes, and nothing can be added or sent.
    ChoosePage(dialog, "Order limits");
    Fill(&dialog, "EditOrders_SECBOARD", "DVNQ");
    Fill(&dialog, "EditOrders_SECCODE", "CNYRUB_TOM");
    const QString twentyNines(20, u'9');
    const struct {
      const char* editor;
      QString typed;
      const char* limits;
    } refused[] = {
        {"EditOrders_MAXQUANTITY", "-5", "Max. lots takes numbers from 0 to 9,999,999,999"},
        {"EditOrders_MAXQUANTITY", twentyNines, "Max. lots takes numbers from 0 to 9,999,999,999"},
        // The exchange's field has sixteen digits, two of them decimals.
        {"EditOrders_MAXVALUE", "-1e30", "Max. value takes numbers from 0 to 99,999,999,999,999.99"},
        {"EditOrders_MAXVALUE", twentyNines, "Max. value takes numbers from 0 to 99,999,999,999,999.99"},
    };
    for (const auto& [editor, typed, limits] : refused) {
      Fill(&dialog, "EditOrders_MAXQUANTITY", "5");
      Fill(&dialog, "EditOrders_MAXVALUE", "");
      Fill(&dialog, editor, typed);
      EXPECT_TRUE(told(editor, limits)) << editor << " " << typed.toStdString();
      EXPECT_EQ(text(editor), typed);
      EXPECT_FALSE(Child<QWidget>(&dialog, "EditOrders.Add")->isEnabled()) << editor;
      // Enter, as leaving the row, adds nothing and points at the field again.
      Press(&dialog, "Return");
      EXPECT_EQ(dialog.GridOf(smaOrders)->RowCount(), 2);
      EXPECT_TRUE(told(editor, limits));
    }
    Press(&dialog, "Tab");
    EXPECT_EQ(text("EditOrders_MAXVALUE"), twentyNines);
    Picture(&dialog, "sma-refused-value");
    // Nothing is sent while a field refuses what it holds.
    EXPECT_FALSE(Child<QWidget>(&dialog, "btApply")->isEnabled());
    EXPECT_FALSE(Child<QWidget>(&dialog, "Ok")->isEnabled());
    Fill(&dialog, "EditOrders_MAXVALUE", QString(14, u'9'));

    // So with a board pasted longer than its field, which is not cut to the board that its first letters name.
    const QString board = "DVNQ" + QString(996, u'X');
    ClipboardCopy(board);
    Press(Child<QWidget>(&dialog, "EditOrders_SECBOARD"), "Ctrl+A, Ctrl+V");
    EXPECT_EQ(text("EditOrders_SECBOARD"), board);
    EXPECT_FALSE(Child<QWidget>(&dialog, "EditOrders.Add")->isEnabled());
    Press(&dialog, "Return");
    EXPECT_EQ(dialog.GridOf(smaOrders)->RowCount(), 2);
    EXPECT_THAT(ShownNote(Child(&dialog, "EditOrders_SECBOARD")).toStdString(), HasSubstr("at most"));

    Fill(&dialog, "EditOrders_SECBOARD", "DVNQ");
    Fill(&dialog, "EditOrders_SECCODE", "CNYRUB_TOM");
    Click(&dialog, "EditOrders.Add");
    EXPECT_EQ(dialog.GridOf(smaOrders)->RowCount(), 3);
    Click(&dialog, "btApply");
    ASSERT_TRUE(WaitFor([&] { return !dialog.Executing() && dialog.Changes().IsEmpty() && !dialog.Loading(); }));
  });

  // What the boxes showed is what the exchange got.
  const auto sent = Sent();
  ASSERT_THAT(Names(sent), ElementsAre("SET_U_ORDER_LIMIT", "SET_U_HOLD_LIMIT"));
  for (const auto& transaction : sent) EXPECT_TRUE(transaction.accepted) << transaction.reply;
  EXPECT_EQ(sent[0].params.at("MAXQUANTITY"), "5");
  EXPECT_EQ(sent[0].params.at("MAXVALUE"), "99999999999999");
  EXPECT_EQ(sent[1].params.at("VALPOSITION"), "-5");
}

TEST_F(SMALimits, RevertingReloadsWhatTheExchangeHoldsAndANewOpeningStartsAtTheLastUser) {
  LogOnAs(simulator::kOperator);
  OpenFor(ClientOne, [&](TdlgTransSMALimits& dialog) {
    ChoosePage(dialog, "Order limits");
    dialog.GridOf(smaOrders)->FocusRow(0);
    Press(dialog.GridOf(smaOrders), "Delete");
    EXPECT_EQ(dialog.GridOf(smaOrders)->RowCount(), 1);
    Modals.Answer(mrNo);
    Click(&dialog, "btRevert");
    EXPECT_EQ(dialog.GridOf(smaOrders)->RowCount(), 1);
    Modals.Answer(mrYes);
    Click(&dialog, "btRevert");
    ASSERT_TRUE(WaitFor([&] { return !dialog.Loading() && dialog.GridOf(smaOrders)->RowCount() == 2; }));
    EXPECT_TRUE(dialog.Changes().IsEmpty());
  });
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("Revert restriction changes for user"));

  Modals.Drive([&](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransSMALimits&>(form);
    ASSERT_TRUE(WaitFor([&] { return !dialog.Loading() && dialog.CurrentLimitOwnerID() == ClientOne; }));
    Press(&dialog, "Escape");
  });
  Action("SMALimits").trigger();
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(SMALimits, SwitchingAListOffDeletesItAndSwitchingALimitTableOffSuspendsItsRows) {
  LogOnAs(simulator::kFirmAdmin);
  OpenFor(ClientOne, [&](TdlgTransSMALimits& dialog) {
    // The firm's administrator edits all but the client codes.
    EXPECT_FALSE(dialog.EditorOf(smaClients)->isEnabled());
    EXPECT_FALSE(Child<QWidget>(&dialog, "frmFirmID")->isEnabled());
    ChoosePage(dialog, "Order limits");
    Click(dialog.SwitchOf(smaOrders));
    EXPECT_THAT(Rows(dialog.GridOf(smaOrders), "USERLIMITSTATUS"), ElementsAre("S", "S"));

    ChoosePage(dialog, "List of boards");
    Modals.Answer(mrNo);
    Click(dialog.SwitchOf(smaBoards));
    EXPECT_TRUE(dialog.SwitchOf(smaBoards)->isChecked());
    EXPECT_FALSE(dialog.Changes().Has(smaBoards));
    Modals.Answer(mrYes);
    Click(dialog.SwitchOf(smaBoards));
    EXPECT_EQ(dialog.GridOf(smaBoards)->RowCount(), 0);
    EXPECT_TRUE(dialog.Changes().Has(smaBoards));

    Click(&dialog, "btApply");
    ASSERT_TRUE(WaitFor([&] { return dialog.Changes().IsEmpty() && !dialog.Loading(); }));
    EXPECT_FALSE(dialog.SwitchOf(smaOrders)->isChecked());
    EXPECT_FALSE(dialog.SwitchOf(smaBoards)->isChecked());
  });

  const auto sent = Sent();
  ASSERT_THAT(Names(sent), ElementsAre("SET_U_ORDER_LIMIT", "SET_U_ORDER_LIMIT", "SET_U_BOARD_ACCESS"));
  EXPECT_EQ(sent[0].params.at("USERLIMITSTATUS"), "S");
  EXPECT_EQ(sent[1].params.at("USERLIMITSTATUS"), "S");
  EXPECT_EQ(sent[2].params.at("SETMODE"), "D");
  EXPECT_THAT(sent[2].repeats, IsEmpty());
  EXPECT_EQ(Held("USERS", {{"USERID", ClientOne}}, "BOARDACCESSTYPE"), "N");
}

TEST_F(SMALimits, APageWhoseLoadFailsStaysDisabledAndIsNeverSent) {
  LogOnAs(simulator::kOperator);
  Simulator.Fail("U_BOARD_ACCESS", 1, "The lists are being rebuilt");
  OpenFor(ClientOne, [&](TdlgTransSMALimits& dialog) {
    EXPECT_TRUE(dialog.LoadFailed(smaBoards));
    ChoosePage(dialog, "List of boards");
    EXPECT_FALSE(dialog.SwitchOf(smaBoards)->isEnabled());
    EXPECT_FALSE(dialog.EditorOf(smaBoards)->isEnabled());
    EXPECT_FALSE(Child<QWidget>(&dialog, "BlackBoards")->isEnabled());
    auto* error = Child<QLabel>(&dialog, "ErrorBoards");
    EXPECT_TRUE(error->isVisible());
    EXPECT_THAT(error->text().toStdString(), HasSubstr("The lists are being rebuilt"));
    Picture(&dialog, "sma-failed-load");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());

    // The other pages work, and an apply leaves the failed one out.
    EXPECT_FALSE(dialog.LoadFailed(smaOrders));
    Click(&dialog, "RestrictionOn");
    Click(&dialog, "btApply");
    ASSERT_TRUE(WaitFor([&] { return dialog.Changes().IsEmpty() && !dialog.Loading(); }));
    // A load that succeeds opens the page again.
    EXPECT_FALSE(dialog.LoadFailed(smaBoards));
    EXPECT_TRUE(dialog.SwitchOf(smaBoards)->isEnabled());
  });
  EXPECT_THAT(Names(Sent()), ElementsAre("SET_U_LIMIT_PARAMS"));
  EXPECT_EQ(Held("USERS", {{"USERID", ClientOne}}, "BOARDACCESSTYPE"), "W");
}

TEST_F(SMALimits, ARefusedTransactionKeepsEveryUnsentEditMarked) {
  LogOnAs(simulator::kOperator);
  // The deletion of the dollar's limit goes first, and is refused.
  Simulator.Fail("SET_U_ORDER_LIMIT", 1, "Limits are frozen");
  OpenFor(ClientOne, [&](TdlgTransSMALimits& dialog) {
    ChoosePage(dialog, "Order limits");
    TVynGrid* orders = dialog.GridOf(smaOrders);
    // The euro's limit, chosen and changed.
    orders->FocusRow(0);
    Fill(&dialog, "EditOrders_MAXQUANTITY", "40");
    Click(&dialog, "EditOrders.Change");
    Settle();
    orders->FocusRow(1);
    Press(orders, "Delete");
    ChoosePage(dialog, "List of boards");
    AddRow(dialog, "Boards", {{"BOARDID", "CNGD"}});

    Click(&dialog, "btApply");
    ASSERT_TRUE(WaitFor([&] { return !dialog.Executing() && !dialog.Loading(); }));
    EXPECT_EQ(Child<QStackedWidget>(&dialog, "pcLimits")->currentIndex(), 0);
    EXPECT_THAT(Rows(orders, "SECCODE"), ElementsAre("EURRUB_TOM"));
    EXPECT_THAT(Marked(orders, "SECCODE"), ElementsAre("EURRUB_TOM"));
    EXPECT_THAT(Marked(dialog.GridOf(smaBoards), "BOARDID"), ElementsAre("CNGD"));
    EXPECT_TRUE(dialog.Changes().HasAll({smaOrders, smaBoards}));
    Picture(&dialog, "sma-refused");
    // The edits that are left are asked about on closing.
    Modals.Answer(mrNo);
  });
  const auto sent = Sent();
  ASSERT_THAT(Names(sent), ElementsAre("SET_U_ORDER_LIMIT"));
  EXPECT_EQ(sent[0].params.at("USERLIMITSTATUS"), "D");
  EXPECT_EQ(sent[0].reply, "ERROR: (304) Limits are frozen");
}

TEST_F(SMALimits, AfterARefusalOnlyTheRowsThatWereStoredLoseTheirMarks) {
  LogOnAs(simulator::kOperator);
  Simulator.Fail("SET_U_ORDER_LIMIT", 2, "Too many limits");
  OpenFor(ClientOne, [&](TdlgTransSMALimits& dialog) {
    ChoosePage(dialog, "Order limits");
    TVynGrid* orders = dialog.GridOf(smaOrders);
    AddRow(dialog, "Orders", {{"SECBOARD", "DVNQ"}, {"SECCODE", "CNYRUB_TOM"}, {"MAXQUANTITY", "10"}});
    AddRow(dialog, "Orders", {{"SECBOARD", "DVNQ"}, {"SECCODE", "GBPRUB_TOM"}, {"MAXQUANTITY", "20"}});

    Click(&dialog, "btApply");
    ASSERT_TRUE(WaitFor([&] { return !dialog.Executing() && !dialog.Loading(); }));
    EXPECT_THAT(Marked(orders, "SECCODE"), ElementsAre("GBPRUB_TOM"));
    EXPECT_EQ(orders->FocusedRow()->AsString("SECCODE"), "GBPRUB_TOM");
    EXPECT_TRUE(dialog.Changes().Has(smaOrders));
    Modals.Answer(mrNo);
  });
  const auto sent = Sent();
  ASSERT_THAT(Names(sent), ElementsAre("SET_U_ORDER_LIMIT", "SET_U_ORDER_LIMIT"));
  EXPECT_TRUE(sent[0].accepted);
  EXPECT_FALSE(sent[1].accepted);
}

using RussianSMALimits = SMALimits;

TEST_F(RussianSMALimits, ReadInRussian) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kOperator);
  OpenFor(
      ClientOne,
      [&](TdlgTransSMALimits& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Лимиты SMA");
        for (const auto& [page, picture] :
             std::vector<std::pair<QString, QString>>{{"Лимиты на заявки", "sma-russian-orders"},
                                                      {"Макс. позиции в бумагах", "sma-russian-security-positions"},
                                                      {"Список режимов торгов", "sma-russian-boards"}}) {
          ChoosePage(dialog, page);
          Picture(&dialog, picture);
          // The user's name reads whole in its box.
          EXPECT_THAT(ClippedTexts(dialog) + CutChoices(dialog), IsEmpty()) << page.toStdString();
        }
        // An amount in the language's marks, as it is typed back too.
        dialog.SelectPage(smaPositions);
        Settle();
        auto* bought = Child<TKelmaNumberEdit>(&dialog, "EditPositions_MAXBUY");
        const QString nbsp(QChar::Nbsp);
        EXPECT_EQ(bought->text(), "1" + nbsp + "000" + nbsp + "000,00");
        Fill(bought, "2 500 000,5");
        EXPECT_EQ(bought->AsFixed(), TFixed(250000050, 2));
      },
      "Лимиты &SMA...");
}

/// An administrator on a laptop's screen at 200%, in each language.
struct SMALimitsOnALaptop : SMALimits, WithParamInterface<const char*> {
  /// Opens the editor for the first sponsored client from a main window that fills the laptop's screen.
  void OpenOnTheLaptop(const std::function<void(TdlgTransSMALimits&)>& user) {
    Settings().Globals().Language = GetParam();
    LogOnAs(simulator::kOperator);
    Main->SetBounds(ZoomedLaptopScreen().availableGeometry());
    OpenFor(ClientOne, user, QString(GetParam()) == "Russian" ? "Лимиты &SMA..." : "SMA Limits...");
  }
};

TEST_P(SMALimitsOnALaptop, ShowEachEditorsPromptWholeUnderItsColumn) {
  OpenOnTheLaptop([&](TdlgTransSMALimits& dialog) {
    for (const TLimitElem element : {smaOrders, smaHoldings, smaPositions, smaTrdaccBoard}) {
      dialog.SelectPage(element);
      Settle();
      // Empty, each box shows the caption of its column as its prompt, or none where the header above says it.
      for (QLineEdit* box : dialog.EditorOf(element)->findChildren<QLineEdit*>()) {
        if (!box->accessibleName().isEmpty()) box->clear();
      }
      Settle();
      Picture(&dialog, QString("sma-prompts-%1-%2").arg(GetParam()).arg(static_cast<int>(element)));
      EXPECT_EQ(CutPrompts(*dialog.EditorOf(element)).join(u'\n').toStdString(), "");
      for (const QWidget* box : dialog.EditorOf(element)->findChildren<QLineEdit*>()) {
        if (box->isVisible() && !box->parentWidget()->inherits("QAbstractSpinBox"))
          EXPECT_TRUE(InSight(box)) << box->objectName().toStdString();
      }
    }
  });
}

TEST_P(SMALimitsOnALaptop, ShowEachPagesSwitchWholeWithinThePage) {
  OpenOnTheLaptop([&](TdlgTransSMALimits& dialog) {
    auto* pages = Child<QListWidget>(&dialog, "lvLimits");
    for (int row = 0; row < pages->count(); ++row) {
      const auto element = static_cast<TLimitElem>(pages->item(row)->data(Qt::UserRole).toInt());
      const int index = static_cast<int>(element);
      QCheckBox* onOff = dialog.SwitchOf(element);
      dialog.SelectPage(element);
      Settle();
      Picture(&dialog, QString("sma-switch-%1-%2").arg(GetParam()).arg(index));
      // The caption with the count of restrictions that the page added once it loaded reads whole in the page.
      EXPECT_TRUE(onOff->text().contains("/500)")) << onOff->text().toStdString();
      EXPECT_TRUE(InSight(onOff)) << index << ": " << onOff->text().toStdString();
      EXPECT_EQ(ClippedTexts(dialog).join(u'\n').toStdString(), "") << index;
    }
    EXPECT_THAT(ScrolledAcross(dialog), IsEmpty());
  });
}

INSTANTIATE_TEST_SUITE_P(Languages, SMALimitsOnALaptop, Values("English", "Russian"));

}  // namespace
}  // namespace salvent
