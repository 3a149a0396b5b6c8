#include <atomic>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "foundation/sort/MergeSort.h"
#include "foundation/sort/QuickSort.h"
#include "platform/CommandLine.h"

namespace salvent {
namespace {

/// A key and the item's place before sorting, so that the natural order of pairs is the stable order by key.
using Item = std::pair<int, int>;

int ByKey(const Item& a, const Item& b) {
  return a.first - b.first;
}

std::vector<Item> MakeItems(int count, const std::function<int(int)>& key) {
  std::vector<Item> items;
  for (int i = 0; i < count; ++i) items.emplace_back(key(i), i);
  return items;
}

std::vector<Item> Sorted(std::vector<Item> items) {
  std::ranges::sort(items);
  return items;
}

int RandomKey(int) {
  static std::minstd_rand random;
  return static_cast<int>(random() % 5000);
}

TEST(MergeSort, IsStableForEveryShapeSizeAndThreadCount) {
  const std::map<std::string, std::function<int(int)>> shapes = {
      {"random", RandomKey},
      {"few keys", [](int i) { return RandomKey(i) % 3; }},
      {"descending with ties", [](int i) { return -i / 2; }},
      {"saw", [](int i) { return i % 700; }},
  };
  for (const auto& [shape, key] : shapes) {
    for (auto [count, threads] : {Item{0, 0}, {1, 0}, {31, 0}, {32, 0}, {3000, 0}, {25'000, 3}, {60'001, 0}}) {
      auto items = MakeItems(count, key);
      const auto expected = Sorted(items);
      MergeSortList(std::span(items), ByKey, threads);
      EXPECT_TRUE(items == expected) << shape << ", " << count;
    }
  }
}

TEST(MergeSort, PassesOnceOverPresortedItems) {
  for (int direction : {1, -1}) {
    auto items = MakeItems(1000, [=](int i) { return i * direction; });
    int calls = 0;
    DoMergeSortList(std::span(items), [&](const Item& a, const Item& b) { return ++calls, ByKey(a, b); });
    EXPECT_EQ(calls, 999);
  }
}

TEST(MergeSort, ReportsAFailureOnAnyThreadAndLosesNoItem) {
  for (int failingCall : {10, 150'000, 380'000}) {
    auto items = MakeItems(30'000, RandomKey);
    const auto expected = Sorted(items);
    std::atomic calls = 0;
    const auto failing = [&](const Item& a, const Item& b) {
      if (++calls == failingCall) throw std::runtime_error("failed");
      return ByKey(a, b);
    };
    EXPECT_THROW(MergeSortList(std::span(items), failing), std::runtime_error) << failingCall;
    EXPECT_TRUE(Sorted(items) == expected) << failingCall;
  }
}

TEST(MergeSort, RefusesAComparerThatContradictsItself) {
  auto items = MakeItems(2000, RandomKey);
  const auto expected = Sorted(items);
  EXPECT_THROW(DoMergeSortList(std::span(items), [](const Item&, const Item&) { return RandomKey(0) % 3 - 1; }),
               EInvalidArgument);
  EXPECT_TRUE(Sorted(items) == expected);
}

TEST(MergeSort, KeepsToItsThreadBudget) {
  EXPECT_EQ(SortSliceCount(16'383, 0), 1);
  EXPECT_EQ(SortSliceCount(1'000'000, 1), 1);
  EXPECT_EQ(SortSliceCount(1'000'000, 0), std::min(NumberOfProcessors(), 16));

  const int processors = GetCPUCoreCount();
  // The count is the next argument, and only that.
  for (const auto& [arguments, expected] : {std::pair{QStringList{"/MaxSortingThreads", "2"}, 2},
                                            {{"-maxsortingthreads", "2", "-maxsortingthreads", "3"}, 2},
                                            {{"/MaxSortingThreads", "0"}, processors},
                                            {{"/MaxSortingThreads", "many"}, processors},
                                            {{"-maxsortingthreads=2"}, processors},
                                            {{"-maxsortingthreads:2", "x"}, processors},
                                            {{"-maxsortingthreads"}, processors}}) {
    SetCommandLine(arguments);
    EXPECT_EQ(GetCPUCoreCount(), expected) << arguments.join(' ').toStdString();
  }
  SetCommandLine({});
}

TEST(QuickSort, OrdersEveryItem) {
  for (int count : {0, 1, 5, 6, 7, 2000}) {
    auto items = MakeItems(count, [](int i) { return RandomKey(i) % 50; });
    const auto expected = Sorted(items);
    QuickSort(items, 0, count - 1, ByKey);
    EXPECT_TRUE(std::ranges::is_sorted(items, {}, &Item::first));
    EXPECT_TRUE(Sorted(items) == expected);
  }
}

}  // namespace
}  // namespace salvent
