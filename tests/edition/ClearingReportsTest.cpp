#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <gmock/gmock.h>

#include "reports/dialogs/ReportDialog.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/edition/support/EnglishTexts.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/shell/Startup.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/toolkit/layout/BodyScroller.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// The practice firm's manager, whose firm's role file lets him settle the firm's trades. At the start the firm has
/// trades of the days before with two members and the central counterparty, and one member has reported a trade
/// first and another two.
struct ClearingReports : EditionTest {
  void SetUp() override {
    ASSERT_TRUE(PutThePracticeFirmsRoleFile());
    ASSERT_TRUE(AllowApplicationStart(Options));
    LogOn(User());
  }

  virtual const simulator::PracticeUser& User() const { return simulator::kManager; }

  /// Opens the window and focuses the row whose column has the value.
  TfrBaseBrowse* OpenOn(const QString& action, const char* column, const QString& value) {
    // The menu item is greyed while the terminal awaits the exchange's answer to the last command.
    EXPECT_TRUE(WaitFor([&] {
      Main->UpdateActions();
      return Action(action).isEnabled();
    })) << action.toStdString();
    Action(action).trigger();
    TfrBaseBrowse* window = nullptr;
    EXPECT_TRUE(WaitFor([&] {
      window = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
      return window && window->GetBrowseContext()->GetSource() == action && Focus({{column, value}});
    })) << action.toStdString()
        << " has no row of " << value.toStdString();
    return window;
  }

  /// Opens the row menu of the focused row and chooses the item with that text.
  void ChooseFromRowMenu(TfrBaseBrowse* window, const QString& text) {
    auto* menu = window->findChild<QMenu*>("RowMenu");
    QMetaObject::invokeMethod(window, [window] { window->Grid->customContextMenuRequested({5, 5}); });
    Settle();
    const QList<QAction*> items = menu->actions();
    const auto item = std::ranges::find(items, text, &QAction::text);
    QStringList texts;
    for (const QAction* each : items) texts << each->text() + (each->isEnabled() ? "" : " (disabled)");
    ASSERT_NE(item, items.end()) << texts.join(", ").toStdString();
    ASSERT_TRUE((*item)->isEnabled()) << text.toStdString();
    menu->setActiveAction(*item);
    Press(menu, "Return");
  }

  /// The status of the firm's side of the trade in the terminal's store.
  QString TradeStatus(const QString& number) const {
    const TVynTable* trades = Main->MainStore().Tables().Find("USTRADES");
    if (!trades) return {};
    for (const TVynRecord* row : trades->Records()) {
      if (row->AsString("TRADENO") == number && row->AsString("FIRMID") == simulator::kManager.firm)
        return row->AsString("STATUS");
    }
    return {};
  }

  QString ReportStatus(const QString& number) const {
    const TVynTable* reports = Main->MainStore().Tables().Find("REPORTS");
    const TVynRecord* row = reports ? reports->Records().Find({number.toLongLong()}) : nullptr;
    return row ? row->AsString("STATUS") : QString();
  }

  /// The transaction of that name that a command of a row sent, once it has come; the exchange must have taken it.
  simulator::ReceivedTransaction SentOnce(const std::string& name) {
    EXPECT_TRUE(WaitFor([&] { return !Simulator.Transactions(name).empty(); })) << name;
    const auto sent = Simulator.Transactions(name);
    EXPECT_THAT(sent, SizeIs(1)) << name;
    if (sent.empty()) return {};
    EXPECT_TRUE(sent[0].accepted) << sent[0].reply;
    return sent[0];
  }

  /// Lets the practice counterparties answer until the condition holds.
  bool AnswersUntil(const std::function<bool()>& condition) {
    return WaitFor([&] {
      Simulator.Step(0);
      return condition();
    });
  }

  /// Checks the row of the trade in the report dialog's grid, or clears it, by a click on its check box.
  static void CheckTrade(TForm& dialog, const QString& number, bool checked = true) {
    auto* grid = Child<TVynGrid>(&dialog, "gridUsTrades");
    const TVynView* view = grid->View();
    ASSERT_TRUE(WaitFor([&] {
      return std::ranges::any_of(view->Records(),
                                 [&](const TVynRecord* row) { return row->AsString("TRADENO") == number; });
    })) << number.toStdString();
    int row = 0;
    while (view->Records()[row]->AsString("TRADENO") != number) ++row;
    const QRect cell = grid->GetActualCellBounds({0, row});
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      {cell.left() + TVynGrid::CheckBoxSize / 2, cell.center().y()});
    ASSERT_EQ(grid->Checked(row), checked);
  }

  /// The report dialog's money positions: settlement account, tag, the net amount of the checked trades, and the
  /// expected planned and settled positions.
  static std::vector<std::string> Positions(TForm& dialog) {
    std::vector<std::string> rows;
    for (const TVynRecord* row : Child<TVynGrid>(&dialog, "gridPositions")->View()->Records()) {
      QStringList values;
      for (const char* column : {"BANKACCID", "TAG", "BANKACCNETTO", "EXPECTEDPOS", "EXPECTEDSETTLE"})
        values << row->AsString(column);
      rows.push_back(values.join(' ').toStdString());
    }
    return rows;
  }

  /// The report dialog's holdings: security, the net quantity of the checked trades, and the expected planned and
  /// control positions.
  static std::vector<std::string> Holdings(TForm& dialog) {
    std::vector<std::string> rows;
    for (const TVynRecord* row : Child<TVynGrid>(&dialog, "gridHoldings")->View()->Records()) {
      QStringList values;
      for (const char* column : {"SECCODE", "BANKACCNETTO", "EXPECTEDPOS", "EXPECTEDBAL"})
        values << row->AsString(column);
      rows.push_back(values.join(' ').toStdString());
    }
    return rows;
  }

  /// Puts into the terminal's store, as if the exchange had sent them, `count` copies of the firm's sale of euros of
  /// trade 400002, numbered from 500000 on, each with the security given.
  void AddSalesLike400002(int count, const QString& security = "EURRUB_TOD") {
    TVynTable& table = *Main->MainStore().Tables().Find("USTRADES");
    const TVynRecord* sale = nullptr;
    for (const TVynRecord* row : table.Records()) {
      if (row->AsString("TRADENO") == "400002" && row->AsString("FIRMID") == simulator::kManager.firm) sale = row;
    }
    ASSERT_TRUE(sale);
    const TVynLoadScope loading(table);
    for (int number = 0; number < count; ++number) {
      auto row = table.NewRow();
      for (const TVynColumn* column : table.Columns()) row->CopyValueC(column, sale, column);
      row->SetDataN("TRADENO", 500'000 + number);
      row->SetDataN("SECCODE", security);
      table.Records().Add(std::move(row));
    }
  }

  /// The figures of the firm's position in the terminal's store.
  QString StoredPosition(const QString& tag, const char* column) const {
    const TVynTable* positions = Main->MainStore().Tables().Find("POSITIONS");
    const TVynRecord* row =
        positions ? positions->Records().Find({simulator::kManager.firm, "RUB", tag, "NRTH00100001"}) : nullptr;
    return row ? row->AsString(column) : QString();
  }
};

TEST_F(ClearingReports, AcceptAReceivedReportAndSettleItsTrades) {
  TfrBaseBrowse* received = OpenOn("ReceivedReports", "REPORTNO", "4502");
  // The window brings the unsettled trades.
  ASSERT_TRUE(WaitFor([&] { return TradeStatus("400003") == "U"; }));
  Picture(received, "received-reports");

  Modals.Drive([&](TForm& dialog) {
    // The counterparty's trades are checked and locked, and what they do to the holdings is shown.
    auto* grid = Child<TVynGrid>(&dialog, "gridUsTrades");
    ASSERT_TRUE(WaitFor([&] { return grid->View()->Records().Count() == 2; }));
    EXPECT_TRUE(grid->Checked(0) && grid->Checked(1));
    EXPECT_FALSE(Child(&dialog, "pnFilters")->isVisible());
    EXPECT_TRUE(Child(&dialog, "CreateOwnReport")->isVisible());
    EXPECT_EQ(TextOf(&dialog, "lblSelectedValue"), "2");
    EXPECT_TRUE(WaitFor([&] { return Child<TVynGrid>(&dialog, "gridHoldings")->View()->Records().Count() == 2; }));
    Settle();
    Picture(&dialog, "report-accept");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  ChooseFromRowMenu(received, "Accept...");

  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("accept report"));
  const auto sent = Simulator.Transactions("REPORT");
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_TRUE(sent[0].accepted) << sent[0].reply;
  EXPECT_THAT(sent[0].repeats, ElementsAre(Contains(Pair("TRADENO", "400003")), Contains(Pair("TRADENO", "400004"))));
  EXPECT_TRUE(WaitFor([&] { return ReportStatus("4502") == "M"; }));
  // The unsettled trades window shows them settled.
  OpenOn("UsTrades", "TRADENO", "400003");
  EXPECT_TRUE(WaitFor([&] { return TradeStatus("400003") == "S" && TradeStatus("400004") == "S"; }));
}

TEST_F(ClearingReports, ReportATradeWithdrawTheReportAndHaveTheCounterpartyMatchItAgain) {
  const auto enterReport = [&] {
    TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
    Modals.Drive([&](TForm& dialog) {
      CheckTrade(dialog, "400002");
      EXPECT_EQ(TextOf(&dialog, "Ok"), "Enter Ordinary Report");
      Settle();
      Picture(&dialog, "report-enter");
      EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
      ASSERT_TRUE(WaitFor([&] { return Child(&dialog, "Ok")->isEnabled(); }));
      Click(&dialog, "Ok");
    });
    Modals.Answer(mrYes);
    ChooseFromRowMenu(trades, "Execution Report...");
  };

  enterReport();
  ASSERT_TRUE(WaitFor([&] { return TradeStatus("400002") == "P" && ReportStatus("4503") == "O"; }))
      << TradeStatus("400002").toStdString() << ' ' << ReportStatus("4503").toStdString();
  TfrBaseBrowse* sent = OpenOn("SentReports", "REPORTNO", "4503");
  Picture(sent, "sent-reports");
  Modals.Answer(mrYes);
  Press(sent->Grid, "Del");
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("withdraw report #4503"));
  ASSERT_TRUE(WaitFor([&] { return ReportStatus("4503") == "W" && TradeStatus("400002") == "G"; }));
  // Del once more on the withdrawn report sends nothing and says why.
  ASSERT_TRUE(WaitFor([&] { return Focus({{"REPORTNO", "4503"}, {"STATUS", "W"}}); }));
  Press(sent->Grid, "Del");
  EXPECT_EQ(Main->findChild<QLabel*>("StatusText")->text().toStdString(),
            "Report #4503 is not active and can't be withdrawn.");

  enterReport();
  ASSERT_TRUE(WaitFor([&] { return ReportStatus("4504") == "O"; }));
  EXPECT_TRUE(AnswersUntil([&] { return TradeStatus("400002") == "S" && ReportStatus("4504") == "M"; }));
  const auto reports = Simulator.Transactions("REPORT");
  ASSERT_THAT(reports, SizeIs(2));
  EXPECT_EQ(reports[1].params.at("CLEARINGTYPE"), "M");
  EXPECT_THAT(reports[1].repeats,
              ElementsAre(AllOf(Contains(Pair("TRADENO", "400002")), Contains(Pair("BUYSELL", "S")))));
  EXPECT_THAT(Simulator.Transactions("WD_REPORT"),
              ElementsAre(testing::Field(&simulator::ReceivedTransaction::accepted, true)));
}

TEST_F(ClearingReports, PreviewWhatTheCheckedTradesDoToTheFirmsMoneyAndWhereItFallsShort) {
  // The firm's settlement account has 250,000 roubles at the settlement bank, for trades of today, and 500,000 at the
  // clearing centre, for later ones.
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
  Modals.Drive([&](TForm& dialog) {
    auto* grid = Child<TVynGrid>(&dialog, "gridPositions");
    EXPECT_EQ(TextOf(&dialog, "lbPositions"), "Positions:");
    EXPECT_EQ(grid->Columns().Find("EXPECTEDSETTLE")->ActualCaption(), "Expected settled position");
    EXPECT_EQ(grid->View()->Records().Count(), 0) << "no trade is checked yet";

    // The sale of euros for today brings roubles, which the expected position doesn't count on before they come.
    CheckTrade(dialog, "400002");
    EXPECT_THAT(Positions(dialog), ElementsAre("NRTH00100001 BANK 300637.5 250000 "));
    // The purchase of euros for today pays at the bank, which has the money for it alone.
    Click(&dialog, "AllCpFirms");
    CheckTrade(dialog, "400006");
    EXPECT_THAT(Positions(dialog), ElementsAre("NRTH00100001 BANK 200425 250000 "));
    CheckTrade(dialog, "400002", false);
    EXPECT_THAT(Positions(dialog), ElementsAre("NRTH00100001 BANK -100212.5 149787.5 "));
    // What settles at the clearing centre shows its settled position too.
    CheckTrade(dialog, "400005");
    EXPECT_THAT(Positions(dialog), UnorderedElementsAre("NRTH00100001 BANK -100212.5 149787.5 ",
                                                        "NRTH00100001 CLRG 185000 500000 500000"));
    EXPECT_FALSE(Child(&dialog, "PositionsBreach")->isVisible());
    // An urgent report settles the holdings from their control positions.
    EXPECT_THAT(Holdings(dialog), ElementsAre("EURRUB_TOD 1000 5000000 ", "USDRUB_TOM -2000 4998000 "));
    Click(&dialog, "UrgentFlag");
    EXPECT_EQ(TextOf(&dialog, "Ok"), "Enter Urgent Report");
    EXPECT_THAT(Holdings(dialog), ElementsAre("EURRUB_TOD 1000 5000000 5000000", "USDRUB_TOM -2000 4998000 4998000"));
    Settle();
    Picture(&dialog, "report-positions-enter");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    EXPECT_THAT(ScrolledAcross(dialog), Not(Contains(AnyOf("gridPositions", "gridHoldings"))));
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(trades, "Execution Report...");

  // The counterparty's report of dollars bought for tomorrow takes more than the clearing centre has.
  TfrBaseBrowse* received = OpenOn("ReceivedReports", "REPORTNO", "4502");
  ASSERT_TRUE(WaitFor([&] { return TradeStatus("400003") == "U"; }));
  Modals.Drive([&](TForm& dialog) {
    ASSERT_TRUE(WaitFor([&] { return Positions(dialog).size() == 2; }));
    EXPECT_THAT(Positions(dialog), UnorderedElementsAre("NRTH00100001 BANK 300637.5 250000 ",
                                                        "NRTH00100001 CLRG -647500 -147500 -147500"));
    EXPECT_TRUE(Child(&dialog, "PositionsBreach")->isVisible());
    EXPECT_EQ(TextOf(&dialog, "PositionsBreach"), "(not enough assets for 1 position)");
    // The count warns of the shortage; the limit's hint doesn't say that the exchange would keep the position above it.
    EXPECT_EQ(Child<TVynGrid>(&dialog, "gridPositions")->Columns().Find("MAXLIMIT")->ActualHint().toStdString(),
              "The larger limit that is set");
    // The dollars come in, and the euros sold go out.
    EXPECT_THAT(Holdings(dialog), ElementsAre("EURRUB_TOD -3000 4997000 ", "USDRUB_TOM 7000 5000000 "));
    EXPECT_FALSE(Child(&dialog, "HoldingsBreach")->isVisible());
    Settle();
    Picture(&dialog, "report-positions");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  ChooseFromRowMenu(received, "Accept...");

  // The exchange leaves limits of money to the firm: the trades settle, and the clearing centre has paid for them.
  EXPECT_TRUE(WaitFor([&] { return StoredPosition("CLRG", "SETTLEBAL") == "-147500"; }))
      << StoredPosition("CLRG", "SETTLEBAL").toStdString();
  EXPECT_EQ(StoredPosition("CLRG", "PLANNEDPOS"), "-147500");
  EXPECT_EQ(StoredPosition("BANK", "SETTLEBAL"), "550637.5");
}

TEST_F(ClearingReports, FollowTheLimitsOfThePreviewedMoneyAndCountTheSentTradesOnlyOnceTheyAreSent) {
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
  Modals.Drive([&](TForm& dialog) {
    Click(&dialog, "AllCpFirms");
    CheckTrade(dialog, "400006");
    ASSERT_THAT(Positions(dialog), ElementsAre("NRTH00100001 BANK -100212.5 149787.5 "));
    EXPECT_FALSE(Child(&dialog, "PositionsBreach")->isVisible());

    // The firm's own limit at the bank rises above what the purchase leaves there.
    const simulator::TextRecord bank = {{"TAG", "BANK"},     {"BANKACCID", "NRTH00100001"},
                                        {"CURRCODE", "RUB"}, {"LIMIT2", "200000"},
                                        {"LIMIT2SET", "Y"},  {"ALLOWBREACH", "N"}};
    EXPECT_EQ(Simulator.Execute(simulator::kManager.id, "SET_LIMIT2", bank), "(100) Limit set");
    ASSERT_TRUE(WaitFor([&] { return Child(&dialog, "PositionsBreach")->isVisible(); }));
    EXPECT_EQ(TextOf(&dialog, "PositionsBreach"), "(not enough assets for 1 position)");
    EXPECT_EQ(Child<TVynGrid>(&dialog, "gridPositions")->View()->Records()[0]->AsString("MAXLIMIT"), "200000");

    // Once sent, the report's trades are in the exchange's planned position, and the preview doesn't count them again.
    dynamic_cast<TdlgBaseTransaction&>(dialog).CloseOnSuccess = false;
    Modals.Answer(mrYes);
    Click(&dialog, "Ok");
    ASSERT_TRUE(WaitFor([&] { return Positions(dialog) == std::vector<std::string>{"NRTH00100001 BANK  149787.5 "}; }))
        << testing::PrintToString(Positions(dialog));
    EXPECT_TRUE(Child(&dialog, "PositionsBreach")->isVisible());
    EXPECT_THAT(Holdings(dialog), ElementsAre("EURRUB_TOD  5000000 "));
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(trades, "Execution Report...");
  EXPECT_EQ(StoredPosition("BANK", "PLANNEDPOS"), "149787.5");
}

TEST_F(ClearingReports, CountASentSaleOfEurosOnlyOnceItIsInTheExchangesPlannedHolding) {
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
  Modals.Drive([&](TForm& dialog) {
    CheckTrade(dialog, "400002");
    ASSERT_THAT(Holdings(dialog), ElementsAre("EURRUB_TOD -3000 4997000 "));

    dynamic_cast<TdlgBaseTransaction&>(dialog).CloseOnSuccess = false;
    Modals.Answer(mrYes);
    Click(&dialog, "Ok");
    // Once sent, the sale is in the exchange's planned holding, and the preview doesn't count it again.
    ASSERT_TRUE(WaitFor([&] { return Holdings(dialog) == std::vector<std::string>{"EURRUB_TOD  4997000 "}; }))
        << PrintToString(Holdings(dialog));
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(trades, "Execution Report...");
}

TEST_F(ClearingReports, ShowASaleOfWhatTheAccountHasNeverHeldAsAHoldingThatFallsShort) {
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
  // A sale of yuan, beside the firm's sale of euros to the same counterparty.
  ASSERT_NO_FATAL_FAILURE(AddSalesLike400002(1, "CNYRUB_TOD"));
  Modals.Drive([&](TForm& dialog) {
    CheckTrade(dialog, "500000");
    CheckTrade(dialog, "400002");
    // The account holds nothing of the yuan that it would deliver, and may hold no less.
    EXPECT_THAT(Holdings(dialog), ElementsAre("CNYRUB_TOD -3000 -3000 ", "EURRUB_TOD -3000 4997000 "));
    EXPECT_EQ(Child<TVynGrid>(&dialog, "gridHoldings")->View()->Records()[0]->AsString("LIMITSELL"), "0");
    EXPECT_TRUE(Child(&dialog, "HoldingsBreach")->isVisible());
    EXPECT_EQ(TextOf(&dialog, "HoldingsBreach"), "(not enough assets for 1 position)");
    Settle();
    Picture(&dialog, "report-holdings-short");

    CheckTrade(dialog, "500000", false);
    EXPECT_THAT(Holdings(dialog), ElementsAre("EURRUB_TOD -3000 4997000 "));
    EXPECT_FALSE(Child(&dialog, "HoldingsBreach")->isVisible());
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(trades, "Execution Report...");
}

TEST_F(ClearingReports, GiveUpThePreviewForTheNettoOfAHundredThousandCheckedTrades) {
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
  // The two trades with the first counterparty and as many more of its sales as make a hundred thousand.
  ASSERT_NO_FATAL_FAILURE(AddSalesLike400002(TdlgTransReport::MaxPreviewTrades - 2));
  Modals.Drive([&](TForm& dialog) {
    auto* grid = Child<TVynGrid>(&dialog, "gridUsTrades");
    ASSERT_EQ(grid->View()->Records().Count(), TdlgTransReport::MaxPreviewTrades);
    Press(grid, "Ctrl+A, Space");
    EXPECT_EQ(TextOf(&dialog, "lblSelectedValue"), "100,000");
    EXPECT_FALSE(Child(&dialog, "pnPositions")->isVisible());
    EXPECT_FALSE(Child(&dialog, "pnHoldings")->isVisible());
    EXPECT_TRUE(Child(&dialog, "AddonsText")->isVisible());
    EXPECT_EQ(TextOf(&dialog, "AddonsText"),
              "Too many unsettled trades selected. Can't show position changes for more then 100,000 trades.");
    // The purchase of dollars of tomorrow pays 555,000; each sale of euros of today brings 300,637.50.
    EXPECT_TRUE(Child(&dialog, "lblNetSumValue")->isVisible());
    EXPECT_EQ(TextOf(&dialog, "lblNetSumValue"), "30,062,894,362.50");
    Settle();
    Picture(&dialog, "report-many-trades");

    // One trade fewer, checked on its own, brings the preview back.
    Press(grid, "Home");
    CheckTrade(dialog, "400001", false);
    EXPECT_TRUE(Child(&dialog, "pnPositions")->isVisible());
    EXPECT_FALSE(Child(&dialog, "AddonsText")->isVisible());
    EXPECT_FALSE(Child(&dialog, "lblNetSumValue")->isVisible());
    EXPECT_THAT(Positions(dialog), ElementsAre("NRTH00100001 BANK 30063449362.5 250000 "));
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(trades, "Execution Report...");
}

TEST_F(ClearingReports, RefuseBeforeSendingATradeThatSettledMeanwhileAndKeepTheDialog) {
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
  Modals.Drive([&](TForm& dialog) {
    CheckTrade(dialog, "400002");
    Simulator.Put("USTRADES", {{"TRADENO", "400002"}, {"BUYSELL", "S"}, {"STATUS", "S"}});
    // The trade that the counterparty has reported stays, unchecked.
    auto* grid = Child<TVynGrid>(&dialog, "gridUsTrades");
    ASSERT_TRUE(WaitFor([&] {
      return std::ranges::none_of(grid->View()->Records(),
                                  [](const TVynRecord* row) { return row->AsString("TRADENO") == "400002"; });
    }));
    Modals.Answer(mrClose);
    ASSERT_TRUE(WaitFor([&] { return Child(&dialog, "Ok")->isEnabled(); }));
    Click(&dialog, "Ok");
    EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Trade #400002 can no longer be reported: it has settled"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(Child(&dialog, "Ok")->isEnabled()) << "nothing is left to report";
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(trades, "Execution Report...");
  EXPECT_THAT(Simulator.Transactions("REPORT"), IsEmpty());
}

TEST_F(ClearingReports, RejectATradeThatTheCounterpartyReportedWithACompensation) {
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
  Picture(trades, "unsettled-trades");
  // The counterparty has reported the trade already.
  Modals.Answer(mrYes);
  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(TextOf(&dialog, "lbTradeNo"), "400001");
    EXPECT_EQ(TextOf(&dialog, "lbCpFirm"), "Harbour Brokers");
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "rbPay")->isChecked());
    Fill(&dialog, "neComp", "1500");
    Settle();
    Picture(&dialog, "trade-rejection");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  ChooseFromRowMenu(trades, "Trade &Rejection Report...");

  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), HasSubstr("You have received counterparty report #4501"));
  const auto sent = Simulator.Transactions("CANCEL_TRADE");
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_TRUE(sent[0].accepted) << sent[0].reply;
  EXPECT_EQ(sent[0].params.at("TRADENO") + ' ' + sent[0].params.at("BUYSELL") + ' ' + sent[0].params.at("COMPBS") +
                ' ' + sent[0].params.at("COMPVAL"),
            "400001 B B 1500");
  EXPECT_TRUE(WaitFor([&] { return ReportStatus("4503") == "O"; }));
}

TEST_F(ClearingReports, ViewTheTradesOfASentReport) {
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
  Modals.Drive([&](TForm& dialog) {
    CheckTrade(dialog, "400002");
    ASSERT_TRUE(WaitFor([&] { return Child(&dialog, "Ok")->isEnabled(); }));
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  ChooseFromRowMenu(trades, "Execution Report...");
  ASSERT_TRUE(WaitFor([&] { return ReportStatus("4503") == "O"; }));

  TfrBaseBrowse* sent = OpenOn("SentReports", "REPORTNO", "4503");
  // By a main window at the right edge of a laptop's screen, the dialog widens for its columns away from that edge.
  const QRect laptop = LaptopScreen().availableGeometry();
  Main->SetBounds(laptop.adjusted(laptop.width() / 2, 0, 0, 0));
  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(dialog.Caption(), "Trades of report #4503");
    auto* grid = Child<TVynGrid>(&dialog, "gridTrades");
    ASSERT_TRUE(WaitFor([&] { return grid->View()->Records().Count() == 1; }));
    EXPECT_EQ(grid->View()->Records()[0]->AsString("TRADENO"), "400002");
    EXPECT_FALSE(Child(&dialog, "Accept")->isEnabled());
    EXPECT_TRUE(Child(&dialog, "Withdraw")->isEnabled());
    Settle();
    Picture(&dialog, "report-trades");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    EXPECT_TRUE(laptop.contains(dialog.frameGeometry())) << dialog.frameGeometry().right();
    Click(&dialog, "Close");
  });
  ChooseFromRowMenu(sent, "&View Report Trades...");
}

TEST_F(ClearingReports, AcceptTheCentralCounterpartysReportOnAMarginCall) {
  Simulator.Execute("OPERATOR", "OPR_REPORT",
                    {{"FIRMID", "KLZ000100000"}, {"TRADENO", "400006"}, {"BUYSELL", "S"}, {"CLEARINGTYPE", "M"}});
  TfrBaseBrowse* calls = OpenOn("MarginCalls", "TRADENO", "400006");
  ASSERT_TRUE(WaitFor([&] { return TradeStatus("400006") == "U" && ReportStatus("4503") == "O"; }));
  Main->UpdateActions();
  EXPECT_TRUE(Action("CancelMarginCall").isEnabled());
  EXPECT_TRUE(Action("Report").isEnabled());
  Picture(calls, "margin-calls");
  Modals.Answer(mrYes);
  ChooseFromRowMenu(calls, "Accept...");

  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("accept report for trade #400006"));
  // Sent from the row, with no dialog to wait for its answer.
  EXPECT_EQ(SentOnce("REPORT").params["NUMTRADES"], "1");
  EXPECT_TRUE(WaitFor([&] { return TradeStatus("400006") == "S"; }));
}

TEST_F(ClearingReports, ReportATradeThatNobodyHasReportedAndAMarginCallEachFromItsOwnRow) {
  const auto report = [&](const QString& window, const QString& number) {
    TfrBaseBrowse* browse = OpenOn(window, "TRADENO", number);
    Modals.Drive([&](TForm& dialog) {
      CheckTrade(dialog, number);
      ASSERT_TRUE(WaitFor([&] { return Child(&dialog, "Ok")->isEnabled(); }));
      Click(&dialog, "Ok");
    });
    Modals.Answer(mrYes);
    ChooseFromRowMenu(browse, "Execution Report...");
  };
  // Nobody has reported the one trade; the margin call awaits the firm's answer to the central counterparty.
  report("MarginCalls", "400006");
  ASSERT_TRUE(WaitFor([&] { return TradeStatus("400006") == "P"; })) << TradeStatus("400006").toStdString();
  report("UsTrades", "400002");
  ASSERT_TRUE(WaitFor([&] { return TradeStatus("400002") == "P"; })) << TradeStatus("400002").toStdString();

  std::vector<simulator::ReceivedTransaction> sent;
  for (const auto& each : Simulator.Transactions()) {
    if (each.name.ends_with("REPORT")) sent.push_back(each);
  }
  ASSERT_THAT(sent, SizeIs(2));
  EXPECT_TRUE(sent[0].accepted && sent[1].accepted) << sent[0].reply << sent[1].reply;
  // A report from the margin calls is a complex one.
  EXPECT_EQ(sent[0].name + ' ' + sent[1].name, "COMPLEX_REPORT REPORT");
  EXPECT_THAT(sent[0].repeats, ElementsAre(AllOf(Contains(Pair("TRADENO", "400006")), Contains(Pair("BUYSELL", "B")))));
  EXPECT_TRUE(AnswersUntil([&] { return TradeStatus("400006") == "S"; })) << "the central counterparty agrees";
}

/// The exchange's operator, with the practice role file, which lets operators cancel margin calls.
struct ClearingReportsOfTheOperator : ClearingReports {
  const simulator::PracticeUser& User() const override { return simulator::kOperator; }

  /// Focuses the practice firm's side of the trade, among those of every firm that the window shows, once it has the
  /// condition.
  bool FocusFirmsSide(TfrBaseBrowse* window, const QString& number,
                      const std::function<bool(const TVynRecord&)>& condition) {
    return WaitFor([&] {
      const TVynView* view = window->GetGridView();
      for (int row = 0; row < view->Records().Count(); ++row) {
        const TVynRecord* record = view->Records()[row];
        if (record->AsString("TRADENO") != number || record->AsString("FIRMID") != simulator::kManager.firm) continue;
        window->SetFocused({0, row});
        Main->UpdateActions();
        return condition(*record);
      }
      return false;
    });
  }
};

TEST_F(ClearingReportsOfTheOperator, CancelAMembersMarginCall) {
  TfrBaseBrowse* calls = OpenOn("MarginCalls", "TRADENO", "400006");
  // The member's side of the call is the one that awaits an answer.
  ASSERT_TRUE(FocusFirmsSide(calls, "400006", [](const TVynRecord& side) { return side.AsString("STATUS") == "U"; }));
  Modals.Answer(mrYes);
  ChooseFromRowMenu(calls, "&Cancellation Report");

  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("margin call #400006 cancellation"));
  EXPECT_THAT(SentOnce("OPR_CANCEL_USTRADE").params, Not(Contains(Pair("FIRMID", Not(IsEmpty())))))
      << "sent in the name of the side's firm, which it doesn't name";
  EXPECT_THAT(Simulator.Select("REPORTS", {{"REPORTTYPE", "C"}, {"FIRMID", simulator::kManager.firm}}), SizeIs(1));
}

TEST_F(ClearingReportsOfTheOperator, ConfirmAsCustodianATradeThatAwaitsItsWordAndNoOther) {
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400002");
  ASSERT_TRUE(FocusFirmsSide(trades, "400002", [](const TVynRecord&) { return true; }));
  Modals.Answer(mrYes);
  ChooseFromRowMenu(trades, "Confirm the Trade");

  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("confirm the trade #400002"));
  const simulator::TextRecord sent = SentOnce("CONFIRM_TRADE").params;
  EXPECT_EQ(sent.at("TRADENO"), "400002");
  EXPECT_EQ(sent.at("ACCEPTDECLINE"), "A");
  EXPECT_TRUE(FocusFirmsSide(trades, "400002",
                             [](const TVynRecord& side) { return side.AsString("CUSTODIANCONFIRM") == "A"; }));

  ASSERT_TRUE(FocusFirmsSide(trades, "400001", [](const TVynRecord&) { return true; }));
  EXPECT_FALSE(Action("CustodianConfirm").isEnabled());
  EXPECT_FALSE(Action("CustodianDecline").isEnabled());
}

/// The manager of the practice firm, with Russian chosen.
struct ClearingReportsInRussian : ClearingReports {
  void SetUp() override {
    Settings().Globals().Language = "Russian";
    ClearingReports::SetUp();
  }
};

TEST_F(ClearingReportsInRussian, PreviewTheFirmsMoneyAndWhereItFallsShortInRussian) {
  TfrBaseBrowse* received = OpenOn("ReceivedReports", "REPORTNO", "4502");
  ASSERT_TRUE(WaitFor([&] { return TradeStatus("400003") == "U"; }));
  // The dialog widens, within its screen, to show all of the preview's columns, also on a laptop's.
  for (QScreen* screen : {QGuiApplication::primaryScreen(), &LaptopScreen()}) {
    Main->SetBounds(screen->availableGeometry());
    Modals.Drive([&](TForm& dialog) {
      ASSERT_TRUE(WaitFor([&] { return Positions(dialog).size() == 2; }));
      EXPECT_EQ(TextOf(&dialog, "PositionsBreach"), "(не хватает средств для 1 позиции)");
      auto* grid = Child<TVynGrid>(&dialog, "gridPositions");
      EXPECT_EQ(grid->Columns().Find("EXPECTEDSETTLE")->ActualCaption(), "Ожидаемая расчётная позиция");
      EXPECT_EQ(grid->Columns().Find("MAXLIMIT")->ActualHint().toStdString(), "Больший из заданных лимитов");
      Settle();
      Picture(&dialog, "report-positions-russian-" + screen->name());
      EXPECT_EQ(EnglishTexts(*Child(&dialog, "pnAddons")).join('\n').toStdString(), "");
      EXPECT_THAT(ClippedTexts(dialog) + CutHeaders(dialog), IsEmpty());
      EXPECT_THAT(ScrolledAcross(dialog), Not(Contains(AnyOf("gridPositions", "gridHoldings"))));
      EXPECT_TRUE(screen->availableGeometry().contains(dialog.frameGeometry())) << screen->name().toStdString();
      Click(&dialog, "Cancel");
    });
    ChooseFromRowMenu(received, Action("ReportAcceptGroup").text());
  }
}

TEST_F(ClearingReportsInRussian,
       SendTheLargestCompensationTypedWithADecimalCommaAndDigitGroupsAsTypedAndRefuseOneDigitMoreInRussian) {
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
  Modals.Answer(mrYes);
  Modals.Drive([&](TForm& dialog) {
    // One digit past what the exchange's field holds stays as typed, refused with what the box takes.
    auto* compensation = Child<TKelmaNumberEdit>(&dialog, "neComp");
    Fill(compensation, "999 999 999 999 999,99");
    EXPECT_TRUE(compensation->Refused());
    EXPECT_TRUE(WaitForNote(compensation));
    EXPECT_EQ(ShownNote(compensation).toStdString(),
              "Сумма компенсации: допустимы числа от 0 до 99\u00A0999\u00A0999\u00A0999\u00A0999,99");
    EXPECT_EQ(dialog.Caption().toStdString(), "Ввод отчёта об отказе от сделки");
    EXPECT_EQ((TextOf(&dialog, "rbPay") + ' ' + TextOf(&dialog, "rbGet") + ' ' + TextOf(&dialog, "Ok")).toStdString(),
              "Уплатить компенсацию Получить компенсацию Ввести отчёт");
    EXPECT_FALSE(Child(&dialog, "Ok")->isEnabled());
    Settle();
    Picture(&dialog, "trade-rejection-russian");
    Fill(compensation, " 99 999 999 999 999,99 ");
    ASSERT_TRUE(WaitFor([&] { return Child(&dialog, "Ok")->isEnabled(); }));
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  ChooseFromRowMenu(trades, Action("CancelUsTrade").text());
  const auto sent = Simulator.Transactions("CANCEL_TRADE");
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_EQ(sent[0].params.at("COMPVAL"), "99999999999999.99");
}

TEST_F(ClearingReportsInRussian, NameTheReportWhoseTradesAreShownAfterTheTranslatedCaption) {
  TfrBaseBrowse* received = OpenOn("ReceivedReports", "REPORTNO", "4502");
  QString caption;
  Modals.Drive([&](TForm& dialog) {
    caption = dialog.Caption();
    Click(&dialog, "Close");
  });
  ChooseFromRowMenu(received, Action("ReportViewGroup").text());
  EXPECT_EQ(caption.toStdString(), "Сделки отчёта №\u00A04502");
}

TEST_F(ClearingReportsInRussian, SignTheTradesByTheirSidesAndLeaveAZeroUnsignedInRussianMarks) {
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
  const TVynRecord* first = trades->GetGridView()->Records()[0];
  const QString number = first->AsString("TRADENO");
  const QString side = first->AsString("BUYSELL");
  Simulator.Put(
      "USTRADES",
      {{"TRADENO", number.toStdString()}, {"BUYSELL", side.toStdString()}, {"PRECISEBALANCE", "0"}, {"AMOUNT", "0"}});
  ASSERT_TRUE(WaitFor([&] {
    const TVynTable* table = Main->MainStore().Tables().Find("USTRADES");
    return std::ranges::any_of(table->Records(), [&](const TVynRecord* row) {
      return row->AsString("TRADENO") == number && row->AsString("BUYSELL") == side &&
             row->GetDataN("AMOUNT").ToDouble() == 0 && row->GetDataN("PRECISEBALANCE").ToDouble() == 0;
    });
  }));
  QStringList wrong;
  int zeros = 0;
  Modals.Drive([&](TForm& dialog) {
    auto* grid = Child<TVynGrid>(&dialog, "gridUsTrades");
    ASSERT_TRUE(WaitFor([&] { return grid->View() && grid->View()->Records().Count() > 1; }));
    for (int row = 0; row < grid->View()->Records().Count(); ++row) {
      const TVynRecord& trade = *grid->View()->Records()[row];
      const bool sale = trade.AsString("BUYSELL") == "S";
      for (const char* mapping : {"PRECISEBALANCE", "AMOUNT"}) {
        const TVynGridColumn* column = grid->Columns().Find(mapping);
        if (!column) continue;
        const QString text = grid->GetCellText({column->Index(), row});
        const bool zero = trade.GetDataN(mapping).ToDouble() == 0;
        zeros += zero ? 1 : 0;
        // A sale gives its quantity away and a purchase pays its amount.
        const bool negative = !zero && (mapping == QString("AMOUNT") ? !sale : sale);
        if (text.startsWith(u'-') != negative || text.startsWith("--") || text.contains(u'.'))
          wrong << trade.AsString("TRADENO") + ' ' + mapping + ' ' + text;
      }
    }
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(trades, Action("Report").text());
  EXPECT_THAT(wrong, IsEmpty());
  EXPECT_GE(zeros, 2);
}

/// The manager of the practice firm in each language.
struct ClearingReportsInEachLanguage : ClearingReports, WithParamInterface<const char*> {
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    ClearingReports::SetUp();
  }
};

TEST_P(ClearingReportsInEachLanguage, KeepTheReportDialogsSizeAndPlaceAsTheCheckedTradesFillThePreview) {
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
  for (QScreen* screen : {&LaptopScreen(), &SmallLaptopScreen()}) {
    const std::string where = screen->name().toStdString();
    Main->SetBounds(screen->availableGeometry());
    Modals.Drive([&](TForm& dialog) {
      Settle();
      const QRect opened = dialog.geometry();
      Picture(&dialog, QString("report-opened-%1-%2").arg(GetParam(), screen->name()));
      // A trade, then one of another counterparty for another account and security, each with its own figures.
      CheckTrade(dialog, "400002");
      Click(&dialog, "AllCpFirms");
      CheckTrade(dialog, "400006");
      ASSERT_TRUE(WaitFor([&] { return Positions(dialog).size() == 1 && !Holdings(dialog).empty(); })) << where;
      Settle();
      EXPECT_EQ(dialog.geometry(), opened) << where;
      EXPECT_THAT(ClippedTexts(dialog) + CutHeaders(dialog), IsEmpty()) << where;
      // A netbook's screen is too narrow for the preview's columns side by side: there its grids scroll.
      if (screen == &LaptopScreen())
        EXPECT_THAT(ScrolledAcross(dialog), Not(Contains(AnyOf("gridPositions", "gridHoldings")))) << where;
      EXPECT_TRUE(screen->availableGeometry().contains(dialog.frameGeometry())) << where;
      Picture(&dialog, QString("report-filled-%1-%2").arg(GetParam(), screen->name()));

      // The size that the user gives the dialog stays as more trades come in.
      const QRect narrowed = opened.adjusted(0, 0, -opened.width() / 10, 0);
      dialog.setGeometry(narrowed);
      Settle();
      CheckTrade(dialog, "400005");
      ASSERT_TRUE(WaitFor([&] { return Positions(dialog).size() == 2; })) << where;
      Settle();
      EXPECT_EQ(dialog.geometry(), narrowed) << where;
      Click(&dialog, "Cancel");
    });
    ChooseFromRowMenu(trades, Action("Report").text());
  }
}

// On a laptop's screen at 200% the trades and the preview give up lines, and the filters' captions break into lines,
// so that the whole dialog fits, with a row of each grid in sight, rather than scroll its body down and across.
TEST_P(ClearingReportsInEachLanguage, FitTheReportDialogToALaptopsScreenAt200Percent) {
  TfrBaseBrowse* trades = OpenOn("UsTrades", "TRADENO", "400001");
  QScreen& screen = ZoomedLaptopScreen();
  Main->SetBounds(screen.availableGeometry());
  Modals.Drive([&](TForm& dialog) {
    Settle();
    Picture(&dialog, QString("report-zoomed-laptop-%1").arg(GetParam()));
    EXPECT_TRUE(screen.availableGeometry().contains(dialog.frameGeometry()));
    EXPECT_FALSE(TBodyScroller::Of(dialog) && TBodyScroller::Of(dialog)->Scrolls());
    EXPECT_FALSE(TBodyScroller::Of(dialog) && TBodyScroller::Of(dialog)->ScrollsSideways());
    for (const char* name : {"gridUsTrades", "gridPositions", "gridHoldings"}) {
      const auto* grid = Child<TVynGrid>(&dialog, name);
      EXPECT_GE(grid->viewport()->height(), grid->HeaderHeight() + grid->DefaultRowHeight()) << name;
    }
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(trades, Action("Report").text());
}

INSTANTIATE_TEST_SUITE_P(Languages, ClearingReportsInEachLanguage, Values("English", "Russian"));

/// The role file that the program ships gives reporting to nobody: a firm's manager sees the firm's sent reports and
/// its unsettled trades, and reports nothing.
struct ClearingReportsByTheShippedRoles : EditionTest {};

TEST_F(ClearingReportsByTheShippedRoles, LetAManagerSeeTheSentReportsAndReportNothing) {
  LogOn(simulator::kManager);
  for (const char* shown : {"UsTrades", "MarginCalls", "SentReports", "ReportViewSent"})
    EXPECT_TRUE(Action(shown).isVisible()) << shown;
  for (const char* hidden :
       {"Report", "ReportComplex", "ReportAccept", "UsTradesAccept", "ReceivedReports", "ReportWd"})
    EXPECT_FALSE(Action(hidden).isVisible()) << hidden;
}

// A firm that puts its role file beside the settings while the terminal runs has its rights from the next logon on.
TEST_F(ClearingReportsByTheShippedRoles, TakeUpTheFirmsRoleFileAtTheNextLogon) {
  ASSERT_TRUE(AllowApplicationStart(Options));
  LogOn(simulator::kManager);
  ASSERT_FALSE(Action("ReceivedReports").isVisible());
  LogOff();

  ASSERT_TRUE(PutThePracticeFirmsRoleFile());
  LogOn(simulator::kManager);
  EXPECT_TRUE(Action("ReceivedReports").isVisible());
  EXPECT_TRUE(Action("Report").isVisible());
  LogOff();

  QFile::remove(FirmRoleFile());
  LogOn(simulator::kManager);
  EXPECT_FALSE(Action("Report").isVisible());
}

/// A firm's role file that can't be read: binary, cut off, nested deeper than any file of roles, or a sound document
/// whose roles can't be used.
struct TDamagedRoles {
  const char* name;
  QByteArray content;
  const char* reason;
};

struct DamagedRoleFile : EditionTest, WithParamInterface<TDamagedRoles> {};

TEST_P(DamagedRoleFile, LosesNothingButTheFirmsRightsAndNamesTheFileAndWhatIsWrong) {
  const QString file = FirmRoleFile();
  QFile roles(file);
  ASSERT_TRUE(roles.open(QIODevice::WriteOnly));
  roles.write(GetParam().content);
  roles.close();
  ASSERT_TRUE(AllowApplicationStart(Options));
  ScriptedPrompts prompts;

  LogOn(simulator::kManager);

  ASSERT_TRUE(WaitFor([&] { return !prompts.Shown.empty(); }));
  ASSERT_EQ(prompts.Shown.size(), 1u);
  EXPECT_EQ(
      prompts.Shown[0].message,
      "The firm's role file can't be read, so the terminal goes on with the rights of the role file that it ships");
  EXPECT_THAT(
      prompts.Shown[0].content.toStdString(),
      AllOf(HasSubstr("\"" + QDir::toNativeSeparators(file).toStdString() + "\""), HasSubstr(GetParam().reason)));
  // The rights are those of the shipped file, which lets a manager see the sent reports and report nothing.
  EXPECT_TRUE(Action("SentReports").isVisible());
  EXPECT_FALSE(Action("Report").isVisible());
}

QByteArray PracticeRolesCutOff() {
  QFile practice(PRACTICE_ROLES);
  practice.open(QIODevice::ReadOnly);
  const QByteArray whole = practice.readAll();
  return whole.left(whole.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedRoleFile,
    Values(TDamagedRoles{"Binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), "Invalid XML"},
           TDamagedRoles{"CutOff", PracticeRolesCutOff(), "Invalid XML"},
           TDamagedRoles{
               "NestedTooDeeply",
               "<RolePerms>" + QByteArray("<a>").repeated(1000) + QByteArray("</a>").repeated(1000) + "</RolePerms>",
               "Invalid XML"},
           TDamagedRoles{"AnActionForNoRole", "<RolePerms><Actions><Action Id=\"Report\"/></Actions></RolePerms>",
                         "Empty action perms \"Report\""},
           TDamagedRoles{"ARoleWithoutItsName", "<RolePerms><Roles><Role Alias=\"Boss\"/></Roles></RolePerms>",
                         "\"Id\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace salvent
