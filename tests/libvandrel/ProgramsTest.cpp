#include <cstdio>
#include <cstdlib>
#include <string>

#include <gmock/gmock.h>

#include "simulator/gateway/Gateway.h"
#include "simulator/gateway/SampleSystem.h"
#include "tests/libvandrel/support/Client.h"
#include "tests/support/Sandbox.h"

namespace test {
namespace {

using namespace simulator;
using namespace testing;

std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  for (int c; (c = fgetc(pipe)) != EOF;) output += static_cast<char>(c);
  return pclose(pipe) == 0 ? output : output + "(failed)";
}

std::string Quoted(const std::string& text) {
  return "'" + text + "' ";
}

class Programs : public Test {
protected:
  Programs() { identity.SaveCertificate(folder / "ca.pem"); }

  const std::filesystem::path folder = NewFolder();
  const std::string library = Quoted(ProgramFolder() / "bridge/libvandrel.so");
  const TlsIdentity identity = TlsIdentity::Generate();
  const std::string tls = kBridge + "Encrypt=OpenSSL\nOpenSSL.TrustAnchors=" + (folder / "ca.pem").string() + "\n";
};

TEST_F(Programs, ACProgramTradesOverEveryKindOfChannel) {
  const std::pair<std::string, GatewayOptions> channels[] = {
      {kClassic + "COMPRESSION=0\n", {.compression = Compression::None}},
      {kClassic, {}},
      {kClassic, {.version = 0x00060040}},
      {kBridge + "COMPRESSION=0\n", {.compression = Compression::None}},
      {kBridge, {.extensions = true}},
      {kBridge, {.compression = Compression::Bzip2}},
      {kBridge, {.version = 0x00060040}},
      {kBridge, {.version = 0x00060050}},
      {tls, {.extensions = true, .tls = identity}},
      {tls + "COMPRESSION=0\n", {.compression = Compression::Bzip2, .tls = identity}},
  };
  for (const auto& [params, options] : channels) {
    SampleSystem system;
    for (int row = 0; row < 5000; ++row) system.AddRow("PRICES", "Price number " + std::to_string(row));
    const Gateway gateway(system, options);

    EXPECT_THAT(Output(Quoted(ProgramFolder() / "vandrel_client") + Quoted(SafeParams(gateway.Host(), params, folder))),
                MatchesRegex(".206. Logon OK\nstructure: 18 bytes\nopened: 5000 rows\nrefreshed: [01] tables\n"
                             ".0. Done BUY 10\n"))
        << params;
    EXPECT_THAT(system.Transactions(), ElementsAre(SampleSystem::Transaction{"ORDER", "BUY 10"}));
  }
  EXPECT_THAT(ReadAll(folder), Not(HasSubstr(SampleSystem::kPassword)));
}

TEST_F(Programs, TheLibraryCanBeLoadedAndUnloadedAgainAndAgain) {
  SampleSystem system;
  const Gateway gateway(system, {.tls = identity});

  EXPECT_EQ(
      Output(Quoted(ProgramFolder() / "vandrel_reload") + library + Quoted(SafeParams(gateway.Host(), tls, folder))),
      "clean\n");
  EXPECT_THAT(ReadAll(folder), HasSubstr("***** Logging stopped *****"));
}

TEST_F(Programs, TheLibraryExportsItsFunctionsOnlyAndNeedsNeitherQtNorOpenSsl) {
  EXPECT_EQ(Output("nm -D --defined-only " + library + "| grep -c ' T QEL'"), "28\n");
  EXPECT_EQ(Output("nm -D --defined-only " + library + "| wc -l"), "28\n");
  EXPECT_THAT(Output("readelf -d " + library), Not(ContainsRegex("Qt|libssl|libcrypto|libbz2")));
}

}  // namespace
}  // namespace test
