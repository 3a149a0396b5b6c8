#include <gmock/gmock.h>

#include "foundation/collections/EnabledStringList.h"
#include "foundation/collections/Masks.h"

namespace salvent {
namespace {

TEST(Masks, MatchWhenThereAreSomeAndAllHold) {
  TMasks masks;
  int updates = 0;
  masks.OnUpdate = [&] { ++updates; };
  EXPECT_FALSE(masks.Match(-1));

  masks.Add(0b00011, mmAllBitsSet);
  masks.Add(0b00100, mmNoneBitSet);
  masks.Add(0b11000, mmAnyBitSet);

  EXPECT_EQ(updates, 3);
  EXPECT_TRUE(masks.Match(0b01011));
  for (const int word : {0b01001, 0b01111, 0b00011}) EXPECT_FALSE(masks.Match(word));
}

TEST(EnabledStringList, IsAnOrdinalSetThatSignalsOnlyRealChanges) {
  TEnabledStringList list;
  list.SetItems({"b", "B", "a", "b"});
  int changes = 0;
  list.OnChange = [&] { ++changes; };

  list.Add("a");
  list.SetEnabled(false);
  list.SetEnabled(true);

  EXPECT_THAT(list.Items(), testing::ElementsAre("B", "a", "b"));
  EXPECT_EQ(list.IndexOf("A"), -1);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace salvent
