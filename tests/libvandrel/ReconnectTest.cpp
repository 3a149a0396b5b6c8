#include <algorithm>

#include <gmock/gmock.h>

#include "tests/libvandrel/support/GatewayTest.h"

namespace test {
namespace {

using namespace simulator;
using namespace testing;

class Reconnect : public GatewayTest {
protected:
  /// Cuts the link before a transaction runs, and after it at every byte of its reply.
  static std::vector<Fault> Cuts() {
    std::vector<Fault> cuts = {Fault::DropBefore()};
    for (size_t bytes = 0; bytes < 64; ++bytes) cuts.push_back(Fault::DropAfter(bytes));
    for (Fault& cut : cuts) cut.On(Request::Transaction);
    return cuts;
  }

  std::string NewOrder() { return std::to_string(++orders_); }
  long Runs(const std::string& order) {
    return std::ranges::count(system.Transactions(), SampleSystem::Transaction{"ORDER", order});
  }

private:
  int orders_ = 0;
};

TEST_F(Reconnect, ATransactionCutAtAnyPointRunsOnceAndGivesItsTrueResult) {
  for (const std::string& params : {kBridge + "COMPRESSION=0\n", kBridge, tls}) {
    const Client client(gateway.Host(), params);
    for (const Fault& cut : Cuts()) {
      const std::string order = NewOrder();
      gateway.Inject(cut);
      EXPECT_EQ(client.Execute("ORDER", order), (Outcome{QEL_OK, "(0) Done " + order}));
      EXPECT_EQ(Runs(order), 1);
    }
    gateway.Inject(Fault::DropAfter());
    EXPECT_EQ(client.Execute("REJECT", "No funds"), (Outcome{QEL_TSREJECTED, "No funds"}));
    EXPECT_EQ(client.Stats().ReconnectCount, std::ssize(Cuts()) + 1);
  }
  EXPECT_EQ(gateway.BrokenResends(), 0);
}

TEST_F(Reconnect, ATransactionIsNotSentAgainToAnotherServer) {
  const Client client(gateway.Host(), kBridge);
  for (Fault& cut : Cuts()) {
    const std::string order = NewOrder();
    gateway.Inject(cut.AsAnotherServer());
    EXPECT_THAT(client.Execute("ORDER", order), FieldsAre(QEL_TSERROR, StartsWith("[916]")));
    EXPECT_EQ(Runs(order), cut.dropBefore ? 0 : 1);
  }
  EXPECT_EQ(client.Execute("ORDER", NewOrder()).result, QEL_OK);
}

TEST_F(Reconnect, AClassicTransactionIsNeverSentAgain) {
  for (const Fault& cut : Cuts()) {
    const Client client(gateway.Host(), kClassic);
    const std::string order = NewOrder();
    gateway.Inject(cut);
    EXPECT_EQ(client.Execute("ORDER", order), (Outcome{QEL_READ, "Read error"}));
    EXPECT_EQ(client.Execute("ORDER", order), (Outcome{QEL_CONNREJECTED, "Connection request rejected"}));
    EXPECT_EQ(Runs(order), cut.dropBefore ? 0 : 1);
  }
}

TEST_F(Reconnect, ACutDuringTheRecoveryGivesAnErrorAndNoSecondRun) {
  const std::pair<Fault, int> cases[] = {
      {Fault::DropAfter().On(Request::SetUp4), QEL_CONNREJECTED},
      {Fault::DropAfter(20).On(Request::SetUpSecondStep), QEL_CONNREJECTED},
      {Fault::DropAfter().On(Request::Relogon), QEL_READ},
      {Fault::Refuse(Status::SystemUnavailable).On(Request::Relogon), QEL_TSUNAVAIL},
      {Fault::DropAfter().On(Request::Transaction), QEL_TOOSLOW},
  };
  int brokenResends = 0;
  for (const auto& [second, result] : cases) {
    const Client client(gateway.Host(), tls);
    const std::string order = NewOrder();
    gateway.Inject(Fault::DropAfter().On(Request::Transaction));
    gateway.Inject(second);
    EXPECT_EQ(client.Execute("ORDER", order).result, result);
    EXPECT_EQ(Runs(order), 1);
    EXPECT_EQ(QELConnectionStatus(client), result == QEL_TSUNAVAIL ? QEL_TSUNAVAIL : QEL_CONNREJECTED);
    if (result == QEL_TOOSLOW) ++brokenResends;
    EXPECT_EQ(gateway.BrokenResends(), brokenResends) << "only a cut after the relogon strikes a resent request";
  }
}

TEST_F(Reconnect, WritingToAClosedLinkRaisesNoSignal) {
  const Client client(gateway.Host(), kBridge + "COMPRESSION=0\n");
  for (int round = 0; round < 20; ++round) {
    gateway.DropLinks();
    EXPECT_EQ(client.Execute("ORDER", std::string(65535, 'x')).result, QEL_OK);
  }
  EXPECT_THAT(system.Transactions(), SizeIs(20));
}

TEST_F(Reconnect, ARefreshWhoseReplyIsLostStillBringsItsRows) {
  const Client client(gateway.Host(), tls);
  const int table = client.Open("NEWS").result;
  system.AddRow("NEWS", "Rates are up");
  gateway.Inject(Fault::DropAfter(5));

  EXPECT_THAT(client.Refresh(table), FieldsAre(QEL_OK, HasSubstr("Rates are up")));
  EXPECT_THAT(client.Refresh(table), FieldsAre(QEL_OK, Not(HasSubstr("Rates are up"))));
}

TEST_F(Reconnect, UsesTheLatestPasswordAndBoards) {
  const Client client(gateway.Host(), kBridge + "BOARDS=OLD\n");
  EXPECT_EQ(client.Execute("CHANGE_PASSWORD", "s3cret    n3wpass   ").result, QEL_OK);
  EXPECT_EQ(client.Execute("CHANGE_PASSWORD", "wrong     other     ").result, QEL_TSREJECTED);
  EXPECT_EQ(QELSelectBoards(client, "A,B", nullptr), QEL_OK);
  gateway.DropLinks();

  EXPECT_EQ(client.Execute("ORDER").result, QEL_OK);
  EXPECT_EQ(system.LastLogon()["PASSWORD"], "n3wpass");
  EXPECT_EQ(system.LastLogon()["BOARDS"], "A,B");
}

TEST_F(Reconnect, StopsAtAnotherTradingSessionButKeepsTheTablesForASnapshot) {
  const Client client(gateway.Host(), kBridge + "Interface=IFC_Sample\n");
  const int table = client.Open("NEWS").result;
  system.SetSessionId(1);
  gateway.DropLinks();

  EXPECT_THAT(client.Refresh(table), FieldsAre(QEL_CRITICAL, StartsWith("[917]")));
  EXPECT_EQ(client.Refresh(table).result, QEL_CONNREJECTED);
  EXPECT_THAT(client.Snapshot(), FieldsAre(QEL_OK, HasSubstr("NEWS")));
  EXPECT_EQ(QELCloseTable(client, table), QEL_OK);
  EXPECT_EQ(QELFreeBuffer(client), QEL_OK);
  EXPECT_EQ(QELDisconnect(client), QEL_CONNREJECTED);
  EXPECT_EQ(QELDisconnect(client), QEL_INVALIDCONNECT);
}

}  // namespace
}  // namespace test
