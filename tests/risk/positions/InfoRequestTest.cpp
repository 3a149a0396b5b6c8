#include <stdexcept>

#include <QTimer>

#include <gmock/gmock.h>

#include "risk/positions/InfoRequest.h"

namespace salvent {
namespace {

using namespace std::chrono_literals;

TEST(InfoRequestWait, EndsWhenTheSessionDrops) {
  bool connected = true;
  TInfoRequestWait wait([&] { return connected; });
  QTimer::singleShot(0, [&] { connected = false; });
  // Were the session not looked at, this would wait for an hour.
  EXPECT_FALSE(wait.Wait(1h));
}

TEST(InfoRequestWait, ThrowsWhatReadingTheAnswerThrewAndDropsAnswersAfterwards) {
  TInfoRequestWait wait;
  QTimer::singleShot(0, [&] { wait.Arrived([] { throw std::runtime_error("no such column"); }); });
  EXPECT_THROW(wait.Wait(1h), std::runtime_error);

  bool read = false;
  wait.Arrived([&] { read = true; });
  EXPECT_FALSE(read);
}

}  // namespace
}  // namespace salvent
