#include <gmock/gmock.h>

#include "store/views/VynBookmarks.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

TEST(Bookmarks, FollowTheirRecordsUntilThoseLeaveTheView) {
  const TestTable table("ID key, PRICE", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
  TVynViewLink link;
  link.SetView(table.View("PRICE", "PRICE < 10"));
  TVynGridBookmarks marks(link);
  for (const int row : {2, 0, 2, -1, 4, 1}) marks.Append(row);
  ASSERT_EQ(marks.Count(), 3);

  table.Set("a", "PRICE", 5);
  EXPECT_TRUE(marks.Contains(3));
  EXPECT_FALSE(marks.Contains(2));

  table->Delete({"c"});
  ASSERT_EQ(marks.Count(), 2);
  EXPECT_EQ(marks.GetItem(0), table.Row("a"));
  EXPECT_EQ(marks.GetItem(1), table.Row("b"));

  table.Set("b", "PRICE", 20);
  marks.Update();
  EXPECT_EQ(marks.Count(), 1);

  link.View()->SetActive(false);
  marks.Update();
  EXPECT_EQ(marks.Count(), 0);
}

TEST(Bookmarks, CountOutTheMarkOfARowThatLeftTheViewInALoadBeforeAnsweringForAnIndex) {
  const TestTable table("ID key, PRICE", {{"a", 1}, {"b", 2}});
  TVynViewLink link;
  link.SetView(table.View("PRICE", "PRICE < 10"));
  TVynGridBookmarks marks(link);
  marks.Append(0);
  marks.Append(1);

  const TVynLoadScope frozen(*table);
  table.Set("b", "PRICE", 20);
  marks.Leave(table.Row("b"));
  ASSERT_EQ(marks.Count(), 2) << "b waits for the end of the load";
  EXPECT_THROW(marks.GetItem(1), EListError);
  EXPECT_EQ(marks.Count(), 1);
  EXPECT_EQ(marks.GetItem(0), table.Row("a"));
}

}  // namespace
}  // namespace salvent
