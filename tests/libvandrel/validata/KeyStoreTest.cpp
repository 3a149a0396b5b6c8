#include <gmock/gmock.h>

#include "libvandrel/cipher/validata/ValidataError.h"
#include "libvandrel/cipher/validata/ValidataProviders.h"
#include "libvandrel/common/Format.h"
#include "tests/libvandrel/validata/support/ValidataTest.h"
#include "tests/support/Sandbox.h"

namespace test {
namespace {

using namespace standin;
using namespace std::chrono;
using namespace testing;
using namespace vandrel;
using namespace vandrel::vcert;
using Provider = TValidataCryptoProvider;
using enum TPkiType;

const Certificate kExpired{.subject = "CN=Old", .serial = "03", .notAfter = 1'700'000'001};
const Certificate kFrom2019{
    .subject = "CN=Early", .serial = "04", .notBefore = 1'550'000'000, .usages = {"1.7", "1.8"}};

auto Open(const Certificates& own, const Certificates& others = {}, TValidataCapabilities wanted = {}) {
  return Provider::CreateLocalEx(pkiValidata, NewKeyStore(own, others), "", {wanted});
}

auto OpenRemote(const Certificates& own, const char* alias, size_t servers = 1) {
  return Provider::CreateRemote(pkiValidata, std::vector(servers, NewKeyStore(own) + "/local.pse"), alias, 5, {});
}

/// The source and the code of the error.
std::string ErrorOf(const std::function<void()>& action) try {
  action();
  return "none";
} catch (const EValidataError& error) {
  return Format("%s %x", error.SourceName(), error.ErrorCode());
}

std::string Serials(const TValidataCertificates& certificates) {
  std::string serials;
  for (const auto& certificate : certificates) serials += Format("%s ", certificate->GetSerialNumber());
  return serials;
}

using KeyStore = ValidataTest;

TEST_F(KeyStore, OnlyACryptoServersLibraryMayLackTheViewer) {
  EXPECT_EQ(TVCERTApi(true, "libpki1.dll").VCERT_GetErrorText(0x1F), "Status 1F");
  EXPECT_THAT([] { TVCERTApi(false, "libpki1.dll"); },
              ThrowsMessage<std::exception>(StrEq(
                  "Entry point \"VCERT_ShowCertificate\" is not found in CSP Validata library \"libpki1.dll\".")));
  EXPECT_EQ(ErrorOf([] { Open({kTrader})->Authorize("pin"); }), "VCERT_Authorize E0700004");
}

TEST_F(KeyStore, OpensAProfileByNameOrAsTheCurrentOne) {
  const std::string folder = NewKeyStore({kTrader});
  const ZpkiIni ini(
      Format("[Profile]\nCount=2\nCurSel=1\n[store_2]\nname=ldap://all\n[Profile_1]\nName=Main\n"
             "store_0=pse://signed/%s/local.pse\nstore_1=file://%s/local.gdbm\n",
             folder, folder));

  EXPECT_EQ(Provider::CreateLocal("MAIN", {})->Location().LdapPath, "ldap://all");
  EXPECT_EQ(Provider::CreateLocal("ZPKI:main", {.InitFlags = 4})->Location().LdapPath, "");
  EXPECT_EQ(Provider::CreateLocal("zpki:", {.UseCurrentProfile = true})->Location().ProfileName, "zpki:Main");
  EXPECT_EQ(ErrorOf([] { Provider::CreateLocal("zpki:", {}); }), "CryptoProvider.CreateLocal('zpki:') E071002A");
}

TEST_F(KeyStore, NeedsAValidOwnCertificateThatCanDoTheJob) {
  const Certificate signsOnly{.serial = "05", .keyUsage = kSigns};
  EXPECT_EQ(Open({kExpired, kTrader})->Duplicate()->SessionCertificate().GetSubject(), kTrader.subject);
  EXPECT_EQ(ErrorOf([] { Open({kExpired}); }), "VCERT_FindCert E0700046");
  EXPECT_EQ(ErrorOf([&] { Open({signsOnly}, {}, {.Encryption = true}); }), "TValidataCertificate.Verify E0700014");
  EXPECT_EQ(ErrorOf([] { Open({{.keyUsage = kEncrypts}}, {}, {.Signing = true}); }),
            "VCERT_VerifyCertificatePolicy E0700014");
  EXPECT_EQ(ErrorOf([] { Provider::CreateLocalEx(pkiValidata, "/nowhere", "", {}); }), "VCERT_InitializeEx E0700032");
}

TEST_F(KeyStore, ACryptoServerSessionSignsWithTheChosenCertificate) {
  const auto store = OpenRemote({{.serial = "06", .algorithm = "RSA"}, kTrader}, "", 100);
  EXPECT_EQ(store->PkiType(), pkiMicrosoft);
  store->SetSessionCertificate(store->SessionCertificates()[1]);
  EXPECT_EQ(Signed::Decode(store->SignMem("x", false, false))->signatures[0].serial, kTrader.serial);

  EXPECT_EQ(ErrorOf([&] { store->Authorize("pin"); }), "none");
  EXPECT_EQ(ErrorOf([&] { store->Authorize("pun"); }), "VCERT_Authorize(CRSRV_FUNC_SIGN) E0700033");
  EXPECT_EQ(ErrorOf([&] { store->UpdateCRLs(); }), "VCERT_UpdateCRLs E0700004");
  EXPECT_EQ(ErrorOf([&] { store->SessionCertificate().Show(); }), "VCERT_ShowCertificate E0700004");
  EXPECT_EQ(ErrorOf([&] { store->SetSessionCertificate(store->SessionCertificate().Duplicate()); }),
            "TValidataCryptoProvider.SetSessionCertificate 6");
  EXPECT_EQ(ErrorOf([] { OpenRemote({kTrader, kGateway}, "CN="); }), "VCERT_FindCert(FLAG_FIND_MY) 2");
  EXPECT_EQ(ErrorOf([] { OpenRemote({kTrader}, "", 101); }), "TValidataCryptoProvider.CreateRemote 5");
  EXPECT_THAT(Provider::ParseServerList("a, \"b\" c"), ElementsAre("a", "b", "c"));
}

TEST_F(KeyStore, FindsExpiredCertificatesOnlyWhenTheyAreNamedExactly) {
  const auto store = Open({kTrader}, {kExpired, kFrom2019});
  store->AddCertificate(kGateway.Encode());
  TValidataCertificates found;

  EXPECT_EQ(store->FindAllCertificates(found, "CN=Old;;CN=Gateway;CN=Early", true, "1.7,1.9"), 1);
  EXPECT_EQ(store->FindAllCertificates(found, "CN=Gateway;CN=Early", false, "1.7,1.9"), 1);
  EXPECT_EQ(store->FindAllCertificates(found, {{FIELD_SERIAL, "03"}}), 0);
  EXPECT_EQ(store->FindAllCertificates(found, {{FIELD_SERIAL, "03"}, {FIELD_ISSUER, kAuthority}}), 1);
  EXPECT_EQ(Serials(found), "02 04 03 ");
  EXPECT_EQ(ErrorOf([&] { store->FindAllCertificates(found, "CN=Old", false, "", {.RaiseNotFoundError = true}); }),
            "TValidataCryptoProvider.FindAllCertificates E0700046");
  EXPECT_EQ(ErrorOf([&] { found[1]->Verify({}, "1.7;1.9", {}); }), "VCERT_VerifyCertificatePolicy E0700014");
  EXPECT_EQ(ErrorOf([&] { found[0]->Verify({}, "1.7;1.9", {}); }), "none");
}

TEST_F(KeyStore, WarnsOfTheEndOfThePrivateKey) {
  const auto store = Open({{.notAfterPrivate = 3'900'000'000}});
  const sys_seconds end(3'900'000'000s);
  int left = 0;
  EXPECT_FALSE(store->PrivateKeyExpires(&left, end - days(30)));
  EXPECT_THAT(left, AnyOf(30, 31));  // By the time of day in this time zone.

  const ZpkiIni ini(Format("[Expirations]\nMyExpirationInDays=%d\n", left));
  EXPECT_TRUE(store->PrivateKeyExpires(nullptr, end - days(30)));
  EXPECT_FALSE(store->PrivateKeyExpires(nullptr, end - days(31)));
}

TEST(ValidataSubject, IsComparedAndShortenedByItsParts) {
  const char* subject = "C=RU,O=Firm,CN=Ann,INN=77";
  EXPECT_EQ(TValidataCertificate::GetShortSubject(subject), "INN=77,CN=Ann,O=Firm");
  EXPECT_TRUE(TValidataCertificate::Matches(subject, "INN=77,CN=ANN"));
  EXPECT_FALSE(TValidataCertificate::Matches(subject, "CN=Ann"));
  EXPECT_FALSE(TValidataCertificate::Matches(subject, "INN=77,O=Other"));
}

class Messages : public ValidataTest {
protected:
  void TearDown() override {
    receivers.clear();
    trader.reset();
    gateway.reset();
    ValidataTest::TearDown();
  }

  Provider::TOwner trader = Open({kTrader}, {kGateway});
  Provider::TOwner gateway = Open({kGateway}, {kTrader});
  TValidataCertificates receivers{TValidataCertificate::Parse(*trader, kGateway.Encode())};
};

TEST_F(Messages, ABadSignatureIsReportedButNeverCountersigned) {
  const std::string signature = trader->SignMem("order", true, false);
  const std::string both = gateway->VerifyAndSignMem("order", signature).Data;
  EXPECT_THAT(trader->VerifyMem(both, "order", false), FieldsAre(true, SizeIs(2), ""));

  EXPECT_THAT(gateway->VerifyMem(signature, "forged", false),
              FieldsAre(false, ElementsAre(FieldsAre(NotNull(), StatusBadSignature, "Status E0700019", _)), ""));
  EXPECT_EQ(ErrorOf([&] { gateway->VerifyAndSignMem("forged", signature); }), "VCERT_CmsBlkDetVerifyMem E0700019");
  EXPECT_EQ(ErrorOf([&] { gateway->VerifyMem("junk", {}, true); }), "VCERT_CmsBlkAttVerifyMem E070000F");
}

TEST_F(Messages, AnEnvelopeOpensForItsReceiversOnly) {
  const std::string message = trader->SignAndEncryptMem("order", receivers);
  TValidataCertificateRef sender;
  EXPECT_THAT(gateway->DecryptAndVerifyMem(message, &sender), FieldsAre(true, SizeIs(1), "order"));
  EXPECT_EQ(sender->GetSubject(), kTrader.subject);
  EXPECT_TRUE(gateway->IsSignedMem(gateway->DecryptMem(message)));

  TValidataCertificates listed;
  EXPECT_TRUE(trader->IsEncryptedMem(message, &listed));
  EXPECT_TRUE(trader->IsEncryptedMem(trader->EncryptMem("x", trader->SessionCertificates()), &listed));
  EXPECT_FALSE(trader->IsEncryptedMem("junk", &listed));
  EXPECT_EQ(Serials(listed), "02 01 ");

  EXPECT_EQ(ErrorOf([&] { trader->DecryptAndVerifyMem(message); }),
            "TValidataCryptoProvider.DecryptAndVerifyMem E0700031");
  EXPECT_EQ(ErrorOf([&] { trader->EncryptMem("x", {}); }), "TValidataCryptoProvider.PrepareEncrypt 4");
}

TEST_F(Messages, FilesAreHandledAsMemoryIs) {
  const std::filesystem::path folder = NewFolder();
  WriteFile(folder / "data", "order");
  EXPECT_EQ(trader->HashFile(folder / "data"), trader->HashMem("order"));

  trader->SignAndEncryptFile(folder / "data", folder / "sealed", receivers);
  EXPECT_TRUE(gateway->DecryptAndVerifyFile(folder / "sealed", folder / "opened").Valid);
  EXPECT_EQ(ReadFile(folder / "opened"), "order");

  trader->SignFile(folder / "data", folder / "detached", true, true);
  EXPECT_TRUE(gateway->VerifyFile(folder / "detached", folder / "data", false).Valid);

  trader->SignFile(folder / "data", folder / "signed", false, true);
  gateway->VerifyAndSignFile(folder / "signed", folder / "twice");
  EXPECT_THAT(trader->VerifyFile(folder / "twice", folder / "bare", true).Signatures, SizeIs(2));
  EXPECT_EQ(ReadFile(folder / "bare"), "order");
}

TEST_F(Messages, TwoProvidersShakeHandsInOrder) {
  TValidataFrameEncryptProvider client(trader->Duplicate()), server(gateway->Duplicate());
  server.CreateConnection(false);
  std::string records;
  EXPECT_EQ(ErrorOf([&] { client.Encrypt("early", records); }), "TValidataCryptoProvider.PrepareEncrypt 4");
  EXPECT_THAT([&] { client.ClientStep(2, {}); },
              ThrowsMessage<EValidataError>(StrEq("Invalid handshake sequence: client step #2 is not expected")));
  EXPECT_THROW(server.ClientStep(0, {}), EValidataError);

  client.ClientStep(1, server.ServerStep(0, client.ClientStep(0, {})));
  client.Encrypt("order", records);
  std::string data = "kept ";
  server.Decrypt(records, data);
  EXPECT_EQ(data, "kept order");
  client.DropConnection();
  EXPECT_FALSE(client.ConnectionEstablished());
}

TEST_F(Messages, TheSigningProviderListsTheSigners) {
  TValidataSigningProvider signer(trader->Duplicate());
  std::vector<TCipherSignature> signatures;
  bool detached = false;
  EXPECT_EQ(signer.Verify(signatures, signer.Sign("order", detached)), "order");
  EXPECT_THAT(signatures, ElementsAre(FieldsAre(0, _, sys_seconds(1'750'000'000s), kTrader.subject, "key: \"aa\"", _)));
}

}  // namespace
}  // namespace test
