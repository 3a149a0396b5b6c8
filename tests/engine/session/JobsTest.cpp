#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include "engine/library/UlmarBridge.h"
#include "engine/worker/WorkerQueue.h"
#include "foundation/utils/Utils.h"
#include "platform/Exceptions.h"

namespace salvent {
namespace {

TEST(Job, FindsTheEnginesMessageNumber) {
  const std::pair<const char*, int> cases[] = {
      {"(1234) Done", 1234}, {"ERROR: ( 30) No", 30}, {"(123456) x", 0}, {"(12", 0}, {") (12)", 0}, {"12)", 0}};
  for (const auto& [text, code] : cases) {
    TKelmaJob job(kjtExecute);
    job.ErrorMsg = text;
    EXPECT_EQ(job.ErrorMsgCode(), code) << text;
  }
}

TEST(Job, TellsAPartialReplyByItsSizeOrByTheTransportsPacket) {
  TKelmaJob job(kjtRefresh);
  job.KelmaData = QByteArray(14999, 0);
  EXPECT_TRUE(job.AllDataGot());
  job.KelmaData->append('x');
  EXPECT_FALSE(job.AllDataGot());

  job.KavrPacketSize = 60000;
  job.KavrDataSize = 55903;
  EXPECT_TRUE(job.AllDataGot());
  ++job.KavrDataSize;
  EXPECT_FALSE(job.AllDataGot());
}

TEST(ConnectJob, FindsTheFirmInAnOlderGreeting) {
  const std::tuple<const char*, const char*, char16_t> cases[] = {
      {"(206) Logon OK (FIRM: AB_12x)", "AB_12", u'E'}, {"(206) фирма: CD3", "CD3", u'R'}, {"firm: AB", "", u'E'}};
  for (const auto& [greeting, firm, language] : cases) {
    TKelmaConnectJob job({}, dllBridge, 0, true);
    job.ErrorMsg = greeting;
    job.GetFirmIdFromLogon();
    EXPECT_EQ(job.FirmID, firm);
    EXPECT_EQ(job.Language, language);
  }
}

TEST(WorkerQueue, ATransactionOvertakesOnlyTheLastLoadsAndARefreshReplacesItsForerunner) {
  TJobList queue;
  int number = 0;
  for (TKelmaJobType type : {kjtLoadTable, kjtExecute, kjtRefresh, kjtDelayedLoadTable, kjtExecute, kjtRefresh}) {
    auto job = std::make_shared<TKelmaJob>(type);
    job->UserRef = ++number;
    PlaceJob(queue, job);
  }
  const auto order = [&] {
    std::vector<std::int64_t> numbers;
    for (const TKelmaJobPtr& job : queue) numbers.push_back(job->UserRef);
    return numbers;
  };
  EXPECT_THAT(order(), testing::ElementsAre(2, 5, 1, 4, 6));

  const QObject stranger;
  EXPECT_EQ(RevokeJobs(queue, kjtExecute, &stranger, true), 0);
  EXPECT_EQ(RevokeJobs(queue, kjtExecute, nullptr, false), 1);
  EXPECT_THAT(order(), testing::ElementsAre(2, 1, 4, 6));
}

TEST(Library, MustHaveTheRequiredFunctions) {
  EXPECT_THAT([] { TQELApi("libz.so.1"); },
              testing::ThrowsMessage<Exception>(testing::StartsWith("QELConnect function is not supported")));
  EXPECT_EQ(TQELApi(MainExecutablePath() + "offline/libvandrel.so").QELConnectionStatus, nullptr);
}

// Two sessions on their own threads share one loaded library. The session that lets it go last unloads it, and with it
// the texts that the other one read in its last call; nothing but the loading and unloading orders the two.
TEST(Library, IsUnloadedAfterTheLastCallOfASessionThatLetItGoBefore) {
  const QString path = QELLibraryPath(dllBridge, false);
  auto kept = std::make_unique<TQELApi>(path);
  std::atomic<bool> released = false;
  std::thread other([&] {
    {
      const TQELApi api(path);
      EXPECT_STRNE(api.QELErrorMsgEx(QEL_NOTCONNECTED, "English"), "");
    }
    released.store(true, std::memory_order_relaxed);
  });
  while (!released.load(std::memory_order_relaxed)) std::this_thread::yield();
  kept.reset();
  other.join();
}

}  // namespace
}  // namespace salvent
