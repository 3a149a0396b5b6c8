#include <gmock/gmock.h>

#include "engine/expressions/QELLibrary.h"
#include "engine/overlay/XmlResources.h"
#include "tests/engine/session/SessionTest.h"

namespace salvent {
namespace {

using testing::ElementsAre;

TEST(ClearingSession, ServesItsTablesOnceItConnectsAndEndsBeforeTheTradingOne) {
  TestSession session;
  bool loaded = false;
  session->LoadTable("RISK_TRDACC", {}, false, {&session, [&](TKelmaJob& job) { loaded = job.Success; }});

  session.ConnectClearing();
  ASSERT_TRUE(RunUntil([&] { return loaded; }));
  EXPECT_EQ(session->NeedVynTable("RISK_TRDACC")->Records().Count(), 2);
  EXPECT_EQ(session->Clearing().ProfileName(), "Practice (RE)");

  QStringList ended;
  for (TQelClient* client : session->Sessions()) {
    client->OnStateChanged = [&](TQelClient& sender, TKelmaClientState state, TKelmaJob*) {
      if (state == kcsDisconnected) ended << sender.ID();
    };
  }
  Terminate(session.Simulator.Trading(), Request::Refresh);
  ASSERT_TRUE(RunUntil([&] { return ended.size() == 2; }));
  EXPECT_THAT(ended, ElementsAre("RE", "TE"));
}

TEST(ClearingSession, ComesBackWithItsTablesAfterALoss) {
  TestSession session({.clearing = true});
  const TVynTable& accounts = session.Open("RISK_TRDACC");

  Terminate(session.Simulator.Clearing(), Request::OpenTable);
  bool retried = false;
  session->LoadTable("RESYSTIME", {}, false, {&session, [&](TKelmaJob& job) { retried = job.Success; }});
  ASSERT_TRUE(RunUntil([&] { return session->Secondary().State() == kcsDisconnected; }));
  EXPECT_EQ(session->Secondary().ErrorMessage().left(5), "(-19)");
  session.Simulator.Put("TRDACC", {{"TRDACCID", "NEW"}, {"FIRMID", simulator::kTrader.firm}});
  session.ConnectClearing();

  EXPECT_EQ(session->Secondary().ConnectCount(), 2);
  EXPECT_TRUE(RunUntil([&] { return retried && accounts.Records().Count() == 3; }));
}

TEST(AuxiliarySession, IsReachedByItsPrefixAndHasAStoreOfItsOwn) {
  TestSession session;
  TQelClient& algo = session->AddAuxiliaryConnect(std::make_unique<TQelClient>("ALGO", "Algo", wgMale, nullptr),
                                                  std::make_unique<TVynStore>("ALGO"));
  algo.RegisterConnectParam("Host", QString::fromStdString(session.Simulator.Trading().Host()));
  algo.RegisterConnectParam("Server", "PRACTICE");
  algo.RegisterConnectParam("Interface", "IFC_Trade9");

  session->SessionTimer();
  ASSERT_TRUE(RunUntil([&] { return algo.ConnectEstablished() || algo.FatalError(); }));
  ASSERT_FALSE(algo.FatalError()) << algo.ErrorMessage().toStdString();

  const TVynTable& firms = session.Open("algo:FIRMS");
  EXPECT_EQ(session->FindStore(firms.Store()), &algo);
  EXPECT_FALSE(firms.Records().IsEmpty());
  EXPECT_TRUE(session.Execute("Algo:USER_HEARTBEAT", {})->Success);
  EXPECT_EQ(session->NeedVynTable("SYS_TRANSLOG")->Records().Last()->AsString("TRANSACTION"), "ALGO:USER_HEARTBEAT");

  session.LogOff();
  EXPECT_EQ(algo.State(), kcsDisconnected);
  session->ResetAuxiliaryStores();
  EXPECT_EQ(session->FindVynTable("algo:FIRMS"), nullptr);
}

TEST(AuxiliarySession, LogsOnToTheRequestForStreamSystemWithAnEmptyPassword) {
  RegisterXMLResource("TEConfiguration20", ":/overlays/TEConfiguration20.xml");
  TestSession session;
  const auto functions = std::make_shared<TQELLibrary>(session.Manager());
  AppendLibrary(functions);
  TQelClient& rfs = session->AddAuxiliaryConnect(std::make_unique<TQelClient>("RFS", "RFS service", wgMale, nullptr),
                                                 std::make_unique<TVynStore>("RFS"));
  rfs.RegisterConnectParam("Host", QString::fromStdString(session.Simulator.Rfs().Host()));
  rfs.RegisterConnectParam("Server", "PRACTICE");
  rfs.RegisterConnectParam("Interface", "IFC_RFSCUR");
  rfs.RegisterConnectParam("Password", {}, true);

  session->SessionTimer();
  ASSERT_TRUE(RunUntil([&] { return rfs.ConnectEstablished() || rfs.FatalError(); }));
  ASSERT_FALSE(rfs.FatalError()) << rfs.ErrorMessage().toStdString();

  const TVynTable& securities = session.Open("RFS:SECURITIES");
  EXPECT_EQ(securities.Records().Count(), 6);
  EXPECT_EQ(securities.Records().First()->AsString("SECBOARD"), "RFSP");
  const TVynParams auction = {
      {"SECBOARD", "RFSP"}, {"SECCODE", "USDRUB_TOM"}, {"DIRECTION", "B"}, {"QUANTITY", 1}, {"DURATION", 30}};
  const auto started = session.Execute("RFS:AUCTION_START", auction);
  ASSERT_TRUE(started->Success) << started->ErrorMsg.toStdString();
  EXPECT_THAT(started->ErrorMsg.toStdString(), testing::HasSubstr("#5000000001"));
  EXPECT_EQ(session->FindTable("AUCTIONS"), nullptr);
  RemoveLibrary(*functions);
  UnregisterXMLResource("TEConfiguration20");
}

// A plug-in's session is the principal of an executor of its own, so it may refresh as often as the trading session;
// the clearing session, which shares the trading session's executor, no more than once a second.
TEST(AuxiliarySession, RefreshesAsOftenAsThePrincipalWhereTheClearingSessionWaitsASecond) {
  TestSession session({.logOn = false});
  TQelClient& rfs = session->AddAuxiliaryConnect(std::make_unique<TQelClient>("RFS", "RFS service", wgMale, nullptr),
                                                 std::make_unique<TVynStore>("RFS"));
  const struct {
    double set, principal, clearing;
  } cases[] = {{0.1, 0.2, 1}, {0.2, 0.2, 1}, {0.5, 0.5, 1}, {2, 2, 2}, {60, 60, 60}, {120, 60, 60}};
  for (const auto& [set, principal, clearing] : cases) {
    SCOPED_TRACE(set);
    session->SetRefreshInterval(set);
    EXPECT_EQ(session->Principal().RefreshInterval(), principal);
    EXPECT_EQ(rfs.RefreshInterval(), principal);
    EXPECT_EQ(session->Secondary().RefreshInterval(), clearing);
  }
}

TEST(ConnectParams, AreThoseOfThePrincipalWithTheOverrides) {
  TQelClient client("RE", QString(), wgMale, nullptr);
  const QStringList source{"Host=a", "Server=s", "UserID=u"};
  client.RegisterConnectParam("host", "", true);
  client.RegisterConnectParam("Server", "t");
  client.RegisterConnectParam("PrefBroadcast", "b");
  EXPECT_FALSE(client.IsConnectParamsConfigured());
  client.RegisterConnectParam("Interface", "i");
  EXPECT_TRUE(client.IsConnectParamsConfigured());

  EXPECT_THAT(client.PrepareConnectParams(dllBridge, source), ElementsAre("SERVER=t", "USERID=u"));
  client.RegisterConnectParam("Host", "");
  EXPECT_THAT(client.PrepareConnectParams(dllLocal, source),
              ElementsAre("HOST=a", "SERVER=t", "USERID=u", "PREFBROADCAST=b"));
}

}  // namespace
}  // namespace salvent
