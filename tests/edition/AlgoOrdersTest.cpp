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
#include "tests/edition/support/AlgoSession.h"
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

}  // namespace
}  // namespace salvent
