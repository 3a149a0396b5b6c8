#include <gmock/gmock.h>

#include "tests/ui/shell/support/ShellTest.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

using ActionRights = ShellTest;

TEST_F(ActionRights, ShowACommandThatTheRoleFileGrantsOnceTheTraderHasLoggedOn) {
  Start();
  EXPECT_FALSE(Action("OrderPacket").isVisible());

  LogOn(simulator::kTrader);

  for (const char* name : {"OrderPacket", "SaveToPacket", "AcceptPacket"}) {
    EXPECT_TRUE(Action(name).isVisible()) << name;
  }
  EXPECT_THAT(VisibleItems(Main->Menu("ActionMenu")), IsSupersetOf({"OrderPacket", "SaveToPacket", "AcceptPacket"}));
}

TEST_F(ActionRights, HideThemAgainForARoleThatTheFileLeavesOut) {
  LogOn(simulator::kOperator);

  for (const char* name : {"OrderPacket", "SaveToPacket", "AcceptPacket"}) {
    EXPECT_FALSE(Action(name).isVisible()) << name;
  }
}

}  // namespace
}  // namespace salvent
