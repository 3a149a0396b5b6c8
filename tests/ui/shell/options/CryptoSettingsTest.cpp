#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gmock/gmock.h>

#include "platform/Text.h"
#include "settings/connections/Connection.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/shell/options/ConnectionFrame.h"
#include "ui/shell/options/ValidataFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// The crypto provider's own settings file, in the test's HOME, listing its profiles.
class ProviderProfiles {
public:
  explicit ProviderProfiles(const std::string& names) {
    std::filesystem::create_directories(fPath.parent_path());
    std::ofstream file(fPath);
    file << "[Profile]\nCount=" << std::ranges::count(names, ',') + 1 << "\nCurSel=1\n";
    const QStringList listed = QString::fromStdString(names).split(',');
    for (int number = 0; number < listed.size(); ++number) {
      file << "[Profile_" << number << "]\nName=" << listed[number].toStdString() << "\n";
    }
  }
  ~ProviderProfiles() { std::filesystem::remove(fPath); }

private:
  std::filesystem::path fPath = std::filesystem::path(std::getenv("HOME")) / ".Validata/zpki.ini";
};

QString Saved(const TValidataConfig& config) {
  const TXmlNode element = TXmlNode::Create("bridge");
  config.Save(element);
  return XmlToText(element);
}

QStringList Executed(const TValidataConfig& config, QStringList params = {}) {
  config.Exec(params);
  return params;
}

TEST(CryptoSettings, StoreOnlyWhatDiffersFromTheDefaults) {
  TValidataConfig loaded;
  loaded.ProfileName = "x";
  loaded.Load(TXmlNode::Create("bridge"));
  EXPECT_EQ(loaded.ProfileName, "");
  EXPECT_TRUE(loaded.NoLdap) << "an element without the attribute keeps away from the LDAP stores";
  EXPECT_FALSE(loaded.NoCRLUpdate);
  EXPECT_TRUE(loaded.Secure);
  EXPECT_EQ(Saved(loaded), "<bridge/>");

  TValidataConfig chosen;
  chosen.ProfileName = "zpki:Main";
  chosen.NoCRLUpdate = true;
  EXPECT_EQ(Saved(chosen), "<bridge><validata profilename=\"zpki:Main\" noldap=\"0\" nocrlupdate=\"1\"/></bridge>");
  chosen.Secure = false;
  chosen.NoLdap = true;
  chosen.NoCRLUpdate = false;
  const QString text = Saved(chosen);
  EXPECT_EQ(text, "<bridge secure=\"0\"><validata profilename=\"zpki:Main\"/></bridge>");

  TValidataConfig back;
  back.Load(ParseXml(text));
  EXPECT_EQ(Saved(back), text);
  EXPECT_TRUE(back.Enabled());
}

TEST(CryptoSettings, SignWithAProfileThatTheProviderHas) {
  const ProviderProfiles profiles("Main,Firm \"A\",Spare");
  const struct {
    const char* profile;
    bool noLdap, noCRLUpdate;
    const char* expected;
  } cases[] = {
      {"zpki:Main", false, true, "Signing.ProfileName=zpki:Main|Signing=Validata|Signing.InitFlags=1"},
      {"zpki:main", true, true, "Signing.ProfileName=zpki:main|Signing=Validata|Signing.InitFlags=5"},
      {"zpki:Main", true, false, "Signing.ProfileName=zpki:Main|Signing=Validata|Signing.InitFlags=4"},
      {"zpki:Main", false, false, "Signing.ProfileName=zpki:Main|Signing=Validata|Signing.InitFlags=0"},
      {"zpki:Gone", false, false, "Signing.ProfileName=\"zpki:Firm \"\"A\"\"\"|Signing=Validata|Signing.InitFlags=0"},
      {"", true, true, ""},
  };
  for (const auto& [profile, noLdap, noCRLUpdate, expected] : cases) {
    TValidataConfig config;
    config.ProfileName = profile;
    config.NoLdap = noLdap;
    config.NoCRLUpdate = noCRLUpdate;
    QStringList params = Executed(config, {"Signing=Validata", "Signing.InitFlags=7", "Host=h"});
    EXPECT_EQ(params.takeFirst(), "Host=h") << profile;
    EXPECT_EQ(params.takeLast(), "Encrypt=Any") << profile;
    EXPECT_EQ(params.join('|'), expected) << profile;
  }
}

TEST(CryptoSettings, AnUnsecuredChannelSaysSoAndANamedProviderStays) {
  TValidataConfig config;
  EXPECT_THAT(Executed(config, {"Encrypt=OpenSSL"}), ElementsAre("Encrypt=OpenSSL"));
  config.Secure = false;
  EXPECT_THAT(Executed(config, {"Encrypt=OpenSSL"}), ElementsAre("Encrypt="));
  EXPECT_THAT(Executed(config), ElementsAre("Encrypt="));
}

TEST(CryptoSettings, AProfileThatNamesAProviderAsksForItOnly) {
  TValidataConfig config;
  config.Load(ParseXml(R"(<bridge encrypt="OpenSSL"/>)"));
  EXPECT_THAT(Executed(config), ElementsAre("Encrypt=OpenSSL"));
  EXPECT_THAT(Executed(config, {"Encrypt=Any"}), ElementsAre("Encrypt=OpenSSL"));
  EXPECT_EQ(Saved(config), "<bridge encrypt=\"OpenSSL\"/>");
  config.Secure = false;
  EXPECT_THAT(Executed(config), ElementsAre("Encrypt="));
}

class CryptoFrame : public WindowTest {
protected:
  CryptoFrame() { profile.Kind = dllBridge; }
  static void SetUpTestSuite() { RegisterCryptoSettings(); }

  TfrmValidata& Frame() { return *Child<TfrmValidata>(frame, "BridgeCryptoConfig"); }
  TValidataConfig& Config() { return dynamic_cast<TValidataConfig&>(profile.Ulmar.Bridge.CryptoConfig()); }

  ProviderProfiles profiles{"Main,Spare"};
  TTEConnection profile;
  TfrmConnection* frame = Open<TfrmConnection>(nullptr);
};

TEST_F(CryptoFrame, IsOfferedForTheGatewayOnly) {
  EXPECT_FALSE(frame->frmKavrCryptoConfig);
  frame->Load(profile);
  EXPECT_TRUE(Frame().isVisible());
  Click(frame, "rbtnDirect");
  EXPECT_FALSE(Frame().isVisible());
}

TEST_F(CryptoFrame, ASigningProfileKeepsTheChannelEncrypted) {
  Config().Secure = false;
  frame->Load(profile);
  TfrmValidata& crypto = Frame();
  EXPECT_FALSE(crypto.cbUseValidata->isChecked());
  EXPECT_FALSE(crypto.lbProfile->isEnabled());
  EXPECT_FALSE(crypto.cbSecure->isChecked());

  Click(crypto.cbUseValidata);
  EXPECT_EQ(crypto.lbProfile->currentText(), "zpki:Main");
  EXPECT_TRUE(crypto.cbSecure->isChecked());
  EXPECT_FALSE(crypto.cbSecure->isEnabled());
  crypto.lbProfile->setCurrentIndex(1);
  Click(crypto.cbNoCRLUpdate);
  frame->SaveChanges();
  EXPECT_EQ(Config().ProfileName, "zpki:Spare");
  EXPECT_TRUE(Config().NoLdap);
  EXPECT_TRUE(Config().NoCRLUpdate);
  EXPECT_TRUE(Config().Secure);

  frame->Load(profile);
  EXPECT_TRUE(crypto.cbNoCRLUpdate->isChecked());
  Click(crypto.cbUseValidata);
  EXPECT_FALSE(crypto.cbNoCRLUpdate->isChecked());
  EXPECT_TRUE(crypto.cbSecure->isEnabled());
  EXPECT_TRUE(crypto.cbSecure->isChecked());
  frame->SaveChanges();
  EXPECT_EQ(Config().ProfileName, "");
  EXPECT_FALSE(Config().NoLdap);
  EXPECT_FALSE(Config().NoCRLUpdate);
  EXPECT_TRUE(Config().Secure);
}

TEST_F(CryptoFrame, WithoutProviderProfilesCannotSign) {
  const ProviderProfiles none("");
  TfrmValidata& crypto = *Open<TfrmValidata>(nullptr);
  Config().ProfileName = "zpki:Main";
  crypto.Load(Config());
  EXPECT_FALSE(crypto.cbUseValidata->isEnabled());
  EXPECT_FALSE(crypto.cbUseValidata->isChecked());
}

TEST_F(CryptoFrame, EditsTakeOnlyWhatARouterNameMayHold) {
  frame->Load(profile);
  Click(frame, "rbtnDirect");
  const struct {
    const char* edit;
    const char* typed;
    const char* shown;
  } cases[] = {
      {"edDirectServer", "gate.a 1/b", "GATEA_1/B"},
      {"edDirectService", "Gate 7", "gate_7"},
      {"edDirectBroadcast", "10.0.0.255?127.0.0.1 x", "10.0.0.255,127.0.0.1_x"},
  };
  for (const auto& [edit, typed, shown] : cases) {
    Fill(frame, edit, typed);
    EXPECT_EQ(TextOf(frame, edit), shown) << edit;
  }
  Click(frame, "rbtnBridge");
  Fill(frame, "edBridgeHosts", "a b?");
  EXPECT_EQ(TextOf(frame, "edBridgeHosts"), "a_b?");
}

}  // namespace
}  // namespace salvent
