#include <gmock/gmock.h>

#include "engine/jobs/MessageJobs.h"
#include "platform/Clock.h"
#include "risk/positions/BenchmarkManager.h"
#include "simulator/gateway/Fault.h"
#include "store/criteria/VynParams.h"
#include "tests/engine/support/TestSession.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using namespace testing;
using namespace std::chrono_literals;

constexpr TDateTime SessionDate = 46'000;

Variant Day(int days) {
  return Variant::Date(SessionDate + days);
}

/// Days from the session date, and the two figures.
using Figures = std::tuple<int, double, double>;

std::vector<Figures> FiguresOf(const TBenchmarkPoints& points, TDateTime sessionDate) {
  std::vector<Figures> figures;
  for (const TBenchmarkPoint& point : points) {
    EXPECT_EQ(point.Date, std::floor(sessionDate) + point.Days);
    figures.emplace_back(point.Days, point.Value1, point.Value2);
  }
  return figures;
}

TEST(BenchmarkReply, ReadsTheFixingsAndPaymentsOfTheReferenceInTheOrderOfTheRows) {
  TestTable replies(
      "EXTREF key char 12, NUM key int, RM_DATE date, RM_VALUE double, REPO2VALUE double, "
      "INTERIMPOSITIONTYPE char 1, OPENREPO2VALUE double, OPENREPO3INCOME double, OPENREPO2DATE date, "
      "OPENREPO3DATE date",
      {{"6", 1, Day(0), 9.0, 9.0, "B", 9.0, 9.0, Day(9), Day(9)},
       {"7", 1, Day(0), 12.0, 1003.0, "B", 1010.0, 10.0, Day(30), Day(31)},
       {"7", 2, Day(10), 3.0, 1003.0, "I", 2000.0, 20.0, Day(40), Day(41)},
       {"7", 3, Day(10), 12.5, 1003.0, "B", 2000.0, 20.0, Day(40), Day(41)},
       {"7", 4, Day(20), 3.5, 1003.0, "I", 2000.0, 20.0, Day(40), Day(41)},
       {"7", 5, Day(20), 0.0, 0.0, "X", 2000.0, 20.0, Day(40), Day(41)},
       {"8", 1, Day(0), 8.0, 8.0, "I", 8.0, 8.0, Day(8), Day(8)}});

  // The session's date may come with the time of day.
  const auto reply = TBenchmarkManager::ReadBenchmarkReply(*replies, "7", SessionDate + 0.6);
  ASSERT_TRUE(reply);
  EXPECT_THAT(FiguresOf(reply->BenchmarkPoints, SessionDate),
              ElementsAre(Figures{0, 12, 1003}, Figures{10, 12.5, 1003}));
  EXPECT_THAT(FiguresOf(reply->PaymentPoints, SessionDate), ElementsAre(Figures{10, 3, 1003}, Figures{20, 3.5, 1003}));
  // From the first row, though the others say otherwise.
  const TOpenRepoInfo& open = reply->OpenRepoInfo;
  EXPECT_TRUE(open.HasOpenRepoInfo);
  EXPECT_EQ(open.OpenRepo2Value, 1010);
  EXPECT_EQ(open.OpenRepo3Income, 10);
  EXPECT_EQ(open.OpenRepo2Date, SessionDate + 30);
  EXPECT_EQ(open.OpenRepo3Date, SessionDate + 31);
}

TEST(BenchmarkReply, WithoutTheKindOfPointsEveryRowIsAFixing) {
  // One of the four open-repo columns is not enough.
  TestTable replies(
      "EXTREF key char 12, NUM key int, RM_DATE date, RM_VALUE double, REPO2VALUE double, "
      "OPENREPO2VALUE double",
      {{"7", 1, Day(-1), 12.0, 1003.0, 1010.0}, {"7", 2, Day(10), 3.0, 1003.0, 1010.0}});

  const auto reply = TBenchmarkManager::ReadBenchmarkReply(*replies, "7", SessionDate);
  ASSERT_TRUE(reply);
  EXPECT_THAT(FiguresOf(reply->BenchmarkPoints, SessionDate), ElementsAre(Figures{-1, 12, 1003}, Figures{10, 3, 1003}));
  EXPECT_THAT(reply->PaymentPoints, IsEmpty());
  EXPECT_FALSE(reply->OpenRepoInfo.HasOpenRepoInfo);
  EXPECT_EQ(reply->OpenRepoInfo.OpenRepo2Value, 0);
}

TEST(BenchmarkReply, GivesNoneWithoutRowsOfTheReferenceOrAKey) {
  TestTable keyed("EXTREF key char 12, NUM key int, RM_DATE date, RM_VALUE double, REPO2VALUE double",
                  {{"7", 1, Day(0), 12.0, 1003.0}});
  EXPECT_FALSE(TBenchmarkManager::ReadBenchmarkReply(*keyed, "70", SessionDate));
  TestTable unkeyed("EXTREF char 12, NUM int, RM_DATE date, RM_VALUE double, REPO2VALUE double",
                    {{"7", 1, Day(0), 12.0, 1003.0}});
  EXPECT_FALSE(TBenchmarkManager::ReadBenchmarkReply(*unkeyed, "7", SessionDate));
}

TEST(BenchmarkReply, AReplyWithoutAColumnThatEveryReplyHasIsAnError) {
  const std::vector<std::pair<QString, Variant>> mandatory = {
      {"RM_DATE date", Day(0)}, {"RM_VALUE double", 12.0}, {"REPO2VALUE double", 1003.0}};
  for (const auto& [missing, unused] : mandatory) {
    QStringList columns = {"EXTREF key char 12"};
    std::vector<Variant> row = {"7"};
    for (const auto& [column, value] : mandatory) {
      if (column == missing) continue;
      columns << column;
      row.push_back(value);
    }
    TestTable replies(columns.join(", "), {row});
    const QString error = VynErrorOf([&] { (void)TBenchmarkManager::ReadBenchmarkReply(*replies, "7", SessionDate); });
    EXPECT_THAT(error.toStdString(), HasSubstr(missing.section(' ', 0, 0).toStdString()));
  }
}

TEST(BenchmarkReply, TwoRequestsInOneMillisecondHaveReferencesOfTheirOwn) {
  const QString first = TBenchmarkManager::NewReference(5000);
  const QString second = TBenchmarkManager::NewReference(5000);
  EXPECT_EQ(second.toULongLong(), first.toULongLong() + 1);
  const std::uint32_t later = second.toUInt() + 100;
  EXPECT_EQ(TBenchmarkManager::NewReference(later), QString::number(later));
}

/// A trader logged on to the simulator, which works out the points of a repo at the rate that the request gives.
class BenchmarkRequests : public Test {
protected:
  /// A million roubles at 12% a year; the interest of 10 days is 3,287.67.
  static TVynParams Repo(int term, int period, bool open = false, const char* security = "USDRUB_TOM") {
    return TVynParams{
        {"SECBOARD", "DVNQ"}, {"SECCODE", security}, {"BENCHMARK", "RUSFAR"},   {"VALUE", 1'000'000},
        {"REPORATE", 12},     {"REPOTERM", term},    {"PERCENTPERIOD", period}, {"ISOPENREPO", open ? "Y" : "N"}};
  }

  TUlmarManager& Manager() const { return session.Manager(); }
  TVynTable& Replies() const { return *TBenchmarkManager::BenchmarkTable(Manager()); }
  TDateTime Today() const { return Manager().TradeSessionDate(); }

  TestSession session;
};

TEST_F(BenchmarkRequests, AsksTheEngineAndWaitsForTheRepoPoints) {
  ASSERT_TRUE(TBenchmarkManager::CanQueryBenchmark(Manager()));
  ASSERT_NE(Today(), 0);

  const auto reply = TBenchmarkManager::QueryBenchmark(Manager(), Repo(30, 10, true));
  ASSERT_TRUE(reply);
  EXPECT_THAT(FiguresOf(reply->BenchmarkPoints, Today()),
              ElementsAre(Figures{0, 12, 1'003'287.67}, Figures{10, 12, 1'003'287.67}, Figures{20, 12, 1'003'287.67}));
  EXPECT_THAT(FiguresOf(reply->PaymentPoints, Today()),
              ElementsAre(Figures{10, 3287.67, 1'003'287.67}, Figures{20, 3287.67, 1'003'287.67}));
  const TOpenRepoInfo& open = reply->OpenRepoInfo;
  EXPECT_TRUE(open.HasOpenRepoInfo);
  EXPECT_EQ(open.OpenRepo2Value, 1'009'863.01);
  EXPECT_EQ(open.OpenRepo3Income, 9863.01);
  EXPECT_EQ(open.OpenRepo2Date, Today() + 30);
  EXPECT_EQ(open.OpenRepo3Date, Today() + 31);
  EXPECT_EQ(Replies().Records().Count(), 5);

  // Each request empties the table first.
  EXPECT_FALSE(TBenchmarkManager::QueryBenchmark(Manager(), Repo(0, 0))) << "no rows";
  EXPECT_EQ(Replies().Records().Count(), 0);
  EXPECT_FALSE(TBenchmarkManager::QueryBenchmark(Manager(), Repo(30, 10, false, "NOSUCH_TOM"))) << "refused";
}

TEST_F(BenchmarkRequests, DropsAReplyThatComesAfterTheWaitHasEnded) {
  auto& gateway = session.Simulator.Trading();
  const int opened = gateway.Count(simulator::Request::OpenTable);
  gateway.Inject(simulator::Fault::Stall().On(simulator::Request::OpenTable).Times(1));
  EXPECT_FALSE(TBenchmarkManager::QueryBenchmark(Manager(), Repo(30, 10), 50ms));
  // Resuming frees only a request that has arrived: one still on its way would stall for good.
  ASSERT_TRUE(gateway.WaitFor(simulator::Request::OpenTable, opened + 1));
  gateway.Resume();
  // Its rows come in, and nobody is left to read them.
  ASSERT_TRUE(RunUntil([&] { return Replies().Records().Count() == 5; }));

  const auto reply = TBenchmarkManager::QueryBenchmark(Manager(), Repo(10, 10));
  ASSERT_TRUE(reply);
  EXPECT_THAT(reply->BenchmarkPoints, SizeIs(1));
  EXPECT_THAT(reply->PaymentPoints, IsEmpty());
}

TEST_F(BenchmarkRequests, KeepsTheRowsOfTwoRequestsOfOneMillisecondApart) {
  std::vector<std::optional<TBenchmarkReply>> replies;
  const TKelmaJobDoneEvent read(
      &session, [&](TKelmaJob& job) { replies.push_back(TBenchmarkManager::HandleBenchmarkReply(Manager(), job)); });
  QStringList references;
  {
    const TManualClock still(Now());
    references << TBenchmarkManager::SendBenchmarkRequest(Manager(), Repo(30, 10), read);
    references << TBenchmarkManager::SendBenchmarkRequest(Manager(), Repo(10, 10), read);
  }
  EXPECT_NE(references[0].toStdString(), references[1].toStdString());
  ASSERT_TRUE(RunUntil([&] { return replies.size() == 2; }));
  ASSERT_TRUE(replies[0] && replies[1]);
  EXPECT_THAT(replies[0]->BenchmarkPoints, SizeIs(3));
  EXPECT_THAT(replies[0]->PaymentPoints, SizeIs(2));
  EXPECT_THAT(replies[1]->BenchmarkPoints, SizeIs(1));
  EXPECT_THAT(replies[1]->PaymentPoints, IsEmpty());
}

}  // namespace
}  // namespace salvent
