#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include "platform/Clock.h"

namespace salvent {
namespace {

using namespace std::chrono_literals;

TEST(ManualClock, StandsInWhileItLivesAndAnInnerOneGivesTheOuterTimeBack) {
  const TDateTime monday = EncodeDate(2027, 1, 4);
  TManualClock outer(monday, 10800);
  const std::int64_t start = TickCount();
  outer.Advance(1500ms);
  {
    TManualClock inner(EncodeDate(2026, 12, 31) + EncodeTime(23, 59, 30));
    EXPECT_EQ(TickCount(), start + 1500);
    inner.Advance(40s);
    EXPECT_EQ(Today(), EncodeDate(2027, 1, 1));
    EXPECT_EQ(UTCOffset(), 0);
  }
  EXPECT_EQ(Now(), IncMilliSecond(monday, 1500));
  EXPECT_EQ(TickCount(), start + 1500);
  EXPECT_EQ(UTCOffset(), 10800);
}

// A worker thread asks the clock at any moment, a manual clock in a test included: each one that goes must leave it a
// clock to read, not the memory that the next one takes.
TEST(ManualClock, ComesAndGoesWhileAnotherThreadReadsTheClock) {
  std::atomic<bool> done = false;
  std::thread reader([&] {
    while (!done) static_cast<void>(Clock().TickCount());
  });
  for (int i = 0; i < 2000; ++i) {
    const TManualClock clock(i);
    EXPECT_EQ(Now(), i);
  }
  done = true;
  reader.join();
}

}  // namespace
}  // namespace salvent
