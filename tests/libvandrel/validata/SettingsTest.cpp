#include <sys/stat.h>

#include <gmock/gmock.h>

#include "libvandrel/cipher/validata/ValidataParams.h"
#include "libvandrel/common/Format.h"
#include "libvandrel/common/Win1251.h"
#include "tests/libvandrel/validata/support/ValidataTest.h"

namespace test {
namespace {

using namespace testing;
using namespace vandrel;
using Settings = TValidataSettings;
using enum TPkiType;

const std::string kProfiles =
    "; kept\r\n[profile]\r\nCOUNT = 3\r\nCurSel=1\r\n[Profile_0]\r\nName=First\r\n[Profile_1]\r\nstore_0=x\r\n"
    "[Profile_2]\r\nName=Ёлка\r\n[Profile_3]\r\nName=Uncounted\r\n";

TEST(ValidataSettings, ListsNamedProfilesAndRemembersTheChosenOne) {
  const ZpkiIni ini(kProfiles);
  const std::string third = FromUtf8("zpki:Ёлка");
  EXPECT_THAT(Settings::GetProfiles(), ElementsAre("zpki:First", third));
  EXPECT_EQ(Settings::GetCurrentProfile(pkiValidata), "");
  EXPECT_EQ(Settings::EnsureProfileExists("zpki:Gone"), "zpki:First");

  EXPECT_FALSE(Settings::SetCurrentProfile(pkiValidata, "First"));
  EXPECT_TRUE(Settings::SetCurrentProfile(pkiValidata, FromUtf8("ZPKI:ёЛКА")));

  EXPECT_EQ(standin::ReadFile(ini.path), std::string(kProfiles).replace(kProfiles.find("Sel=1"), 5, "Sel=2"));
  EXPECT_EQ(Settings::EnsureProfileExists("zpki:Gone"), third);
  EXPECT_EQ(Settings::EnsureProfileExists("ZPKI:first"), "ZPKI:first");
  EXPECT_EQ(Settings::EnsureProfileExists("rpki:First"), "");
  EXPECT_EQ(Settings::EnsureProfileExists(""), "");
}

TEST(ValidataSettings, AMalformedCountMeansNoProfiles) {
  const ZpkiIni ini("[Profile]\nCount=two\n[Profile_0]\nName=First\n");
  EXPECT_THAT(Settings::GetProfiles(), IsEmpty());
}

TEST(ValidataSettings, ANamedPipeInPlaceOfTheFileMeansNoProfilesAndIsNeverWritten) {
  const auto path = std::filesystem::path(std::getenv("HOME")) / ".Validata/zpki.ini";
  std::filesystem::create_directories(path.parent_path());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_THAT(Settings::GetProfiles(), IsEmpty());
  EXPECT_FALSE(Settings::SetCurrentProfile(pkiValidata, "First"));
  EXPECT_EQ(std::filesystem::status(path).type(), std::filesystem::file_type::fifo);
  std::filesystem::remove(path);
}

TEST(ValidataSettings, ACountFarBeyondTheSectionsCostsOnlyTheSectionsThatThereAre) {
  const ZpkiIni profiles(
      "[Profile]\nCount=2147483647\n[Profile_7000]\nName=Far\n[Profile_07]\nName=Padded\n[profile_2]\nName=Near\n");
  EXPECT_THAT(Settings::GetProfiles(), ElementsAre("zpki:Near", "zpki:Far"));

  const ZpkiIni usages("[OIDs]\nCount=2147483647\n[OIDs_90000]\nAsn1Type=0\nUsage=0\nOID=1.9\nSN=far\n");
  EXPECT_THAT(Settings::ReadExtKeyUsages(), ElementsAre(Key("1.9")));
}

TEST(ValidataSettings, NamesUsagesOnceTheirTableIsSound) {
  const std::string first =
      "[OIDs]\nCount=1\n[OIDs_0]\nAsn1Type=0\nUsage=0\nOID=1.1\nSN=one\nLN=Number one\n[OIDs_1]\n";
  for (const char* second : {"Asn1Type=0\nUsage=0\nOID=1.1\n", "Asn1Type=0\nUsage=x\nOID=1.2\n"}) {
    const ZpkiIni ini(first + second);
    EXPECT_THROW(Settings::ReadExtKeyUsages(), std::runtime_error) << second;
  }
  const ZpkiIni ini(first + "Asn1Type=0\nUsage=0\nOID=1.2\nSN=two\n");
  EXPECT_EQ(Settings::GetExtKeyUsage("1.1", true), "Number one");
  EXPECT_EQ(Settings::GetExtKeyUsages(std::vector<std::string>{"1.2", "9.9", "1.1"}, "+"), "two+9.9+one");
}

TEST(ValidataParams, ReadsThePrefixedKeysOrElseTheOlderOnes) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "off"},
      {"Signing=Other\nSigning.ProfileName=a\nPROFILENAME=a", "off"},
      {"Signing=validata", "'' '' 860"},
      {"Signing=Validata\nSigning.ProfileName=\" a\"\"b\"\nSigning.InitFlags=5\nPROFILENAME=c", "' a\"b' '' 865"},
      {"Signing.BasePath=/keys\nFLAG_INIT_NOLDAP=1", "'' '/keys' 860"},
      {"PROFILENAME=\"c\"\nFLAG_INIT_NOLDAP=1", "'c' '' 864"},
      {"Validata.ProfileName=d\nPROFILENAME=c\nValidata.InitFlags=x\nFLAG_INIT_NOLDAP=1", "'d' '' 860"},
  };
  for (const auto& [text, expected] : cases) {
    const auto read = TValidataParams::ForSigning(TParamList(text));
    EXPECT_EQ(read.Enabled() ? Format("'%s' '%s' %x", read.ProfileName, read.BasePath, read.InitFlags) : "off",
              expected)
        << text;
  }
  EXPECT_TRUE(TValidataParams::ForEncryption(TParamList("Encrypt=Validata")).Enabled());
  EXPECT_FALSE(TValidataParams::ForEncryption(TParamList("Encrypt=Any\nEncrypt.ProfileName=a")).Enabled());
}

}  // namespace
}  // namespace test
