#include <atomic>
#include <climits>
#include <cstring>
#include <future>
#include <thread>

#include <gmock/gmock.h>

#include "tests/libvandrel/support/GatewayTest.h"

namespace test {
namespace {

using namespace simulator;
using namespace testing;

using Calls = GatewayTest;

TEST_F(Calls, RefuseBadArgumentsAndHandles) {
  const Client client(gateway.Host(), kBridge);
  const Outcome badString{QEL_INVALIDARG, "[906] Invalid string or pointer passed as function's argument"};
  char text[QEL_TEXT_SIZE];

  EXPECT_EQ((Outcome{QELConnect(nullptr, text), text}), badString);
  EXPECT_EQ(Client(gateway.Host(), std::string(65536, '#')).Connect(), badString);
  EXPECT_EQ(client.Execute(std::string(256, 'T').c_str()), badString);
  EXPECT_EQ(client.Execute("T", std::string(65536, 'p')), badString);
  EXPECT_EQ(client.Execute(nullptr), badString);
  EXPECT_EQ((Outcome{QELSelectBoards(client, "", text), text}), badString);
  EXPECT_EQ(QELStructure(client, nullptr), QEL_INVALIDARG);
  EXPECT_EQ(client.SetSnapshot(std::string(131073, 's')).result, QEL_INVALIDARG);
  for (const int handle : {INT_MIN, -1, client - 1, client + 1, INT_MAX}) {
    EXPECT_EQ(QELConnectionStatus(handle), QEL_INVALIDCONNECT);
  }
  EXPECT_THAT(client.Execute("T", std::string(65535, 'p')), FieldsAre(QEL_OK, SizeIs(255)));
}

TEST_F(Calls, TakeTheLowestFreeHandle) {
  const Client first(gateway.Host(), kBridge);
  const Client second(gateway.Host(), kBridge);
  EXPECT_EQ(second, first + 1);
  QELDisconnect(first);
  EXPECT_EQ(Client(gateway.Host(), kBridge).Connect().result, first);
}

TEST_F(Calls, LeaveARefreshUnderConstructionAlone) {
  const Client client(gateway.Host(), kBridge);
  const int table = client.Open("NEWS").result;
  system.AddRow("NEWS", "Rates are up");
  EXPECT_EQ(client.Call(QELRefresh).result, QEL_EMPTYREFRESH);
  EXPECT_EQ(QELAddTable(client, table + 1, 1), QEL_INVALIDHANDLE);
  EXPECT_EQ(QELAddTable(client, table, 1), QEL_OK);

  EXPECT_THAT((std::vector{client.Call(QELStructure).result, client.Execute("T").result, client.Open("NEWS").result,
                           QELCloseTable(client, table), client.Snapshot().result, client.SetSnapshot("s").result,
                           client.Fetch(QELGetServInfo).result}),
              Each(QEL_PKTINPROGRESS));
  EXPECT_THAT(client.Call(QELRefresh), FieldsAre(QEL_OK, HasSubstr("Rates are up")));
}

TEST_F(Calls, LimitTheSizeOfARefresh) {
  const Client client(gateway.Host(), kClassic);
  int entries = 0;
  while (QELAddTable(client, 0, entries) == QEL_OK) ++entries;
  EXPECT_EQ(entries, 120832 / 8 - 1);
  EXPECT_EQ(QELAddTable(client, 0, 0), QEL_CRITICAL);
}

TEST_F(Calls, CarryTablesToAnotherConnectionInASnapshot) {
  system.AddRow("NEWS", "old");
  const Client first(gateway.Host(), kBridge);
  first.Call(QELStructure);
  first.Open("PRICES");
  first.Open("NEWS", "all");
  QELCloseTable(first, 0);
  const std::string snapshot = first.Snapshot().text;
  const int size = static_cast<int>(snapshot.size());
  system.AddRow("NEWS", "fresh");

  const Client second(gateway.Host(), kBridge);
  TQELSnapTable* tables = nullptr;
  ASSERT_EQ(QELGetTablesFromSnapshot(second, Bytes(snapshot), size, &tables), 1);
  EXPECT_THAT(tables[0], FieldsAre(1, StrEq("NEWS"), StrEq("all")));
  const auto onlyFresh = AllOf(HasSubstr("fresh"), Not(HasSubstr("old")));
  EXPECT_THAT(second.Call(QELOpenTableAtSnapshot, "NEWS", "all", Bytes(snapshot), size), FieldsAre(0, onlyFresh));
  EXPECT_EQ(second.Call(QELOpenTableAtSnapshot, "NEWS", "", Bytes(snapshot), size),
            (Outcome{QEL_TSERROR, "[802] Snapshot does not contain the table reqrested"}));
  EXPECT_EQ(second.SetSnapshot(snapshot + "x"), (Outcome{QEL_INVALIDARG, "[801] Invalid snapshot format"}));
  EXPECT_EQ(second.SetSnapshot(snapshot).result, QEL_OK);
  EXPECT_EQ(second.Refresh(0).result, QEL_INVALIDHANDLE);
  EXPECT_THAT(second.Refresh(1), FieldsAre(0, onlyFresh));
}

TEST_F(Calls, HandOutReplyLists) {
  TQELExecTransResult list;
  const int handle = QELConnectEx(SafeParams(gateway.Host(), kBridge, NewFolder()).c_str(), &list);
  ASSERT_EQ(list.ReplyCount, 1u);
  EXPECT_EQ(list.Replies[0].MsgCode, 206);
  EXPECT_STREQ(list.Replies[0].GetParam("FI", "none"), SampleSystem::kFirm);
  EXPECT_STREQ(list.Replies[0].GetParam("fi", "none"), "none");

  EXPECT_EQ(QELExecTransEx(handle, "REJECT", "(1) First\nSecond", 0, &list), QEL_TSREJECTED);
  EXPECT_THAT(std::vector(list.Replies, list.Replies + list.ReplyCount),
              ElementsAre(FieldsAre(0, 1, StrEq("(1) First"), 0, _), FieldsAre(-18, 0, StrEq("Second"), 0, _)));
  QELDisconnect(handle);

  for (const auto& [status, replies] : {std::pair{Status::InterfaceNotLoaded, 1u}, {Status::NotRegistered, 2u}}) {
    gateway.Inject(Fault::Refuse(status, "Two\nlines"));
    EXPECT_LT(QELConnectEx(SafeParams(gateway.Host(), kBridge, NewFolder()).c_str(), &list), 0);
    EXPECT_EQ(list.ReplyCount, replies);
  }
}

TEST_F(Calls, FillOnlyAsMuchOfTheStatisticsAsTheCallerHas) {
  const Client client(gateway.Host(), kClassic);
  gateway.Inject(Fault::KeepAlives(2));
  client.Execute("T", "p");
  TQELConnStats stats = client.Stats();
  EXPECT_THAT(stats,
              FieldsAre(116, 1, 2, 4, 20 + 22, Gt(48), 0x0100007F, 0, 20 + 22, _, StrEq("Salvent simulator"), 0, 0, 0));

  stats.Size = 24;
  stats.ReconnectCount = 99;
  EXPECT_EQ(QELConnectionStats(client, &stats), QEL_OK);
  EXPECT_EQ(stats.ReconnectCount, 99);
  stats.Size = 23;
  EXPECT_EQ(QELConnectionStats(client, &stats), QEL_INVALIDARG);
}

TEST_F(Calls, DontWaitForOneThatHoldsTheConnection) {
  const Client client(gateway.Host(), kBridge);
  gateway.Inject(Fault::DropBefore());
  gateway.Inject(Fault::Stall().On(Request::Relogon));
  auto running = std::async(std::launch::async, [&] { return client.Execute("ORDER", "1"); });
  ASSERT_TRUE(gateway.WaitFor(Request::Relogon));

  EXPECT_EQ(client.Execute("ORDER", "2"), (Outcome{QEL_BUSY, "Another QEL*() function call is in progress"}));
  EXPECT_EQ(QELCloseTable(client, 0), QEL_BUSY);
  EXPECT_EQ(QELDisconnect(client), QEL_BUSY);
  EXPECT_EQ(QELConnectionStatus(client), QEL_OK);
  EXPECT_EQ(client.Stats().Properties, uint32_t{QEL_PROP_CONNECTED | QEL_PROP_RECONNECTING});

  gateway.Resume();
  EXPECT_EQ(running.get().result, QEL_OK);
  EXPECT_THAT(system.Transactions(), SizeIs(1));
}

TEST_F(Calls, MayRaceWithEachOtherWithReconnectsAndWithTheDisconnect) {
  Gateway clocked(system, {.extensions = true, .clockOffset = std::chrono::seconds(100)});
  for (int round = 0; round < 5; ++round) {
    const Client client(clocked.Host(), kBridge);
    const int before = clocked.Count(Request::Transaction);
    clocked.Inject(Fault::DropAfter().On(Request::Transaction).After(3));
    std::atomic<size_t> done = system.Transactions().size();
    std::vector<std::jthread> callers;
    for (int i = 0; i < 3; ++i) {
      callers.emplace_back([&] {
        for (int result = QEL_OK; result != QEL_INVALIDCONNECT; std::this_thread::yield()) {
          client.Stats();
          result = client.Execute("ORDER").result;
          EXPECT_THAT(result, AnyOf(QEL_OK, QEL_BUSY, QEL_INVALIDCONNECT));
          done += result == QEL_OK;
        }
      });
    }
    EXPECT_TRUE(clocked.WaitFor(Request::Transaction, before + 10));
    while (QELDisconnect(client) == QEL_BUSY) std::this_thread::yield();
    callers.clear();
    EXPECT_THAT(system.Transactions(), SizeIs(done.load()));
  }
}

TEST_F(Calls, NeverLogAPassword) {
  for (const char* level : {"1", "4"}) {
    Client client(gateway.Host(), kBridge + "Proxy_password = s3cret\nLOGGING=" + level + ",3\n");
    for (const char* name : {"change_password", "OPR_USER_PASSWORD", "SET_USER_PASSWORD"}) {
      gateway.Inject(Fault::Refuse(Status::Rejected, "No"));
      client.Execute(name, "s3cret    s3cret2   ");
    }
    gateway.Inject(Fault::DropBefore());
    client.Execute("ORDER");

    EXPECT_THAT(client.Logs(),
                AllOf(Not(HasSubstr("s3cret")), HasSubstr("PASSWORD=****, Proxy_password=****"),
                      HasSubstr("QELExecTrans('SET_USER_PASSWORD', '****', ip=)"), HasSubstr("Reconnected OK.")));
  }
}

TEST_F(Calls, LogOnlyFailuresAtLevelOneAndThenWithTheirArguments) {
  Client client(gateway.Host(), kBridge + "LOGGING=1,0\n");
  client.Execute("ORDER");
  client.Open("NONE", "x");
  QELExecTransIP(client, "REJECT", "why", std::array<char, QEL_TEXT_SIZE>().data(), 0x0100000A);

  EXPECT_THAT(client.Logs(),
              AllOf(ContainsRegex(R"(\[[0-9/]{8} [0-9:]{8}\.[0-9]{6} 0x[0-9A-F]+\] \*+ Logging started)"),
                    HasSubstr("] <-- vandrel.QELOpenTable('NONE', 'x', complete): -8: Unknown table NONE\n"),
                    HasSubstr("] <-- vandrel.QELExecTransIP('REJECT', 'why', ip=10.0.0.1): -18: why\n"),
                    Not(HasSubstr("ORDER")), Not(HasSubstr("Statistics"))));
}

TEST(Texts, ComeInThreeLanguages) {
  EXPECT_STREQ(QELGetVersion(), "4.4.2.1213: supports ULMARBridge, protocol v6.84");
  for (const int code : {5, -99, -16, INT_MIN}) EXPECT_STREQ(QELErrorMsg(code), "Unknown error");
  EXPECT_STREQ(QELErrorMsgEx(-22, " RUSSIAN "), "\xCE\xF8\xE8\xE1\xEA\xE0 22");
  EXPECT_STREQ(QELErrorMsgEx(0, "ukrainian"), "\xCD\xE5\xEC\xE0\xBA \xEF\xEE\xEC\xE8\xEB\xEE\xEA");
  EXPECT_STREQ(QELErrorMsgEx(-4, "ru"), "Invalid connection handle");
}

}  // namespace
}  // namespace test
