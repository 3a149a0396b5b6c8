#include <gmock/gmock.h>

#include "tests/engine/support/TestSession.h"

namespace salvent {
TEST(Logon, Works) {
  TestSession session({.clearing = true});
  EXPECT_TRUE(session.Security());
  session.LogOff();
}
}  // namespace salvent
