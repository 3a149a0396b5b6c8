#include <algorithm>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>

#include "libvandrel/log/LogFolder.h"
#include "libvandrel/log/StatisticsLog.h"
#include "tests/libvandrel/support/Client.h"
#include "tests/support/Sandbox.h"

namespace vandrel {
namespace {

using namespace testing;
using namespace std::literals;
namespace fs = std::filesystem;

class Log : public Test {
protected:
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& file : fs::directory_iterator(folder)) names.push_back(file.path().filename());
    return names;
  }

  const fs::path folder = test::NewFolder();
  const std::chrono::year_month_day today = 2024y / 3 / 2;
  TPreciseTime tick = SystemTimeToPreciseTime({2024, 3, 0, 2, 10, 0, 0, 0});
  TPreciseClock clock{[this] { return tick; }};
};

TEST_F(Log, ANameStaysInItsFolderWhateverTheUserIsCalled) {
  EXPECT_EQ(TLogFolder(folder.string(), "/../%s%d", today).FileName("_stats"),
            folder / "vandrel_20240302__.._%s%d_stats.log");
}

TEST_F(Log, OnlyOldLogsAreDeleted) {
  for (const char* name : {"vandrel_20240224_a.log", "vandrel_20240225_a.log", "vandrel_20240230_a.log",
                           "vandrel_20200101_b_stats.log", "vandrel_20200101_a.txt"}) {
    std::ofstream(folder / name);
  }
  const TLogFolder logs(folder.string(), "a", today);
  logs.ClearLogHistory(0);
  EXPECT_THAT(Files(), SizeIs(5));
  logs.ClearLogHistory(7);
  EXPECT_THAT(Files(),
              UnorderedElementsAre("vandrel_20240225_a.log", "vandrel_20240230_a.log", "vandrel_20200101_a.txt"));
}

TEST_F(Log, AFileIsMarkedOnceAppendedToAndAvoidedWhenItCannotBeWritten) {
  for (const char* text : {"one", "\xDF"}) TLogFile(folder / "new/a.log").Write({text});
  EXPECT_EQ(test::ReadAll(folder / "new"), "\xEF\xBB\xBFone\nЯ\n");

  fs::create_directory(folder / "b.log");
  const TLogFile diverted(folder / "b.log");
  EXPECT_THAT(Files(), Contains("b.2.log"));
}

TEST_F(Log, NoLineOfAnyThreadIsLost) {
  {
    const TLogFile file(folder / "a.log");
    std::vector<std::jthread> writers;
    for (int i = 0; i < 4; ++i) {
      writers.emplace_back([&] {
        for (int line = 0; line < 2000; ++line) file.Write({"line"});
      });
    }
  }
  EXPECT_EQ(std::ranges::count(test::ReadAll(folder), '\n'), 8000);
}

TEST_F(Log, StatisticsAreSummedPerSecond) {
  {
    TCookieList cookies;
    cookies.OpenTable({0, "TAB"});
    TStatisticsLog log(folder / "a.log", 3, clock);
    cookies.Refresh("", 0, 40);
    cookies.GetCookie(0)->Latest.CallCount = 2;
    log.LogRefresh(cookies, 0, {100, 10, 20, 30, 40});
    log.LogRefresh(cookies, 50, {300, 30, 60, 90, 120});
    for (const char* name : {"A", "B"}) log.LogExecute(name, {10, 1, 2, 3, 4});
    tick += 1s;
    log.LogRefresh(cookies, 0, {});
  }
  const std::string times = "10\t10\t10\t1\t1\t2\t2\t3\t3\t4\t4\t4\n";
  EXPECT_THAT(test::ReadAll(folder),
              EndsWith("\tMINKAVR\n"
                       "[10:00:00]\tRefresh\t2\t1\t50\t50\t200\t300\t100\t20\t30\t40\t60\t60\t90\t80\t120\t40\n"
                       "\tTAB\t2\t1\t40\t40\n"
                       "[10:00:01]\tRefresh\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\n"
                       "[10:00:00]\tExecute\t2\t0\t0\t0\t" +
                       times + "\tB\t1\t\t\t\t" + times + "\tA\t1\t\t\t\t" + times +
                       "[02/03/24 10:00:01.000000] Statistics gathering stopped\n\n"));
}

TEST_F(Log, BelowLevelThreeEachTransactionHasItsLine) {
  TStatisticsLog(folder / "a.log", 2, clock).LogExecute("ORDER", {10, 1, 2, 3, 4});
  EXPECT_THAT(test::ReadAll(folder), HasSubstr("\n[10:00:00]\tORDER\t\t\t\t\t10\t\t\t1\t\t2\t\t3\t\t4\n"));
}

}  // namespace
}  // namespace vandrel
