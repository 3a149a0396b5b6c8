#include <QDir>
#include <QScreen>

#include <gmock/gmock.h>

#include "edition/MainForm.h"
#include "edition/tables/SecurityPairs.h"
#include "engine/UlmarManager.h"
#include "platform/CommandLine.h"
#include "platform/Streams.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "store/model/VynStore.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "ui/controls/actions/ActionList.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/desktop/windows/BaseChild.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/menus/MenuItems.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
struct Terminal : EditionTest {
  /// The shipped desktop in a window of that size: its windows cover the sheet without a gap or an overlap, and the
  /// columns that tell rows apart are in sight.
  void ExpectShippedDesktopFilling(QSize size);
};

TfrBaseChild* WindowOf(TfmBaseMain& main, const QString& code) {
  for (const auto& child : main.MDIManager().Children()) {
    if (child && child->LayoutCode() == code) return child;
  }
  return nullptr;
}

TEST_F(Terminal, LandsANewTraderOnTheShippedDesktop) {
  LogOn();

  EXPECT_THAT(WindowCodes(), UnorderedElementsAre("Secs", "Orderbook", "Orders", "Trades", "Positions"))
      << WindowCodes().join(',').toStdString();
}

void Terminal::ExpectShippedDesktopFilling(QSize size) {
  Terminal& test = *this;
  test.Start();
  test.Main->setGeometry(QRect({0, 0}, size));
  test.LogOn();
  ASSERT_TRUE(WaitFor([&] { return test.Main->MDIManager().Children().size() == 5; }));

  const QRect sheet = test.Main->MDIManager().GetActiveLayer()->SheetRect();
  std::vector<QRect> frames;
  for (const auto& child : test.Main->MDIManager().Children()) frames.push_back(child->Frame()->geometry());
  qint64 covered = 0;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_TRUE(sheet.contains(frames[i])) << i;
    covered += qint64{frames[i].width()} * frames[i].height();
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(frames[i].intersects(frames[j])) << i << " and " << j;
  }
  EXPECT_EQ(covered, qint64{sheet.width()} * sheet.height());

  for (const auto& [table, column] : {std::pair{"Secs", "SECBOARD"}, {"Orders", "USERID"}, {"Trades", "USERID"}}) {
    auto* window = dynamic_cast<TfrBaseBrowse*>(WindowOf(*test.Main, table));
    ASSERT_TRUE(window) << table;
    const TVynGridColumn* shown = window->Grid->Columns().Find(column);
    ASSERT_TRUE(shown && shown->Visible()) << table;
    const QRect bounds = window->Grid->GetActualColBounds(shown->Index());
    EXPECT_LE(bounds.right(), window->Grid->viewport()->width()) << table;
  }
}

TEST_F(Terminal, ListsTheInstrumentsByCodeAndThenBoardInAWindowThatALayoutLeavesAsItIs) {
  const QString file = TestSettings.Folder + "plain.xml";
  WriteFile(file, R"(<Layout><Desktop/><Board Active="0"><Sheets><Sheet Name="Plain">
    <Table Code="Secs"><Position x="0" y="0" w="900" h="400"/></Table></Sheet></Sheets></Board></Layout>)");
  SetCommandLine({"-nss", "-noselectboards", "-layout", file});
  LogOn();
  auto* window = dynamic_cast<TfrBaseBrowse*>(WindowOf(*Main, "Secs"));
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitFor([&] { return window->GetGridView()->Records().Count() >= 17; }));

  // The header marks the instrument, so an instrument on several boards comes on rows next to one another.
  QStringList seen;
  for (const TVynRecord* row : window->GetGridView()->Records()) {
    const QString code = row->AsString("SECCODE");
    if (!seen.isEmpty() && seen.back() == code) continue;
    EXPECT_FALSE(seen.contains(code)) << code.toStdString() << " after " << seen.join(',').toStdString();
    seen << code;
  }
}

TEST_F(Terminal, FillsALaptopsWindowWithTheShippedDesktop) {
  ExpectShippedDesktopFilling(LaptopScreen().availableSize());
}

TEST_F(Terminal, FillsAWideWindowWithTheShippedDesktop) {
  ExpectShippedDesktopFilling({1920, 1080});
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

  EXPECT_THAT(WindowCodes(), UnorderedElementsAre("Secs", "Orderbook", "Orders", "Trades", "AllTrades"))
      << WindowCodes().join(',').toStdString();
}

TEST_F(Terminal, KeepsItsWindowsSizePlaceAndStateBetweenRuns) {
  Start();
  Main->setGeometry(40, 30, 1700, 1000);
  Quit();
  Restart();
  EXPECT_EQ(Main->geometry(), QRect(40, 30, 1700, 1000));

  Main->showMaximized();
  ASSERT_TRUE(WaitFor([&] { return Main->isMaximized(); }));
  Quit();
  Restart();
  EXPECT_TRUE(Main->isMaximized());

  // The size from before it was maximised stays for the run after.
  Quit();
  const TXmlNode stored = Settings().Globals().Document().Child("Bounds");
  EXPECT_EQ(QSize(stored.GetIntAttr("w"), stored.GetIntAttr("h")), QSize(1700, 1000));
}

TEST_F(Terminal, OpensADesktopAsItWasSavedInTheSameLargeWindow) {
  Start();
  Main->setGeometry(0, 0, 1920, 1080);
  LogOn();
  TfrBaseChild* book = WindowOf(*Main, "Orderbook");
  ASSERT_TRUE(book);
  book->Frame()->setGeometry(1380, 0, 540, 430);
  LogOff();
  Quit();
  Restart();

  LogOn();

  book = WindowOf(*Main, "Orderbook");
  ASSERT_TRUE(book);
  EXPECT_EQ(book->Frame()->geometry(), QRect(1380, 0, 540, 430));
}

TEST_F(Terminal, ShowsOrHidesEachOfItsToolbarsFromTheViewMenuAndKeepsTheChoice) {
  LogOn();
  TCmdSubmenuItem& toolbars = Main->Menu("ToolbarsMenu");
  toolbars.DoPopup();
  ASSERT_THAT(VisibleItems(toolbars), Contains("TablesTBMenu"));
  auto* tables = Main->findChild<QWidget*>("TablesToolbar");
  ASSERT_TRUE(tables->isVisibleTo(Main.Get()));
  ASSERT_TRUE(Action("TablesTBMenu").Execute());
  EXPECT_FALSE(tables->isVisibleTo(Main.Get()));
  LogOff();
  Restart();

  LogOn();

  EXPECT_FALSE(Main->findChild<QWidget*>("TablesToolbar")->isVisibleTo(Main.Get()));
  Action("TablesTBMenu").Update();
  EXPECT_FALSE(Action("TablesTBMenu").isChecked());
}

TEST_F(Terminal, LogsOnWhenTheStoredDesktopIsDamagedAndKeepsItUnderAName) {
  Settings().SetUserID(simulator::kTrader.id);
  const TXmlNode stored = Settings().Layouts().Find({}, true);
  stored.AppendElement("Desktop");
  stored.AppendElement("Board").AppendElement("Active").SetText("the third");
  const QString damaged = XmlToText(stored.Child("Board"));
  Settings().Layouts().Save();
  Settings().SetUserID({});

  LogOn();

  EXPECT_TRUE(Main->AllowedToOpenTables());
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("kept among your saved desktops"));
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("“Last\u00A0session\u00A0(not\u00A0loaded)”"));
  EXPECT_THAT(Modals.LastText().toStdString(), Not(HasSubstr("convert"))) << "the reason belongs in the details";
  EXPECT_THAT(WindowCodes(), IsEmpty());

  LogOff();
  Settings().SetUserID(simulator::kTrader.id);
  EXPECT_THAT(Settings().Layouts().Enum(), ElementsAre("Last session (not loaded)"));
  EXPECT_EQ(XmlToText(Settings().Layouts().Find("Last session (not loaded)", false).Child("Board")), damaged);
  EXPECT_TRUE(Settings().Layouts().Find({}, false));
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
      EXPECT_TRUE(WindowCodes().contains(browse->Code())) << browse->Code().toStdString();
    }
  }
  EXPECT_THAT(offered.join(',').toStdString(), AllOf(HasSubstr("AllTrades"), HasSubstr("Currs"), HasSubstr("TradeTime"),
                                                     HasSubstr("BCMessages"), HasSubstr("TrdAcc")));
}

TEST_F(Terminal, SavesATableInACompatibleLayoutButNotTheBookSideBySide) {
  const QString program = TestSettings.Folder + "program/";
  QDir().mkpath(program);
  WriteFile(program + "compatibility.xml", R"(<Map><Types/>
    <Tables><Table Name="Secs" Version="1" Count="1" Fields="F"/><Table Name="Orderbook" Version="1" Count="1" Fields="F"/></Tables>
    <Fields Name="F"><Field Name="CODE" Type="C" Length="12" Expression="SECCODE"/></Fields></Map>)");
  TestSettings.Restart({}, program);
  LogOn();
  Settings().Profile().PlvCompatibility = "1";
  const auto open = [this](const char* code, bool rows = true) {
    // The file dialog has taken the activation.
    ShowActive(Main.Get());
    Main->FindAction(code)->Execute();
    return WaitFor([&] {
      const IVynBrowser* browser = Main->GetActiveBrowser();
      return SourceOf(browser) == code && browser->GetGridView() &&
             (!rows || browser->GetGridView()->Records().Count() > 0);
    });
  };

  ASSERT_TRUE(open("Secs"));
  const TVynView& shown = *Main->GetActiveBrowser()->GetGridView();
  const QString secs = TestSettings.Folder + "secs.txt";
  Modals.ChooseFile(secs, 6);
  ASSERT_TRUE(Main->FindAction("ExportToFile")->Execute());
  const QStringList lines = QString::fromUtf8(ReadFile(secs)).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), shown.Records().Count());
  EXPECT_EQ(lines.front(), shown.Records()[0]->AsString("SECCODE"));

  ASSERT_TRUE(open("Orderbook", false));
  const QString book = TestSettings.Folder + "book.txt";
  Modals.ChooseFile(book, 6);
  ASSERT_TRUE(Main->FindAction("ExportToFile")->Execute());
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("PLV-compatible format switch table to"));
  EXPECT_FALSE(QFile::exists(book));

  // Without a layout of its own, a window is saved in the first kind instead.
  ASSERT_TRUE(open("AllTrades"));
  const QString trades = TestSettings.Folder + "trades.txt";
  Modals.ChooseFile(trades, 6);
  ASSERT_TRUE(Main->FindAction("ExportToFile")->Execute());
  EXPECT_THAT(QString::fromUtf8(ReadFile(trades)).section('\n', 0, 0).toStdString(), HasSubstr(","));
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

TEST_F(Terminal, OpensInItsOwnPlaceWhenTheStoredOneIsOutOfTheScreensReach) {
  Start();
  const QRect designed = Main->geometry();
  Quit();
  const QStringList damaged[] = {{"0", "0", "99999999", "99999999"},
                                 {"0", "0", "32767", "32767"},
                                 {"2147483647", "2147483647", "1700", "1000"},
                                 {"-2147483648", "-40000", "1700", "1000"},
                                 {"2147483000", "10", "2147483647", "1000"}};
  for (const QStringList& place : damaged) {
    const TXmlNode bounds = Settings().Globals().Document().Child("Bounds");
    for (int at = 0; at < 4; ++at) bounds.SetAttr(QStringList{"x", "y", "w", "h"}[at], place[at]);
    Settings().Globals().Save();
    Restart();
    EXPECT_EQ(Main->geometry(), designed) << place.join(' ').toStdString();
    Quit();
  }
}

}  // namespace
}  // namespace salvent
