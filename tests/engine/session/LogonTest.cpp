#include <QRegularExpression>
#include <QScopeGuard>

#include <gmock/gmock.h>

#include "engine/jobs/ServiceJobs.h"
#include "platform/Streams.h"
#include "settings/connections/Globals.h"
#include "tests/engine/session/SessionTest.h"

namespace salvent {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

TEST(Logon, PassesThroughItsStatesAndLearnsWhoTheUserIs) {
  TestSession session({.logOn = false});
  std::vector<TKelmaClientState> states;
  session->Principal().OnStateChanged = [&](TQelClient&, TKelmaClientState state, TKelmaJob*) {
    states.push_back(state);
  };
  EXPECT_EQ(session->LoadTable("BOARDS"), 0);

  session.LogOn();

  EXPECT_EQ(session->FirmID(), simulator::kTrader.firm);
  EXPECT_EQ(session->UserName(), "Practice trader");
  EXPECT_EQ(AccessManager().UserRole(), "Trader");
  EXPECT_EQ(Settings().UserID(), "TRADER");
  EXPECT_EQ(session->MarketType(), (TVynMarketTypes{mktCurrency, mktClearing}));
  EXPECT_EQ(session->Principal().SessionID(), session.Simulator.SessionId());
  EXPECT_EQ(session->Principal().ChannelStatus(), kchNotSecure);
  // The exchange's clock, which the session's market opens at, not the computer's.
  EXPECT_NEAR(session->SystemDateTime(), EncodeDate(2027, 1, 4) + EncodeTime(12, 0, 0), 60.0 / SecsPerDay);
  EXPECT_EQ(session->FormatPrice(92.5, "DVNQ", "USDRUB_TOM"), "92.5000");

  session.LogOff();
  EXPECT_THAT(states, ElementsAre(kcsConnecting, kcsLoadingMetadata, kcsConnected, kcsDisconnecting, kcsDisconnected));
  EXPECT_EQ(session->SystemDateTime(), 0);
}

TEST(Logon, WorksAfterEachKindOfFailure) {
  TestSession session({.logOn = false});
  const QStringList good = session.Params;

  ReplaceParam(session.Params, "Password", "wrong");
  EXPECT_EQ(session.Connect()->ErrorSource, "QELConnect");
  EXPECT_EQ(session->State(), kcsDisconnected);

  // The offline build, which stays loaded, must not serve the next logon.
  session.Params = good + QStringList{"OfflinePath=" + session.TestSettings.Folder};
  EXPECT_FALSE(session.Connect()->Success);

  // The direct build isn't shipped; nor may the disconnect that follows its failure end the next logon.
  session->Connect(dllLocal, {}, good, false);
  ASSERT_TRUE(RunUntil([&] { return session.Jobs.back()->ErrorSource == "LoadQELApi"; }));
  session->Disconnect();

  session.Params = good;
  session->Principal().OnCanConnect = [](TQelClient&) { return false; };
  EXPECT_EQ(session.Connect()->ErrorCode, QEL_REJECTEDBYUSER);
  session.LogOff();

  session->Principal().OnCanConnect = nullptr;
  session.LogOn();
  EXPECT_TRUE(session.Execute("ORDER", session.Order("B", 90, 1))->Success);
}

TEST(Logon, RefusesAMarketThatTheEditionDoesNotSupport) {
  TestSession session({.logOn = false});
  const auto restore =
      qScopeGuard([former = std::exchange(SupportedMarketTypes, mktFO)] { SupportedMarketTypes = former; });

  const TKelmaJobPtr job = session.Connect();

  EXPECT_EQ(job->ErrorCode, QEL_BADVERSION);
  EXPECT_EQ(job->ErrorMsg, "Supported markets: FO\r\n\r\nYou're connecting to: Currency.");
  EXPECT_FALSE(session->Principal().ConnectEstablished());
}

TEST(Logon, ReportsAMalformedStructureAndDisconnects) {
  ScriptedPrompts prompts;
  TestSession session({.logOn = false});
  session.Simulator.Trading().Inject(Fault::CorruptData([](std::string& data) {
                                       data.replace(100, 100, 100, '\x7F');
                                     }).On(Request::VersionedStructure));

  session->Connect(dllBridge, {}, session.Params, false);

  ASSERT_TRUE(RunUntil([&] { return !prompts.Shown.empty() && session->State() == kcsDisconnected; }));
  EXPECT_TRUE(prompts.Shown[0].report.contains("EQELError"));
  session.LogOn();
}

TEST(Logon, AnInterfaceThatTheExchangeLacksIsNotLoaded) {
  TestSession session({.logOn = false});
  session.Params.replaceInStrings(QRegularExpression("^Interface=.*$"), "Interface=IFC_Nothing");
  const TKelmaJobPtr job = session.Connect();
  EXPECT_EQ(job->ErrorCode, QEL_IFACELOAD);
  EXPECT_THAT(job->ErrorMsg.toStdString(), testing::HasSubstr("IFC_Nothing"));
}

TEST(Logon, BringsTheCertificateOfASecureChannel) {
  const auto identity = simulator::TlsIdentity::Generate();
  TestSession session({.gateways = {.tls = identity, .tlsOnly = true}, .logOn = false});
  EXPECT_THAT(session.Connect()->ErrorMsg.toStdString(), testing::HasSubstr("only clients that encrypt with TLS"));
  const QString anchors = session.TestSettings.Folder + "anchors.pem";
  WriteFile(anchors, QByteArray::fromStdString(identity.certificate));
  session.Params << "Encrypt=OpenSSL" << "OpenSSL.TrustAnchors=" + anchors;
  session.LogOn();

  std::optional<TKelmaCertificate> server;
  session->Principal().GetConnectionCerts(
      {&session, [&](TKelmaJob& job) { server = job.As<TKelmaCertInfoJob>().ServerCert; }});
  ASSERT_TRUE(RunUntil([&] { return server.has_value(); }));
  session.LogOff();

  EXPECT_EQ(session->Principal().ChannelStatus(), kchSecure);
  EXPECT_EQ(server->CertType, QEL_CERT_OPENSSL);
  EXPECT_FALSE(server->Owner.Subject.isEmpty());
}

TEST(Logon, AFailureToSetTheClockSwitchesTheOptionOff) {
  ScriptedPrompts prompts;
  prompts.TicksCheckBox = true;
  // The terminal sets only a computer clock that is near the exchange's.
  const TManualClock clock(EncodeDate(2027, 1, 4) + EncodeTime(12, 0, 0));
  TestSession session({.logOn = false});
  Settings().Globals().SyncTETime = true;
  InstallClockSetter([](TDateTime) { return std::make_error_code(std::errc::operation_not_permitted); });
  const auto uninstall = qScopeGuard([] { InstallClockSetter({}); });

  session.LogOn();

  ASSERT_EQ(prompts.Shown.size(), 1);
  EXPECT_EQ(prompts.Shown[0].message, "Local time synchronization failed");
  EXPECT_FALSE(Settings().Globals().SyncTETime);
}

TEST(Connection, SurvivesADroppedLinkWithoutLosingRowsOrRepeatingAnOrder) {
  TestSession session;
  session.Open("ALL_TRADES");

  session.Simulator.Trading().Inject(Fault::DropAfter().On(Request::Transaction));
  EXPECT_TRUE(session.Execute("ORDER", session.Order("B", 90, 1))->Success);
  session.Simulator.Trading().DropLinks();
  session.Simulator.Step(300);

  EXPECT_TRUE(RunUntil([&] { return HasAllTrades(session); }));
  EXPECT_EQ(session.Simulator.Select("ORDERS").size(), 1);
  EXPECT_EQ(session->State(), kcsConnected);
}

TEST(Connection, OnceLostIsResumedFromTheCacheAtTheNextLogon) {
  TestSession session;
  session.Open("ALL_TRADES");

  Terminate(session.Simulator.Trading(), Request::Refresh);
  ASSERT_TRUE(RunUntil([&] { return session->State() == kcsDisconnected; }));
  EXPECT_EQ(session.Execute("USER_HEARTBEAT", {})->ErrorCode, QEL_NOTCONNECTED);
  session.Simulator.Step(300);

  session.LogOn(true);
  EXPECT_FALSE(session.Load("ALL_TRADES")->TEAccessed);
  session.Open("ALL_TRADES");
  EXPECT_TRUE(RunUntil([&] { return HasAllTrades(session); }));
}

TEST(Connection, ReportsAStalledJobAndItsEnd) {
  TManualClock clock(Now());
  TestSession session;
  int problems = 0;
  session->Principal().OnProblems = [&](TQelClient&) { ++problems; };
  session.Simulator.Trading().Inject(Fault::Stall().On(Request::Transaction));
  session->Execute("ORDER", session.Order("B", 90, 1), {&session, [](TKelmaJob&) {}});
  ASSERT_TRUE(session.Simulator.Trading().WaitFor(Request::Transaction));
  EXPECT_TRUE(session->Principal().JobQueue().Waiting());

  clock.Advance(5001ms);
  ASSERT_TRUE(RunUntil([&] { return session->Principal().Statistics().Stalled(); }));
  session.Simulator.Trading().Resume();

  EXPECT_TRUE(RunUntil([&] { return problems == 2 && !session->Principal().JobQueue().Waiting(); }));
}

TEST(Connection, SendsHeartbeatsWhileTheUserIsMonitored) {
  TManualClock clock(Now());
  TestSession session({.logOn = false});
  session.Simulator.Put("USERS", {{"USERID", "TRADER"}, {"CODMODE", "Y"}, {"CODMODESUBSCR", "Y"}});
  session.LogOn();
  const auto beatsAfter = [&](std::chrono::milliseconds time) {
    clock.Advance(time);
    session.Load("EXCHANGES", {}, tltReload);
    return session.Simulator.Transactions("USER_HEARTBEAT").size();
  };

  EXPECT_EQ(beatsAfter(999ms), 0);
  EXPECT_EQ(beatsAfter(1ms), 1);
  EXPECT_EQ(beatsAfter(4899ms), 1);
  EXPECT_EQ(beatsAfter(1ms), 2);
}

TEST(Connection, MayBeDestroyedInTheMiddleOfAJob) {
  TestSession session({.clearing = true});
  session.Simulator.Trading().Inject(Fault::Stall(100ms).On(Request::Transaction));
  for (int i = 0; i < 3; ++i) {
    session->Execute("ORDER", session.Order("B", 90, 1), {&session, [](TKelmaJob&) { ADD_FAILURE(); }});
  }
  ASSERT_TRUE(session.Simulator.Trading().WaitFor(Request::Transaction));

  session.DestroyManager();
  ProcessPostedMessages();

  EXPECT_EQ(session.Simulator.Transactions("ORDER").size(), 1);
  EXPECT_TRUE(session.Simulator.Trading().WaitFor(Request::Logoff));
}

TEST(Connection, MayBeDestroyedWhileItsWorkerWaitsToDisconnect) {
  TestSession session;
  session->Disconnect();
  ASSERT_TRUE(session.Simulator.Trading().WaitFor(Request::Logoff));

  session.DestroyManager();
  ProcessPostedMessages();
}

}  // namespace
}  // namespace salvent
