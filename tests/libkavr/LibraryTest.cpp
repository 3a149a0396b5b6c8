#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "libkavr/core/Library.h"
#include "libkavr/core/Parameters.h"
#include "tests/router/support/RouterFixture.h"

namespace kavr {
namespace {

using namespace std::chrono_literals;
using simulator::routing::Decode;
using test::Bytes;
using test::Fault;
using test::WithoutSocket;
using testing::HasSubstr;
using testing::Not;

class Kavr : public test::RouterFixture {
protected:
  void Connect(const std::string& extra = "") {
    ASSERT_EQ(library.Connect(Settings(extra).c_str(), {&idx, text, sizeof text}), 0) << text;
  }

  int Start(const std::string& data, int type = 1) {
    return library.StartPacket(idx, {type, data.data(), static_cast<int>(data.size())});
  }

  void Send(const std::string& data, int type = 1) {
    ASSERT_EQ(Start(data, type), 0);
    ASSERT_EQ(library.EndPacket(idx), 0);
  }

  /// The first message of the reply, or the result code.
  std::string Receive() {
    int result = library.Recv(idx, 1);
    if (result == 0) result = library.Message(idx, 0, &message, nullptr);
    return result == 0 ? std::string(message.Data, message.MsgLen) : std::to_string(result);
  }

  Library library{host};
  int idx = -1;
  char text[100] = "";
  TKAVRMsg message{};
};

TEST_F(Kavr, SpeaksTheWireFormat) {
  server.Script({Bytes("02000000 00000001 00000000 00000000 00000000 0001 0038 00000000 "
                       "00c1 0004 00000000 00000000 00000000 'OK' 00 'x'  0000 00 00 03 00 0000"),
                 Bytes("02000009 00000001 00000000 00000000 00000001 0001 0036 00000000 "
                       "0102 0002 fffffffe 0a000001 00000009 'hi'  0000 00 00 03 00 0000")});
  Connect("cryptmode=0\nteclientid=CLIENT01\nbufsize=10000");
  EXPECT_STREQ(text, "OK");
  ASSERT_EQ(Start("abc", 0x21), 0);
  ASSERT_EQ(library.AddMessage(idx, {0x22, "z", 1, 7, test::Ip("1.2.3.4")}), 0);
  ASSERT_EQ(library.AddMessage(idx, {0x23, "", 0}), 0);
  ASSERT_EQ(library.EndPacket(idx), 0);

  EXPECT_EQ(Receive(), "hi");
  EXPECT_EQ(std::tie(message.MsgType, message.UserRef, message.IP, message.Ref),
            std::tuple(0x102, -2, test::Ip("10.0.0.1").value, 9));
  EXPECT_EQ(WithoutSocket(server.Packets().at(0)),
            Bytes("02000000 00000001 00000000 00000000 00000000 0001 0053 0000ea60 "
                  "0081 001f 00000000 00000000 00000000 'TRADER      secret    CLIENT01C'  0000 02 00 03 00 0000"));
  EXPECT_EQ(WithoutSocket(server.Packets().at(1)),
            Bytes("02000000 00000001 00000000 00000000 00000001 0002 0048 00002710 "
                  "0021 0003 ffffffff 00000000 00000001 'abc'  0022 0001 00000007 01020304 00000001 'z' "
                  "0000 00 00 03 00 0000"));
}

TEST_F(Kavr, RefusesCallsOutOfOrder) {
  EXPECT_EQ(library.EndPacket(0), 2004);
  Connect();
  EXPECT_EQ(library.Message(idx, 0, &message, nullptr), 2003);
  EXPECT_EQ(library.AddMessage(idx, {1, "a", 1}), 2010);
  EXPECT_EQ(library.EndPacket(idx), 2010);
  EXPECT_EQ(library.Recv(idx, 1), 2011);
  EXPECT_EQ(Start("first"), 0);
  EXPECT_EQ(Start("second"), 2009);
  EXPECT_EQ(library.EndPacket(idx), 0);
  EXPECT_EQ(Start("third"), 2007);
  EXPECT_THAT(LogText(), HasSubstr(".123456:: ERR_REPLYEXPECTED(2007): From KAVRStartPacket: Status = 1 != IDLE\n"));
  EXPECT_EQ(Receive(), "first");
  EXPECT_EQ(library.Message(idx, -1, &message, nullptr), 2003);
  EXPECT_EQ(Start("abandoned"), 0);
  EXPECT_EQ(library.ResetPacket(idx), 0);
  EXPECT_EQ(Start("again"), 0);
}

TEST_F(Kavr, FillsAPacketToExactlyBufsize) {
  Connect();
  EXPECT_EQ(Start(test::Noise(59949)), 2005);
  EXPECT_EQ(library.StartPacket(idx, {1, "", -1}), 2005);
  Send(test::Noise(59948));
  EXPECT_TRUE(Receive() == test::Noise(59948));
}

TEST_F(Kavr, AssemblesAReplyOverCallsThatDoNotBlock) {
  Connect();
  server.Script({Fault::Split});
  Send("in pieces");
  EXPECT_EQ(library.Recv(idx, 0), 2006);
  for (const int expected : {2006, 2006, 0}) {
    ASSERT_TRUE(server.Step(10s));
    EXPECT_EQ(library.Recv(idx, 0), expected);
  }
}

TEST_F(Kavr, DropsAReplyThatDoesNotInflate) {
  Connect();
  server.Script({Fault::Corrupt});
  Send("a");
  unsigned count = 1;
  EXPECT_EQ(library.Recv(idx, 1), 2003);
  library.NumMessages(idx, &count);
  EXPECT_EQ(count, 0u);
  Send("b");
  EXPECT_EQ(Receive(), "b");
}

TEST_F(Kavr, ResendsWithTheSameNumberAsTheNewLinkAgrees) {
  Connect();
  ASSERT_EQ(library.LogonChange(idx, "too short"), 1015);
  ASSERT_EQ(library.LogonChange(idx, "OTHER       changed   CLIENT01"), 0);
  server.SetPolicy({.user = "OTHER", .password = "changed", .grantsCompaction = false});
  server.Script({Fault::Drop});
  Send(std::string(500, 'x'));
  EXPECT_EQ(Receive(), std::string(500, 'x'));

  const auto packets = server.Packets();
  const auto logon = Decode(packets.at(2)).messages.at(0);
  EXPECT_EQ(std::pair(logon.data.back(), logon.ref), std::pair('R', 0xFFFFFFFF));
  EXPECT_EQ(std::pair(Decode(packets.at(1)).mark, Decode(packets.at(3)).mark), std::pair(1, 0));
  EXPECT_EQ(Decode(packets.at(3)).seqnum, 1u);
}

TEST_F(Kavr, SurvivesTwoLostRepliesOfOnePacketButNotThree) {
  Connect("timeout=5");
  server.Script({Fault::Stall, Fault::None, test::Noise(60001)});
  Send("twice");
  EXPECT_EQ(Receive(), "twice");
  EXPECT_THAT(LogText(), HasSubstr("KAVRRecv(idx=0): recv timed out (5 sec)\n"));

  server.Script({Fault::Drop, Fault::None, Fault::Drop, Fault::None, Fault::Drop});
  Send("thrice");
  EXPECT_EQ(Receive(), "2000");
  EXPECT_EQ(library.Disconnect(idx), 2004);
}

TEST_F(Kavr, RecoversFromAFailedSendUnlessTheLogonIsRefused) {
  Connect();
  for (const int expected : {0, 2000}) {
    server.Script({Fault::Drop});
    Send("cut");
    ASSERT_TRUE(server.Step(10s));
    library.ResetPacket(idx);
    Start("next");
    ASSERT_EQ(library.EndPacket(idx), expected);
    EXPECT_EQ(Receive(), expected == 0 ? "next" : "2004");
    server.SetPolicy({.password = "expired"});
  }
}

TEST_F(Kavr, KeepsReconnectingUntilTheConnectTimeOutHasPassed) {
  Connect("directconnect=1\nbroadcast=127.0.0.1\nconnecttimeout=8");
  server.Leave();
  host.At(host.elapsed + 2s, [this] { server.Return(); });
  Send("later");
  EXPECT_EQ(Receive(), "later");
  EXPECT_GE(host.elapsed, 2s);

  server.Leave();
  const auto left = host.elapsed;
  ASSERT_EQ(Start("never"), 0);
  EXPECT_EQ(library.EndPacket(idx), 2000);
  EXPECT_GE(host.elapsed - left, 8s);
}

TEST_F(Kavr, KeepsAConnectionWhoseSocketIsNumberZero) {
  const std::string settings = "directconnect=1\nbroadcast=127.0.0.1\nwriteuserlog=0\nloglevel=0";
  const int input = dup(0);
  close(0);
  Connect(settings);
  Send("a");
  EXPECT_EQ(Receive(), "a");
  EXPECT_EQ(server.Packets().at(1), WithoutSocket(server.Packets().at(1)));
  library.Disconnect(idx);
  dup2(input, 0);
  close(input);
}

TEST_F(Kavr, ConnectsByClassicArgumentsAndTheIniFile) {
  const auto ini = test::NewFolder() / "kavr.ini";
  std::ofstream(ini) << "# remark\n Buf Size = 7 # raised\nBufSize=9000\nCompressionMode=0\ncryptmode=0\nTimeout=x\n"
                     << "Broadcast=127.0.0.1\nWriteUserLog=1\nWriteLogPrefix=a\nWriteLogPath=" << folder.c_str() << "/";
  setenv("KAVRINI", ini.c_str(), 1);
  const std::string service = server.Service();
  ClassicArguments arguments{
      .service = service.c_str(), .hosttype = "ROUTER", .logon = "TRADER      secret    CLIENT01"};

  ASSERT_EQ(library.ConnectClassic(arguments, {&idx, text, 4}), 0);
  EXPECT_STREQ(text, "Wel");
  EXPECT_STREQ(server.Questions().back().c_str(), "ROUTER,1400");
  const auto logon = Decode(server.Packets().at(0));
  EXPECT_EQ(logon.mark, 0);
  EXPECT_EQ(logon.messages.at(0).data.size(), 34u);
  EXPECT_TRUE(exists(folder / "kavr-alog-TRADER      .txt"));

  arguments.bufsize = 64999;
  ASSERT_EQ(library.ConnectClassic(arguments, {&idx, text, sizeof text}), 0);
  EXPECT_STREQ(server.Questions().back().c_str(), "ROUTER,64999");
  arguments.logon = "TRADER      secret";
  EXPECT_EQ(library.ConnectClassic(arguments, {&idx, text, sizeof text}), 1910);
}

TEST(KavrIni, TakesATimeOfNoneOrLessAsTheDefault) {
  const auto ini = test::NewFolder() / "kavr.ini";
  const ClassicArguments arguments{.logon = "TRADER      secret    CLIENT01"};
  for (const auto& [stored, seconds] : {std::pair{"0", 15}, {"-5", 15}, {"-2147483648", 15}, {"40", 40}}) {
    std::ofstream(ini) << "Timeout=" << stored << "\nConnectTimeOut=" << stored << "\n";
    const auto parameters = InitFromArguments(IniFile(ini.c_str()), arguments, {});
    EXPECT_EQ(parameters.timeout, seconds) << stored;
    EXPECT_EQ(parameters.connecttimeout, seconds) << stored;
  }
}

TEST(KavrIni, ANamedPipeOrAFolderInItsPlaceReadsAsNoFileAtOnce) {
  const auto folder = test::NewFolder();
  const auto pipe = folder / "kavr.ini";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const auto& path : {pipe, folder}) {
    EXPECT_EQ(IniFile(path.c_str()).GetString("Timeout", "none"), "none") << path;
  }
}

TEST_F(Kavr, ShowsNoPasswordInAnyLog) {
  setenv("KAVR_WriteSystemLog", "30", 1);
  setenv("KAVR_WriteLogPath", (folder / "").c_str(), 1);
  Connect("loglevel=30\ncryptmode=0\nfoo=1");
  unsetenv("KAVR_WriteSystemLog");
  unsetenv("KAVR_WriteLogPath");
  library.LogonChange(idx, "TRADER      secret    CLIENT01");
  library.LogonChange(idx, "TRADER      secret");
  Send("TRADER      secret    C", 129);
  Receive();
  library.Disconnect(9);

  EXPECT_EQ(Decode(server.Packets().at(1)).mark, 2);
  EXPECT_TRUE(exists(folder / "kavr-syslog.txt"));
  const std::string log = LogText();
  EXPECT_THAT(log, Not(HasSubstr("secret")));
  EXPECT_THAT(log, HasSubstr("Logon 'TRADER      **********C' len=23"));
  EXPECT_THAT(log, HasSubstr("Error Code(1904): LEXICAL: Unknown parameter 'foo'\n"));
  EXPECT_THAT(log, HasSubstr(":[SYSTEM]: ERR_INVALIDCONNECT(2004): From KAVRDisconnect::check_idx: idx = 9\n"));
}

}  // namespace
}  // namespace kavr
