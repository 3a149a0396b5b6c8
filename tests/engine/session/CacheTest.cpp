#include <QDir>

#include <gtest/gtest.h>

#include "engine/cache/CacheFiles.h"
#include "platform/Streams.h"
#include "tests/engine/session/SessionTest.h"

namespace salvent {
namespace {

/// A session with trades and an order of the user's.
class Cache : public testing::Test {
protected:
  void SetUp() override {
    session.Simulator.Step(3000);
    session.Execute("ORDER", session.Order("B", 90, 7));
    session.Open("ORDERS");
    session.Open("ALL_TRADES");
    ASSERT_TRUE(RunUntil([&] { return HasAllTrades(session); }));
  }

  static QString Cached(const QString& file) { return Settings().VynCacheFolder() + file; }

  TestSession session;
};

TEST_F(Cache, SparesTheDownloadsOfTheNextLogon) {
  session.LogOff();
  session.Simulator.Step(300);

  session.LogOn(true);

  EXPECT_FALSE(session.Load("ALL_TRADES")->TEAccessed);
  EXPECT_FALSE(session.Load("ORDERS")->TEAccessed);
  EXPECT_EQ(session.Open("ORDERS").Records().First()->AsInteger("QUANTITY"), 7);
  EXPECT_EQ(session.Open("SYS_TRANSLOG").Records().Count(), 1);
  EXPECT_EQ(session->UserName(), "Practice trader");
  session.Open("ALL_TRADES");
  EXPECT_TRUE(RunUntil([&] { return HasAllTrades(session); }));
  EXPECT_TRUE(RunUntil([&] { return SameRows(session, "SECURITIES", {"BID", "OFFER", "LAST"}); }));
  EXPECT_TRUE(session.Execute("ORDER", session.Order("B", 90.0025, 1))->Success);
}

TEST_F(Cache, ADamagedFileOnlyCostsADownload) {
  for (const char* file : {"ALL_TRADES", "Handles.bin", "Snapshot.bin"}) {
    SCOPED_TRACE(file);
    session.LogOff();
    WriteFile(Cached(file), ReadFile(Cached(file)).chopped(30));

    session.LogOn(true);

    EXPECT_TRUE(session.Load("ALL_TRADES")->TEAccessed);
    session.Open("ALL_TRADES");
    EXPECT_TRUE(RunUntil([&] { return HasAllTrades(session); }));
  }
}

TEST_F(Cache, AFileChangedInOneByteIsLoadedAfreshAndSavedRight) {
  session.LogOff();
  QByteArray orders = ReadFile(Cached("ORDERS"));
  ASSERT_TRUE(orders.contains("NRTH001CURR0"));
  WriteFile(Cached("ORDERS"), orders.replace("NRTH001CURR0", "NRTH001CURR9"));
  QByteArray trades = ReadFile(Cached("ALL_TRADES"));
  trades[trades.size() - 40] = char(trades[trades.size() - 40] ^ 1);
  WriteFile(Cached("ALL_TRADES"), trades);

  session.LogOn(true);

  EXPECT_TRUE(session.Load("ORDERS")->TEAccessed);
  EXPECT_TRUE(session.Load("ALL_TRADES")->TEAccessed);
  EXPECT_EQ(session.Open("ORDERS").Records().First()->AsString("ACCOUNT"), "NRTH001CURR0");
  session.Open("ALL_TRADES");
  EXPECT_TRUE(RunUntil([&] { return HasAllTrades(session); }));
  session.LogOff();
  EXPECT_FALSE(ReadFile(Cached("ORDERS")).contains("NRTH001CURR9"));
  session.LogOn(true);
  EXPECT_FALSE(session.Load("ORDERS")->TEAccessed);
}

TEST_F(Cache, LeavesOutTheBoardsThatWereDropped) {
  session.LogOff();
  session.Connect(true);

  session->ClearBoardSensitiveData({"dvnq"});

  EXPECT_TRUE(session.Open("SECURITIES").Modified());
  EXPECT_EQ(session.Security("USDRUB_TOM", "DVNQ"), nullptr);
  EXPECT_NE(session.Security("USDRUB_TOM", "SDBP"), nullptr);
}

TEST_F(Cache, KeepsGlobalTablesAsTextWhateverTheSession) {
  TVynTable& history = session.Open("SYS_LOTSIZEHIST");
  auto row = history.NewRow();
  row->SetDataN("SECBOARD", "DVNQ");
  row->SetDataN("SECCODE", "USDRUB_TOM");
  row->SetDataN("PREVLOTSIZE", 500);
  history.Records().Add(std::move(row));

  session.LogOff();
  session.LogOn(false);

  EXPECT_TRUE(QFile::exists(Settings().GlobalCacheFolder() + "SYS_LOTSIZEHIST.csv"));
  EXPECT_EQ(session.Open("SYS_LOTSIZEHIST").Records().First()->AsInteger("PREVLOTSIZE"), 500);
}

TEST_F(Cache, ASavedSessionOpensOfflineAndLosesNoFile) {
  const QString folder = session.TestSettings.Folder + "saved";
  ASSERT_TRUE(session->SaveSessionStore(folder) && session->SaveSessionMetadata(folder));
  session.LogOff();
  WriteFile(folder + "/TRADES", "damaged");
  WriteFile(folder + "/Snapshot.bin", "?");
  ASSERT_TRUE(QFile::remove(folder + "/ORDERS.sha256")) << "one saved before tables had digests";
  const QStringList files = QDir(folder).entryList();
  const int logons = session.Simulator.Trading().Count(Request::Logon);

  session.Params << "OfflinePath=" + folder;
  session.LogOn();
  session.Open("ALL_TRADES");
  session.Load("TRADES");

  EXPECT_TRUE(HasAllTrades(session));
  EXPECT_EQ(session.Open("ORDERS").Records().Count(), 1);
  EXPECT_EQ(session.Execute("ORDER", session.Order("B", 90, 1))->ErrorCode, QEL_TSREJECTED);
  EXPECT_TRUE(session->GoOffline());
  ASSERT_TRUE(RunUntil([&] { return session->State() == kcsDisconnected; }));
  EXPECT_TRUE(HasAllTrades(session));
  EXPECT_EQ(QDir(folder).entryList(), files);
  EXPECT_EQ(session.Simulator.Trading().Count(Request::Logon), logons);
}

TEST_F(Cache, ListsATableThatIsBeingLoadedAgainAmongTheSavedOnesAndDownloadsItAtTheNextLogon) {
  const QString folder = session.TestSettings.Folder + "saved";
  const auto listed = [](const QString& file) { return ReadFile(file).contains("Name=\"ORDERS\""); };

  session->LoadTable("ORDERS", {}, false, {}, tltReload);
  ASSERT_TRUE(session->SaveSessionStore(folder));
  session.LogOff();

  EXPECT_TRUE(listed(folder + "/Handles.bin"));
  EXPECT_TRUE(listed(Cached("Handles.bin")));

  // Such a list left by a logoff that came while the table was still on its way: there was no handle to resume.
  for (const QString& file : {QString("Handles.bin"), TableDigestFile("Handles.bin")})
    WriteFile(Cached(file), ReadFile(folder + "/" + file));
  session.LogOn(true);
  EXPECT_TRUE(session.Load("ORDERS")->TEAccessed);
  EXPECT_EQ(session.Open("ORDERS").Records().Count(), 1);
}

TEST(CacheFiles, AreNamedBySessionAndNeverLeaveTheirFolder) {
  EXPECT_EQ(GetCacheFileName("Snapshot", "TE"), "Snapshot.bin");
  EXPECT_EQ(GetCacheFileName("Snapshot", "RE"), "Snapshot1.bin");
  EXPECT_EQ(GetCacheFileName("Snapshot", "RFS"), "SnapshotRFS.bin");
  EXPECT_EQ(GetCacheTableName("T", "RE"), "T");
  EXPECT_EQ(GetCacheTableName("T", "RFS"), "RFS_T");
  for (const char* name : {"..", "/etc/passwd", "a\\b"}) EXPECT_FALSE(GetCacheTableName(name, "TE")) << name;
}

}  // namespace
}  // namespace salvent
