#include <gmock/gmock.h>

#include "libcorvel/core/Library.h"
#include "router/Text.h"
#include "tests/router/support/RouterFixture.h"

namespace corvel {
namespace {

using namespace std::chrono_literals;
using simulator::routing::Decode;
using simulator::routing::Session;
using test::Bytes;
using test::Fault;
using test::WithoutSocket;
using testing::HasSubstr;
using testing::Not;

class Corvel : public test::RouterFixture {
protected:
  void Connect(const std::string& extra = "") {
    size = sizeof text;
    ASSERT_EQ(library.ConnNew(Settings(extra).c_str(), 0, {Record, &events}, {&cidx, text, &size}), 0) << text;
  }

  static int Record(void* events, int, const TPXOConnEvent* event) {
    static_cast<std::vector<std::string>*>(events)->push_back(
        router::Format("%d %s%s %d %s", event->event, router::Address{event->server_ip}.Text().c_str(),
                       event->server_port && event->local_port ? ":port" : "", event->error, event->text));
    return 0;
  }

  int Add(const std::string& bytes, TPXOMsg header = {.type = 1}) {
    header.len = static_cast<std::uint16_t>(bytes.size());
    return library.SndpktAddMsg(handle, &header, bytes.data());
  }

  void Send(const std::string& bytes, unsigned flags = 0, TPXOMsg header = {.type = 1}) {
    ASSERT_EQ(library.SndpktNew(cidx, flags, &handle), 0);
    ASSERT_EQ(Add(bytes, header), 0);
    ASSERT_EQ(library.SndpktSend(handle), 0);
  }

  /// The first message of the reply, or the result code.
  std::string Receive() {
    int result = library.RcvpktWait(cidx, 0, &handle);
    if (result != 0) return std::to_string(result);
    library.RcvpktInfo(handle, &info);
    result = library.RcvpktGetMsg(handle, &message, &data);
    library.RcvpktRelease(handle);
    return result == 0 ? std::string(data, message.len) : std::to_string(result);
  }

  Library library{host};
  std::vector<std::string> events;
  int cidx = -1;
  int handle = -1;
  char text[100] = "";
  unsigned size = 0;
  TPXOMsg message{};
  const char* data = nullptr;
  TPXORcvpktInfo info{};
};

TEST_F(Corvel, SpeaksTheWireFormat) {
  server.Script({Bytes("02440000 00000000 00000000 00000000 00000000 0001 0037 00000000 "
                       "00c1 0003 00000000 00000000 00000000 'a' 00 'b'  0000 00 00 03 00 0000"),
                 Bytes("02450000 00000005 00000000 00000000 00000001 0001 0036 00000000 "
                       "0102 0002 00000008 0a000001 00000009 'hi'  0000 03 00 03 00 0000")});
  Connect("cryptmode=0;compressionmode=0;jumbosize=2");
  EXPECT_EQ(std::string(text, size), Bytes("'a' 00 'b'"));
  EXPECT_THAT(LogText(), HasSubstr("DoLogon: reply 0xc1  `a`:`b`\n"));
  Send("abc", 0, {.type = 0x21, .sd = 7, .ip = test::Ip("1.2.3.4").value, .ref = 99});

  EXPECT_EQ(Receive(), "hi");
  EXPECT_EQ(std::tie(message.type, message.sd, message.ip, message.ref, info.priority),
            std::tuple(0x102, 8u, test::Ip("10.0.0.1").value, 9u, 5u));
  EXPECT_EQ(WithoutSocket(server.Packets().at(0)),
            Bytes("02440200 00000000 00000000 00000000 00000000 0001 004b 0000ea60 "
                  "0081 0017 00000000 00000000 00000000 'TRADER      secret    C'  0000 00 00 03 00 0000"));
  EXPECT_EQ(WithoutSocket(server.Packets().at(1)),
            Bytes("02450000 00000000 00000000 00000000 00000001 0001 0037 00040000 "
                  "0021 0003 00000007 01020304 00000001 'abc'  0000 00 00 03 00 0000"));
}

TEST_F(Corvel, TakesBitsSixteenOnOfAJumboRepliesCountFromByteTwoAndOfItsLengthFromByteThree) {
  // 65537 empty messages: a count of 0x010001 and a length of 0x100034.
  std::string reply = Bytes("02450110 00000000 00000000 00000000 00000001 0001 0034 00000000");
  const std::string empty = Bytes("0001 0000 00000000 00000000 00000000");
  for (int message = 0; message < 65537; ++message) reply += empty;
  reply += Bytes("0000 00 00 03 00 0000");
  server.Script({Bytes("02440000 00000000 00000000 00000000 00000000 0001 0037 00000000 "
                       "00c1 0003 00000000 00000000 00000000 'a' 00 'b'  0000 00 00 03 00 0000"),
                 reply});
  Connect("cryptmode=0;compressionmode=0;jumbosize=5");
  Send("abc");

  EXPECT_EQ(Receive(), "");
  EXPECT_EQ(std::tie(info.msgs, info.len, info.wire_len), std::tuple(0x10001u, 0x100034u, 0x100034u));
}

TEST_F(Corvel, RefusesBadHandlesAndCallsOutOfOrder) {
  EXPECT_EQ(library.Init(1), 1);
  EXPECT_EQ(library.ConnNew("", 1, {}, {}), 1);
  EXPECT_EQ(library.ConnNew(nullptr, 0, {}, {}), 35);
  Connect();
  Connect("bufsize=10000");
  EXPECT_EQ(library.RcvpktWait(cidx, 0, &handle), 31);
  ASSERT_EQ(library.SndpktNew(cidx, 0, &handle), 0);
  EXPECT_EQ(handle, 1 << 18);
  EXPECT_EQ(library.SndpktNew(cidx, 0, &handle), 33);
  for (const int bad : {handle + 1, 2 << 18, -1}) EXPECT_EQ(library.SndpktSend(bad), 4);
  EXPECT_EQ(Add(test::Noise(9949)), 7);
  EXPECT_EQ(Add(test::Noise(9948)), 0);
  EXPECT_EQ(library.SndpktSend(handle), 0);
  EXPECT_EQ(Add("late"), 32);
  EXPECT_EQ(library.RcvpktRelease(handle), 31);

  ASSERT_EQ(library.RcvpktWait(cidx, 0, &handle), 0);
  EXPECT_EQ(library.RcvpktGetMsg(handle, &message, &data), 0);
  EXPECT_EQ(library.RcvpktGetMsg(handle, &message, &data), 8);
  EXPECT_EQ(library.RcvpktToFront(handle), 0);
  EXPECT_EQ(library.RcvpktGetMsg(handle, &message, &data), 0);
  EXPECT_EQ(library.SndpktCancel(handle), 0);
  EXPECT_EQ(library.RcvpktInfo(handle, &info), 31);
  EXPECT_THAT(LogText(), HasSubstr(":: Error Code(33): PXOSndpktNew: Status 1 != IDLE\n"));
}

TEST_F(Corvel, MarksEachPacketsCompaction) {
  const auto markOf = [this](const std::string& bytes, unsigned flags, std::uint16_t type) {
    Send(bytes, flags, {.type = type});
    EXPECT_EQ(Receive(), bytes);
    return Decode(server.Packets().back()).mark;
  };
  const std::string repetitive(500, 'x');
  Connect();
  EXPECT_EQ(markOf(repetitive, 0, 1), 1);
  EXPECT_EQ(markOf(test::Noise(500), 0, 1), 0);
  EXPECT_EQ(markOf(repetitive, PXO_PACKET_NO_COMPACTION, 1), 2);
  EXPECT_EQ(markOf(repetitive, 0, 129), 2);
  Connect("compressionmode=0");
  EXPECT_EQ(markOf(repetitive, 0, 1), 0);
}

TEST_F(Corvel, TakesJumboRepliesOnlyWhenGranted) {
  const std::string bytes(16, 'x');
  Connect("jumbosize=6");
  for (const unsigned flags : {0, 1}) {
    Send(bytes + bytes, flags, {.type = Session::kRepeat, .sd = 70000});
    EXPECT_EQ(Receive(), bytes + bytes);
    EXPECT_EQ(std::tie(info.msgs, info.len), std::tuple(70000u, 70000u * 48 + 36));
    EXPECT_EQ(info.wire_len == info.len, flags == PXO_PACKET_NO_COMPACTION);
  }

  server.SetPolicy({.grantsJumbo = false});
  Connect("jumbosize=6");
  Send(bytes + bytes, 0, {.type = Session::kRepeat, .sd = 2000});
  EXPECT_EQ(Receive(), "10");
}

TEST_F(Corvel, ReportsBadRepliesWithoutLosingTheLink) {
  std::string overrunning = simulator::routing::Encode({.messages = {{.data = "ab"}}});
  std::string wrongKind = overrunning;
  overrunning[31] = 3;
  wrongKind[0] = 1;
  Connect();
  server.Script({Fault::Corrupt, overrunning, wrongKind});
  for (const char* expected : {"10", "8", "5"}) {
    Send("a");
    EXPECT_EQ(Receive(), expected);
  }
  library.SndpktCancel(handle);
  Send("b");
  EXPECT_EQ(Receive(), "b");
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(Corvel, WaitsTheWholeOfAOneSecondTimeOutAndReportsEachStepOfTheRecovery) {
  Connect("timeout=1\ndirectconnect=1\nbroadcast=127.0.0.1");
  server.Script({Fault::Stall, Fault::None, Fault::Drop});
  Send("twice");
  EXPECT_EQ(Receive(), "twice");
  EXPECT_GE(host.elapsed, 1s);
  const std::string connecting = "1 127.0.0.1 0 connecting...";
  const std::string connected = "0 127.0.0.1:port 0 Welcome";
  EXPECT_THAT(events,
              testing::ElementsAre(connecting, connected, "2 127.0.0.1 110 Connection timed out", connecting, connected,
                                   "2 127.0.0.1 104 Connection reset by peer", connecting, connected));
  EXPECT_EQ(server.Packets().at(5), server.Packets().at(1));
}

TEST_F(Corvel, KeepsReconnectingUntilTheConnectTimeOutHasPassed) {
  Connect("directconnect=1\nbroadcast=127.0.0.1\nconnecttimeout=8");
  server.Leave();
  host.At(host.elapsed + 2s, [this] { server.Return(); });
  Send("later");
  EXPECT_EQ(Receive(), "later");
  EXPECT_GE(host.elapsed, 2s);

  server.Leave();
  const auto left = host.elapsed;
  ASSERT_EQ(library.SndpktNew(cidx, 0, &handle), 0);
  ASSERT_EQ(Add("never"), 0);
  EXPECT_EQ(library.SndpktSend(handle), 5);
  EXPECT_GE(host.elapsed - left, 8s);
}

TEST_F(Corvel, CanOnlyBeDestroyedAfterAThirdLostReply) {
  Connect();
  server.Script({Fault::Drop, Fault::None, Fault::Drop, Fault::None, Fault::Drop});
  Send("thrice");
  EXPECT_EQ(Receive(), "5");
  EXPECT_EQ(library.SndpktCancel(handle), 4);
  EXPECT_EQ(library.ConnLogonChange(cidx, ""), 4);
  EXPECT_EQ(library.ConnDestroy(cidx), 0);
  EXPECT_EQ(library.ConnDestroy(cidx), 4);
  Connect();
  EXPECT_EQ(cidx, 0);
}

TEST_F(Corvel, FallsBackOnTheSystemLogAndShowsNoPassword) {
  setenv("PXO_WriteSystemLog", "30", 1);
  setenv("PXO_WriteLogPath", (folder / "").c_str(), 1);
  ASSERT_EQ(library.Init(0), 0);
  unsetenv("PXO_WriteSystemLog");
  unsetenv("PXO_WriteLogPath");
  Connect("loglevel=30;cryptmode=0\nwritelogpath=" + (folder / "missing/").string());
  EXPECT_EQ(library.ConnLogonChange(cidx, "TRADER      secret    CLIENT01"), 0);
  EXPECT_EQ(library.ConnLogonChange(cidx, "TRADER      secret"), 27);
  Send("TRADER      secret    C", 0, {.type = 129});
  Receive();

  EXPECT_TRUE(exists(folder / "pxo-syslog.txt"));
  const std::string log = LogText();
  EXPECT_THAT(log, Not(HasSubstr("secret")));
  EXPECT_THAT(log, HasSubstr("missing/pxo-log-TRADER.txt file for writting!\n"));
  EXPECT_THAT(log, HasSubstr(":[TRADER]: Logon 'TRADER      **********C' len=23\n"));
}

}  // namespace
}  // namespace corvel
