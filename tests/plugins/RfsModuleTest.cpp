#include <algorithm>
#include <map>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTimer>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "platform/DateTime.h"
#include "platform/Streams.h"
#include "platform/Xml.h"
#include "plugins/algo/AlgoModule.h"
#include "plugins/rfs/RfsFormat.h"
#include "plugins/rfs/RfsModule.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/storage/NamedStorages.h"
#include "store/model/VynStore.h"
#include "tests/plugins/support/RfsShellTest.h"
#include "ui/shell/dialogs/ConnectionInfoFrame.h"
#include "ui/shell/status/StatusPanel.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using simulator::Fault;
using simulator::Request;

class RfsModule : public test::RfsShellTest {
protected:
  bool Connected() const { return RfsConnected(); }
  /// The rows of the session's table that have all those values.
  int Rows(const char* table, const std::map<QString, QString>& values) const {
    const TVynTable* found = Module->Store()->Tables().Find(table);
    if (!found) return 0;
    return static_cast<int>(std::ranges::count_if(found->Records(), [&](const TVynRecord* row) {
      return std::ranges::all_of(values, [&](const auto& value) { return row->AsString(value.first) == value.second; });
    }));
  }
};

TEST_F(RfsModule, ConnectsItsSessionWithTheTradingOneAndStandsBeforeTools) {
  LogOn();
  ASSERT_TRUE(test::WaitFor([&] { return Connected(); })) << Module->Client()->ErrorMessage().toStdString();
  EXPECT_EQ(Module->Client()->ConnectParams().filter("PASSWORD=", Qt::CaseInsensitive).join(','), "");
  QStringList bar;
  for (const QAction* item : Main->MainMenu->actions()) {
    if (item->menu()) bar.append(item->menu()->objectName());
  }
  EXPECT_EQ(bar.indexOf("RFSMenu") + 1, bar.indexOf("ToolsMenu"));
  EXPECT_TRUE(test::WaitFor([&] { return Module->StatusPanel()->isVisible(); }));
  EXPECT_EQ(Module->StatusPanel()->text(), "RFS");

  IVynBrowser* securities = OpenTable("RfsSecs");
  ASSERT_NE(securities, nullptr);
  // The practice exchange's five spot instruments and its swap.
  EXPECT_EQ(securities->GetGridView()->Records().Count(), 6);
}

/// The main window with both modules' menus, in a language.
struct PluginMenus : test::RfsShellTest, testing::WithParamInterface<const char*> {
  PluginMenus() : RfsShellTest(GetParam()) {
    Create<TmdlAlgo>();
    EnablePracticeSession("ALGO", Simulator.Algo());
  }
};

TEST_P(PluginMenus, StandInTheMenuBarWithALetterOfTheirOwn) {
  LogOn();
  Main->UpdateActions();
  QStringList unlettered;
  std::map<int, QStringList> byLetter;
  for (const QAction* item : Main->MainMenu->actions()) {
    if (!item->menu() || !item->isVisible()) continue;
    const QKeySequence letter = QKeySequence::mnemonic(item->text());
    if (letter.isEmpty()) unlettered << item->text();
    if (!letter.isEmpty()) byLetter[letter[0].toCombined()] << item->text();
  }
  EXPECT_EQ(unlettered.join(", ").toStdString(), "");
  for (const auto& [letter, menus] : byLetter) EXPECT_EQ(menus.size(), 1) << menus.join(", ").toStdString();
  for (const char* name : {"AlgoMenu", "RFSMenu"}) {
    const auto* menu = Main->MainMenu->findChild<QMenu*>(name);
    ASSERT_NE(menu, nullptr) << name;
    EXPECT_TRUE(menu->menuAction()->isVisible()) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PluginMenus, testing::Values("English", "Russian"));

// The exchange's types of the states and sides are those whose drawings the module registers.
TEST_F(RfsModule, MarksTheStatesOfAuctionsAndQuotesAsTheOrdersDoAndTintsTheirSides) {
  LogOn();
  ASSERT_TRUE(test::WaitFor([&] { return Connected(); }));
  const auto renderer = [&](const char* table, const char* column) {
    return Module->Store()->Tables().GetTable(table)->Columns().GetName(column)->Renderer().get();
  };
  EXPECT_TRUE(dynamic_cast<const TAuctionStatusRenderer*>(renderer("AUCTIONS", "STATUS.TEXT")));
  EXPECT_TRUE(dynamic_cast<const TBuySellRenderer*>(renderer("AUCTIONS", "DIRECTION.TEXT")));
  EXPECT_TRUE(dynamic_cast<const TQuoteStatusRenderer*>(renderer("QUOTES", "STATUS.TEXT")));
  EXPECT_TRUE(dynamic_cast<const TBuySellRenderer*>(renderer("QUOTES", "BUYSELL.TEXT")));
}

TEST_F(RfsModule, TheSecuritiesWindowShowsTheNewSettlementDatesOnceTheTradingDayMovesOn) {
  // A trader who stays logged on over midnight: each instrument settles a day later from the first second of the new
  // day, and the open window says so.
  Simulator.StartClockAt(simulator::Clock::At(20261231, 235955));
  LogOn();
  ASSERT_TRUE(test::WaitFor([&] { return Connected(); }));
  IVynBrowser* securities = OpenTable("RfsSecs");
  ASSERT_NE(securities, nullptr);
  const auto settles = [&](const QString& code) {
    const TVynView* view = securities->GetGridView();
    for (int i = 0; i < view->Records().Count(); ++i) {
      if (view->Records()[i]->AsString("SECCODE") == code) return view->Records()[i]->AsString("SETTLEDATE");
    }
    return QString();
  };
  const auto day = [](int month, int day) { return DateToStr(EncodeDate(month == 12 ? 2026 : 2027, month, day)); };
  EXPECT_EQ(settles("USDRUB_TOD"), day(12, 31));
  EXPECT_EQ(settles("USDRUB_TOM"), day(1, 1));

  EXPECT_TRUE(test::WaitFor([&] { return settles("USDRUB_TOM") == day(1, 2); }, 30'000))
      << settles("USDRUB_TOM").toStdString();
  EXPECT_EQ(settles("USDRUB_TOD"), day(1, 1));
}

TEST_F(RfsModule, FollowsAnAuctionFromItsQuotesToItsTradeAndComesBackAfterALoss) {
  LogOn();
  ASSERT_TRUE(test::WaitFor([&] { return Connected(); }));
  ASSERT_NE(OpenTable("RfsSecs"), nullptr);
  bool started = false;
  const TVynParams auction = {
      {"SECBOARD", "RFSP"}, {"SECCODE", "USDRUB_TOM"}, {"DIRECTION", "B"}, {"QUANTITY", 3}, {"DURATION", 30}};
  Main->UlmarManager().Execute("RFS:AUCTION_START", auction,
                               {Main.Get(), [&](TKelmaJob& job) { started = job.Success; }});
  ASSERT_TRUE(test::WaitFor([&] { return started; }));
  // The practice takers start auctions of their own now and then: this one is the trader's firm's.
  const auto ours = Simulator.Select("RFS_AUCTIONS", {{"FIRMID", "NRTH00100000"}});
  ASSERT_EQ(ours.size(), 1u);
  const std::string id = ours[0].at("AUCTIONID");
  const QString number = QString::fromStdString(id);
  EXPECT_GT(std::stoll(id), 0xFFFF'FFFFLL) << "the exchange's auction numbers take 64 bits";
  ASSERT_TRUE(test::WaitFor([&] {
    Simulator.Step(0);
    return Simulator.Select("RFS_QUOTES", {{"AUCTIONID", id}, {"STATUS", "O"}}).size() == 2;
  }));
  ASSERT_NE(OpenTable("RfsAllAuctions"), nullptr);
  ASSERT_NE(OpenTable("RfsQuotes"), nullptr);
  ASSERT_TRUE(test::WaitFor([&] { return Rows("QUOTES", {{"AUCTIONID", number}, {"STATUS", "O"}}) == 2; }));
  const auto row = [&] { return Module->Store()->Tables().Find("AUCTIONS")->Records().Find({number.toLongLong()}); };
  const TVynRecord* running = row();
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->AsInteger("AMOUNT"), 3000);
  EXPECT_GT(running->AsTime("TIMELEFT"), 0);
  const auto& active = Module->AuctionsTable()->ActiveView()->Records();
  EXPECT_NE(std::ranges::find(active, running), active.end()) << "the running auction is among the active ones";

  const std::string offer = Simulator.Select("RFS_AUCTIONS", {{"AUCTIONID", id}}).at(0).at("BESTOFFER");
  bool taken = false;
  const TVynParams take = {
      {"AUCTIONID", number.toLongLong()}, {"BUYSELL", "B"}, {"PRICE", QString::fromStdString(offer)}};
  Main->UlmarManager().Execute("RFS:AUCTION_TAKE", take, {Main.Get(), [&](TKelmaJob& job) { taken = job.Success; }});
  ASSERT_TRUE(test::WaitFor([&] { return taken; }));
  ASSERT_NE(OpenTable("RfsTrades"), nullptr);
  EXPECT_TRUE(test::WaitFor([&] {
    return Rows("TRADES", {{"AUCTIONID", number}, {"BUYSELL", "B"}}) == 1 && row()->AsString("STATUS") == "M";
  }));

  // The windows show the fields of their kind in their order, none of them missing from the exchange's tables.
  const auto columns = [&](const char* action) {
    QStringList shown;
    if (const auto* browse = dynamic_cast<TfrBaseBrowse*>(OpenTable(action))) {
      for (const TVynGridColumn* column : browse->Grid->Columns().Items()) {
        if (column->Visible()) shown << column->Mapping();
      }
    }
    return shown.join(',').toStdString();
  };
  EXPECT_EQ(columns("RfsTrades"),
            "TRADENO,TRADETIME,QUOTENO,AUCTIONID,FIRMID.TEXT,SECCODE.TEXT,BUYSELL.TEXT,PRICE,AMOUNT,ACCOUNT,CLIENTCODE,"
            "BROKERREF,SETTLEDATE,CURRENCYID,USERID.TEXT");
  EXPECT_EQ(
      columns("RfsAllAuctions"),
      "AUCTIONID,SECCODE.TEXT,AMOUNT,STARTTIME,DURATION,TIMELEFT,STATUS.TEXT,ALIAS,FULLAMOUNT.TEXT,DIRECTION.TEXT,"
      "BESTBID,BESTOFFER,FIRMID.TEXT,ACCOUNT,CLIENTCODE,BROKERREF,USERID.TEXT");
  // A state, a side or a yes or no reads as a word, not as the exchange's letter for it.
  const auto words = [&](const char* action, const QStringList& fields) {
    QStringList shown;
    const auto* browse = dynamic_cast<TfrBaseBrowse*>(OpenTable(action));
    const TVynView* view = browse ? browse->GetGridView() : nullptr;
    for (int at = 0; view && at < view->Records().Count(); ++at) {
      if (view->Records()[at]->AsString("AUCTIONID") != number) continue;
      for (const QString& field : fields) {
        const TVynGridColumn* column = browse->Grid->Columns().Find(field);
        shown << (column ? browse->Grid->GetCellText({column->Index(), at}) : "?");
      }
    }
    return shown.join(' ').toStdString();
  };
  EXPECT_EQ(words("RfsAllAuctions", {"STATUS.TEXT", "DIRECTION.TEXT", "FULLAMOUNT.TEXT"}), "Matched Buy No");
  EXPECT_EQ(words("RfsTrades", {"BUYSELL.TEXT"}), "Buy");

  // The session keeps the request-for-stream system's own clock, not the trading system's standing in for it.
  const auto clock = [&] { return Module->Client()->SystemDateTime().SystemDateTime(); };
  ASSERT_TRUE(test::WaitFor([&] { return clock() != 0; }));
  Simulator.Rfs().Inject(Fault::Refuse(simulator::Status::SystemUnavailable).On(Request::Refresh));
  ASSERT_TRUE(test::WaitFor([&] { return Module->Client()->State() == kcsDisconnected; }));
  EXPECT_TRUE(test::WaitFor([&] { return !Module->RfsAllAuctions->isEnabled(); }));
  EXPECT_EQ(clock(), 0) << "a lost session's clock is no longer the exchange's";
  ASSERT_TRUE(test::WaitFor([&] { return Connected(); }, 20000));
  // The clock is the system's own again at its first reading, long before a minute's resynchronisation.
  EXPECT_TRUE(test::WaitFor([&] { return clock() != 0; }, 5000));
  EXPECT_LT(std::abs(MilliSecondsTo(clock(), Main->UlmarManager().SystemDateTime())), 2000);
}

TEST_F(RfsModule, LosesNothingToADamagedHandlesFileButFetchesItsTablesAfresh) {
  LogOnBoth();
  ASSERT_NE(OpenTable("RfsSecs"), nullptr);
  ASSERT_TRUE(test::WaitFor([&] { return Rows("SECURITIES", {}) > 0; }));
  const int instruments = Rows("SECURITIES", {});
  const QString folder = Settings().VynCacheFolder();
  LogOff();
  const QString handles = folder + "HandlesRFS.bin";
  ASSERT_TRUE(QFile::exists(handles)) << folder.toStdString() << ": "
                                      << QDir(folder).entryList().join(' ').toStdString();
  const QByteArray whole = ReadFile(handles);

  // Two handles changed over, which reads as a list as well as the real one did; the list cut off; bytes of no text.
  QByteArray swapped = whole;
  swapped.replace("Handle=\"3\"", "Handle=\"x\"")
      .replace("Handle=\"2\"", "Handle=\"3\"")
      .replace("Handle=\"x\"", "Handle=\"2\"");
  ASSERT_NE(swapped, whole);
  QByteArray params = whole;
  params.replace("Name=\"SECURITIES\" Params=\"\"", "Name=\"SECURITIES\" Params=\"\x01zz\"");
  QByteArray names = whole;
  names.replace("Name=\"SECURITIES\"", "Name=\"BOARDS\"");
  QByteArray big = whole;
  big.replace("Handle=\"3\"", "Handle=\"-7\"");
  QByteArray session = whole;
  session.replace("Session=\"", "Session=\"1");
  for (const QByteArray& damaged :
       {params, names, big, session, swapped, whole.chopped(whole.size() / 2), QByteArray("\x01\x02\x03\xff", 4)}) {
    SCOPED_TRACE(damaged.toStdString());
    WriteFile(handles, damaged);
    Modals.Clear();

    LogOnBoth();

    ASSERT_NE(OpenTable("RfsSecs"), nullptr);
    EXPECT_TRUE(test::WaitFor([&] { return Rows("SECURITIES", {}) == instruments; }));
    EXPECT_TRUE(Connected()) << Module->Client()->ErrorMessage().toStdString();
    EXPECT_THAT(Modals.Texts().join('\n').toStdString(), testing::Not(testing::HasSubstr("trading system")));
    LogOff();
    EXPECT_TRUE(ParseXml(QString::fromUtf8(ReadFile(handles))).Name() == "Snapshot") << "saved afresh";
  }
}

TEST_F(RfsModule, LosesNothingToACacheFileThatIsNoRegularFileAndLoadsItsTablesAfresh) {
  LogOnBoth();
  ASSERT_NE(OpenTable("RfsSecs"), nullptr);
  ASSERT_TRUE(test::WaitFor([&] { return Rows("SECURITIES", {}) > 0; }));
  const int instruments = Rows("SECURITIES", {});
  const QDir folder(Settings().VynCacheFolder());
  LogOff();
  const QStringList tables = folder.entryList({"RFS_*"}, QDir::Files).filter(QRegularExpression(R"(^[^.]+$)"));
  ASSERT_FALSE(tables.isEmpty()) << folder.entryList().join(' ').toStdString();
  const QString handles = folder.filePath("HandlesRFS.bin");
  const QString table = folder.filePath(tables.front());

  // Opening a named pipe would wait for a writer that never comes, and a device gives bytes without end.
  using TMake = bool (*)(const QString&);
  const TMake pipe = [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
  const TMake device = [](const QString& path) { return QFile::link("/dev/zero", path); };
  for (const auto& [path, make] :
       {std::pair{handles, pipe}, std::pair{handles + ".sha256", pipe}, std::pair{table, pipe},
        std::pair{table + ".sha256", pipe}, std::pair{handles, device}, std::pair{table, device}}) {
    SCOPED_TRACE(path.toStdString());
    QFile::remove(path);
    ASSERT_TRUE(make(path));
    Modals.Clear();

    LogOnBoth();

    ASSERT_NE(OpenTable("RfsSecs"), nullptr);
    EXPECT_TRUE(test::WaitFor([&] { return Rows("SECURITIES", {}) == instruments; }));
    EXPECT_TRUE(Connected()) << Module->Client()->ErrorMessage().toStdString();
    LogOff();
    const QFileInfo left(path);
    EXPECT_TRUE(!left.exists() || (left.isFile() && !left.isSymLink())) << "the damaged file is gone";
  }
}

// Rows come for a restored table only once it changes: the handles of two such tables taken for each other would have
// the quotes read by the auctions' columns.
TEST_F(RfsModule, LosesNothingToHandlesOfChangingTablesTakenForEachOther) {
  // Starts an auction of the trader's firm and waits for its two quotes in the session's tables.
  const auto auctionQuoted = [&] {
    const size_t before = Simulator.Select("RFS_AUCTIONS", {{"FIRMID", "NRTH00100000"}}).size();
    bool started = false;
    const TVynParams auction = {
        {"SECBOARD", "RFSP"}, {"SECCODE", "USDRUB_TOM"}, {"DIRECTION", "B"}, {"QUANTITY", 3}, {"DURATION", 30}};
    Main->UlmarManager().Execute("RFS:AUCTION_START", auction,
                                 {Main.Get(), [&](TKelmaJob& job) { started = job.Success; }});
    if (!test::WaitFor([&] { return started; })) return false;
    const auto ours = Simulator.Select("RFS_AUCTIONS", {{"FIRMID", "NRTH00100000"}});
    if (ours.size() != before + 1) return false;
    long long newest = 0;
    for (const auto& row : ours) newest = std::max(newest, std::stoll(row.at("AUCTIONID")));
    const QString number = QString::number(newest);
    return test::WaitFor([&] {
      Simulator.Step(0);
      return Rows("QUOTES", {{"AUCTIONID", number}, {"STATUS", "O"}}) == 2 &&
             Rows("AUCTIONS", {{"AUCTIONID", number}}) == 1;
    });
  };
  LogOnBoth();
  ASSERT_TRUE(test::WaitFor([&] { return Connected(); }));
  ASSERT_NE(OpenTable("RfsSecs"), nullptr);
  ASSERT_TRUE(auctionQuoted());
  ASSERT_NE(OpenTable("RfsAllAuctions"), nullptr);
  ASSERT_NE(OpenTable("RfsQuotes"), nullptr);
  const QString handles = Settings().VynCacheFolder() + "HandlesRFS.bin";
  LogOff();
  QString list = QString::fromUtf8(ReadFile(handles));
  const auto handleOf = [&](const char* table) {
    const QRegularExpressionMatch found =
        QRegularExpression(QString(R"re(Name="%1"[^>]*Handle="(\d+)")re").arg(table)).match(list);
    return found.hasMatch() ? found.captured(1) : QString();
  };
  const QString auctions = handleOf("AUCTIONS"), quotes = handleOf("QUOTES");
  ASSERT_FALSE(auctions.isEmpty() || quotes.isEmpty()) << list.toStdString();
  const auto handle = [](const QString& number) { return QString(R"(Handle="%1")").arg(number); };
  list.replace(handle(auctions), "Handle=\"x\"")
      .replace(handle(quotes), handle(auctions))
      .replace("Handle=\"x\"", handle(quotes));
  WriteFile(handles, list.toUtf8());
  Modals.Clear();

  LogOnBoth();
  ASSERT_TRUE(test::WaitFor([&] { return Connected(); }));
  ASSERT_NE(OpenTable("RfsAllAuctions"), nullptr);
  ASSERT_NE(OpenTable("RfsQuotes"), nullptr);
  EXPECT_TRUE(auctionQuoted()) << Module->Client()->ErrorMessage().toStdString();
  EXPECT_TRUE(Connected()) << Module->Client()->ErrorMessage().toStdString();
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), testing::Not(testing::HasSubstr("trading system")));
}

/// A desktop leaves out the windows of a module only where the logon has no session of it.
TEST_F(RfsModule, BringsBackTheWindowsOfTheLastDesktopWhereTheConnectionHasItsSession) {
  Settings().SetUserID(simulator::kTrader.id);
  const TXmlNode stored = Settings().Layouts().Find({}, true);
  stored.AppendElement("Desktop");
  const TXmlNode board = stored.AppendElement("Board");
  board.SetIntAttr("Active", 0);
  const TXmlNode sheet = board.AppendElement("Sheets").AppendElement("Sheet");
  sheet.SetAttr("Name", "RFS");
  sheet.AppendElement("Table").SetAttr("Code", "RfsQuotes");
  Settings().Layouts().Save();
  Settings().SetUserID({});

  LogOnBoth();

  EXPECT_TRUE(WindowCodes().contains("RfsQuotes")) << WindowCodes().join(", ").toStdString();
}

/// The practice clearer is no user of the request-for-stream system: its refusal is said once and not tried again
/// over many reconnect intervals, while a link that is cut is made again, at the next logon too.
TEST_F(RfsModule, SaysOnceThatItsSystemRefusedTheUserButMakesACutLinkAgain) {
  Start();
  Main->UlmarManager().SetReconnectTicks(1);
  LogOn(simulator::kClearer);
  TQelClient& rfs = *Module->Client();
  ASSERT_TRUE(test::WaitFor([&] { return !rfs.Refusal().isEmpty(); })) << rfs.ErrorMessage().toStdString();
  // The status line says it as the logon is refused; what the terminal does next may say something else there.
  const QString said =
      "The Request for Stream FX service refused the logon: (301) Invalid user or password. It isn't "
      "tried again until you log on anew.";
  const auto* status = Main->findChild<QLabel*>("StatusText");
  EXPECT_TRUE(test::WaitFor([&] { return status->text() == said; })) << status->text().toStdString();
  const int logons = Simulator.Rfs().Count(Request::Logon);
  int ticks = 0;
  QObject::connect(Main->findChild<QTimer*>("UpdateTimer"), &QTimer::timeout, Main.Get(), [&] { ++ticks; });
  ASSERT_TRUE(test::WaitFor([&] { return ticks >= 10; }));

  EXPECT_EQ(Simulator.Rfs().Count(Request::Logon), logons);
  EXPECT_EQ(rfs.Refusal(), "(301) Invalid user or password");
  TStatusPanel& panel = *Module->StatusPanel();
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(panel.FillColor(), QColor(0xC8, 0xC8, 0xC8));
  EXPECT_EQ(panel.toolTip(), "Request for Stream FX service: (301) Invalid user or password");
  TfrmConnectionInfo info;
  info.Init(&rfs);
  EXPECT_THAT(info.StateText().toStdString(),
              testing::StartsWith("(301) Invalid user or password. Not tried again until you log on anew"));
  EXPECT_EQ(info.findChild<QLabel*>("ServerName")->text(), "RFS: logon refused");

  LogOff();
  LogOn();
  ASSERT_TRUE(test::WaitFor([&] { return Connected(); })) << rfs.ErrorMessage().toStdString();
  EXPECT_TRUE(rfs.Refusal().isEmpty());
  EXPECT_EQ(panel.toolTip(), "Request for Stream FX service");
  Simulator.Rfs().Inject(Fault::Refuse(simulator::Status::SystemUnavailable).On(Request::Refresh));
  ASSERT_TRUE(test::WaitFor([&] { return rfs.State() == kcsDisconnected; }));
  EXPECT_TRUE(test::WaitFor([&] { return Connected(); })) << rfs.ErrorMessage().toStdString();
  EXPECT_TRUE(rfs.Refusal().isEmpty());
}

// An idle session still asks for its auctions at every pass, so a link that hangs without closing shows in the status
// line once the request has waited five seconds, and the colour comes back when the answer does.
TEST_F(RfsModule, ItsPanelTurnsYellowWhileItsLinkHangsAndGreenOnceItAnswers) {
  LogOnBoth();
  const TStatusPanel& panel = *Module->StatusPanel();
  ASSERT_TRUE(test::WaitFor([&] { return panel.isVisible(); }));
  const QColor connected(0xFF00FB9E);
  EXPECT_EQ(panel.FillColor(), connected);

  Simulator.Rfs().Inject(Fault::Stall().On(Request::Refresh));
  EXPECT_TRUE(test::WaitFor([&] { return panel.FillColor() == QColor(0xFFFFFF00); }));
  EXPECT_EQ(Module->Client()->State(), kcsConnected);
  Simulator.Rfs().Resume();
  EXPECT_TRUE(test::WaitFor([&] { return panel.FillColor() == connected; }));
}
}  // namespace
}  // namespace salvent
