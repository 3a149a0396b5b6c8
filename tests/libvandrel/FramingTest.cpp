#include <zlib.h>

#include <gmock/gmock.h>

#include "tests/libvandrel/support/Client.h"
#include "tests/libvandrel/support/ScriptedServer.h"
#include "tests/libvandrel/support/Wire.h"

namespace test {
namespace {

using namespace testing;
using namespace wire;

const std::string kPlain = "COMPRESSION=0\n";
const std::string kDone = Packet(0, Str("ok"));
const std::string kNoRows = Le32(42) + Le32(0);

/// A request that begins with the client's time, which is blanked.
std::string Timeless(std::string packet, size_t timeSize = 8) {
  return packet.replace(12, timeSize, timeSize, 'T');
}

TEST(Framing, ClassicRequests) {
  ScriptedServer server({LogonReply(), Packet(254, Str("S")), Packet(254, Str("S")), kDone, kDone,
                         Packet(254, Str(kNoRows)), Packet(254, Str(Le32(0))), Packet(0, Str("snap")), kDone, kDone,
                         kDone, Packet(0, Str(Padded(Le32(1) + Le32(5), 70))), kDone, kDone});
  Client client(server.Host(), "Language= rUSSIAN\n");
  EXPECT_EQ(client.Connect().text, "Welcome");

  EXPECT_EQ(client.Call(QELStructureEx, 1), (Outcome{0, "S"}));
  EXPECT_EQ(client.Call(QELStructure2), (Outcome{0, "S"}));
  EXPECT_EQ(QELExecTrans(client, "T", nullptr, nullptr), 0);
  EXPECT_EQ(QELExecTransIP(client, "T", "p", nullptr, 0x0100000A), 0);
  EXPECT_EQ(client.Open("TAB", "x"), (Outcome{42, kNoRows}));
  EXPECT_EQ(QELAddTable(client, 42, 7), 0);
  EXPECT_EQ(client.Refresh(43, 8), (Outcome{0, Le32(0)}));
  EXPECT_EQ(client.Snapshot(), (Outcome{0, "snap"}));
  EXPECT_EQ(client.SetSnapshot("snap").result, 0);
  EXPECT_EQ(client.Call(QELGetExtData, "D", "F"), (Outcome{0, "ok"}));
  EXPECT_EQ(client.Call(QELGetExtDataRange, "D", "F", 0, 9), (Outcome{0, "ok"}));
  EXPECT_EQ(client.Fetch(QELGetServInfo).text.size(), 70u);
  EXPECT_EQ(QELSelectBoards(client, "A", nullptr), QEL_NOTSUPPORTED);
  EXPECT_EQ(QELCloseTable(client, 42), 0);
  EXPECT_EQ(QELDisconnect(client), 0);

  EXPECT_THAT(
      server.Requests(),
      ElementsAreArray({Packet(1, Le32(0x00060054) + Str("") + Str("LANGUAGE=Russian")), Packet(2), Packet(23, Le32(2)),
                        Packet(3, Str("T") + Str("")), Packet(12, Le32(0x0100000A) + Str("T") + Str("p")),
                        Packet(4, Str("TAB") + Str("x") + U8(1)),
                        Packet(6, Le32(42) + Le32(7) + Le32(43) + Le32(8) + Le32(-1)), Packet(7), Packet(8, "snap"),
                        Packet(11, Str("D") + Str("F")), Packet(20, Str("D") + Str("F") + Le32(0) + Le32(9)),
                        Packet(16), Packet(5, Le32(42)), Packet(10)}));
}

TEST(Framing, BridgeRequests) {
  const std::string opened = Packet(254, Str(kNoRows) + U8(9) + U8(2) + "c1" + Le32(1));
  const std::string refreshed = Packet(254, Str(Le32(0)) + Le32(1) + Le32(0) + Le32(100) + U8(2) + "c2");
  ScriptedServer server(
      {NoBalance(), LogonReply(), kDone, kDone, opened, refreshed, refreshed, opened, Packet(248), kDone, kDone});
  Client client(server.Host(), kPlain + " ; note\nuserid = U\nInterface=IF\nLogPrefix=x\n");

  EXPECT_EQ(client.Execute("T", "p"), (Outcome{0, "ok"}));
  EXPECT_EQ(QELExecTransIP(client, "T", "q", nullptr, 0x0100000A), 0);
  EXPECT_EQ(client.Call(QELOpenTable, "TAB", "x", 0), (Outcome{0, Le32(0) + Le32(0)}));
  EXPECT_EQ(client.Refresh(0, 7).result, 0);
  EXPECT_EQ(client.Refresh(0, 7).result, 0);
  const std::string snapshot = client.Snapshot().text;
  EXPECT_EQ(client.Call(QELOpenTableAtSnapshot, "TAB", "x", Bytes(snapshot), int(snapshot.size())).result, 1);
  EXPECT_EQ(client.SetSnapshot(snapshot).result, 0);
  EXPECT_EQ(QELCloseTable(client, 1), QEL_INVALIDHANDLE);
  EXPECT_EQ(QELCloseTable(client, 0), 0);
  EXPECT_EQ(QELSelectBoards(client, "A,B", nullptr), 0);
  EXPECT_EQ(QELDisconnect(client), 0);

  const std::vector<std::string> sent = server.Requests();
  ASSERT_EQ(sent.size(), 11u);
  EXPECT_EQ(sent[0], Packet(18, Padded("GATE", 32) + Padded("U", 12)));
  const std::string guid = sent[1].substr(sent[1].size() - 38);
  EXPECT_THAT(guid, MatchesRegex("\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}"));
  const std::string logon = "VERSION=$00060054\nCOMPRESSION=0\nuserid=U\nInterface=IF\nHOST=" + server.Host() +
                            "\nSERVER=GATE\nSYNCTIME=0\nRETRIES=1\nCONNECTID=" + guid;
  EXPECT_EQ(Timeless(sent[1], 16), Packet(1, std::string(16, 'T') + Le32(0) + Str("LOGON") + Str(logon)));
  EXPECT_EQ(Timeless(sent[2]), Packet(3, "TTTTTTTT" + Le32(0) + Str("T") + Str("p") + Le32(0)));
  EXPECT_EQ(sent[2].substr(16, 3), Be32(1706702400).substr(0, 3)) << "the client's time follows the server's";
  EXPECT_EQ(Timeless(sent[3]), Packet(3, "TTTTTTTT" + Le32(0x0100000A) + Str("T") + Str("q") + Le32(1)));
  EXPECT_EQ(sent[4], Packet(4, Str("TAB") + Str("x") + U8(0)));
  EXPECT_EQ(sent[5], Packet(6, Le32(0) + Le32(7) + U8(9) + U8(2) + "c1" + Le32(-1)));
  EXPECT_EQ(sent[6], Packet(6, Le32(0) + Le32(7) + U8(9) + U8(2) + "c2" + Le32(-1)));
  EXPECT_EQ(sent[7], Packet(24, Str("TAB") + Str("x") + Str("c2")));
  EXPECT_EQ(sent[8], Packet(8));
  EXPECT_EQ(sent[9], Packet(19, Str("A,B")));
  EXPECT_EQ(Timeless(sent[10]), Packet(10, "TTTTTTTT" + Le32(0) + Str("LOGOFF") + Str("")));
}

TEST(Framing, ABridgeRelogonRepeatsTheLogonTextAndThenTheVerySameTransaction) {
  ScriptedServer server({NoBalance(), LogonReply(), ScriptedServer::kDrop, NoBalance(), LogonReply(), kDone});
  const Client client(server.Host(), kBridge + kPlain);

  EXPECT_EQ(client.Execute("T", "p"), (Outcome{0, "ok"}));

  const std::vector<std::string> sent = server.Requests();
  ASSERT_EQ(sent.size(), 6u);
  const std::string logon = sent[1].substr(sent[1].find("VERSION="));
  EXPECT_EQ(Timeless(sent[4], 16), Packet(9, std::string(16, 'T') + Le32(0) + Str("RELOGON") + Str(logon)));
  EXPECT_EQ(sent[5], sent[2]);
}

TEST(Framing, AClassicRelogonReturnsTheTimeOfTheLogon) {
  const std::string calendar("\xE8\x07\x01\x00\x03\x00\x1F\x00\x0C\x00\x22\x00\x38\x00\xFA\x00", 16);
  ScriptedServer server({Packet(0, calendar), ScriptedServer::kDrop, Packet(0), Packet(254, Str("S"))});
  const Client client(server.Host(), kClassic);

  EXPECT_EQ(client.Call(QELStructure), (Outcome{0, "S"}));
  EXPECT_THAT(server.Requests(), ElementsAre(_, Packet(2), Packet(9, Le32(0x00060054) + calendar), Packet(2)));
}

TEST(Framing, ClassicBodiesAreCompressedOnlyAbove128Bytes) {
  ScriptedServer server({LogonReply(), kDone, kDone});
  const Client client(server.Host(), kClassic);
  client.Execute("T", std::string(119, 'a'));
  client.Execute("T", std::string(120, 'a'));

  const std::vector<std::string> sent = server.Requests();
  EXPECT_EQ(sent.at(1), Packet(3, Str("T") + Str(std::string(119, 'a'))));
  const std::string payload = sent.at(2).substr(12);
  EXPECT_EQ(sent[2].substr(0, 12), Be32(3) + Be32(payload.size()) + Be32(129));
  std::string body(129, '\0');
  uLongf size = body.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(body.data()), &size, Bytes(payload), payload.size()), Z_OK);
  EXPECT_EQ(body, Str("T") + Str(std::string(120, 'a')));
}

TEST(Framing, BridgeBodiesAreDeflatedAbove8Bytes) {
  ScriptedServer server({NoBalance(), LogonReply(), kDone, kDone});
  const Client client(server.Host(), kBridge);
  QELSelectBoards(client, "ABCD", nullptr);
  QELSelectBoards(client, "ABCDE", nullptr);

  const std::vector<std::string> sent = server.Requests();
  EXPECT_EQ(sent.at(2), Packet(19, Str("ABCD")));
  EXPECT_THAT(sent.at(3),
              AllOf(StartsWith(Be32(0x20000000 | 19) + Be32(sent[3].size() - 12) + Be32(9)), EndsWith(Be32(0xFFFF))));
}

}  // namespace
}  // namespace test
