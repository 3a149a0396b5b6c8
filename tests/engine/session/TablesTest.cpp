#include <atomic>
#include <map>
#include <ranges>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include <gmock/gmock.h>

#include "engine/executor/QelExecutor.h"
#include "tests/engine/session/SessionTest.h"

namespace salvent {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

TVynParams Book(const QString& secCode) {
  return {{"SECBOARD", "DVNQ"}, {"SECCODE", secCode}, {"DEPTH", 5}};
}

TEST(Tables, StayEqualToTheExchangesWhileTheMarketRuns) {
  TestSession session({.exchange = {.rate = 2000, .pageBytes = 15000}});
  session.Simulator.Step(5000);
  const TVynTable& trades = session.Open("ALL_TRADES");
  ASSERT_TRUE(RunUntil([&, target = session.Simulator.Select("ALL_TRADES").size() + 100] {
    return std::cmp_greater(trades.Records().Count(), target);
  }));

  session.Simulator.SetRates(0);

  EXPECT_TRUE(RunUntil([&] { return HasAllTrades(session); }));
  EXPECT_TRUE(RunUntil([&] { return SameRows(session, "SECURITIES", {"BID", "OFFER", "LAST", "NUMTRADES"}); }));
}

/// Counts the passes of the event loop that put rows into a table, and what goes in in each of them. A pass ends
/// when the loop next serves the events posted: a mark posted with a pass's first row goes ahead of what that pass
/// posts for later, whatever the load of the machine, where a timer may wait behind a stream of posted events.
class PassLog : public QObject {
public:
  PassLog(TestSession& session, const QString& table, TUpdateReason reason) {
    TKelmaMessage* message = session->Market()->Tables.Find(table);
    message->AppendObserver(std::make_shared<TMessageObserver>(
        [=, this](TKelmaMessage*, TVynRecord*, TUpdateReason told, TUpdateMoment moment, std::uint32_t) {
          if (told != reason || moment != umAfter) return;
          if (!std::exchange(fMarked, true)) {
            QCoreApplication::postEvent(this, new QEvent(PassEnd), Qt::HighEventPriority);
          }
          ++Rows;
          ++RowsInPass[fPass];
          CountAfterPass[fPass] = message->VynTable->Records().Count();
        },
        false));
  }

  int Rows = 0;
  /// By pass, of those that had any.
  std::map<int, int> RowsInPass;
  std::map<int, int> CountAfterPass;

  int MostRowsInAPass() const { return std::ranges::max(RowsInPass | std::views::values); }

protected:
  bool event(QEvent* event) override {
    if (event->type() != PassEnd) return QObject::event(event);
    ++fPass;
    fMarked = false;
    return true;
  }

private:
  static constexpr QEvent::Type PassEnd = QEvent::User;
  int fPass = 0;
  bool fMarked = false;
};

TEST(Tables, TakeALongRefreshAPageAtATimeWithTheEventLoopBetweenAndComeOutTheSame) {
  constexpr int Rows = 2000;
  TestSession session({.exchange = {.loadSecurities = Rows, .pageBytes = 15000}});
  PassLog updates(session, "SECURITIES", urUpdate);

  session.Simulator.ChangeLoadRows(Rows);

  ASSERT_TRUE(RunUntil([&] { return updates.Rows >= Rows; }));
  EXPECT_GT(updates.RowsInPass.size(), 1U);
  EXPECT_TRUE(SameRows(session, "SECURITIES", {"BID", "OFFER", "LAST", "NUMTRADES"}));
}

TEST(Tables, TakeALongPageInPartsEachOnAPassOfItsOwnAndComeOutTheSame) {
  constexpr int Rows = 3000;
  std::atomic<int> reads = 0;
  TestSession session({.exchange = {.loadSecurities = Rows, .onRead = [&](const std::string& table) {
                                      if (table == "SECURITIES") ++reads;
                                    }}});
  PassLog updates(session, "SECURITIES", urUpdate);
  const int readsBefore = reads;

  session.Simulator.ChangeLoadRows(Rows);

  ASSERT_TRUE(RunUntil([&] { return updates.Rows >= Rows; }));
  // However many pages wait together, as they do on a slow machine, each goes in parts of 120 rows at most.
  EXPECT_GT(std::ssize(updates.RowsInPass), reads - readsBefore);
  EXPECT_LE(updates.MostRowsInAPass(), 120);
  EXPECT_TRUE(SameRows(session, "SECURITIES", {"BID", "OFFER", "LAST", "NUMTRADES"}));
}

TEST(Tables, TakeTheRestOfALoadWantedWholeInOnePassWhenItGoesOnInAPagedRefresh) {
  TestSession session({.exchange = {.pageBytes = 15000}});
  session.Simulator.Step(5000);
  const std::size_t trades = session.Simulator.Select("ALL_TRADES").size();
  PassLog inserts(session, "ALL_TRADES", urInsert);

  session.Open("ALL_TRADES");

  ASSERT_TRUE(RunUntil([&] { return HasAllTrades(session); }));
  // The load's first page, and then every row that its refresh brings, in one pass rather than a page at a time.
  ASSERT_GT(trades, 1000U);
  ASSERT_EQ(inserts.CountAfterPass.size(), 2U);
  EXPECT_LT(inserts.CountAfterPass.begin()->second, 1000);
  EXPECT_EQ(inserts.CountAfterPass.rbegin()->second, static_cast<int>(trades));
}

TEST(Tables, AreOpenedOnceForEachSetOfParameters) {
  TestSession session;
  const auto dollar = session.Load("EXT_ORDERBOOK", Book("USDRUB_TOM"));
  const auto again = session.Load("EXT_ORDERBOOK", Book("USDRUB_TOM"));
  const TTableHandle euro = session->ReloadTable(dollar->ViewId, Book("EURRUB_TOM"));

  EXPECT_TRUE(dollar->TEAccessed);
  EXPECT_FALSE(again->TEAccessed);
  EXPECT_EQ(again->ViewId, dollar->ViewId);
  EXPECT_EQ(session->GetOpenedTableParam(euro, "SECCODE").ToString(), "EURRUB_TOM");
  EXPECT_EQ(session->GetOpenedTableParam(dollar->ViewId, "DEPTH").ToInt(), 5);
  EXPECT_THROW(session->LoadTable("NO_SUCH_TABLE"), EQELError);
  EXPECT_THROW(session->LoadTable("nobody:ORDERS"), Exception);
}

TEST(Tables, TheHandleOfAClosedOpeningFindsNothing) {
  TestSession session;
  TQelExecutor& executor = session->Principal().Executor();
  const TTableHandle old = session.Load("EXT_ORDERBOOK", Book("USDRUB_TOM"))->ViewId;

  EXPECT_NE(executor.ReloadTable(old, nullptr, true), old);
  ASSERT_TRUE(RunUntil([&] { return !executor.OpenedTables().FindByID(old); }));

  EXPECT_TRUE(session->GetOpenedTableParam(old, "SECCODE").IsEmpty());
  EXPECT_EQ(session->ReloadTable(old, Book("EURRUB_TOM")), 0);
}

TEST(Tables, AreRefreshedOnlyWhileSomebodyLooks) {
  TestSession session;
  const TTableHandle handle = session.Load("ALL_TRADES")->ViewId;
  session.Simulator.Step(300);
  ASSERT_TRUE(RunUntil([&, before = session->RefreshCount(0)] { return session->RefreshCount(0) > before + 2; }));
  EXPECT_FALSE(HasAllTrades(session));

  session->NeedVynTable("ALL_TRADES")->GetDefaultView()->SetInfo(handle);

  EXPECT_TRUE(RunUntil([&] { return HasAllTrades(session); }));
}

TEST(Tables, AReloadKeepsTheOpeningAndDoublesNoRow) {
  TestSession session;
  session.Simulator.Step(300);
  const TTableHandle handle = session.Load("ALL_TRADES")->ViewId;

  const auto reload = session.Load("ALL_TRADES", {}, tltReload);

  EXPECT_TRUE(reload->TEAccessed);
  EXPECT_EQ(reload->ViewId, handle);
  EXPECT_TRUE(HasAllTrades(session));
}

TEST(Tables, FailWithATableThatTheyLookUp) {
  TestSession session({.logOn = false});
  session.Connect();
  session.Simulator.Trading().Inject(
      Fault::Refuse(simulator::Status::Ok, "No").On(Request::OpenTable).Times(Fault::kAlways));

  EXPECT_FALSE(session.Load("ORDERS")->Success);
  EXPECT_EQ(session->State(), kcsConnected);
}

TEST(Tables, AskedForAgainWhileTheirLoadIsRefusedAreAskedForOnceMore) {
  TestSession session;
  session.Simulator.Fail("ASSETS");
  const TVynTable& assets = *session->NeedVynTable("ASSETS");

  // The second request comes before the first one's refusal, as a window opened while the table loads would make it.
  session->LoadTable("ASSETS");
  session->LoadTable("ASSETS");

  EXPECT_TRUE(RunUntil([&] { return assets.Records().Count() > 0; }));
  EXPECT_EQ(assets.Records().Count(), std::ssize(session.Simulator.Select("ASSETS")));
}

TEST(Tables, AskedForAgainWhileTheirLoadIsRefusedForGoodAreToldOfTheRefusalOnce) {
  TestSession session;
  session.Simulator.Withhold("ASSETS");
  session->NeedVynTable("ASSETS");

  session->LoadTable("ASSETS");
  session->LoadTable("ASSETS");

  // The request that joined the refused load asks once more; its own refusal says nothing new to the user.
  const auto refused = [&] {
    return std::ranges::count_if(session.Jobs, [](const TKelmaJobPtr& job) {
      return job->JobType == kjtLoadTable && !job->Success && job->As<TKelmaLoadTableJob>().KelmaMsg->Name == "ASSETS";
    });
  };
  ASSERT_TRUE(RunUntil([&] { return refused() == 2; }));
  const auto shown = std::ranges::count_if(session.Jobs, [](const TKelmaJobPtr& job) {
    return job->JobType == kjtLoadTable && !job->Success && !job->Silent;
  });
  EXPECT_EQ(shown, 1);
}

TEST(Tables, AMalformedRefreshEndsTheSessionAndLeavesNoSnapshot) {
  ScriptedPrompts prompts;
  TestSession session;
  const TVynTable& securities = *session->NeedVynTable("SECURITIES");
  session.Simulator.Trading().Inject(Fault::CorruptData([](std::string& data) {
                                       // The first table's row count.
                                       data.replace(8, 4, "\xFF\xFF\x00\x00", 4);
                                     })
                                         .On(Request::Refresh)
                                         .Times(Fault::kAlways));
  session.Simulator.Step(100);

  ASSERT_TRUE(RunUntil([&] { return session->State() == kcsDisconnected; }));

  EXPECT_EQ(securities.Status(), vtsRegular);
  EXPECT_TRUE(session->Principal().FatalError());
  EXPECT_EQ(prompts.Shown.size(), 1);
  EXPECT_FALSE(QFile::exists(Settings().VynCacheFolder() + "Snapshot.bin"));
}

TEST(Tables, AnExternalFileComesInChunksUntilItEnds) {
  TestSession session({.exchange = {.externalFiles = {{"NEWS", std::string(25000, 'x')}}}});
  std::vector<qsizetype> chunks;

  session->Principal().Executor().LoadExtData(
      "SET", "NEWS", {&session, [&](TKelmaJob& job) { chunks.push_back(job.KelmaData.value().size()); }}, 0, 0, 30000);
  ASSERT_TRUE(RunUntil([&] { return chunks.size() == 4; }));
  session.Load("EXCHANGES", {}, tltReload);

  EXPECT_THAT(chunks, ElementsAre(10240, 10240, 4520, 0));
}

/// The answer to one request for rows, once it has come.
struct TRowsAnswer {
  int Calls = 0;
  bool Success = false;
  QString Text;

  TKelmaJobDoneEvent Event(const QObject* receiver) {
    return {receiver, [this](TKelmaJob& job) {
              ++Calls;
              Success = job.Success;
              Text = job.ErrorMsg;
            }};
  }
};

void AskTheCommission(TestSession& session, TRowsAnswer& answer) {
  const TVynParams params{{"EXTREF", "1"},      {"FIRMID", "NRTH00100000"},
                          {"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"},
                          {"BUYSELL", "B"},     {"PRICE", 92.5},
                          {"QUANTITY", 1}};
  session->LoadTable("COMMISSION_ORDER", params, true, answer.Event(&session), tltInfoRequest);
}

/// As the single limit loads a firm's positions.
void LoadThePositions(TestSession& session, TRowsAnswer& answer) {
  session->LoadTable("POSITIONS", TVynParams{{"FIRMID", "NRTH00100000"}}, false, answer.Event(&session));
}

TEST(TableRequests, ThatTheSessionWillNotPerformAreAnsweredAsFailed) {
  using TRequest = void (*)(TestSession&, TRowsAnswer&);
  // Each drops the session with the request unperformed; `first`, when it is asked, goes before it.
  using TDrop = std::function<void(TestSession&, TRowsAnswer & first, TRequest request, TRowsAnswer&)>;
  const std::pair<const char*, TDrop> drops[] = {
      {"queued behind a request that ends the session",
       [](TestSession& session, TRowsAnswer& first, TRequest request, TRowsAnswer& answer) {
         // A transaction holds the worker until both requests wait behind it.
         session.Simulator.Trading().Inject(Fault::Stall(500ms).On(Request::Transaction));
         Terminate(session.Simulator.Trading(), Request::OpenTable);
         session->Execute("USER_HEARTBEAT", {}, {&session, [](TKelmaJob&) {}});
         AskTheCommission(session, first);
         request(session, answer);
       }},
      {"queued when the user logs off",
       [](TestSession& session, TRowsAnswer& first, TRequest request, TRowsAnswer& answer) {
         auto& gateway = session.Simulator.Trading();
         const int opened = gateway.Count(Request::OpenTable);
         gateway.Inject(Fault::Stall(5s).On(Request::OpenTable));
         AskTheCommission(session, first);
         request(session, answer);
         ASSERT_TRUE(gateway.WaitFor(Request::OpenTable, opened + 1));
         session->Disconnect();
         gateway.Resume();
       }},
      {"sent while the session is down",
       [](TestSession& session, TRowsAnswer& first, TRequest request, TRowsAnswer& answer) {
         Terminate(session.Simulator.Trading(), Request::Refresh);
         ASSERT_TRUE(RunUntil([&] { return session->State() == kcsDisconnected; }));
         first.Calls = 1;
         request(session, answer);
       }},
  };
  const std::pair<const char*, TRequest> requests[] = {{"a commission request", AskTheCommission},
                                                       {"a load of positions", LoadThePositions}};
  for (const auto& [kind, request] : requests) {
    for (const auto& [name, drop] : drops) {
      SCOPED_TRACE(std::string(kind) + " " + name);
      TestSession session;
      TRowsAnswer first;
      TRowsAnswer answer;
      drop(session, first, request, answer);
      ASSERT_TRUE(RunUntil([&] { return first.Calls > 0 && answer.Calls > 0; }));
      EXPECT_FALSE(answer.Success);
      EXPECT_EQ(answer.Text.toStdString(), "Trading System is temporarily unavailable");
    }
  }
}

TEST(OpenedTables, GoSlowestFirstAndTakeTurnsInFollowUpRefreshes) {
  TestSession session;
  TTableList list;
  const auto add = [&](const char* name, int interval) {
    TOpenedTable& opening = list.Add(*session->FindTable(name), {}, {});
    opening.SetRefreshInterval(interval);
    opening.LoadingInProgress = false;
    return &opening;
  };
  TOpenedTable* trades = add("TRADES", 1000);
  TOpenedTable* orders = add("ORDERS", 1000);
  TOpenedTable* firms = add("FIRMS", 100);
  TOpenedTable* tape = add("ALL_TRADES", 5000);
  tape->LoadingInProgress = true;
  const auto pass = [&](int count) {
    std::vector<TOpenedTable*> tables;
    for (const auto& opening : list) tables.push_back(opening.get());
    ReorderRefreshList(tables, count);
    return tables;
  };

  EXPECT_THAT(pass(1), ElementsAre(trades, orders, firms, tape));
  EXPECT_THAT(pass(2), ElementsAre(orders, trades, firms, tape));
  EXPECT_THAT(pass(7), ElementsAre(firms, trades, orders, tape));
  EXPECT_THAT(pass(98), ElementsAre(tape, firms, orders, trades));
}

}  // namespace
}  // namespace salvent
