#include <QScopeGuard>

#include <gmock/gmock.h>

#include "platform/CommandLine.h"
#include "settings/connections/Globals.h"
#include "settings/connections/TransportDefaults.h"
#include "tests/settings/support/SettingsTest.h"

namespace salvent {
namespace {

using testing::ElementsAre;

struct Connections : SettingsTest {
  ~Connections() override { DefaultTEConfig() = {}; }

  static TTEConnections& List() { return Settings().Globals().Connections(); }
  static QStringList Names() {
    QStringList names;
    for (int i = 0; i < List().Count(); ++i) names << List()[i].Name;
    return names;
  }
};

TEST_F(Connections, StartFromTheShippedFileWhenDamagedOrReset) {
  Plant("config.xml", "<config><network name=");
  EXPECT_THAT(Names(), ElementsAre("Default"));
  EXPECT_EQ(List().Current().Kind, dllBridge);
  EXPECT_EQ(ReadFile(settings.Folder + "config.xml.damaged"), "<config><network name=");
  EXPECT_EQ(prompts.Shown.size(), 1u);

  Settings().Globals().LastUser = "0042";
  const QString id = Settings().Globals().AnalyticsID();
  settings.Restart();
  EXPECT_EQ(Settings().Globals().LastUser, "0042");
  EXPECT_EQ(Settings().Globals().AnalyticsID(), id);

  settings.Restart();
  SetCommandLine({"-ResetConfig"});
  const auto restore = qScopeGuard([] { SetCommandLine({}); });
  EXPECT_EQ(Settings().Globals().LastUser, "");
}

TEST_F(Connections, AnUnknownLanguageBecomesEnglishIsReportedOnceAndIsWrittenBack) {
  Plant("config.xml", "<config><options><Language>Klingon</Language><LastUser>0042</LastUser></options></config>");

  EXPECT_EQ(Settings().Globals().Language, "English");
  EXPECT_EQ(Settings().Globals().LastUser, "0042");
  ASSERT_EQ(prompts.Shown.size(), 1u);
  EXPECT_EQ(prompts.Shown[0].message, "The interface language \"Klingon\" is not known");
  EXPECT_EQ(Stored("config.xml").Child("options").Child("Language").Text(), "English");

  settings.Restart();
  EXPECT_EQ(Settings().Globals().Language, "English");
  EXPECT_EQ(prompts.Shown.size(), 1u);

  Plant("config.xml", "<config><options><Language>english</Language></options></config>");
  settings.Restart();
  EXPECT_EQ(Settings().Globals().Language, "English");
  EXPECT_EQ(prompts.Shown.size(), 1u);
}

TEST_F(Connections, ReadAndWriteAProfile) {
  TTEConnection profile;
  profile.Load(ParseXml(R"(<network name="Plain" en-name="English" ru-name="Russian">
      <kavr active="1"><broadcast>10.0.0.255, 10.0.1.255</broadcast></kavr>
      <bridge active="1" confirmconnection="0"><hosts>gate:1</hosts><server>UAT1</server></bridge>
      <Users><Id>ann</Id></Users>
      <deposit Enabled="0"><kavr/></deposit><rfs><bridge/></rfs><junk/></network>)"));
  EXPECT_TRUE(profile.IsUAT());
  EXPECT_FALSE(profile.HasUser("bob"));

  const TXmlNode saved = TXmlNode::Create("network");
  profile.Save(saved);

  EXPECT_EQ(XmlToText(saved), XmlToText(ParseXml(R"(<network name="English">
      <kavr><broadcast>10.0.0.255,10.0.1.255</broadcast><server/><service/></kavr>
      <bridge confirmconnection="0" active="1"><hosts>gate:1</hosts><server>UAT1</server></bridge>
      <Users><Id>ann</Id></Users>
      <aux Enabled="0"><kavr><broadcast/><server/><service/></kavr><bridge><hosts/><server/></bridge></aux>
      <rfs><bridge><hosts/><server/></bridge></rfs></network>)")));
}

TEST_F(Connections, TakeDefaultsFromTheIniFileThenFromTheEdition) {
  Plant("bin/settings_tests.ini", "[kavr]\nServer=FROM_INI\n[KAVR-RE]\nHost=risk:2");
  settings.Restart({}, settings.Folder + "bin");
  DefaultTEConfig().Prod["TE"] = {.KavrServer = "built in", .BridgeHosts = "1.1.1.1:5,2.2.2.2:6"};
  DefaultTEConfig().LegacyHosts = "1.1.1.1,2.2.2.2";
  DefaultTEConfig().UpToDateHost = "gate";

  const TTEConnection profile;

  EXPECT_EQ(profile.Kind, dllBridge);
  EXPECT_EQ(profile.Ulmar.Bridge.Hosts(), "gate:6");
  EXPECT_EQ(profile.Ulmar.KAVR.Server(), "FROM_INI");
  EXPECT_EQ(profile.Risk.Bridge.Hosts(), "risk:2");
  EXPECT_FALSE(profile.Ulmar.KAVR.Configured());
}

TEST_F(Connections, SavingTakesInWhatAnotherTerminalWroteAndKeepsTheUsers) {
  Plant("config.xml", "<config><network name='gone'/><network name='kept' active='1'/></config>");
  Settings().SetUserID("ann");
  Plant("config.xml",
        "<config><network name='new'/><network name='kept'><bridge><hosts>h</hosts></bridge></network></config>");

  settings.Restart();

  EXPECT_THAT(Names(), ElementsAre("kept", "new"));
  EXPECT_EQ(List().Current().Ulmar.Bridge.Hosts(), "h");
  EXPECT_FALSE(List().Current().HasUser("bob"));
}

TEST_F(Connections, SurviveAFileThatBecameUnreadable) {
  List().Add().Name = "mine";
  ASSERT_TRUE(List().Flush());
  Plant("config.xml", "garbage");

  settings.Restart();

  EXPECT_THAT(Names(), ElementsAre("Default", "mine"));
}

TEST_F(Connections, AFailedFlushIsReportedAndLosesNoEdits) {
  const auto edited = List().EditingCopy();
  edited->Add().Name = "mine";
  const QString file = settings.Folder + "config.xml";
  QFile::rename(file, file + ".away");
  QDir().mkdir(file);

  EXPECT_FALSE(edited->Flush());
  EXPECT_EQ(prompts.Shown.size(), 1u);

  List().Assign(*edited);
  QDir().rmdir(file);
  QFile::rename(file + ".away", file);
  settings.Restart();
  EXPECT_THAT(Names(), ElementsAre("Default", "mine"));
}

TEST_F(Connections, RemovingAnEarlierProfileKeepsTheCurrentOne) {
  TTEConnection& second = List().Add();
  List().Add();
  List().SetCurrent(second);
  List().Remove(List()[0]);
  EXPECT_EQ(&List().Current(), &second);
}

TEST_F(Connections, OnlyTheLastTenRemindersStayOff) {
  for (const int session : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 11}) Settings().Globals().TurnOffReminder(session);
  settings.Restart();
  EXPECT_TRUE(Settings().Globals().IsReminderOff(1));
  EXPECT_FALSE(Settings().Globals().IsReminderOff(2));
}

}  // namespace
}  // namespace salvent
