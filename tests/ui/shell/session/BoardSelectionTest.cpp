#include <QListWidget>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "ui/shell/dialogs/SelectBoardsDialog.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

class BoardSelection : public ShellTest {
protected:
  /// Stores the user's choice of an earlier session.
  static void Store(const std::set<QString>& selected, const std::set<QString>& unavailable = {}) {
    Settings().SetUserID("TRADER");
    Settings().Profile().SelectedBoards = selected;
    Settings().Profile().UnavailableBoards = unavailable;
    Settings().SetUserID({});
  }

  static TTEProfile& Profile() {
    Settings().SetUserID("TRADER");
    return Settings().Profile();
  }

  static QStringList Lines(const QListWidget* list, bool selectedOnly = false) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) {
      if (!selectedOnly || list->item(i)->isSelected()) lines << list->item(i)->text().trimmed();
    }
    return lines;
  }
};

TEST_F(BoardSelection, SendsTheStoredBoardsThatTheEngineStillOffersWithoutAsking) {
  Store({"DVNQ", "GONE"});

  LogOn();

  EXPECT_THAT(Profile().SelectedBoards, ElementsAre("DVNQ"));
  EXPECT_THAT(Profile().UnavailableBoards, ElementsAre("GONE"));
  const TVynTable* boards = Main->MainStore().Tables().GetTable("BOARDS");
  EXPECT_TRUE(boards->Records().Find({Variant("DVNQ")})->GetDataN("SYS_USERSTATUS").ToBool());
  EXPECT_FALSE(boards->Records().Find({Variant("SDBP")})->GetDataN("SYS_USERSTATUS").ToBool());
}

TEST_F(BoardSelection, CancellingEndsTheLogonAndChangesNoStoredBoard) {
  Store({"DVNQ", "GONE"}, {"OLD"});
  QStringList chosen;

  LogOnChoosingBoards([&](TForm& dialog) {
    chosen = Lines(Child<QListWidget>(&dialog, "BoardList"), true);
    Press(&dialog, "Escape");
  });

  ASSERT_TRUE(
      WaitFor([this] { return Modals.Shown().size() == 2 && Main->UlmarManager().State() == kcsDisconnected; }));
  EXPECT_THAT(chosen, ElementsAre("Order book"));
  EXPECT_THAT(Profile().SelectedBoards, ElementsAre("DVNQ", "GONE"));
  EXPECT_THAT(Profile().UnavailableBoards, ElementsAre("OLD"));
}

TEST_F(BoardSelection, ListsTheBoardsOfTheChosenMarketsUnderTheirHeadersAndStoresTheChoice) {
  Simulator.Put("MARKETS", {{"MARKETID", "SPOT"}, {"MARKETNAME", "Spot market"}, {"STATUS", "A"}});
  Simulator.Put("MARKETS", {{"MARKETID", "SHUT"}, {"MARKETNAME", "Closed market"}, {"STATUS", "S"}});
  Simulator.Put("BOARDS", {{"BOARDID", "SPT1"}, {"BOARDNAME", "Spot (not listed)"}, {"MARKETID", "SPOT"}});
  Simulator.Put("BOARDS", {{"BOARDID", "SPT2"}, {"BOARDNAME", "spot auction"}, {"MARKETID", "SPOT"}});
  Simulator.Put("BOARDS", {{"BOARDID", "SHT1"}, {"BOARDNAME", "Closed"}, {"MARKETID", "SHUT"}});
  BoardGroupManager().RegisterBoardGroup("Deals", "CURR", {"DEAL"}, bgAnyKeyword);
  const auto forget = qScopeGuard([] { BoardGroupManager().Clear(); });
  QStringList markets;
  QStringList boards;

  LogOnChoosingBoards([&](TForm& dialog) {
    auto* marketList = Child<QListWidget>(&dialog, "lbMarkets");
    auto* boardList = Child<QListWidget>(&dialog, "BoardList");
    markets = Lines(marketList);
    marketList->selectAll();
    boards = Lines(boardList);
    EXPECT_FALSE(Child<QPushButton>(&dialog, "Ok")->isEnabled());
    boardList->item(1)->setSelected(true);
    boardList->item(static_cast<int>(boards.indexOf("Spot (not listed)")))->setSelected(true);
    dialog.UpdateActions();
    Press(&dialog, "Return");
  });

  ASSERT_TRUE(WaitFor([this] { return Main->Session.Good; }));
  EXPECT_THAT(markets, ElementsAre("Currency market", "Spot market"));
  EXPECT_THAT(boards, ElementsAre("Deals", "Negotiated deals", "Other (Currency market)", "Large lots", "Order book",
                                  "OTC, full amount", "Over the counter", "Transfers", "Spot market", "spot auction",
                                  "Spot (not listed)"));
  EXPECT_THAT(Profile().SelectedBoards, ElementsAre("CNGD", "SPT1"));
}

TEST(CompareStringLists, TellsAnAddedBoardFromDroppedOnes) {
  QStringList excluded;
  EXPECT_EQ(CompareStringLists({"A", "B"}, {"A"}, excluded), 1);
  EXPECT_THAT(excluded, IsEmpty());
  EXPECT_EQ(CompareStringLists({"A"}, {"A", "B", "C"}, excluded), -1);
  EXPECT_THAT(excluded, ElementsAre("B", "C"));
  EXPECT_EQ(CompareStringLists({"A"}, {"A"}, excluded), 0);
  EXPECT_THAT(excluded, IsEmpty());
}

TEST(BoardGroups, TakeABoardByItsWordsOrElseByItsMarket) {
  TBoardGroupManager groups;
  groups.RegisterBoardGroup("Auctions", "CURR", {"Auction"}, bgAnyKeyword);
  groups.RegisterBoardGroup("Big deals", "CURR", {"large", "deal"}, bgAllKeywords);
  groups.RegisterBoardGroup({}, "curr", {}, bgIgnoreKeywords);

  EXPECT_EQ(groups.FindBoardGroup("CURR", "Morning AUCTION"), 0);
  EXPECT_EQ(groups.FindBoardGroup("CURR", "Large deals"), 1);
  EXPECT_EQ(groups.FindBoardGroup("CURR", "Large lots"), 2);
  EXPECT_EQ(groups.FindBoardGroup("SPOT", "Auction"), TBoardGroupManager::NoGroup);
  EXPECT_TRUE(groups.HasGroupForMarket("Curr"));

  for (int i = groups.Count(); i < TBoardGroupManager::MaxGroups; ++i)
    groups.RegisterBoardGroup("G", "X", {}, bgAnyKeyword);
  EXPECT_THROW(groups.RegisterBoardGroup("One too many", "X", {}, bgAnyKeyword), Exception);
  EXPECT_EQ(groups.Count(), TBoardGroupManager::MaxGroups);
}

}  // namespace
}  // namespace salvent
