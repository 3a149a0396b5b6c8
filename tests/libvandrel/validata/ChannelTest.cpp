#include <cstdlib>

#include <gmock/gmock.h>

#include "libvandrel/common/Win1251.h"
#include "simulator/gateway/SampleSystem.h"
#include "tests/libvandrel/support/Client.h"
#include "tests/libvandrel/validata/support/ValidataGateway.h"
#include "tests/libvandrel/validata/support/ValidataTest.h"
#include "tests/support/Sandbox.h"

namespace test {
namespace {

using namespace simulator;
using namespace standin;
using namespace testing;

std::string Signing(const Certificate& own = kTrader) {
  return kBridge + "Signing=Validata\nSigning.BasePath=" + NewKeyStore({own}) + "\n";
}

class ValidataChannel : public ValidataTest {
protected:
  SampleSystem system;
};

TEST_F(ValidataChannel, ProtectsATransactionAsTheParametersAndTheKeyAllow) {
  const TlsIdentity identity = TlsIdentity::Generate();
  const std::filesystem::path anchor = NewFolder() / "ca.pem";
  identity.SaveCertificate(anchor);
  const struct {
    std::string params;
    bool offersTls;
    bool isSigned;
    int serverCertificate;
  } cases[] = {
      {Signing(), false, true, QEL_CERT_VALIDATA},
      {Signing() + "Encrypt=Any\nCOMPRESSION=0\n", false, true, QEL_CERT_VALIDATA},
      {Signing() + "OpenSSL.TrustAnchors=" + anchor.string() + "\n", true, true, QEL_CERT_OPENSSL},
      {Signing() + "Encrypt=\n", true, true, QEL_CERT_NONE},
      {Signing({.keyUsage = kSigns}), false, true, QEL_CERT_NONE},
      {kBridge + "Encrypt=Validata\nEncrypt.BasePath=" + NewKeyStore({kTrader}) + "\n", true, false, QEL_CERT_VALIDATA},
  };
  for (const auto& [params, offersTls, isSigned, serverCertificate] : cases) {
    SCOPED_TRACE(params);
    const auto tls = offersTls ? std::optional(identity) : std::nullopt;
    const Gateway gateway(system, WithValidata(kGateway, {.tls = tls, .recordRequests = true}));
    const Client client(gateway.Host(), params);

    ASSERT_EQ(client.Execute("ORDER", "BUY 10").result, QEL_OK) << client.Connect();
    EXPECT_EQ(gateway.Requests().back().isSigned, isSigned);
    EXPECT_EQ(gateway.Requests().back().encrypted, serverCertificate != QEL_CERT_NONE);
    TQELConnCertificate own{}, server{};
    QELConnectionCerts(client, &own, &server);
    EXPECT_EQ(own.CertType, QEL_CERT_VALIDATA);
    EXPECT_EQ(server.CertType, serverCertificate);
  }
}

TEST_F(ValidataChannel, ServesACProgram) {
  for (int row = 0; row < 5000; ++row) system.AddRow("PRICES", "Price number " + std::to_string(row));
  const Gateway gateway(system, WithValidata(kGateway));
  const std::filesystem::path folder = NewFolder();
  // A sanitizer's run-time is linked into the program, so it doesn't mind a preloaded library.
  const std::string command = "LD_PRELOAD='" + StandIn("validata_local").string() + "' '" +
                              (ProgramFolder() / "vandrel_client").string() + "' '" +
                              SafeParams(gateway.Host(), Signing(), folder) + "' >" + (folder / "out").string();

  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_THAT(ReadFile(folder / "out"), AllOf(HasSubstr("opened: 5000 rows"), HasSubstr("Done BUY 10")));
}

TEST_F(ValidataChannel, EachNewChannelGetsTheCertificateWithItsFirstSignature) {
  Gateway gateway(system, WithValidata(kGateway, {.recordRequests = true}));
  Client client(gateway.Host(), Signing() + "LOGGING=2\n");
  gateway.Inject(Fault::DropAfter().On(Request::Transaction));

  EXPECT_EQ(client.Execute("ORDER", "BUY 10").result, QEL_OK);

  EXPECT_THAT(system.Transactions(), SizeIs(1));
  std::vector<bool> carried;
  for (const ReceivedRequest& request : gateway.Requests()) {
    if (request.isSigned) carried.push_back(Signed::Decode(request.body)->signatures[0].certificate.has_value());
  }
  EXPECT_THAT(carried, ElementsAre(true, false, true, false));
  EXPECT_THAT(client.Logs(), AllOf(HasSubstr("<-- validata loaded"), HasSubstr("Params.Flag=0x860"),
                                   Not(HasSubstr(SampleSystem::kPassword))));
}

TEST_F(ValidataChannel, NoLogonGoesToAServerWhoseCertificateFailsVerification) {
  const std::pair<Certificate, const char*> cases[] = {
      {{.issuer = "CN=Mallory"}, "Status E0700030 [VCERT_VerifyCertificatePolicy: 0xE0700030]"},
      {{.notAfter = 1'700'000'001}, "Status E0700030 [VCERT_VerifyCertificatePolicy: 0xE0700030]"},
      {{.keyUsage = kSigns}, "Status E0700014 [TValidataCertificate.Verify: 0xE0700014]"},
  };
  for (const auto& [certificate, text] : cases) {
    const Gateway gateway(system, WithValidata(certificate));
    EXPECT_THAT(Client(gateway.Host(), Signing()).Connect(), FieldsAre(QEL_CONFIG, StartsWith(text)));
    EXPECT_EQ(gateway.Count(Request::Logon), 0);
  }
}

TEST_F(ValidataChannel, AnUnusableKeyFailsTheConnectAndLogsTheLibrarysMessages) {
  const Gateway gateway(system, WithValidata(kGateway));
  Client client(gateway.Host(), Signing({.issuer = "CN=Mallory"}));

  EXPECT_EQ(client.Connect().result, QEL_CRYPTO);
  EXPECT_THAT(client.Logs(), HasSubstr(" standin.c(7): refused CN=Mallory"));
}

TEST(WithoutValidata, AskingForItFailsAndNeverFallsBackToAPlainChannel) {
  ASSERT_FALSE(std::filesystem::exists("/opt/Validata/VDCSP")) << "the test needs a machine without the library";
  SampleSystem system;
  const Gateway gateway(system);
  for (const char* params : {"Signing=Validata\n", "Encrypt=Validata\n", "PROFILENAME=Main\nEncrypt=Any\n"}) {
    EXPECT_EQ(vandrel::ToUtf8(Client(gateway.Host(), kBridge + params).Connect().text),
              "Failed to load СSP Validata library \"libzpki1.so\" (x64) or one of its components. "
              "Error 2: No such file or directory");
  }
  EXPECT_EQ(gateway.Count(Request::Logon), 0);
}

}  // namespace
}  // namespace test
