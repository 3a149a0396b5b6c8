#include <gmock/gmock.h>

#include "settings/profile/TEProfile.h"
#include "tests/settings/support/SettingsTest.h"

namespace salvent {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Profile : SettingsTest {
  TTEProfile& LogOn() {
    settings.Restart("ann");
    return Settings().Profile();
  }
  TXmlNode StoredOptions() const { return Stored(File).Child("Options"); }

  const QString File = "Profiles/ann/profile.xml";
};

TEST_F(Profile, KeepsItsSettingsAndDoesNotPassThemToTheNextUser) {
  TTEProfile& before = LogOn();
  before.RefreshInterval = 0.5;
  before.ReferenceKeyMode = kmBoth;
  before.ModalDialogs = false;
  before.SecsSortOrder = "007";
  before.BlendInactiveOrders = true;
  before.UnavailableBoards = {"B 1", "A"};
  before.FirmFilterList.Add("F1");
  before.FirmFilterList.SetEnabled(true);
  before.OrderPacketSettings.CloseDone = true;
  before.SignalSettings.SoundWav = "ding.wav";
  before.SignalSettings.SignalBCMsgs().Remind = true;
  before.SignalSettings.SignalBCMsgs().Startup = QTime(9, 30);
  std::ranges::reverse(before.AppTitleConstants.Items);

  TTEProfile& after = LogOn();

  EXPECT_EQ(std::tie(after.RefreshInterval, after.ReferenceKeyMode, after.ModalDialogs),
            std::tuple(0.5, kmBoth, false));
  EXPECT_EQ(after.SecsSortOrder, "007");
  EXPECT_EQ(after.PlvCompatibility, "3.20");
  EXPECT_FALSE(after.BlendInactiveOrders);
  EXPECT_THAT(after.UnavailableBoards, ElementsAre("A", "B 1"));
  EXPECT_TRUE(after.FirmFilterList.Enabled() && after.FirmFilterList.Contains("F1"));
  EXPECT_TRUE(after.OrderPacketSettings.CloseDone);
  EXPECT_EQ(after.SignalSettings.SoundWav, "ding.wav");
  EXPECT_EQ(after.SignalSettings.SignalBCMsgs().Startup, QTime(9, 30));
  EXPECT_EQ(after.AppTitleConstants.Items.front().Key(), "MarketName");

  Settings().SetUserID("bob");
  EXPECT_TRUE(after.ModalDialogs);
  EXPECT_FALSE(after.FirmFilterList.Enabled() || after.SignalSettings.SignalBCMsgs().Remind);
}

TEST_F(Profile, ReadsOlderAndDamagedFiles) {
  Plant(File, R"(<profile><RefreshInterval>0.1</RefreshInterval><CacheTables value="False"/>
      <ConfirmTransactions>maybe</ConfirmTransactions><ReferenceKeyMode>9</ReferenceKeyMode>
      <ShowInTitle><const Id="Nothing" Visible="1"/><const Id="UserRole" Visible="0"/></ShowInTitle></profile>)");

  TTEProfile& profile = LogOn();

  EXPECT_EQ(profile.RefreshInterval, 0.2);
  EXPECT_FALSE(profile.CacheTables);
  EXPECT_TRUE(profile.ConfirmTransactions);
  EXPECT_EQ(profile.ReferenceKeyMode, kmName);
  EXPECT_EQ(profile.AppTitleConstants.Items.size(), 5u);
  EXPECT_FALSE(profile.AppTitleConstants.Find("UserRole")->Visible);
}

TEST_F(Profile, AnOptionSetBackToItsDefaultStaysSo) {
  LogOn().ThousandSeparators = false;
  TTEProfile& profile = LogOn();
  EXPECT_EQ(StoredOptions().Child("ThousandSeparators").Text(), "0");

  profile.ThousandSeparators = true;

  EXPECT_TRUE(LogOn().ThousandSeparators);
  EXPECT_FALSE(StoredOptions().Child("ThousandSeparators"));
  EXPECT_FALSE(StoredOptions().Child("ShowLayerCaptions"));
}

TEST_F(Profile, TakesLayerCaptionsFromAnOlderLayoutUntilTheUserChooses) {
  Plant("Profiles/ann/layout.xml",
        "<layouts><Layout Type='session'><Desktop><Bars LayerCaptions='0'/></Desktop></Layout></layouts>");
  TTEProfile& profile = LogOn();
  EXPECT_FALSE(profile.ShowLayerCaptions);

  profile.ShowLayerCaptions = true;
  EXPECT_TRUE(LogOn().ShowLayerCaptions);
}

TEST_F(Profile, LoadsTheSignalsThatModulesDeclareWhenItIsCreated) {
  Plant(File, "<profile><Signals><Auctions>0</Auctions></Signals></profile>");
  settings.Restart("ann");
  const TSignalItemSettings* auctions = nullptr;
  Settings().OnAfterCreateSettingsProfile = [&](TTEProfile&) {
    auctions = &Settings().Profile().SignalSettings.AddSignal("Auctions", "Auctions");
  };

  Settings().Profile();

  EXPECT_FALSE(auctions->Enabled);
}

TEST_F(Profile, OffersEachBoardOnce) {
  LogOn().SelectBoardsOnce("B", true);
  EXPECT_THAT(LogOn().SelectBoardsOnce("A,B;b,A", false), ElementsAre("b", "A"));
  Settings().Profile().SelectBoardsOnce("A;b", true);
  EXPECT_THAT(LogOn().SelectBoardsOnce("A,B;b", true), IsEmpty());
}

}  // namespace
}  // namespace salvent
