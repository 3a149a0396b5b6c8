#pragma once

#include <map>
#include <string>
#include <vector>

#include <QTime>
#include <QTimeEdit>

#include "plugins/algo/AlgoModule.h"
#include "plugins/algo/AlgoOrderDialog.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {

using namespace test;
using namespace testing;

/// A TWAP order of the practice trader, as the exchange's algo system takes it: a market buy of 4 lots in two child
/// orders from now to the end of the day, unless `terms` say otherwise.
inline simulator::TextRecord TraderTwap(const simulator::TextRecord& terms = {}) {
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
  return order;
}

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

  /// Has the exchange take a TWAP order of the practice trader (`TraderTwap`).
  void EnterTraderTwap(const simulator::TextRecord& terms = {}) {
    Simulator.Execute(simulator::kTrader.id, "ALGO_ALGOORDER_TWAP", TraderTwap(terms));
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

  /// Enters a TWAP order filled as `fill` says, the dialog gone while the order is on its way to the exchange (as the
  /// trader may close it once the trading session is lost), and the exchange refuses it: the refusal is told over the
  /// main window. Its message, and on the next line what follows it.
  std::string RefusedOnceTheDialogHasClosed(const std::function<void(TdlgTransAlgoOrder&)>& fill) {
    ScriptedPrompts prompts;
    simulator::Gateway& algo = Simulator.Algo();
    const int sent = algo.Count(simulator::Request::Transaction);
    algo.Inject(simulator::Fault::Stall().On(simulator::Request::Transaction));
    EnterTwap(fill, [&](TdlgTransAlgoOrder& dialog) {
      // The stall holds only a request that has come: one resumed before it came would stall once it does.
      EXPECT_TRUE(algo.WaitFor(simulator::Request::Transaction, sent + 1));
      dialog.Release();
      algo.Resume();
    });
    Modals.Answer(mrYes);
    ChooseFromRowMenu(Secs, Algo->AlgoOrderFromToolbarTWAP->text());
    if (!WaitFor([&] { return prompts.Shown.size() == 1; })) return "no single message";
    return (prompts.Shown[0].message + '\n' + prompts.Shown[0].content).toStdString();
  }

  /// Confirms the order ahead, opens the TWAP dialog from the instrument's row menu item `item` and waits until the
  /// exchange has the one TWAP order: false when none came.
  [[nodiscard]] bool SentFromTheRowMenu(const QString& item = "Enter TWAP Order Algo-packet...") {
    Modals.Answer(mrYes);
    ChooseFromRowMenu(Secs, item);
    return WaitFor([&] { return Simulator.Transactions("ALGOORDER_TWAP").size() == 1; });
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

}  // namespace salvent
