#include "edition/MainForm.h"
#include "edition/tables/SecurityPairs.h"
#include "engine/UlmarManager.h"
#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"
#include "store/model/VynStore.h"
#include "tests/edition/support/EditionTest.h"
#include "ui/controls/actions/ActionList.h"
#include "ui/desktop/windows/BaseChild.h"
#include "ui/framework/mdi/MDIFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
using Terminal = EditionTest;

QStringList WindowCodes(TfmBaseMain& main) {
  QStringList codes;
  for (const auto& child : main.MDIManager().Children()) {
    if (child) codes << child->LayoutCode();
  }
  return codes;
}

TEST_F(Terminal, LandsANewTraderOnTheShippedDesktop) {
  LogOn();

  EXPECT_THAT(WindowCodes(*Main), UnorderedElementsAre("Secs", "Orderbook", "Orders", "Trades", "Positions"))
      << WindowCodes(*Main).join(',').toStdString();
}

TEST_F(Terminal, FindsTheDesktopAsItWasLeftAtTheNextStart) {
  LogOn();
  Main->FindAction("AllTrades")->Execute();
  for (const auto& child : Main->MDIManager().Children()) {
    if (child && child->LayoutCode() == "Positions") child->Frame()->Close();
  }
  LogOff();
  Restart();

  LogOn();

  EXPECT_THAT(WindowCodes(*Main), UnorderedElementsAre("Secs", "Orderbook", "Orders", "Trades", "AllTrades"))
      << WindowCodes(*Main).join(',').toStdString();
}

TEST_F(Terminal, LogsOnWhenTheStoredDesktopIsDamaged) {
  Settings().SetUserID(simulator::kTrader.id);
  const TXmlNode stored = Settings().Layouts().Find({}, true);
  stored.AppendElement("Desktop");
  stored.AppendElement("Board").AppendElement("Active").SetText("the third");
  Settings().Layouts().Save();
  Settings().SetUserID({});

  LogOn();

  EXPECT_TRUE(Main->AllowedToOpenTables());
  EXPECT_THAT(Modals.LastText().toStdString(), Not(IsEmpty()));
  EXPECT_THAT(WindowCodes(*Main), IsEmpty());
}

TEST_F(Terminal, OpensEveryTableThatItOffersTheTrader) {
  LogOn();
  QStringList offered;
  for (const TActionList* list : Main->BroadcastManager().ActionLists()) {
    for (TAction* action : list->Actions()) {
      // As from the instruments' window, for the commands that need an instrument.
      Main->FindAction("Secs")->Execute();
      Main->UpdateActions();
      auto* browse = qobject_cast<TVynBrowseAction*>(action);
      if (!browse || !browse->isVisible() || !browse->isEnabled()) continue;
      offered << browse->Code();
      browse->Execute();
      EXPECT_TRUE(WindowCodes(*Main).contains(browse->Code())) << browse->Code().toStdString();
    }
  }
  EXPECT_THAT(offered.join(',').toStdString(), AllOf(HasSubstr("AllTrades"), HasSubstr("Currs"), HasSubstr("TradeTime"),
                                                     HasSubstr("BCMessages"), HasSubstr("TrdAcc")));
}

TEST_F(Terminal, NamesThePairAndTheSettlementOfEveryInstrument) {
  LogOn();
  ASSERT_TRUE(WaitFor([&] { return Main->MainStore().Tables().Find("SECURITIES")->Records().Count() > 0; }));

  const TVynTable& securities = *Main->MainStore().Tables().Find("SECURITIES");
  for (const TVynRecord* row : securities.Records()) {
    const QString code = row->AsString("SECCODE");
    if (code == "USDRUB_TOM") EXPECT_EQ(row->AsString("PAIR_CODE"), "USDRUB");
    if (code == "USD_TODTOM") EXPECT_EQ(row->AsString("PAIR_CODE"), "USDRUB");
    EXPECT_EQ(row->AsString("PAIR_SUFFIX"), code.section('_', 1)) << code.toStdString();
  }
}

TEST_F(Terminal, OffersTheTradingAccountOfTheFirmsOnlySettlementAccount) {
  LogOn(simulator::kOperator);
  auto& main = static_cast<TfmMain&>(*Main);
  for (const char* table : {"BANKACC", "TRDACC"}) Main->UlmarManager().LoadTable(table);
  ASSERT_TRUE(WaitFor([&] {
    const auto loaded = [&](const char* table) {
      return Main->MainStore().Tables().Find(table)->Records().Count() > 0;
    };
    return loaded("BANKACC") && loaded("TRDACC");
  }));

  Variant account = "unchanged";
  main.GetDefaultAccount({}, simulator::kTrader.firm, account);
  EXPECT_EQ(account.ToString(), "unchanged") << "The firm has two settlement accounts";
  main.GetDefaultAccount({}, simulator::kRival.firm, account);
  EXPECT_EQ(account.ToString(), simulator::kRival.account);
}

}  // namespace
}  // namespace salvent
