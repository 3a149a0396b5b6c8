#include <gtest/gtest.h>

#include "router/SlotTable.h"

namespace router {
namespace {

using Table = SlotTable<int>;

TEST(SlotTable, HandsOutTheLowestOfFourThousandSlots) {
  Table table;
  {
    const Table::Reservation abandoned(table);
    EXPECT_FALSE(table.Find(abandoned.Index()));
  }
  for (int index = 0; index < 4000; ++index) Table::Reservation(table).Fill(std::make_shared<int>(index));
  EXPECT_FALSE(Table::Reservation(table));
  EXPECT_EQ(*table.Find(3999), 3999);
  EXPECT_FALSE(table.Find(4000) || table.Find(-1));

  table.Release(70);
  table.Release(7);
  EXPECT_EQ(Table::Reservation(table).Index(), 7);
}

}  // namespace
}  // namespace router
