#include <QMenuBar>

#include <gmock/gmock.h>

#include "plugins/algo/AlgoFormat.h"
#include "plugins/algo/AlgoModule.h"
#include "plugins/algo/AlgoOrderDialog.h"
#include "tests/store/support/TestTable.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/toolkit/images/ImageIndex.h"

namespace salvent {
namespace {

class AlgoModule : public test::ShellTest {
protected:
  AlgoModule() { Module = Create<TmdlAlgo>(); }

  void Configure() {
    Module->Client()->RegisterConnectParam("Host", "127.0.0.1:1");
    Module->Client()->RegisterConnectParam("Server", "PRACTICE");
  }

  TmdlAlgo* Module;
};

TEST_F(AlgoModule, LogsOnToTheAlgoInterfaceWithAMenuBeforeTools) {
  Start();
  EXPECT_EQ(Module->Client()->ID(), "ALGO");
  QStringList bar;
  for (const QAction* item : Main->MainMenu->actions()) {
    if (item->menu()) bar.append(item->menu()->objectName());
  }
  EXPECT_EQ(bar.indexOf("AlgoMenu") + 1, bar.indexOf("ToolsMenu"));
  QStringList items;
  for (const QAction* item : Module->SubMenu()->actions()) {
    items.append(item->isSeparator() ? "-" : item->menu() ? item->menu()->objectName() : item->objectName());
  }
  EXPECT_EQ(items.join(' ').toStdString(),
            "AlgoOrderActionsMenu AlgoOrderEnterTWAP AlgoOrderSWAPEnterTWAP - AlgoOrderEdit AlgoOrderCopy AlgoOrderWd "
            "AlgoOrderWdOwn "
            "AlgoOrderWdUser AlgoOrderWdAllGroup - miFirmAdmin miUserAdmin - AlgoOrders AlgoOrderIters - AlgoSecs "
            "AlgoFirms AlgoUsers AlgoTradeTime");
  EXPECT_EQ(Module->SubMenu()->actions().front()->text(), "Order Algo-packet");
}

TEST_F(AlgoModule, OffersEachActionToItsRoles) {
  Start();
  Configure();
  EXPECT_EQ(Module->GetUserRole("Investor"), TVynActionRoles{apInvestor});
  struct Case {
    TAction* action;
    const char* role;
    bool accessible;
  };
  for (const Case& each : {Case{Module->AlgoOrders, "CentralBank", true},
                           {Module->AlgoOrderWd, "CentralBank", false},
                           {Module->AlgoOrderWd, "Trader", true},
                           {Module->AlgoOrderWdAll, "Trader", true},
                           {Module->AlgoOrderWdAllAdmin, "Trader", false},
                           {Module->AlgoOrderWdAllAdmin, "ClearAdmin", true},
                           {Module->AlgoFirmSusp, "ClearAdmin", false},
                           {Module->AlgoUserSusp, "Davuzi", true},
                           {Module->AlgoSecs, "Trader", false},
                           {Module->AlgoOrders, "Investor", false}}) {
    EXPECT_EQ(Module->ActionAccessible(*each.action, each.role), each.accessible)
        << each.action->objectName().toStdString() << " " << each.role;
  }
}

TEST(AlgoStatus, ShowsWaitingAndPausedOrdersAndIterationsByTheirOwnLetters) {
  TestTable rows("N key, STATUS", {{1, "I"}, {2, "L"}, {3, "P"}, {4, "O"}, {5, "M"}, {6, "Z"}});
  const TAlgoOrderStatusRenderer orders;
  const TAlgoIterStatusRenderer iterations;
  struct Case {
    int row;
    int order;
    int iteration;
  };
  for (const Case& each : {Case{1, riWaiting, -1},
                           {2, riPaused, riPaused},
                           {3, -1, riWaiting},
                           {4, riActive, riActive},
                           {5, riMatched, riMatched},
                           {6, -1, -1}}) {
    EXPECT_EQ(orders.GetImageIndex(rows.Column("STATUS"), rows.Row(each.row)), each.order) << each.row;
    EXPECT_EQ(iterations.GetImageIndex(rows.Column("STATUS"), rows.Row(each.row)), each.iteration) << each.row;
  }
}

TEST(TwapDialog, IsThatOfSwapsForASwapAndNoneForAnUnknownInstrument) {
  EXPECT_EQ(TmdlAlgo::GetTwapDialogClass(u'W'), &ClassOf<TdlgTransAlgoOrderSwap>());
  EXPECT_EQ(TmdlAlgo::GetTwapDialogClass(u'C'), &ClassOf<TdlgTransAlgoOrder>());
  EXPECT_EQ(TmdlAlgo::GetTwapDialogClass(u'?'), nullptr);
}

TEST(TwapDialog, ShowsARefusalWithoutItsErrorPrefixes) {
  struct Case {
    const char* reply;
    const char* shown;
  };
  for (const Case& each : {Case{"  ERROR:  ОШИБКА: (307) Too far  ", "(307) Too far"},
                           {"error: (307) Too far", "(307) Too far"},
                           {"ОШИБКА:Too far", "Too far"},
                           {"Too far ERROR:", "Too far ERROR:"},
                           {"ОШИБКА: ERROR: Too far", "ERROR: Too far"}}) {
    EXPECT_EQ(TdlgTransAlgoOrder::StripPrefix(QString::fromUtf8(each.reply)).toStdString(), each.shown) << each.reply;
  }
}

TEST(TwapDialog, TakesAStoredTimeForPassedWhenItIsNoLaterThanNowWhateverTheDate) {
  const TDateTime noon = 46000.5;
  struct Case {
    Variant stored;
    bool elapsed;
  };
  for (const Case& each : {Case{Variant::Date(0.25), true},
                           {Variant::Date(0.5), true},
                           {Variant::Date(0.75), false},
                           {Variant::Date(45000.25), true},
                           {Variant::Date(47000.75), false},
                           {Variant("0.25"), true},
                           {Variant("10:00"), false},
                           {Variant(Null), false},
                           {Variant(), false}}) {
    EXPECT_EQ(TdlgTransAlgoOrder::TimeElapsed(each.stored, noon), each.elapsed) << VarToStr(each.stored).toStdString();
  }
}

}  // namespace
}  // namespace salvent
