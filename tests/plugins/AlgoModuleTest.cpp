#include <QMenuBar>

#include <gmock/gmock.h>

#include "plugins/algo/AlgoModule.h"
#include "tests/ui/shell/support/ShellTest.h"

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
  for (const QAction* item : Module->SubMenu()->actions()) items.append(item->isSeparator() ? "-" : item->objectName());
  EXPECT_EQ(items.join(' '),
            "AlgoOrderWd AlgoOrderWdOwn AlgoOrderWdUser AlgoOrderWdAllGroup - AlgoFirmSusp AlgoFirmUnsusp AlgoUserSusp "
            "AlgoUserUnsusp - AlgoOrders AlgoOrderIters - AlgoSecs AlgoFirms AlgoUsers AlgoTradeTime");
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

}  // namespace
}  // namespace salvent
