#include <gmock/gmock.h>

#include "libcorvel/core/Library.h"
#include "libkavr/core/Library.h"
#include "tests/router/support/RouterFixture.h"

namespace router {
namespace {

using namespace std::chrono_literals;
using test::Fault;
using test::Ip;
using testing::HasSubstr;

class Discovery : public test::RouterFixture {
protected:
  int ConnectKavr(const std::string& extra = "") {
    return classic.Connect(Settings(extra).c_str(), {&index, text, sizeof text});
  }

  int ConnectCorvel(const std::string& extra = "") {
    unsigned size = sizeof text;
    return newer.ConnNew(Settings(extra).c_str(), 0, {}, {&index, text, &size});
  }

  std::string ChosenBy(const std::string& extra) {
    Address chosen;
    EXPECT_EQ(ConnectKavr(extra), 0) << text;
    classic.GetServerIp(index, &chosen.value);
    return chosen.Text();
  }

  kavr::Library classic{host};
  corvel::Library newer{host};
  int index = -1;
  char text[200] = "";
};

TEST_F(Discovery, AsksOnceAQuarterSecondUntilTheAnswersAreSteady) {
  ASSERT_EQ(ConnectKavr("bufsize=20000"), 0);
  EXPECT_EQ(server.Questions(), std::vector(7, test::Bytes("'ROUTER,20000' 00")));
  EXPECT_LT(host.elapsed, 2s);
}

TEST_F(Discovery, GivesUpWhenNobodyAnswers) {
  EXPECT_EQ(ConnectKavr("server=OTHER\nconnecttimeout=1"), 2000);
  EXPECT_EQ(server.Questions().size(), 3u);
  EXPECT_THAT(LogText(), HasSubstr("ERR_NWUNAVAILABLE(2000): NWUNAVAILABLE: No reply at all"));
}

TEST_F(Discovery, BroadcastsOnEveryInterfaceByDefaultOnlyInLibkavr) {
  EXPECT_EQ(ConnectKavr("broadcast=127.0.0.9"), 0);
  EXPECT_EQ(ConnectCorvel("broadcast=127.0.0.9\nconnecttimeout=2"), 5);
  EXPECT_EQ(ConnectCorvel("broadcast=127.0.0.9\nbcasttoallifaces=1"), 0);
}

TEST_F(Discovery, PrefersListedAddressesThenListedNetworksThenTheLeastLoaded) {
  AddRouter({.address = "127.0.0.2", .weight = 5});
  AddRouter({.address = "127.0.1.3", .weight = 50});
  EXPECT_EQ(ChosenBy(""), "127.0.0.2");
  EXPECT_EQ(ChosenBy("prefbroadcast=127.0.1.0/24"), "127.0.1.3");
  EXPECT_EQ(ChosenBy("prefbroadcast=127.0.1.0/24, 127.0.0.1"), "127.0.0.1");
}

TEST_F(Discovery, ConnectsFromThePreferredSource) {
  host.interfaces.push_back({"lo:1", Ip("127.0.0.7"), Ip("255.0.0.0"), Ip("127.255.255.255")});
  for (const char* extra : {"ipsrcorder=127.0.0.7/8,127.0.0.1", "ipsrcorder=127.0.0.7\nrestrictlist=1"}) {
    ASSERT_EQ(ConnectKavr(extra), 0);
    EXPECT_EQ(classic.SocketAddress(index, nullptr), Ip("127.0.0.7").value);
  }
}

TEST_F(Discovery, MovesOnFromASilentRouterButNotFromARefusal) {
  auto& best = AddRouter({.address = "127.0.0.2", .weight = 1});
  best.Script({Fault::Stall});
  EXPECT_EQ(ChosenBy(""), "127.0.0.1");

  best.SetPolicy({.password = "other"});
  EXPECT_EQ(ConnectKavr(), 1014);
  EXPECT_STREQ(text, "Wrong user or password");
  EXPECT_EQ(ConnectCorvel(), 29);
}

TEST_F(Discovery, ReportsAFailedLogonWithEachLibrarysCode) {
  const std::string invalid = "Invalid reply type from host for logon";
  std::string overrunning = simulator::routing::Encode({.messages = {{.type = 193, .data = "OK"}}});
  overrunning[31] = 3;
  const std::tuple<simulator::routing::Misbehaviour, int, int, std::string> cases[] = {
      {Fault::Stall, 1018, 30, "Timed out waiting for host for logon"},
      {Fault::Drop, 1014, 29, "Unable to recv from host for logon"},
      {Fault::Corrupt, 1018, 34, invalid},
      {simulator::routing::Encode({.messages = {{.type = 195}}}), 1018, 34, invalid},
      {overrunning, 1018, 34, invalid},
      {Fault::Split, 0, 0, "Welcome"},
  };
  int address = 1;
  for (const auto& [step, kavrCode, corvelCode, reply] : cases) {
    // Each library tries again until the time is up, a few times a second.
    const std::string router = "127.0.0." + std::to_string(++address);
    AddRouter({.address = router}).Script(std::vector<simulator::routing::Misbehaviour>(40, step));
    const std::string direct = "directconnect=1\nbroadcast=" + router + "\nconnecttimeout=2";
    EXPECT_EQ(ConnectKavr(direct), kavrCode);
    EXPECT_EQ(text, reply);
    EXPECT_EQ(ConnectCorvel(direct), corvelCode);
    EXPECT_EQ(text, reply);
  }
}

TEST_F(Discovery, RefusesSettingsThatMakeNoSense) {
  const std::tuple<const char*, int, int, std::string> cases[] = {
      {"broadcast=1.2.3", 1101, 17, "PARSE_IP: Can't convert string '1.2.3' to IP address\n"},
      {"prefbroadcast=1.2.3.4/33", 1102, 18, "PARSE_MASK_IP: Can't calculate IP mask in '1.2.3.4/33' to IP address\n"},
      {"ipsrcorder=x", 1103, 19, "PARSE_IP: Can't convert string 'x' to IP address\n"},
      {"ipsrcorder=127.1.2.3/8", 1011, 16, "NO_LOCAL_ADDR: Address 127.1.2.3 isn't found on local adapters\n"},
      {"service=no-such-service", 1001, 12, "SERVICE_UDP: no service in /etc/services"},
      {"restrictlist=1\nsocketpernet=0", 1300, 24, ""},
      {"restrictlist=1", 1301, 25, ""},
      {"teclientid=SHORT", 1015, 27, ""},
  };
  for (const auto& [extra, kavrCode, corvelCode, message] : cases) {
    EXPECT_EQ(ConnectKavr(extra), kavrCode);
    EXPECT_EQ(text, message);
    EXPECT_EQ(ConnectCorvel(extra), corvelCode);
    EXPECT_EQ(text, message);
  }
  host.interfaces.clear();
  EXPECT_EQ(ConnectKavr(), 1200);
  EXPECT_EQ(ConnectCorvel(), 28);
}

TEST_F(Discovery, EndsAtTheDeadlineWhenPassesCostNothing) {
  EXPECT_EQ(ConnectKavr("directconnect=1\nbroadcast=,\nconnecttimeout=3"), 2000);
  EXPECT_EQ(host.elapsed, 3s);
  EXPECT_EQ(ConnectCorvel("directconnect=1\nbroadcast=127.0.0.9\nconnecttimeout=3"), 5);
}

TEST_F(Discovery, EndsAtTheDeadlineUnderAnUnbrokenStreamOfAnswers) {
  AddRouter({.address = "127.0.0.2", .floodsDiscovery = true});
  EXPECT_EQ(ConnectKavr("connecttimeout=1\nloglevel=0"), 0);
  EXPECT_LT(host.elapsed, 1100ms);
}

}  // namespace
}  // namespace router
