#include <gtest/gtest.h>

#include "engine/securities/SecurityAttributes.h"

namespace salvent {
namespace {

TEST(SecurityAttributes, AreFoundByBoardAndCodeAsFirstAddedUntilCleared) {
  TSecurityAttributeList list;
  const PSecurityAttributes cents = list.Add(TKelmaSecurity::Of("B", "CENTS"), {.Decimals = 2});
  const PSecurityAttributes other = list.Add(TKelmaSecurity::Of("C", "CENTS"), {.Decimals = 3});

  EXPECT_EQ(list.Add(TKelmaSecurity::Of("B", "CENTS"), {.Decimals = 5}), cents);
  EXPECT_EQ(list.Find(TKelmaSecurity::Of("B", "CENTS")), cents);
  EXPECT_EQ(cents->Props.Decimals, 2);
  EXPECT_EQ(list.Find(TKelmaSecurity::Of("C", "CENTS")), other);
  EXPECT_EQ(list.Find(TKelmaSecurity::Of("B", "CENT")), nullptr);
  EXPECT_EQ(list.Find(TKelmaSecurity::Of("D", "CENTS")), nullptr);
  EXPECT_EQ(list.FindSecUniq(TKelmaSecurity::Of("D", "CENTS")), cents);
  EXPECT_EQ(list.FindBoard(TKelmaSecurity::Of("C", "")), other);

  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Find(TKelmaSecurity::Of("B", "CENTS")), nullptr);
  EXPECT_EQ(list.Add(TKelmaSecurity::Of("B", "CENTS"), {.Decimals = 4})->Props.Decimals, 4);
}

}  // namespace
}  // namespace salvent
