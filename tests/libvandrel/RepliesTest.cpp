#include <array>
#include <bzlib.h>
#include <functional>
#include <zlib.h>

#include <gmock/gmock.h>

#include "tests/libvandrel/support/Client.h"
#include "tests/libvandrel/support/ScriptedServer.h"
#include "tests/libvandrel/support/Wire.h"

namespace test {
namespace {

using namespace testing;
using namespace wire;

using Operation = std::function<Outcome(const Client&)>;

const Operation kStructure = [](const Client& client) { return client.Call(QELStructure); };
const Operation kStructure1 = [](const Client& client) { return client.Call(QELStructureEx, 1); };
const Operation kExecute = [](const Client& client) { return client.Execute("T"); };
const Operation kOpen = [](const Client& client) { return client.Open("TAB"); };
const Operation kRefresh = [](const Client& client) { return client.Refresh(0); };
const Operation kExtData = [](const Client& client) { return client.Call(QELGetExtData, "D", "F"); };
const Operation kSetSnapshot = [](const Client& client) { return client.SetSnapshot("s"); };
const Operation kGetSnapshot = &Client::Snapshot;
const Operation kServInfo = [](const Client& client) { return client.Fetch(QELGetServInfo); };

std::string Zlib(const std::string& data) {
  std::string packed(data.size() + 100, '\0');
  uLongf size = packed.size();
  compress(reinterpret_cast<Bytef*>(packed.data()), &size, Bytes(data), data.size());
  return packed.substr(0, size);
}

std::string Bzip2(std::string data) {
  std::string packed(1000, '\0');
  unsigned size = packed.size();
  BZ2_bzBuffToBuffCompress(packed.data(), &size, data.data(), data.size(), 1, 0, 0);
  return packed.substr(0, size);
}

std::string Packed(uint32_t type, const std::string& payload, uint32_t uncLen) {
  return Be32(type) + Be32(payload.size()) + Be32(uncLen) + payload;
}

TEST(Replies, EachCallReadsTheStatusInItsOwnWay) {
  const std::array statuses = {0, 245, 248, 249, 250, 252, 254, 255};
  const std::pair<Operation, std::array<int, 8>> calls[] = {
      {kStructure, {-8, -8, -34, -8, -8, -19, 0, -8}},   {kStructure1, {-8, -8, -34, -8, -8, -19, 0, -34}},
      {kExecute, {0, -13, -8, -8, -8, -19, -18, -8}},    {kOpen, {-8, -13, -34, -8, -8, -19, 3, -8}},
      {kRefresh, {-8, -13, -8, -8, -8, -19, 0, -8}},     {kExtData, {0, -13, -34, -8, -8, -19, -18, -8}},
      {kSetSnapshot, {0, -8, -8, -17, -8, -19, -8, -8}},
  };
  for (const auto& [operation, results] : calls) {
    for (size_t i = 0; i < statuses.size(); ++i) {
      ScriptedServer server({LogonReply(), Packet(statuses[i], Str(Le32(3) + Le32(0)))});
      const Client client(server.Host(), "LOGGING=0,0\n");
      EXPECT_EQ(operation(client).result, results[i]) << statuses[i];
      EXPECT_EQ(QELConnectionStatus(client), statuses[i] == 250 ? -2 : statuses[i] == 252 ? -19 : 0);
    }
  }
}

TEST(Replies, ARefusedLogonGivesItsCodeAndText) {
  for (const auto [status, result] : {std::pair{244, -36}, {249, -21}, {251, -1}, {252, -19}, {253, -30}, {7, -8}}) {
    ScriptedServer server({Packet(status, Str("No"))});
    EXPECT_EQ(Client(server.Host(), kClassic).Connect(), (Outcome{result, "No"}));
  }
}

TEST(Replies, ADamagedLogonReplyFailsTheConnect) {
  const std::tuple<std::string, int, std::string> cases[] = {
      {"HTTP/1.1 400 Bad Request", QEL_CONFIG, "[913] Bogus data"},
      {Packet(251, Le32(5000) + "No"), QEL_CONFIG, "Invalid data size received: datalen=5000, packetlen=6"},
      {Packet(0, TimeBlock() + Le32(70000) + "x"), QEL_CRITICAL, "Too long STRING parameter: 70000 bytes"},
      {Packet(0, std::string(16, '\0')), QEL_CRITICAL, "[909] Unable to get server time"},
      {Be32(0), QEL_READ, "Read error"},
  };
  for (const auto& [reply, result, text] : cases) {
    ScriptedServer server({reply});
    EXPECT_THAT(Client(server.Host(), kClassic).Connect(), FieldsAre(result, StartsWith(text)));
  }
  ScriptedServer terse({Packet(0, "0123456789")});
  EXPECT_GE(Client(terse.Host(), kClassic).Connect().result, 0);
}

TEST(Replies, NoCallBelievesADataLengthBeyondThePacket) {
  for (const uint32_t dataLen : {97u, 0xFFFFFFFCu, 0xFFFFFFFFu}) {
    for (const auto& [operation, status] : {std::pair{kStructure, 254},
                                            {kExecute, 0},
                                            {kOpen, 254},
                                            {kRefresh, 254},
                                            {kExtData, 0},
                                            {kGetSnapshot, 0},
                                            {kServInfo, 0}}) {
      ScriptedServer server({LogonReply(), Packet(status, Padded(Le32(dataLen), 100))});
      const Client client(server.Host(), "LOGGING=4\n");
      EXPECT_THAT(operation(client), FieldsAre(QEL_CRITICAL, AnyOf("", StartsWith("Invalid data size received"))));
    }
  }
}

TEST(Replies, AnErrorTextIsNotTakenForData) {
  const std::string text = Str(std::string(80, 'E'));
  ScriptedServer server({LogonReply("A", 0), Packet(248, text), Packet(245, text), Packet(252, text),
                         Packet(0, Str(Padded(Le32(1) + Le32(6), 67))), Packet(0, Str(Padded(Le32(1) + Le32(7), 67)))});
  Client client(server.Host(), kClassic);

  EXPECT_EQ(kServInfo(client), (Outcome{QEL_NOTSUPPORTED, ""}));
  EXPECT_EQ(client.Snapshot(), (Outcome{QEL_TSERROR, ""}));
  EXPECT_EQ(client.Snapshot(), (Outcome{QEL_TSUNAVAIL, ""}));
  EXPECT_EQ(kServInfo(client).result, QEL_OK);
  EXPECT_EQ(kServInfo(client), (Outcome{QEL_CRITICAL, ""})) << "another trading session";
  EXPECT_THAT(client.Logs(), HasSubstr("<-- vandrel.QELGetServInfo(): -13: [917]"));
}

TEST(Replies, AreDecodedOrFailWithTheirOwnCode) {
  const std::string msg = Str(std::string(200, 'a'));
  const std::string big = Str(std::string(3'000'000, 'a'));
  const std::string deflated = U8(0) + std::string("\xCC\x00\x33\xFF", 4) + msg;
  const std::string elapsed = Be32(2 << 16 | 8) + "KAVR" + Be32(70);
  const std::tuple<std::string, int, std::string> cases[] = {
      {Packet(247) + Packet(247) + Packet(0, msg), 0, "aaa"},
      {Packed(0, Zlib(msg), 204), 0, "aaa"},
      {Packed(0x20000000, deflated, 204), 0, "aaa"},
      {Packed(0x10000000, Bzip2(big), big.size()), 0, "aaa"},
      {Packet(0x08000000, msg + elapsed + Be32(12)), 0, "aaa"},
      {Packet(0), 0, "No errors"},
      {Packed(0, Zlib(msg), 205), -10, "Decompressed data is not 205 bytes long"},
      {Packed(0, Zlib(msg), 203), -10, "Decompressed data is longer than 203 bytes"},
      {Packed(0, Zlib(msg).substr(0, 10), 204), -10, "ZLib error -5: 'buffer error' in inflate"},
      {Packed(0x20000000, deflated, 2'000'000'000), -10, "Decompressed data"},
      {Packed(0x20000000, deflated, 100), -10, "Decompressed data"},
      {Packed(0x10000000, Bzip2(msg), 205), -10, "Decompressed data"},
      {Packed(0x10000000, "junk", 204), -10, "bzlib error -5 in BZ2_bzBuffToBuffDecompress"},
      {Packet(0x08000000, msg + elapsed + "xx" + Be32(14)), -13, "Bad server extensions in reply packet"},
      {Packet(0x08000000, msg + Be32(205)), -13, "Bad server extensions in reply packet"},
      {Packet(300), -13, "[915] Server returned wrong or too big packet (msgtype=300, msglen=0, unclen=0)"},
      {Be32(0) + Be32(2097152001) + Be32(4), -13, "[915]"},
      {Be32(0) + Be32(2097152000) + Be32(4) + "short", -7, "Read error"},
      {Packet(0x80000000, msg), -15, "[905] Unable to decrypt data"},
  };
  for (const auto& [reply, result, text] : cases) {
    ScriptedServer server({NoBalance(), LogonReply(), reply});
    const Client client(server.Host(), kBridge + "RETRIES=0\n");
    EXPECT_THAT(kExecute(client), FieldsAre(result, StartsWith(text)));
    EXPECT_EQ(QELConnectionStatus(client), result == 0 ? QEL_OK : QEL_CONNREJECTED);
  }
}

TEST(Replies, MalformedCookiesFailTheCallAndRenewNothing) {
  const std::string table = Str(Le32(0) + Le32(0));
  const std::string renewal = Le32(0) + Le32(0) + U8(2) + "c2";
  ScriptedServer server({NoBalance(), LogonReply(), Packet(254, table + U8(1) + U8(3) + "c1"),
                         Packet(254, table + U8(1) + U8(2) + "c1" + "xyz"), Packet(254, table + U8(1) + U8(2) + "c1"),
                         Packet(254, Str(Le32(0)) + Le32(2) + renewal),
                         Packet(254, Str(Le32(0)) + Le32(1) + Le32(5) + Le32(0) + U8(0)),
                         Packet(254, Str(Le32(0)) + Le32(0))});
  const Client client(server.Host(), kBridge + "COMPRESSION=0\n");

  for (int i = 0; i < 2; ++i) EXPECT_EQ(kOpen(client), (Outcome{-13, "Invalid table cookie received"}));
  EXPECT_EQ(kOpen(client).result, 0);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(kRefresh(client), (Outcome{-13, "Invalid refresh cookies received"}));
  EXPECT_EQ(kRefresh(client).result, 0);
  EXPECT_THAT(server.Requests().back(), HasSubstr("c1"));
}

TEST(Replies, AreDumpedIntoTheLogAsFarAsTheyAreWhole) {
  const std::string rows = U8(0) + Le32(2) + "ab" + U8(2) + Le32(1) + U8(1) + U8(200) + "\xDF";
  const std::string table = Le32(26) + Le32(3) + rows + U8(0) + Le32(-5);
  ScriptedServer server({LogonReply(), Packet(254, Str(table)), Packet(254, Str(Le32(2) + table))});
  Client client(server.Host(), "LOGGING=4\n");
  kOpen(client);
  client.Refresh(26, 255);

  const std::string dump = "\tTable(Ref: 0x1A; RowCount: 3; \n\t<ab> flds: all\n\t<Я> flds: 1,200))\n";
  EXPECT_THAT(client.Logs(), AllOf(HasSubstr("] <-- vandrel.QELOpenTable(): Handle: 26; Msg(DataLen: 28;" + dump),
                                   HasSubstr("] --> vandrel.QELRefresh(26, 0xFF)\n"),
                                   HasSubstr("] <-- vandrel.QELRefresh(): Msg(DataLen: 32; TblCount: 2; \n" + dump)));
}

}  // namespace
}  // namespace test
