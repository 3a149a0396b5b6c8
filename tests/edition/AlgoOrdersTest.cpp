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
#include "tests/edition/support/EditionTest.h"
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

using namespace test;
using namespace testing;

/// A trader whose algo session is on the practice exchange's algo system.
struct AlgoSession : EditionTest {
  void Connect() {
    EnableSession("ALGO", Simulator.Algo());
    // At midday, so that a window that ends at 23:59:59 lies hours ahead, whatever the hour of the run.
    Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
    Start();
    Algo = TmdlAlgo::Instance();
    ASSERT_TRUE(Algo);
  }

  /// Has the exchange take a TWAP order of the practice trader: a market buy of 4 lots in two child orders from now to
  /// the end of the day, unless `terms` say otherwise.
  void EnterTraderTwap(const simulator::TextRecord& terms = {}) {
    simulator::TextRecord order = {{"SECBOARD", "DVNQ"},
                                   {"SECCODE", "USDRUB_TOM"},
                                   {"BUYSELL", "B"},
                                   {"QUANTITY", "4"},
                                   {"ACCOUNT", simulator::kTrader.account},
                                   {"MKTLIMIT", "M"},
                                   {"STARTENTRYTYPE", "C"},
                                   {"STOPTIME", "235959"},
                                   {"INTERVALENTRYTYPE", "N"},
                                   {"ORDERSCOUNT", "2"}};
    for (const auto& [name, value] : terms) order[name] = value;
    Simulator.Execute(simulator::kTrader.id, "ALGO_ALGOORDER_TWAP", order);
  }

  /// Logs the operator on and opens the algo system's window of the table on the row that has the values; null when
  /// it shows none.
  TfrBaseBrowse* OperatorOpensAt(const QString& table, const std::map<QString, QString>& values) {
    LogOn(simulator::kOperator);
    if (!WaitFor([&] { return Algo->Connected(); })) return nullptr;
    auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable(table));
    return window && WaitFor([&] { return Focus(values); }) ? window : nullptr;
  }

  TmdlAlgo* Algo = nullptr;

  /// The algo system's boards and instruments have come, which the TWAP dialogs offer: until then they find nothing
  /// to trade, as the algo store loads them only once its session is connected.
  bool AlgoInstrumentsLoaded() const {
    const TVynStore* store = Algo->Store();
    if (!store) return false;
    for (const char* name : {"BOARDS", "SECURITIES"}) {
      const TVynTable* table = store->Tables().Find(name);
      if (!table || table->Records().IsEmpty()) return false;
    }
    return true;
  }

  std::string Status() { return Simulator.Select("ALGO_ALGOORDERS").at(0).at("STATUS"); }
  std::vector<simulator::TextRecord> ChildOrders(const char* status) {
    return Simulator.Select("ORDERS", {{"USERID", simulator::kTrader.id}, {"STATUS", status}});
  }
  size_t ActiveChildren() { return ChildOrders("O").size(); }
};

/// The algo system's commands and questions of a trader who chose Russian.
struct AlgoSessionInRussian : AlgoSession {
  void SetUp() override {
    Settings().Globals().Language = "Russian";
    Connect();
  }
};

TEST_F(AlgoSessionInRussian, CallsAUserOfTheFirmAParticipantInItsCommandsAndQuestions) {
  const auto caption = [](const QAction* action) { return action->text().remove(u'&').toStdString(); };
  EXPECT_EQ(caption(Algo->AlgoOrderWdUser), "Снять от участника");
  EXPECT_EQ(caption(Algo->AlgoUserSusp), "Заблокировать участника");
  EXPECT_EQ(caption(Algo->AlgoUserUnsusp), "Разблокировать участника");
  EXPECT_EQ(Algo->AlgoOrderWdAll->Confirmation.toStdString(), "СНЯТЬ АЛГО-ПАКЕТЫ ЗАЯВОК ВСЕХ УЧАСТНИКОВ ФИРМЫ");
  EXPECT_EQ(Algo->AlgoOrderWdUser->Confirmation.toStdString(), "снять все алго-пакеты заявок участника");
  EXPECT_EQ(Algo->AlgoUserSusp->Confirmation.toStdString(), "заблокировать участника \"<USERNAME>\" (<USERID>)");
  EXPECT_EQ(Algo->AlgoUserUnsusp->Confirmation.toStdString(), "разблокировать участника \"<USERNAME>\" (<USERID>)");
  // The submenus of the algo system's menu, whose names the RFS menu's have too.
  std::map<QString, std::string> submenus;
  const std::function<void(const QWidget&, bool)> collect = [&](const QWidget& menu, bool algo) {
    for (const QAction* item : menu.actions()) {
      if (!item->menu()) continue;
      if (algo) submenus[item->menu()->objectName()] = caption(item);
      collect(*item->menu(), algo || item->menu()->objectName() == "AlgoMenu");
    }
  };
  collect(*Main->MainMenu, false);
  EXPECT_EQ(submenus["miFirmAdmin"], "Администрирование фирмы");
  EXPECT_EQ(submenus["miUserAdmin"], "Администрирование участника");
}

/// With one TWAP order working there: a limit below the market, so that its first child order stands on the order
/// book.
struct AlgoOrders : AlgoSession {
  void SetUp() override {
    Connect();
    EnterTraderTwap({{"MKTLIMIT", "L"}, {"PRICELIMIT", "91"}, {"FORCE", "Y"}});
    LogOn();
  }
};

TEST_F(AlgoOrders, TheTraderSeesHisTwapOrderAndWithdrawsItWithItsChildOrder) {
  // A still market moves its algo desk only when asked to.
  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    return ActiveChildren() == 1;
  }));
  ASSERT_TRUE(WaitFor([&] { return Algo->Connected(); })) << Algo->Client()->ErrorMessage().toStdString();
  auto* orders = dynamic_cast<TfrBaseBrowse*>(OpenTable("AlgoOrders"));
  ASSERT_TRUE(orders);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"ALGOORDERNO", "1"}, {"STATUS", "O"}}); }));
  Picture(Main.Get(), "algo-orders");
  EXPECT_TRUE(RowMenuItemEnabled(orders, "Withdraw"));

  Modals.Answer(mrYes);
  ChooseFromRowMenu(orders, "Withdraw");

  ASSERT_TRUE(WaitFor([&] { return Status() == "W"; }));
  EXPECT_EQ(Simulator.Transactions("WD_ALGOORDERS").at(0).params.at("ALGOORDERNO"), "1");
  EXPECT_EQ(ActiveChildren(), 0u);
  EXPECT_TRUE(WaitFor([&] { return !RowMenuItemEnabled(orders, "Withdraw"); }));
  Press(orders->Grid, "Del");
  EXPECT_EQ(Main->findChild<QLabel*>("StatusText")->text().toStdString(),
            "Order algo-packet #1 is not active and can't be withdrawn.");
  EXPECT_THAT(Simulator.Transactions("WD_ALGOORDERS"), SizeIs(1));
  // Edit..., greyed in the row menu of the withdrawn one, says why when chosen.
  ChooseFromRowMenu(orders, "Edit...");
  EXPECT_EQ(Main->findChild<QLabel*>("StatusText")->text().toStdString(),
            "Order algo-packet #1 is not active and can't be changed.");
}

TEST_F(AlgoOrders, TheToolbarsChangeAndWithdrawalStandForThoseOfTheChosenOrderOrAlgoOrder) {
  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    return ActiveChildren() == 1;
  }));
  ASSERT_TRUE(WaitFor([&] { return Algo->Connected(); }));
  auto& edit = dynamic_cast<TVynMultiAction&>(Action("EditGroup"));
  auto& withdraw = dynamic_cast<TVynMultiAction&>(Action("WdGroup"));
  const QString child = QString::fromStdString(ChildOrders("O").at(0).at("ORDERNO"));
  ASSERT_TRUE(OpenTable("Orders"));
  ASSERT_TRUE(WaitFor([&] { return Focus({{"ORDERNO", child}}); }));
  Main->UpdateActions();
  EXPECT_EQ(edit.ActiveAction(), &Action("EditOrder"));
  EXPECT_EQ(withdraw.ActiveAction(), &Action("WdOrders"));

  ASSERT_TRUE(OpenTable("AlgoOrders"));
  ASSERT_TRUE(WaitFor([&] { return Focus({{"ALGOORDERNO", "1"}, {"STATUS", "O"}}); }));
  Main->UpdateActions();
  EXPECT_EQ(edit.ActiveAction(), &Action("AlgoOrderEdit"));
  EXPECT_TRUE(edit.isEnabled());
  EXPECT_EQ(withdraw.ActiveAction(), &Action("AlgoOrderWd"));
  EXPECT_EQ(withdraw.text(), Action("AlgoOrderWd").text());
  Modals.Answer(mrYes);
  Click(Main->StandardToolbar->widgetForAction(&withdraw));

  ASSERT_TRUE(WaitFor([&] { return Status() == "W"; }));
  EXPECT_EQ(Simulator.Transactions("WD_ALGOORDERS").at(0).params.at("ALGOORDERNO"), "1");
  EXPECT_TRUE(WaitFor([&] {
    Main->UpdateActions();
    return !edit.isEnabled() && !withdraw.isEnabled();
  }));
}

TEST_F(AlgoOrders, ADoubleClickRunsTheCommandThatTheRowMenuShowsInBold) {
  ASSERT_TRUE(WaitFor([&] { return Algo->Connected(); }));
  auto* orders = dynamic_cast<TfrBaseBrowse*>(OpenTable("AlgoOrders"));
  ASSERT_TRUE(orders);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"ALGOORDERNO", "1"}, {"STATUS", "O"}}); }));
  // A working order's is the change, which withdraws it first; a withdrawn one's its iterations.
  QMenu* menu = &OpenRowMenu(orders);
  EXPECT_EQ(menu->defaultAction(), &Action("AlgoOrderEdit"));
  menu->close();
  Simulator.Execute(simulator::kTrader.id, "ALGO_WD_ALGOORDERS", {{"ALGOORDERNO", "1"}});
  ASSERT_TRUE(WaitFor([&] { return Focus({{"ALGOORDERNO", "1"}, {"STATUS", "W"}}); }));
  menu = &OpenRowMenu(orders);
  EXPECT_EQ(menu->defaultAction(), &Action("AlgoOrderIters"));
  menu->close();
  Settle();

  const QPoint at = orders->Grid->GetActualCellBounds({1, orders->Grid->Current().y()}).center();
  QTest::mouseDClick(orders->Grid->viewport(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(WaitFor([&] { return SourceOf(Main->GetActiveBrowser()) == "AlgoOrderIters"; }));
}

// The exchange's types of the states are those whose drawings the module registers.
TEST_F(AlgoOrders, MarkTheStatesOfAlgoOrdersAndOfTheirIterationsEachByItsOwnLetters) {
  ASSERT_TRUE(WaitFor([&] { return Algo->Connected(); }));
  const auto renderer = [&](const char* table) {
    return Algo->Store()->Tables().GetTable(table)->Columns().GetName("STATUS.TEXT")->Renderer().get();
  };
  EXPECT_TRUE(dynamic_cast<const TAlgoOrderStatusRenderer*>(renderer("ALGOORDERS")));
  EXPECT_TRUE(dynamic_cast<const TAlgoIterStatusRenderer*>(renderer("ALGOITERATIONS")));
}

// The window holds the codes of its enumerations beside their texts, hidden, under the same captions.
TEST_F(AlgoOrders, TheFilterOffersEachCaptionOnceAndAllTheShownColumns) {
  ASSERT_TRUE(WaitFor([&] { return Algo->Connected(); }));
  auto* orders = dynamic_cast<TfrBaseBrowse*>(OpenTable("AlgoOrders"));
  ASSERT_TRUE(orders);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"ALGOORDERNO", "1"}}); }));
  QStringList shown;
  for (const TVynGridColumn* column : orders->Grid->Columns().Items()) {
    if (column->Visible()) shown << column->ActualCaption();
  }
  QStringList offered;
  Modals.Drive([&](TForm& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->objectName().startsWith("Caption")) offered << label->text();
    }
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Press(&dialog, "Escape");
  });
  ChooseFromRowMenu(orders, "&Filter...");

  EXPECT_THAT(offered, IsSupersetOf(shown));
  EXPECT_EQ(offered.size(), QSet<QString>(offered.begin(), offered.end()).size()) << offered.join(", ").toStdString();
}

TEST_F(AlgoOrders, ACopyOpensWithTheOrdersTermsAndAChangeReplacesTheOrder) {
  ASSERT_TRUE(WaitFor([&] { return Algo->Connected(); }));
  auto* orders = dynamic_cast<TfrBaseBrowse*>(OpenTable("AlgoOrders"));
  ASSERT_TRUE(orders);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"ALGOORDERNO", "1"}, {"STATUS", "O"}}); }));

  Modals.Drive([](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransAlgoOrder&>(form);
    EXPECT_EQ(TextOf(&dialog, "frmPrice.edPrice"), "91.0000");
    EXPECT_EQ(TextOf(&dialog, "frmQty.edQty"), "4");
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "LinkedLimit")->isChecked());
    EXPECT_FALSE(Child<QWidget>(&dialog, "neShiftPercent")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "FromNow")->isChecked());
    EXPECT_EQ(Child<QTimeEdit>(&dialog, "dtTo")->time(), QTime(23, 59, 59));
    EXPECT_EQ(Child<QComboBox>(&dialog, "IntervalType")->currentIndex(), 0);
    EXPECT_EQ(TextOf(&dialog, "neOrderCount"), "2");
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(orders, "Copy Order Algo-packet...");

  Modals.Drive([](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransAlgoOrder&>(form);
    EXPECT_EQ(dialog.Mode(), dmEdit);
    // The replacement keeps the number of orders that the order was given, and starts anew.
    EXPECT_EQ(Child<QComboBox>(&dialog, "IntervalType")->currentIndex(), 0);
    EXPECT_EQ(TextOf(&dialog, "neOrderCount"), "2");
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "FromNow")->isChecked());
    Fill(&dialog, "frmQty.edQty", "3");
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  ChooseFromRowMenu(orders, "Edit...");

  ASSERT_TRUE(WaitFor([&] { return Simulator.Select("ALGO_ALGOORDERS").size() == 2; }));
  EXPECT_EQ(Status(), "W");
  const auto sent = Simulator.Transactions("ALGOORDER_TWAP").back().params;
  EXPECT_EQ(sent.at("QUANTITY"), "3");
  EXPECT_EQ(sent.at("PRICELIMIT"), "91");
  EXPECT_EQ(sent.at("STARTENTRYTYPE"), "U");
  EXPECT_EQ(sent.at("INTERVALENTRYTYPE"), "N");
  EXPECT_EQ(sent.at("ORDERSCOUNT"), "2");

  // One given by the time between its orders keeps that time, as the dialog shows it.
  EnterTraderTwap({{"QUANTITY", "100000"}, {"INTERVALENTRYTYPE", "T"}, {"INTERVAL", "25"}});
  const std::string timed = Simulator.Select("ALGO_ALGOORDERS").back().at("ALGOORDERNO");
  ShowActive(Main.Get());
  ASSERT_TRUE(
      WaitFor([&] { return Focus({{"ALGOORDERNO", QString::fromStdString(timed)}, {"STATUS", "O"}}); }, 30'000));
  QTime shown;
  Modals.Drive([&](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransAlgoOrder&>(form);
    EXPECT_EQ(Child<QComboBox>(&dialog, "IntervalType")->currentIndex(), 1);
    shown = Child<QTimeEdit>(&dialog, "dtInterval")->time();
    Click(&dialog, "Ok");
  });
  Modals.Answer(mrYes);
  const std::size_t sentBefore = Simulator.Transactions("ALGOORDER_TWAP").size();
  ChooseFromRowMenu(orders, "Edit...");
  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("ALGOORDER_TWAP").size() == sentBefore + 1; }));
  EXPECT_EQ(shown, QTime(0, 0, 25));
  EXPECT_EQ(Simulator.Transactions("ALGOORDER_TWAP").back().params.at("INTERVALENTRYTYPE"), "T");
  EXPECT_EQ(Simulator.Select("ALGO_ALGOORDERS").back().at("INTERVAL"), "25");
}

/// In front of the instruments, with the algo session connected.
struct TwapEntry : AlgoSession {
  void SetUp() override {
    Connect();
    LogOn();
    ASSERT_TRUE(WaitFor([&] { return Algo->Connected(); })) << Algo->Client()->ErrorMessage().toStdString();
    ASSERT_TRUE(WaitFor([&] { return AlgoInstrumentsLoaded(); }));
    Secs = dynamic_cast<TfrBaseBrowse*>(OpenTable("Secs"));
    ASSERT_TRUE(Secs);
    ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}); }));
  }

  /// Opens the TWAP dialog from the instrument's row menu, fills it as `fill` says and presses OK there; `after`
  /// follows while the dialog is still open, for one that stays.
  void EnterTwap(const std::function<void(TdlgTransAlgoOrder&)>& fill,
                 const std::function<void(TdlgTransAlgoOrder&)>& after = {}) {
    Modals.Drive([=](TForm& form) {
      auto& dialog = dynamic_cast<TdlgTransAlgoOrder&>(form);
      fill(dialog);
      // Under load the dialog may still be taking in its instrument's data, with Ok disabled.
      ASSERT_TRUE(WaitFor([&] { return Child(&dialog, "Ok")->isEnabled(); }));
      Click(&dialog, "Ok");
      if (after) after(dialog);
    });
  }

  /// Enters a TWAP order that the exchange refuses, filled as `fill` says: `refused` looks at the dialog, which stays
  /// open on the refusal until it is cancelled. The refusal's text.
  std::string RefusedByTheExchange(const std::function<void(TdlgTransAlgoOrder&)>& fill,
                                   const std::function<void(TdlgTransAlgoOrder&)>& refused = {}) {
    ScriptedPrompts prompts;
    EnterTwap(fill, [&](TdlgTransAlgoOrder& dialog) {
      EXPECT_TRUE(WaitFor([&] { return prompts.Shown.size() == 1; }));
      if (refused) refused(dialog);
      Click(&dialog, "Cancel");
    });
    Modals.Answer(mrYes);
    ChooseFromRowMenu(Secs, Algo->AlgoOrderFromToolbarTWAP->text());
    return prompts.Shown.size() == 1 ? prompts.Shown[0].message.toStdString() : "no single refusal";
  }

  static void Quantity(TdlgTransAlgoOrder& dialog, const char* lots, const char* orders) {
    Fill(&dialog, "frmQty.edQty", lots);
    Fill(&dialog, "neOrderCount", orders);
    Child<QTimeEdit>(&dialog, "dtTo")->setTime(QTime(23, 59, 59));
    Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
  }

  std::map<std::string, std::string> Sent(size_t index) {
    return Simulator.Transactions("ALGOORDER_TWAP").at(index).params;
  }

  TfrBaseBrowse* Secs = nullptr;
};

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
  const auto refused = [&](const std::function<void(TdlgTransAlgoOrder&)>& fill, const char* text) {
    EnterTwap(fill, [](TdlgTransAlgoOrder& dialog) { Click(&dialog, "Cancel"); });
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
  Modals.Answer(mrYes);
  ChooseFromRowMenu(Secs, "Enter TWAP Order Algo-packet...");

  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("ALGOORDER_TWAP").size() == 1; }));
  const std::map<std::string, std::string> sent = Sent(0);
  EXPECT_EQ(sent.at("PRICELIMIT"), "92.45");
  EXPECT_EQ(sent.at("STARTTIME"), "144000");
  EXPECT_EQ(sent.at("STOPTIME"), "153500");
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
  Modals.Answer(mrYes);
  ChooseFromRowMenu(Secs, "Ввести алг&о-пакет заявок TWAP...");

  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("ALGOORDER_TWAP").size() == 1; }));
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
                  // The dialog stays on what the trader typed, to correct it, grouped as the lots are.
                  EXPECT_EQ(TextOf(&dialog, "neOrderCount"), "10\u00A0001");
                  Picture(&dialog, "twap-refused-orders-Russian");
                }),
            "ОШИБКА: (303) Число заявок должно быть от 1 до 10\u00A0000: укажите меньше заявок или время между ними");
  EXPECT_TRUE(Simulator.Select("ALGO_ALGOORDERS").empty());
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

TEST_F(AlgoSession, LosesNothingOfADesktopWhoseIterationsWindowListsColumnsThatItsTableLacks) {
  Connect();
  Settings().SetUserID(simulator::kTrader.id);
  const TXmlNode stored = Settings().Layouts().Find({}, true);
  stored.AppendElement("Desktop");
  const TXmlNode sheet = stored.AppendElement("Board").AppendElement("Sheets").AppendElement("Sheet");
  sheet.SetAttr("Name", "Mine");
  const TXmlNode iterations = sheet.AppendElement("Table");
  iterations.SetAttr("Code", "AlgoOrderIters");
  const TXmlNode pattern = iterations.AppendElement("Template");
  pattern.SetAttr("Order", "NOPE");
  for (const char* column : {"NOPE", "ALGOITERATIONNO", "NOPE.TEXT", "STATUS.NOPE", "PLANNEDQUANTITY"})
    pattern.AppendElement("Column").SetAttr("Name", column);
  sheet.AppendElement("Table").SetAttr("Code", "Orders");
  sheet.AppendElement("Table").SetAttr("Code", "NoSuchTable");
  Settings().Layouts().Save();
  Settings().SetUserID({});
  // The algo session comes a moment after the desktop, as it does over a slow link: the window meets its table only
  // then.
  Simulator.Algo().Inject(simulator::Fault::Stall(std::chrono::seconds(2)).On(simulator::Request::Logon));

  LogOn();

  ASSERT_TRUE(WaitFor([&] { return Algo->Connected(); }));
  TfrBaseBrowse* window = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (TfrBaseChild* child : Main->MDIManager().Children()) {
      if (child->LayoutCode() == "AlgoOrderIters" && child->Frame()->Layer()->Caption() == "Mine")
        window = dynamic_cast<TfrBaseBrowse*>(child);
    }
    return window && window->GetGridView();
  }));
  EXPECT_TRUE(WindowCodes().contains("Orders")) << WindowCodes().join(", ").toStdString();
  QStringList shown;
  for (const TVynGridColumn* column : Child<TVynGrid>(window, "Grid")->Columns().Items()) {
    if (column->Visible()) shown << column->Mapping();
  }
  EXPECT_EQ(shown, QStringList({"ALGOITERATIONNO", "PLANNEDQUANTITY"}));
  Settle();
  EXPECT_THAT(TakeErrors(), IsEmpty());
  // A window that can't come back at all is named once, with the file that keeps the desktop, whose long name reads
  // whole wherever the message wraps it.
  const QStringList told = Modals.Texts().filter("could not be opened");
  ASSERT_EQ(told.size(), 1) << Modals.Texts().join("\n").toStdString();
  EXPECT_THAT(told.front().toStdString(),
              HasSubstr("“" + QDir::toNativeSeparators(Settings().Layouts().FullName()).toStdString() + "”"));
  EXPECT_THAT(told.front().toStdString(), HasSubstr("Table “NoSuchTable”"));
}

TEST_F(AlgoSession, AnOperatorSuspendsAFirmOfTheAlgoSystemFromItsRowAndWithdrawsAUsersOrders) {
  Connect();
  EnterTraderTwap();
  TfrBaseBrowse* firms = OperatorOpensAt("AlgoFirms", {{"FIRMID", "HRBR00200000"}});
  ASSERT_TRUE(firms);
  // An active firm can only be suspended.
  Main->UpdateActions();
  EXPECT_TRUE(Algo->AlgoFirmSusp->isEnabled());
  EXPECT_FALSE(Algo->AlgoFirmUnsusp->isEnabled());
  Modals.Answer(mrYes);
  ChooseFromRowMenu(firms, "Suspend Firm");
  ASSERT_TRUE(WaitFor([&] { return !Simulator.Transactions("OPR_FIRM_SUSP").empty(); }));
  EXPECT_EQ(Simulator.Select("ALGO_FIRMS", {{"FIRMID", "HRBR00200000"}}).at(0).at("STATUS"), "S");
  EXPECT_THAT(Modals.Texts().join(u'\n').toStdString(), HasSubstr("suspend \"Harbour Brokers\" (HRBR00200000) firm?"))
      << "the question names the firm once";
  // A suspended one only unsuspended, once its row says so.
  EXPECT_TRUE(WaitFor([&] {
    Main->UpdateActions();
    return Algo->AlgoFirmUnsusp->isEnabled() && !Algo->AlgoFirmSusp->isEnabled();
  }));

  auto* users = dynamic_cast<TfrBaseBrowse*>(OpenTable("AlgoUsers"));
  ASSERT_TRUE(WaitFor([&] { return Focus({{"USERID", simulator::kTrader.id}}); }));
  Modals.Answer(mrYes);
  ChooseFromRowMenu(users, "Withdraw User's");
  ASSERT_TRUE(WaitFor([&] { return Status() == "W"; }));
  EXPECT_EQ(Simulator.Transactions("WD_ALGOORDERS").at(0).params.at("USER"), simulator::kTrader.id);
}

TEST_F(AlgoSession, AnOperatorReadsThePriceStepsOfTheAlgoInstrumentsInTheirOwnDecimals) {
  Connect();
  TfrBaseBrowse* instruments = OperatorOpensAt("AlgoSecs", {{"SECCODE", "USDRUB_TOM"}});
  ASSERT_TRUE(instruments);
  EXPECT_EQ(CellText(instruments, "SECCODE", "USDRUB_TOM", "MINSTEP"), "0.0025");
  EXPECT_EQ(CellText(instruments, "SECCODE", "CNYRUB_TOM", "MINSTEP"), "0.0005");
}

TEST_F(AlgoSession, AnOperatorReadsTheEventsOfTheAlgoTradingTimesByName) {
  Connect();
  TfrBaseBrowse* times = OperatorOpensAt("AlgoTradeTime", {{"EVENTTYPE", "O"}});
  ASSERT_TRUE(times);
  // The column shows the text that the interface names the value by.
  const TVynGridColumn* event = times->Grid->Columns().Find("EVENTTYPE.TEXT");
  ASSERT_TRUE(event);
  EXPECT_EQ(times->Grid->GetCellText({event->Index(), times->Grid->Current().y()}), "Opening");
}

TEST_F(AlgoSession, AnOperatorWithdrawsTheAlgoOrdersOfTheWholeMarket) {
  Connect();
  EnterTraderTwap();
  EnterTraderTwap();
  Simulator.Execute(simulator::kRival.id, "ALGO_ALGOORDER_TWAP",
                    {{"SECBOARD", "DVNQ"},
                     {"SECCODE", "USDRUB_TOM"},
                     {"BUYSELL", "S"},
                     {"QUANTITY", "4"},
                     {"ACCOUNT", simulator::kRival.account},
                     {"MKTLIMIT", "M"},
                     {"STARTENTRYTYPE", "C"},
                     {"STOPTIME", "235959"},
                     {"INTERVALENTRYTYPE", "N"},
                     {"ORDERSCOUNT", "2"}});
  LogOn(simulator::kOperator);
  ASSERT_TRUE(WaitFor([&] { return Algo->Connected(); }));
  auto* orders = dynamic_cast<TfrBaseBrowse*>(OpenTable("AlgoOrders"));
  ASSERT_TRUE(orders);
  ASSERT_TRUE(WaitFor([&] { return orders->Grid->RowCount() == 3; }));

  QString asked;
  Modals.Drive([&](TForm& confirmation) {
    asked = VisibleTexts(&confirmation).join('\n');
    if (auto* check = confirmation.findChild<QCheckBox*>("DoubleCheck"); check && check->isVisible()) Click(check);
    Click(&confirmation, "Ok");
  });
  // It stands in the menu of the algo system, not in the row menu of the orders.
  Main->UpdateActions();
  ASSERT_TRUE(Algo->AlgoOrderWdAllGroup->isEnabled());
  EXPECT_FALSE(VisibleItems(OpenRowMenu(orders)).contains("AlgoOrderWdAllGroup"));
  Press(QApplication::activePopupWidget(), "Escape");
  Algo->AlgoOrderWdAllGroup->trigger();

  ASSERT_TRUE(WaitFor([&] { return !Simulator.Transactions("WD_ALGOORDERS").empty(); }));
  EXPECT_THAT(asked.toStdString(), HasSubstr("WITHDRAW ALL ORDER ALGO-PACKETS ON THE MARKET"));
  EXPECT_EQ(Simulator.Transactions("WD_ALGOORDERS").at(0).params.at("USER"), "");
  EXPECT_TRUE(WaitFor([&] { return Simulator.Select("ALGO_ALGOORDERS", {{"STATUS", "W"}}).size() == 3; }));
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
