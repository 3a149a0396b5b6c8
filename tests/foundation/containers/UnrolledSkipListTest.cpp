#include <random>
#include <ranges>

#include <gmock/gmock.h>

#include "foundation/containers/UnrolledSkipList.h"

namespace salvent {
namespace {

using testing::ElementsAre;
/// Small buckets, so that a few hundred items split and merge them all the time.
using List = TUnrolledSkipList<int, 8>;

int Compare(int a, int b) {
  return a - b;
}

std::vector<int> Items(const List& list) {
  return {list.begin(), list.end()};
}

TEST(UnrolledSkipList, AgreesWithAVectorWhileItGrowsAndShrinks) {
  std::minstd_rand random;
  List list;
  std::vector<int> model;
  const auto position = [&](int last) { return std::clamp(static_cast<int>(random() % (last + 41)) - 20, 0, last); };

  for (int step = 0; step < 24'000; ++step) {
    const bool growing = step / 2000 % 3 == 0;
    if (model.empty() || random() % 10 < (growing ? 8 : 3)) {
      const int index = position(list.Count());
      list.Insert(index, step);
      model.insert(model.begin() + index, step);
    } else {
      const int index = position(list.Count() - 1);
      ASSERT_EQ(list.Delete(index), model[index]);
      model.erase(model.begin() + index);
    }
    if (step % 50 == 0) ASSERT_EQ(Items(list), model);
  }
}

TEST(UnrolledSkipList, FindsTheFirstEqualItemOrTheInsertionPointOnceSorted) {
  List list;
  int index = -1;
  EXPECT_FALSE(list.Find(1, index, Compare));
  EXPECT_EQ(index, 0);

  for (int i = 0; i < 600; ++i) list.Add(i * 7 % 200 * 2);
  list.Sort(Compare);
  for (int value = 0; value <= 400; ++value) {
    EXPECT_EQ(list.Find(value, index, Compare), value % 2 == 0 && value < 400) << value;
    EXPECT_EQ(index, (value + 1) / 2 * 3) << value;
  }
  EXPECT_EQ(list.IndexOf(4), 6);
  EXPECT_EQ(list.IndexOf(5), -1);
}

TEST(UnrolledSkipList, SortsInPlaceWhenMemoryRunsOut) {
  List list;
  for (int i = 0; i < 100; ++i) list.Add(i * 37 % 100);
  int calls = 0;
  list.Sort([&](int a, int b) { return ++calls == 50 ? throw std::bad_alloc() : a - b; });
  EXPECT_TRUE(std::ranges::equal(Items(list), std::views::iota(0, 100)));
}

TEST(UnrolledSkipList, EnumeratesEachItemOnceWhileTheListChanges) {
  List list;
  for (int i = 0; i < 5; ++i) list.Add(i);
  std::vector<int> seen;

  for (int item : list) {
    seen.push_back(item);
    if (item == 1) list.Delete(1);
    if (item == 2) list.Insert(0, 9);
  }
  EXPECT_THAT(seen, ElementsAre(0, 1, 2, 3, 4));

  seen.clear();
  for (int item : list.Reversed()) seen.push_back(list.Delete(list.IndexOf(item)));
  EXPECT_THAT(seen, ElementsAre(4, 3, 2, 0, 9));
}

TEST(UnrolledSkipList, EndsItsEnumerationsWhenItIsDestroyed) {
  auto list = std::make_unique<List>();
  list->Add(1);
  auto enumerator = list->GetEnumerator(ledForward);
  list.reset();
  EXPECT_FALSE(enumerator.MoveNext());
}

}  // namespace
}  // namespace salvent
