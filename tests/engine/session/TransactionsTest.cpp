#include <QScopeGuard>

#include <gmock/gmock.h>

#include "engine/session/TransactionResult.h"
#include "platform/CommandLine.h"
#include "tests/engine/session/SessionTest.h"

namespace salvent {
namespace {

using namespace std::chrono_literals;

const TVynRecord& LastLogged(TestSession& session) {
  return *session->NeedVynTable("SYS_TRANSLOG")->Records().Last();
}

TEST(Transactions, AnOrderRestsTradesAndIsLogged) {
  TestSession session({.exchange = {.emptyBooks = true}});
  const TVynTable& orders = session.Open("ORDERS");
  const TVynTable& trades = session.Open("TRADES");

  const auto job = session.Execute("ORDER", session.Order("B", 92.4975, 10));
  ASSERT_TRUE(job->Success) << job->ErrorMsg.toStdString();
  session.Simulator.Execute("RIVAL", "ORDER",
                            {{"ACCOUNT", simulator::kRival.account},
                             {"BUYSELL", "S"},
                             {"MKTLIMIT", "L"},
                             {"SECBOARD", "DVNQ"},
                             {"SECCODE", "USDRUB_TOM"},
                             {"PRICE", "92.4975"},
                             {"QUANTITY", "4"}});

  ASSERT_TRUE(
      RunUntil([&] { return !trades.Records().IsEmpty() && orders.Records().First()->AsInteger("BALANCE") == 6; }));
  EXPECT_EQ(trades.Records().First()->AsString("ORDERNO"), job->Reply().GetParam("ORDERNO"));
  EXPECT_DOUBLE_EQ(trades.Records().First()->AsDouble("PRICE"), 92.4975);
  const TVynRecord& logged = LastLogged(session);
  EXPECT_EQ(logged.AsString("TRANSACTION"), "TE:ORDER");
  EXPECT_EQ(logged.AsString("STATUS"), "Y");
  EXPECT_EQ(logged.AsString("MESSAGE"), job->ErrorMsg);
  EXPECT_TRUE(logged.AsString("PARAMS").contains("USDRUB_TOM"));
}

TEST(Transactions, RefreshWhatTheyAffectAheadOfItsTurn) {
  TManualClock clock(Now());
  TestSession session;
  const TVynTable& orders = session.Open("ORDERS");
  clock.Advance(10s);
  ASSERT_TRUE(RunUntil([&, before = session->RefreshCount(0)] { return session->RefreshCount(0) > before; }));
  session->SetRefreshInterval(60);

  session.Execute("ORDER", session.Order("B", 90, 1), kjfEmergentRefresh);

  EXPECT_TRUE(RunUntil([&] { return !orders.Records().IsEmpty(); }));
}

// The users' table is refreshed every five seconds; a suspension shows in it at once, even when it comes back just
// before a regular pass, which then takes the table along.
TEST(Transactions, ShowTheRowsThatTheyChangeAtOnceInATableOfALongInterval) {
  TManualClock clock(Now());
  TestSession session({.user = simulator::kOperator});
  const TVynTable& users = session.Open("USERS");
  const auto status = [&] {
    for (const TVynRecord* user : users.Records()) {
      if (user->AsString("USERID") == "TRADER") return user->AsString("STATUS");
    }
    return QString();
  };
  const auto pass = [&] {
    clock.Advance(10s);
    return RunUntil([&, before = session->RefreshCount(0)] { return session->RefreshCount(0) > before; });
  };
  session->SetRefreshInterval(1);
  ASSERT_TRUE(pass());

  // Long before the next pass: a pass of its own.
  ASSERT_TRUE(session.Execute("OPR_USER_SUSP", TVynParams{{"USERID", "TRADER"}})->Success);
  EXPECT_TRUE(RunUntil([&] { return status() == "S"; }));

  ASSERT_TRUE(pass());
  clock.Advance(900ms);
  ASSERT_TRUE(session.Execute("OPR_USER_UNSUSP", TVynParams{{"USERID", "TRADER"}})->Success);
  clock.Advance(100ms);
  EXPECT_TRUE(RunUntil([&] { return status() == "A"; }));
}

TEST(Transactions, ThoseThatCannotBeSentComeBackCancelled) {
  SetCommandLine({"-demo"});
  const auto restore = qScopeGuard([] { SetCommandLine({}); });
  TestSession session({.logOn = false});
  EXPECT_EQ(session.Execute("MESSAGE_SEND", {})->ErrorMsg, "Metadata is not loaded or connection is not ready yet");
  session.LogOn();

  const auto order = session.Execute("ORDER", session.Order("B", 90, 1));
  EXPECT_EQ(order->ErrorCode, QEL_CANCELLED);
  EXPECT_EQ(order->ErrorMsg, "No transactions allowed in DEMO-mode (ORDER)");
  EXPECT_EQ(LastLogged(session).AsString("STATUS"), "N");
  EXPECT_EQ(session.Execute("change_password", TVynParams{{"NEWPW", QString(50, u'x')}})->ErrorCode, QEL_CANCELLED);
  EXPECT_THAT(session.Simulator.Transactions("ORDER"), testing::IsEmpty());
}

TEST(Transactions, QueuedWhenTheUserLogsOffComeBackCancelled) {
  TestSession session;
  auto& gateway = session.Simulator.Trading();
  const int opened = gateway.Count(Request::OpenTable);
  // The load holds the worker while the orders wait behind it.
  gateway.Inject(Fault::Stall(5s).On(Request::OpenTable));
  session->LoadTable("EXCHANGES", {}, false, {&session, [](TKelmaJob&) {}}, tltReload);
  // Queued while the worker waits in the load, which they would otherwise overtake.
  ASSERT_TRUE(gateway.WaitFor(Request::OpenTable, opened + 1));
  TKelmaJobPtr answers[2];
  for (TKelmaJobPtr& answer : answers) {
    session->Execute("ORDER", session.Order("B", 90, 1),
                     {&session, [&](TKelmaJob& job) { answer = job.shared_from_this(); }});
  }
  session->Disconnect();
  gateway.Resume();

  ASSERT_TRUE(RunUntil([&] { return answers[0] && answers[1]; }));
  for (const TKelmaJobPtr& answer : answers) {
    EXPECT_EQ(answer->ErrorCode, QEL_CANCELLED);
    EXPECT_EQ(answer->ErrorClass.toStdString(), "Transaction cancelled");
    EXPECT_EQ(answer->ErrorMsg.toStdString(), "Trading System is temporarily unavailable");
  }
  EXPECT_THAT(session.Simulator.Transactions("ORDER"), testing::IsEmpty());
  EXPECT_FALSE(session->Principal().JobQueue().Waiting());
}

TEST(Transactions, OneThatTheMarketLacksComesBackWithTheReason) {
  TestSession session;
  EXPECT_THAT(session.Execute("set_u_nothing", {})->ErrorMsg.toStdString(),
              testing::HasSubstr("is not found on market"));
}

TEST(Transactions, ACompletionIsDroppedWithItsReceiver) {
  TestSession session;
  auto receiver = std::make_unique<QObject>();
  session->Execute("ORDER", session.Order("B", 90, 1), {receiver.get(), [](TKelmaJob&) { ADD_FAILURE(); }});
  receiver.reset();

  session.Execute("ORDER", session.Order("B", 90, 1));

  EXPECT_EQ(session.Simulator.Select("ORDERS").size(), 2);
  EXPECT_FALSE(session->Principal().JobQueue().Waiting());
}

TEST(Transactions, ANewPasswordReachesTheClearingSessionButNotTheLog) {
  TestSession session({.clearing = true});

  ASSERT_TRUE(session.Execute("CHANGE_PASSWORD", TVynParams{{"CURRENTPW", "trader"}, {"NEWPW", "s3cret"}})->Success);

  ASSERT_TRUE(RunUntil([&] { return session.Simulator.Clearing().Count(Request::Transaction) == 1; }));
  const QString logged = LastLogged(session).AsString("PARAMS");
  EXPECT_FALSE(logged.contains("s3cret") || logged.contains("trader"));
  session.LogOff();
  ReplaceParam(session.Params, "Password", "s3cret");
  session.LogOn();
  session.ConnectClearing();
}

TEST(TransactionResult, IsAnAnswerAReportOrNothing) {
  ScriptedPrompts prompts;
  TestSession session;
  session.Execute("ORDER", session.Order("B", 90, 1));
  const auto withdrawal = session.Execute("WD_ORDERS", TVynParams{{"BUYSELL", "B"}});
  ASSERT_EQ(withdrawal->ReplyCount(), 2);

  ShowTransactionResult(nullptr, *withdrawal, "Withdraw");
  ShowTransactionResult(nullptr, *session.Execute("ORDER", session.Order("B", 90.0001, 1)), "Off the step");
  ShowTransactionResult(nullptr, *session.Execute("NOTHING", {}), {});
  ShowTransactionResult(nullptr, *session.Execute("NOTHING", {}, kjfSilent), {});

  ASSERT_EQ(prompts.Shown.size(), 3);
  EXPECT_EQ(prompts.Shown[0].message, withdrawal->Reply(0).MsgText);
  EXPECT_EQ(prompts.Shown[0].content, "Withdraw\n\n" + withdrawal->Reply(1).MsgText);
  EXPECT_EQ(prompts.Shown[1].kind, mtError);
  EXPECT_TRUE(prompts.Shown[1].report.isEmpty());
  EXPECT_EQ(prompts.Shown[2].message, "Transaction cancelled");
  EXPECT_TRUE(prompts.Shown[2].report.contains("Error Code:\t-102"));
}

}  // namespace
}  // namespace salvent
