#include <random>
#include <set>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "engine/executor/LostReplies.h"
#include "engine/executor/QelExecutor.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/session/JobQueue.h"
#include "engine/session/QelClient.h"
#include "engine/session/TransactionResult.h"
#include "risk/calculator/Money.h"
#include "risk/positions/OrderRisk.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "tests/edition/support/EditionTest.h"
#include "ui/desktop/windows/BaseChild.h"
#include "ui/framework/mdi/MDIFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// How long a run is and how it goes: SALVENT_SOAK_STEPS (40 by default, a few seconds) and SALVENT_SOAK_SEED. A seed
/// names one sequence of actions; which order a withdrawal finds and which request a cut strikes follow the timing.
/// In the default run a cut waits for an order that finds its link already dropped, so the order's resend breaks and
/// the server is given up once; every run ends with one more give-up.
struct TSoakRun {
  static TSoakRun FromEnvironment() {
    const auto number = [](const char* name, int fallback) {
      bool ok = false;
      const int value = qEnvironmentVariableIntValue(name, &ok);
      return ok ? value : fallback;
    };
    return {.Steps = number("SALVENT_SOAK_STEPS", 40), .Seed = static_cast<unsigned>(number("SALVENT_SOAK_SEED", 4))};
  }

  int Steps;
  unsigned Seed;
};

const QStringList Windows = {"Orders",    "Trades", "Orderbook", "Positions",
                             "AllTrades", "Secs",   "Negdeals",  "TransferOrders"};

/// What the terminal was told of an order.
struct TAnswer {
  bool Success;
  TQELResult Code;
  bool Unknown;     ///< It may have run, and the terminal is to find out.
  int TransNo = 0;  ///< Its row of the transaction log.
};

class Soak : public EditionTest {
protected:
  /// Sends an order whose broker's reference tells it apart; its answer is kept by that reference.
  void SendOrder() {
    const QString reference = QString("SOAK%1").arg(++fSent);
    TVynParams params{{"ACCOUNT", simulator::kTrader.account},
                      {"BUYSELL", Pick(2) == 0 ? "B" : "S"},
                      {"MKTLIMIT", "L"},
                      {"SPLITFLAG", "S"},
                      {"PRICEYIELDENTERTYPE", "P"},
                      {"SECBOARD", "DVNQ"},
                      {"SECCODE", "USDRUB_TOM"},
                      {"PRICE", 92.5 + 0.25 * (Pick(9) - 4)},
                      {"QUANTITY", 1 + Pick(5)},
                      {"BROKERREF", reference}};
    SizeByTheLimit(params);
    Main->UlmarManager().Execute("ORDER", params,
                                 {Main.Get(), [this, reference](TKelmaJob& job) {
                                    const TVynRecord* logged = job.As<TKelmaExecuteJob>().TransLogRow();
                                    fAnswers[reference] = {job.Success, job.ErrorCode, OutcomeUnknown(job),
                                                           logged ? logged->AsInteger("TRANSNO") : 0};
                                  }});
  }

  /// Asks the single limit about the order, as the order dialog does; the answer must be one that the limit allows.
  void SizeByTheLimit(TVynParams params) {
    IOrderRisk* risk = OrderRisk();
    if (!risk || !risk->Ready()) return;
    params.Add("FIRMID", simulator::kTrader.firm);
    auto order = risk->CreateOrder(params);
    ASSERT_TRUE(order);
    std::int64_t qty = 0;
    EXPECT_TRUE(risk->CalculateMaxOrderQty(nullptr, *order, qty));
    if (qty == MAX_QTY || qty == 0) return;
    order->Qty = qty;
    TOrderLimits limits;
    if (risk->CalculateOrderSingleLimit(nullptr, *order, limits)) EXPECT_GE(limits.Planned, -1e-6);
    ++fSized;
  }

  /// A deal offered to Harbour, which accepts it a second later, or a transfer of dollars between the trader's two
  /// accounts, told apart by its broker's reference; or a withdrawal of orders or deals by a condition, which the
  /// exchange refuses when it picks none.
  void SendDealOrTransfer() {
    const int kind = Pick(4);
    const QString side = Pick(2) == 0 ? "B" : "S";
    const TKelmaJobDoneEvent ignored{Main.Get(), [](TKelmaJob&) {}};
    if (kind == 0) {
      Main->UlmarManager().Execute("NEGDEAL",
                                   TVynParams{{"SECBOARD", "CNGD"},
                                              {"SECCODE", "USDRUB_TOM"},
                                              {"BUYSELL", side},
                                              {"PRICE", 92.5},
                                              {"QUANTITY", 1 + Pick(5)},
                                              {"CPFIRMID", simulator::kRival.firm},
                                              {"ACCOUNT", simulator::kTrader.account},
                                              {"BROKERREF", QString("SOAKD%1").arg(++fDeals)}},
                                   ignored);
    } else if (kind == 1) {
      Main->UlmarManager().Execute("COMPLEX_TRANSFER",
                                   TVynParams{{"SECBOARD", "TRAN"},
                                              {"SECCODE", "USD"},
                                              {"BUYSELL", side},
                                              {"VALUE", 10 * (1 + Pick(5))},
                                              {"TRANSFERTYPE", "F"},
                                              {"ACCOUNT", simulator::kTrader.account},
                                              {"CPACCOUNT", "NRTH001CURR1"},
                                              {"BROKERREF", QString("SOAKT%1").arg(++fTransfers)}},
                                   ignored);
    } else if (kind == 2) {
      ++fConditions["WD_ORDERS"];
      Main->UlmarManager().Execute("WD_ORDERS",
                                   TVynParams{{"SECBOARD", "DVNQ"},
                                              {"SECCODE", "USDRUB_TOM"},
                                              {"BUYSELL", side},
                                              {"CONDITION", side == "B" ? "<" : ">"},
                                              {"PRICE", side == "B" ? 92.0 : 93.0}},
                                   ignored);
    } else {
      ++fConditions["WD_NEGDEAL"];
      Main->UlmarManager().Execute("WD_NEGDEAL", TVynParams{{"SENTRECV", "S"}, {"BUYSELL", side}, {"BOARDID", "CNGD"}},
                                   ignored);
    }
  }

  /// Each order is withdrawn once at most, so that a withdrawal that ran twice shows.
  void WithdrawAnOrder() {
    const std::uint32_t draw = fRandom();
    std::vector<std::string> active;
    for (const simulator::TextRecord& order : Simulator.Select("ORDERS", {{"FIRMID", simulator::kTrader.firm}})) {
      if (order.at("STATUS") == "O" && !fWithdrawn.contains(order.at("ORDERNO"))) active.push_back(order.at("ORDERNO"));
    }
    if (active.empty()) return;
    const std::string& number = active[draw % active.size()];
    fWithdrawn.insert(number);
    Main->UlmarManager().Execute("WD_ORDER", TVynParams{{"ORDERNO", QString::fromStdString(number)}},
                                 {Main.Get(), [](TKelmaJob&) {}});
  }

  /// As from the instruments' window, which the commands that need an instrument are offered from. False when the
  /// command isn't offered by then.
  bool Open(const QString& window) {
    Main->FindAction("Secs")->Execute();
    TAction* action = Main->FindAction(window);
    if (!WaitFor(
            [&] {
              Main->UpdateActions();
              return action->isEnabled();
            },
            2000)) {
      return false;
    }
    action->Execute();
    return true;
  }

  void OpenOrCloseAWindow() {
    const bool close = Pick(2) == 0;
    const std::uint32_t draw = fRandom();
    std::vector<TfrBaseChild*> open;
    for (const auto& child : Main->MDIManager().Children()) {
      if (child) open.push_back(child);
    }
    if (close && !open.empty()) {
      open[draw % open.size()]->Frame()->Close();
    } else {
      (void)Open(Windows[static_cast<int>(draw % Windows.size())]);
    }
  }

  void CutTheLink() {
    if (Pick(2) == 0) {
      Simulator.Trading().DropLinks();
    } else {
      // The next order runs, and its answer is lost with the link.
      Simulator.Trading().Inject(simulator::Fault::DropAfter().On(simulator::Request::Transaction));
      SendOrder();
    }
  }

  /// A terminal that has given the server up keeps its windows offline; the trader logs on again. A cut is mended by
  /// the client library: it reconnects, logs on again and sends the interrupted request once more. The server is
  /// given up only when that request breaks again, struck by a second cut (a fault waiting for the next order, or
  /// links dropped meanwhile), and the gateway counts each such time.
  void Recover() {
    if (!Main->Session.OfflineMode) return;
    ++fGivenUp;
    EXPECT_TRUE(Main->UlmarManager().Principal().ErrorMessage().startsWith(QString("(%1)").arg(QEL_TOOSLOW)))
        << Main->UlmarManager().Principal().ErrorMessage().toStdString();
    LogOff();
    LogOnAndLoad();
  }

  /// Every kind of step draws the same random numbers whatever it finds, so that a seed names one run of steps.
  void Step() {
    Recover();
    const int choice = Pick(100);
    if (choice < 35) {
      SendOrder();
    } else if (choice < 45) {
      SendDealOrTransfer();
    } else if (choice < 55) {
      WithdrawAnOrder();
    } else if (choice < 75) {
      OpenOrCloseAWindow();
    } else if (choice < 90) {
      Simulator.Step(1 + Pick(30));
    } else if (choice < 97) {
      CutTheLink();
    } else {
      LogOnAgain();
    }
    // Now and then the terminal catches up before the next step; else the steps pile up on its queue.
    if (Pick(3) == 0) (void)WaitFor([this] { return Main->UlmarManager().PendingJobCount() == 0; }, 2000);
    Settle();
  }

  /// Cuts the link under an order and under its resend, so that the server is given up as the run ends. Unless the
  /// terminal is let finish, that comes while the tables are compared, and the trader never logs on again.
  void EndWithALostAnswer() {
    using simulator::Fault;
    using simulator::Request;
    ASSERT_TRUE(WaitFor([this] { return CaughtUp(); }, 30'000)) << SessionsState();
    const int sent = Simulator.Trading().Count(Request::Transaction);
    for (int cut = 0; cut < 2; ++cut) Simulator.Trading().Inject(Fault::DropAfter().On(Request::Transaction));
    SendOrder();
    // Both cuts have struck, or the second found nothing to strike before the server was given up.
    ASSERT_TRUE(WaitFor(
        [&] {
          return Simulator.Trading().Count(Request::Transaction) >= sent + 2 ||
                 Main->UlmarManager().State() != kcsConnected;
        },
        30'000))
        << SessionsState();
  }

  /// Also waits for the single limit's tables, as a trader would before the first order. Cuts that still wait for an
  /// order may give the server up meanwhile.
  void LogOnAndLoad() {
    LogOn();
    ASSERT_TRUE(WaitFor([this] { return Main->Session.OfflineMode || (OrderRisk() && OrderRisk()->Ready()); }, 30'000))
        << SessionsState();
    Recover();
  }

  /// The trader logs off and on again. A cut that breaks a resent request before the logoff's turn gives the server
  /// up instead.
  void LogOnAgain() {
    Action("Disconnect").Execute();
    ASSERT_TRUE(WaitFor([this] {
      return Main->Session.OfflineMode ||
             (Main->UlmarManager().State() == kcsDisconnected && Main->MainStore().Tables().Count() == 0);
    })) << SessionsState();
    if (Main->Session.OfflineMode) return Recover();
    LogOnAndLoad();
  }

  /// Whether the terminal is logged on and has done all that it was asked. It logs on again after a give-up.
  bool CaughtUp() {
    Recover();
    const TUlmarManager& manager = Main->UlmarManager();
    return manager.State() == kcsConnected && !manager.Principal().JobQueue().Waiting() &&
           manager.PendingJobCount() == 0;
  }

  /// For the message of a failure.
  std::string SessionsState() const {
    const TUlmarManager& manager = Main->UlmarManager();
    std::ostringstream text;
    text << "principal " << static_cast<int>(manager.Principal().State()) << ", refreshed " << manager.RefreshCount(0)
         << " large " << manager.LargeRefresh(0) << "; clearing " << static_cast<int>(manager.Clearing().State())
         << ", refreshed " << manager.RefreshCount(1) << " large " << manager.LargeRefresh(1) << "; offline "
         << Main->Session.OfflineMode << ", tables " << Main->MainStore().Tables().Count() << ", jobs "
         << manager.PendingJobCount() << ", " << Modals.LastText().toStdString();
    return text.str();
  }

  int Pick(int count) { return std::uniform_int_distribution(0, count - 1)(fRandom); }

  /// Rows of the terminal's table and of the simulator's, in the same form; a row that is there twice shows.
  std::multiset<std::string> TerminalRows(const char* table, const std::vector<const char*>& columns) const {
    std::multiset<std::string> rows;
    const TVynTable* found = Main->MainStore().Tables().Find(table);
    if (!found) return rows;
    for (const TVynRecord* row : found->Records()) {
      if (row->AsString("FIRMID") != simulator::kTrader.firm) continue;
      std::string text;
      for (const char* column : columns) text += row->AsString(column).toStdString() + ' ';
      rows.insert(text);
    }
    return rows;
  }
  std::multiset<std::string> SimulatorRows(const char* table, const std::vector<const char*>& columns) {
    std::multiset<std::string> rows;
    for (const simulator::TextRecord& row : Simulator.Select(table, {{"FIRMID", simulator::kTrader.firm}})) {
      std::string text;
      for (const char* column : columns) text += row.at(column) + ' ';
      rows.insert(text);
    }
    return rows;
  }

  static std::string Difference(const std::multiset<std::string>& terminal,
                                const std::multiset<std::string>& exchange) {
    std::string text;
    const auto list = [&text](const auto& rows, const auto& others, const char* where) {
      std::vector<std::string> extra;
      std::ranges::set_difference(rows, others, std::back_inserter(extra));
      for (const std::string& row : extra) text += where + row + '\n';
    };
    list(terminal, exchange, "only in the terminal: ");
    list(exchange, terminal, "only at the exchange: ");
    return text;
  }

  std::mt19937 fRandom;
  int fSent = 0;
  int fSized = 0;
  int fGivenUp = 0;
  std::map<QString, TAnswer> fAnswers;
  std::set<std::string> fWithdrawn;
  int fDeals = 0;
  int fTransfers = 0;
  std::map<std::string, int> fConditions;
};

TEST_F(Soak, RandomTradingLeavesTheTerminalAndTheExchangeAgreeing) {
  const TSoakRun run = TSoakRun::FromEnvironment();
  const auto start = std::chrono::steady_clock::now();
  fRandom.seed(run.Seed);
  LogOnAndLoad();
  for (int step = 0; step < run.Steps; ++step) {
    Step();
    if (HasFatalFailure()) return;
  }
  EndWithALostAnswer();
  if (HasFatalFailure()) return;
  // A cut that waits for the next order would strike a request of the comparison below.
  Simulator.Trading().ClearFaults();

  // The terminal finishes what it was asked, giving the server up if a cut struck that, and the trader logs on again;
  // then the windows that show the orders, trades, deals and transfers keep their tables loaded.
  ASSERT_TRUE(WaitFor([this] { return CaughtUp(); }, 30'000)) << SessionsState();
  for (const char* window : {"Orders", "Trades", "Negdeals", "TransferOrders"})
    ASSERT_TRUE(Open(window)) << window << ": " << SessionsState();

  const std::vector<const char*> orderColumns = {"ORDERNO",  "STATUS",  "BUYSELL",  "PRICE",
                                                 "QUANTITY", "BALANCE", "BROKERREF"};
  const std::vector<const char*> tradeColumns = {"TRADENO", "ORDERNO", "BUYSELL", "PRICE", "QUANTITY"};
  const std::vector<const char*> dealColumns = {"DEALNO", "STATUS", "BUYSELL", "PRICE", "QUANTITY", "BROKERREF"};
  const std::vector<const char*> transferColumns = {"TRANSFERNO", "KIND", "BUYSELL", "ACCOUNT", "CPACCOUNT"};
  const auto same = [&](const char* table, const std::vector<const char*>& columns) {
    return TerminalRows(table, columns) == SimulatorRows(table, columns);
  };
  ASSERT_TRUE(WaitFor(
      [&] {
        return CaughtUp() && Main->UlmarManager().Principal().Executor().LostReplies().Empty() &&
               same("ORDERS", orderColumns) && same("TRADES", tradeColumns) && same("NEGDEALS", dealColumns) &&
               same("SECTRANSFERS", transferColumns);
      },
      30'000))
      << Difference(TerminalRows("ORDERS", orderColumns), SimulatorRows("ORDERS", orderColumns))
      << Difference(TerminalRows("TRADES", tradeColumns), SimulatorRows("TRADES", tradeColumns))
      << Difference(TerminalRows("NEGDEALS", dealColumns), SimulatorRows("NEGDEALS", dealColumns))
      << Difference(TerminalRows("SECTRANSFERS", transferColumns), SimulatorRows("SECTRANSFERS", transferColumns));

  EXPECT_EQ(fGivenUp, Simulator.Trading().BrokenResends());

  // No order ran twice, and each ran as the terminal was told: accepted, refused, or not at all when it never left
  // the terminal. Only an order whose answer was lost with the link may have run either way.
  std::map<std::string, std::vector<bool>> runs;
  for (const simulator::ReceivedTransaction& order : Simulator.Transactions("ORDER")) {
    // It goes as the client code, a slash and the reference.
    const std::string& sent = order.params.at("BROKERREF");
    runs[sent.substr(sent.rfind('/') + 1)].push_back(order.accepted);
  }
  for (const auto& [reference, outcomes] : runs) EXPECT_THAT(outcomes, SizeIs(1)) << reference << " ran";
  int accepted = 0, refused = 0, unanswered = 0, unknown = 0;
  const TVynTable& log = Main->UlmarManager().Principal().Executor().TransLog();
  std::map<TQELResult, int> failures;
  for (int number = 1; number <= fSent; ++number) {
    const std::string reference = "SOAK" + std::to_string(number);
    const std::vector<bool> outcomes = runs.contains(reference) ? runs.at(reference) : std::vector<bool>{};
    const auto answer = fAnswers.find(QString::fromStdString(reference));
    const TQELResult code = answer == fAnswers.end() ? QEL_OK : answer->second.Code;
    if (answer == fAnswers.end()) {
      ++unanswered;
      EXPECT_THAT(outcomes, IsEmpty()) << reference << " was dropped unanswered";
    } else if (answer->second.Success) {
      ++accepted;
      EXPECT_THAT(outcomes, ElementsAre(true)) << reference;
    } else if (answer->second.Unknown) {
      ++unknown;
      EXPECT_THAT(outcomes, SizeIs(Le(1u))) << reference;
      // Once the session was back, the terminal told from the orders whether it had run.
      const TVynRecord* logged = log.Records().Find({answer->second.TransNo});
      EXPECT_EQ(logged ? logged->AsString("STATUS").toStdString() : "no row", outcomes.empty() ? "N" : "Y")
          << reference << " failed with " << code;
    } else if (code == QEL_TSREJECTED || code == QEL_TSERROR) {
      ++refused;
      EXPECT_THAT(outcomes, ElementsAre(false)) << reference;
    } else {
      ++failures[code];
      EXPECT_THAT(outcomes, IsEmpty()) << reference << " failed with " << code;
    }
  }
  std::map<std::string, int> withdrawals;
  for (const simulator::ReceivedTransaction& withdrawal : Simulator.Transactions("WD_ORDER"))
    ++withdrawals[withdrawal.params.at("ORDERNO")];
  for (const auto& [number, count] : withdrawals) EXPECT_EQ(count, 1) << "order " << number << " withdrawn";
  // Deals and transfers ran once at most each, and no withdrawal by condition ran more often than it was sent.
  std::map<std::string, int> others;
  for (const char* name : {"NEGDEAL", "COMPLEX_TRANSFER"}) {
    for (const simulator::ReceivedTransaction& sent : Simulator.Transactions(name)) {
      const std::string& reference = sent.params.at("BROKERREF");
      ++others[reference.substr(reference.rfind('/') + 1)];
    }
  }
  for (const auto& [reference, count] : others) EXPECT_EQ(count, 1) << reference << " ran";
  for (const auto& [name, count] : fConditions) EXPECT_LE(Simulator.Transactions(name).size(), size_t(count)) << name;

  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  std::string failed;
  for (const auto& [code, count] : failures)
    failed += ", " + std::to_string(count) + " failed with " + std::to_string(code);
  std::cout << "[ soak ] seed " << run.Seed << ", " << run.Steps << " steps, " << seconds.count() << " s: " << fSent
            << " orders sent, " << runs.size() << " run; " << accepted << " accepted, " << refused << " refused, "
            << unanswered << " unanswered, " << unknown << " whose answer was lost" << failed << "; " << fSized
            << " sized by the single limit, " << withdrawals.size() << " withdrawals, " << fDeals << " deals, "
            << fTransfers << " transfers, " << fConditions["WD_ORDERS"] + fConditions["WD_NEGDEAL"]
            << " withdrawals by condition, " << SimulatorRows("TRADES", tradeColumns).size() << " trades; "
            << Simulator.Trading().Count(simulator::Request::Relogon) << " reconnects, " << fGivenUp
            << " times the server was given up\n";
}

}  // namespace
}  // namespace salvent
