#include <sys/resource.h>

#include <gmock/gmock.h>

#include "libvandrel/connection/Channel.h"
#include "libvandrel/connection/ServerProbe.h"
#include "tests/libvandrel/support/GatewayTest.h"
#include "tests/libvandrel/support/ScriptedServer.h"
#include "tests/libvandrel/support/Wire.h"

namespace test {
namespace {

using namespace simulator;
using namespace testing;
using namespace vandrel;
using namespace std::chrono_literals;

using Connect = GatewayTest;

/// Nothing listens there.
const std::string kClosedPort = "127.0.0.9:1";

TConnectionParams Read(const std::string& text) {
  return {TParamList(text + "\nhost=h\nserver=s"), TVocabulary()};
}

TEST(Parameters, HaveDefaultsAndLimits) {
  for (const auto& [value, time] : {std::pair{"1000", 5s}, {"999999", 300s}, {"soon", 60s}, {"-1", 300s}}) {
    EXPECT_EQ(Read(std::string("CONNECTTIME=") + value).MaxConnectTime, time);
  }
  for (const auto& [value, log, statistics] : {std::tuple{"0", 0, 2}, {"3 , 0", 3, 0}, {"a,b", 2, 2}}) {
    const TConnectionParams params = Read(std::string("LOGGING=") + value);
    EXPECT_THAT(std::pair(params.LogLevel, params.StatisticsLevel), Pair(log, statistics));
  }
  for (const auto& [text, sets] : {std::pair{"", true},
                                   {"SYNCTIME=n", false},
                                   {"SYNCTIME=no", true},
                                   {"USERID=", false},
                                   {"USERID=\nSYNCTIME=1", true}}) {
    EXPECT_EQ(Read(text).ModifyTime, sets) << text;
  }
  EXPECT_EQ(Read("").Service, "s");
}

TEST_F(Connect, FailsWithATextThatSaysWhy) {
  const std::tuple<std::string, int, std::string> cases[] = {
      {"PORT=1\n", -13, "[903] Unknown communication media"},
      {"Language=russian\nPORT=1\n", -13, "[903] \xCD\xE5"},
      {"USERID=1234567890123\n", -13, "[911] USERID length cannot exceed 12 chars"},
      {kBridge + "SERVER=" + std::string(33, 's') + "\n", -13, "[912] SERVER length cannot exceed 32 chars"},
      {"HOST=\n", -13, "[914] No server IP specified"},
      {"LOGFOLDER=/dev/null/logs\n", -3, "Cannot create file /dev/null/logs/vandrel_20"},
      {"HOST=" + kClosedPort + "\n", -2, "Socket error 111 (111): 'Connection refused' in connect('127.0.0.9', '1')"},
      {"HOST=127.0.0.1:65536\n", -2,
       "Socket error 2 (2): 'No such file or directory' in getservbyname('65536', 'tcp')"},
      {kBridge + "HOST=" + kClosedPort + "\n", -2, "Socket error 111 (111): 'Connection refused' in connect"},
      {kBridge + "HOST=127.0.0.1:no-such-service\n", -2, "Socket error 99"},
      {kBridge + "Signing=Other\n", -13, "[918] Digital signature cryptoprovider 'Other' is not supported."},
      {kBridge + "Encrypt=Other\n", -13, "[919] Encryption cryptoprovider 'Other' is not supported."},
      {"Encrypt=OpenSSL\n", -13, "SSL session not started"},
      {"USERID=TRADER\nPASSWORD=guess\n", -30, "Invalid user or password"},
  };
  for (const auto& [params, result, text] : cases) {
    EXPECT_THAT(Client(gateway.Host(), params).Connect(), FieldsAre(result, StartsWith(text)));
  }
}

TEST_F(Connect, PassesOverAHostThatRefuses) {
  for (const std::string& mode : {kClassic, kBridge}) {
    EXPECT_GE(Client(kClosedPort + ", " + gateway.Host() + "," + kClosedPort, mode).Connect().result, 0);
  }
}

TEST_F(Connect, PicksTheBestGatewayAndTellsTheOthers) {
  const Gateway down(system, {.name = "down", .engineUp = false});
  const Gateway slow(system, {.name = "slow", .minRequestMs = 9000, .recordRequests = true});
  const Gateway old(system, {.name = "old", .version = 0x00060040, .minRequestMs = 9000});
  const Gateway quick(system, {.address = "127.0.0.7", .name = "quick", .minRequestMs = 1000});
  const std::string hosts = down.Host() + "," + slow.Host() + ";" + old.Host() + "," + quick.Host() + "," + slow.Host();

  EXPECT_STREQ(Client(hosts, kBridge).Stats().ServerName, "quick");
  ASSERT_TRUE(slow.WaitFor(Request::WinnerNotice));
  EXPECT_EQ(slow.Count(Request::Probe), 10);
  EXPECT_EQ(slow.Requests().back().body, wire::Be32(0x7F000007));
  EXPECT_EQ(old.Count(Request::WinnerNotice), 0);

  EXPECT_STREQ(Client(hosts, kBridge + "PreferredHost=" + slow.Host() + "\n").Stats().ServerName, "slow");
  EXPECT_STREQ(Client(hosts, kBridge + "PreferredHost=" + down.Host() + "\n").Stats().ServerName, "quick");
}

TEST_F(Connect, ReportsAGatewayThatRefusesItsProbe) {
  const std::pair<std::string, std::string> cases[] = {
      {wire::Packet(248, wire::Str("Too many clients")), "Too many clients"},
      {wire::Packet(248, wire::Le32(9999) + "Too many clients"), "Invalid data size received"},
      {wire::Packet(0, "short"), "Socket error 111"},
  };
  for (const auto& [answer, text] : cases) {
    ScriptedServer server({answer});
    EXPECT_THAT(Client(server.Host(), kBridge).Connect(), FieldsAre(QEL_CONNREJECTED, StartsWith(text)));
  }
}

TEST_F(Connect, WorksWithDescriptorsBeyond1024) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  ASSERT_GE(limit.rlim_max, 2048u) << "the test needs a process that may open more than 1100 files";
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  std::vector<TDescriptor> taken;
  while (taken.emplace_back(dup(STDERR_FILENO)).Handle() < 1100) {
  }
  EXPECT_EQ(Client(gateway.Host(), kBridge).Execute("ORDER").result, QEL_OK);
}

TEST(Ranking, CopesWithGatewaysThatBeatEachOtherInACircle) {
  TSockAddrList list(300);
  for (uint32_t i = 0; i < list.size(); ++i) {
    list[i].State = TSocketState::ssOK;
    list[i].BalanceInfo = {.KelmaTEUp = i == 150, .MinRequestTime = i % 3};
    if (i % 3 != 1) list[i].TEAccessTime = TPreciseTime(1000s - i % 3 * 1s);
  }
  SortIpsByLoad(list);
  EXPECT_EQ(list.front().BalanceInfo.KelmaTEUp, 1u);
}

TEST_F(Connect, EncryptsWhenAskedAndReportsTheCertificates) {
  const Client client(gateway.Host(), kBridge + trust + "Encrypt=any\n");
  gateway.Inject(Fault::Dribble(7));
  EXPECT_EQ(client.Execute("ORDER").result, QEL_OK);
  EXPECT_TRUE(gateway.Requests().back().encrypted);
  EXPECT_EQ(client.Stats().Properties, uint32_t{QEL_PROP_CONNECTED | QEL_PROP_ENCRYPTED});

  TQELConnCertificate mine;
  TQELConnCertificate servers;
  ASSERT_EQ(QELConnectionCerts(client, &mine, &servers), QEL_OK);
  EXPECT_THAT(TQELCertAltName(mine.Owner),
              FieldsAre(EndsWith("CN=OpenSSL Client"), StrEq(""), StrEq("OpenSSL Client"),
                        StartsWith("Anonymous OpenSSL client certificate (TLSv1.2: ECDHE")));
  EXPECT_THAT(TQELCertAltName(servers.Owner),
              FieldsAre(HasSubstr("CN="), _, _, HasSubstr("ULMARBridge Server (TLSv1.2")));
  EXPECT_TRUE(servers.ValidFrom <= time(nullptr) && time(nullptr) < servers.ValidTo);
  EXPECT_TRUE(servers.CertType == QEL_CERT_OPENSSL && !servers.CertExpired && servers.CertEncoded.buf[0] == 0x30);

  const Gateway plain(system);
  const Client unprotected(plain.Host(), kBridge + "Encrypt=Any\n");
  EXPECT_EQ(QELConnectionCerts(unprotected, nullptr, &servers), QEL_OK);
  EXPECT_TRUE(servers.CertType == QEL_CERT_NONE);
}

TEST_F(Connect, SendsNoLogonOverATlsChannelThatIsNotSound) {
  const auto refused = [](const std::string& text) { return FieldsAre(QEL_CONFIG, ContainsRegex(text)); };
  EXPECT_THAT(Client(gateway.Host(), kBridge + "Encrypt=Any\n").Connect(),
              refused(R"(certificate verify failed.*\[EIdOpenSSLAPISSLError\])"));
  EXPECT_THAT(Client(gateway.Host(), "OpenSSL.TrustAnchors=/none.pem\n" + tls).Connect(), refused("/none.pem"));
  gateway.Inject(Fault::CorruptData([](std::string& data) { data.clear(); }).On(Request::SetUpSecondStep));
  EXPECT_THAT(Client(gateway.Host(), tls).Connect(), refused("handshake has not finished"));
  // The server's goodbye in place of its first flight or its last.
  const auto ended = refused(R"(closed the TLS session in the middle of a handshake \[EIdOpenSSLAPISSLError\])");
  gateway.Inject(Fault::CorruptData([](std::string& data) {
                   data.replace(0, data.size() - TServerTime::BlockSize, wire::kPlainGoodbye);
                 }).On(Request::SetUp4));
  EXPECT_THAT(Client(gateway.Host(), tls).Connect(), ended);
  gateway.Inject(
      Fault::CorruptData([](std::string& data) { data = wire::kPlainGoodbye; }).On(Request::SetUpSecondStep));
  EXPECT_THAT(Client(gateway.Host(), tls).Connect(), ended);
  gateway.Inject(Fault::CorruptData([](std::string& data) { data.resize(15); }).On(Request::SetUp4));
  EXPECT_THAT(Client(gateway.Host(), tls).Connect(), refused("909"));
  gateway.Inject(Fault::DropBefore());
  EXPECT_THAT(Client(gateway.Host(), tls).Connect(), refused("907"));
  gateway.Inject(Fault::Refuse(Status::BadVersion, "Too old"));
  EXPECT_EQ(Client(gateway.Host(), tls).Connect(), (Outcome{QEL_BADVERSION, "Too old"}));
  EXPECT_EQ(gateway.Count(Request::Logon), 0);

  const TlsIdentity expired = TlsIdentity::Generate(-1h);
  expired.SaveCertificate(anchors);
  EXPECT_THAT(Client(Gateway(system, {.tls = expired}).Host(), tls).Connect(), refused("certificate verify failed"));
}

TEST_F(Connect, ATamperedTlsReplyEndsTheConnection) {
  const Client client(gateway.Host(), tls);
  gateway.Inject(Fault::CorruptPacket([](std::string& packet) { packet.back() ^= 1; }));
  EXPECT_THAT(client.Execute("ORDER"), FieldsAre(QEL_CRYPTO, EndsWith("[EIdOpenSSLAPISSLError]")));
  EXPECT_EQ(QELConnectionStatus(client), QEL_CONNREJECTED);
}

}  // namespace
}  // namespace test
