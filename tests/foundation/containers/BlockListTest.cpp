#include <cstdint>
#include <limits>
#include <random>
#include <ranges>
#include <unordered_map>

#include <gmock/gmock.h>

#include "foundation/containers/BlockList.h"

namespace salvent {
namespace {

using testing::ElementsAre;
/// Small blocks, so that a few hundred items split and merge them all the time.
using List = TBlockList<int, 8>;

std::vector<int> Items(const List& list) {
  return {list.begin(), list.end()};
}

TEST(BlockList, AgreesWithAVectorWhileItGrowsShrinksAndMovesItems) {
  std::minstd_rand random;
  List list;
  std::vector<int> model;
  const auto position = [&](int last) { return std::clamp(static_cast<int>(random() % (last + 41)) - 20, 0, last); };

  for (int step = 0; step < 30'000; ++step) {
    const bool growing = step / 2000 % 3 == 0;
    const auto choice = random() % 10;
    if (model.empty() || choice < (growing ? 7 : 3)) {
      const int index = position(list.Count());
      list.Insert(index, step);
      model.insert(model.begin() + index, step);
    } else if (choice < 8) {
      const int index = position(list.Count() - 1);
      ASSERT_EQ(list.Delete(index), model[index]);
      model.erase(model.begin() + index);
    } else {
      // Mostly short moves, which stay in their block, and now and then one across the list.
      const int from = position(list.Count() - 1);
      const int near = std::clamp(from + static_cast<int>(random() % 7) - 3, 0, list.Count() - 1);
      const int to = choice == 8 ? near : position(list.Count() - 1);
      list.Move(from, to, -step);
      model.erase(model.begin() + from);
      model.insert(model.begin() + to, -step);
    }
    // A read between changes leaves the list at another place, from which the next change must find its own.
    if (!model.empty()) {
      const int read = static_cast<int>(random() % model.size());
      ASSERT_EQ(list[read], model[read]) << step;
    }
    if (step % 50 == 0) {
      ASSERT_EQ(Items(list), model) << step;
      ASSERT_EQ(list.Count() > 0 ? list.Back() : 0, model.empty() ? 0 : model.back());
      // The items are unique, so their places in the model order them, which tests the copies of first items.
      std::unordered_map<int, int> places;
      for (int place = 0; place < std::ssize(model); ++place) places[model[place]] = place;
      for (int point = 0; point <= std::ssize(model); point += 1 + point / 3) {
        ASSERT_EQ(list.PartitionPoint([&](int item) { return places[item] < point; }), point) << step;
      }
    }
  }
}

TEST(BlockList, FindsThePartitionPointAcrossAndInsideBlocks) {
  List list;
  EXPECT_EQ(list.PartitionPoint([](int) { return true; }), 0);

  for (int i = 0; i < 600; ++i) list.Insert(list.Count(), i / 3 * 2);
  for (int i = 0; i < 150; ++i) list.Delete(i * 3);
  const std::vector<int> items = Items(list);
  for (int value = -1; value <= 402; ++value) {
    const auto before = [=](int item) { return item < value; };
    EXPECT_EQ(list.PartitionPoint(before), std::ranges::partition_point(items, before) - items.begin()) << value;
  }
}

/// Items ordered by a key with many ties, and then by a serial number.
struct Keyed {
  int Key = 0;
  int Serial = 0;
  auto operator<=>(const Keyed&) const = default;
};
struct KeyOf {
  int operator()(const Keyed& item) const { return item.Key; }
};

using KeyedList = TBlockList<Keyed, 8, KeyOf>;

/// The place of a key and serial, where the serials of a key rise or fall.
auto Before(int key, int serial, bool serialsFall = false) {
  return [=](const Keyed& item) {
    if (item.Key != key) return item.Key < key;
    return serialsFall ? item.Serial > serial : item.Serial < serial;
  };
}

/// Searching by keys finds what searching by items finds: the block, alone or beside another place, and the place in
/// the block.
void ExpectSameSearchByKey(const KeyedList& list, int key, int serial, bool serialsFall = false) {
  const auto before = Before(key, serial, serialsFall);
  const int blocks = list.BlocksBefore(before);
  ASSERT_EQ(list.BlocksBeforeKey(key, before), blocks) << key << ' ' << serial;
  ASSERT_EQ(list.PartitionPointInKey(blocks, key, before), list.PartitionPoint(before)) << key << ' ' << serial;
  const auto other = Before(key / 2, -serial, serialsFall);
  ASSERT_EQ(list.BlocksBeforeKeys(key, before, key / 2, other), std::pair(blocks, list.BlocksBefore(other)))
      << key << ' ' << serial;
}

/// For places before, among and after every key.
void ExpectSameBlocksByKey(const KeyedList& list, int keyBase, bool serialsFall = false) {
  for (int key = keyBase - 1; key <= keyBase + 12; ++key) {
    for (const int serial : {-7000, -3000, 0, 3000, 7000}) {
      ASSERT_NO_FATAL_FAILURE(ExpectSameSearchByKey(list, key, serial, serialsFall));
    }
  }
}

/// The blocks before a few places of each key, which a caller may keep while the list's FirstsChanges stays.
std::vector<int> BlocksBeforePlaces(const KeyedList& list) {
  std::vector<int> blocks;
  for (int key = -1; key <= 12; ++key) {
    for (const int serial : {-7000, 0, 7000}) blocks.push_back(list.BlocksBeforeKey(key, Before(key, serial)));
  }
  return blocks;
}

TEST(BlockList, FindsTheBlockOfAPlaceByTheKeysOfItsFirstItemsWhileItemsComeGoAndMove) {
  std::minstd_rand random;
  KeyedList list;
  std::vector<Keyed> model;
  std::vector<int> kept;
  std::uint64_t keptAt = list.FirstsChanges();
  const auto placeOf = [&](const Keyed& item) { return std::ranges::lower_bound(model, item) - model.begin(); };
  // Few keys, so that runs of equal keys begin several blocks in a row.
  const auto next = [&](int serial) { return Keyed{static_cast<int>(random() % 12), serial}; };

  for (int step = 0; step < 6000; ++step) {
    const auto choice = random() % 10;
    if (model.size() < 40 || choice < 4) {
      const Keyed item = next(step);
      const auto place = placeOf(item);
      list.Insert(static_cast<int>(place), item);
      model.insert(model.begin() + place, item);
    } else if (choice < 7) {
      const auto place = random() % model.size();
      list.Delete(static_cast<int>(place));
      model.erase(model.begin() + place);
    } else {
      const auto from = random() % model.size();
      const Keyed item = next(-step);
      model.erase(model.begin() + from);
      const auto to = placeOf(item);
      list.Move(static_cast<int>(from), static_cast<int>(to), item);
      model.insert(model.begin() + to, item);
    }
    if (list.FirstsChanges() == keptAt) ASSERT_EQ(BlocksBeforePlaces(list), kept) << step;
    kept = BlocksBeforePlaces(list);
    keptAt = list.FirstsChanges();
    if (step % 25 == 0) {
      ASSERT_TRUE(std::ranges::equal(list, model)) << step;
      ASSERT_NO_FATAL_FAILURE(ExpectSameBlocksByKey(list, 0)) << step;
    }
  }
  // Rewriting and sorting refresh the keys as well as the first items.
  list.Rewrite([](Keyed& item) { item.Key += 100; });
  EXPECT_NE(list.FirstsChanges(), keptAt);
  ASSERT_NO_FATAL_FAILURE(ExpectSameBlocksByKey(list, 100));
  list.Sort([](const Keyed& a, const Keyed& b) { return a.Key != b.Key ? a.Key - b.Key : b.Serial - a.Serial; });
  ASSERT_NO_FATAL_FAILURE(ExpectSameBlocksByKey(list, 100, true));
}

TEST(BlockList, FindsAPlaceInItsBlockWhereverItsKeyLiesBetweenTheFirstKeys) {
  // Keys that crowd towards the end of each run of blocks, so that a guess from the first keys misses on either side.
  std::minstd_rand random;
  KeyedList list;
  for (int serial = 0; serial < 400; ++serial) {
    const int root = static_cast<int>(random() % 100);
    list.Insert(list.Count(), {root * root, serial});
  }
  list.Sort([](const Keyed& a, const Keyed& b) { return a < b ? -1 : b < a ? 1 : 0; });
  for (int key = -1; key <= 100 * 100; key += 1 + key / 50) {
    for (const int serial : {-1, 200, 400}) ASSERT_NO_FATAL_FAILURE(ExpectSameSearchByKey(list, key, serial));
  }

  // Two blocks of keys from one end of their type to the other, whose differences take every bit.
  KeyedList wide;
  constexpr int Lowest = std::numeric_limits<int>::min(), Highest = std::numeric_limits<int>::max();
  for (int serial = 0; serial < 12; ++serial) {
    wide.Insert(serial,
                {static_cast<int>(Lowest + std::int64_t{serial} * (std::int64_t{Highest} - Lowest) / 11), serial});
  }
  for (const int key : {Lowest, Lowest + 1, -1, 0, 1, Highest / 2, Highest - 1, Highest}) {
    for (const int serial : {-1, 6, 12}) ASSERT_NO_FATAL_FAILURE(ExpectSameSearchByKey(wide, key, serial));
  }

  // The same with unsigned keys of 64 bits, such as the ranks by which views order their rows.
  struct Ranked {
    std::uint64_t Rank = 0;
    int Serial = 0;
  };
  struct RankOf {
    std::uint64_t operator()(const Ranked& item) const { return item.Rank; }
  };
  TBlockList<Ranked, 8, RankOf> ranked;
  constexpr std::uint64_t Top = std::numeric_limits<std::uint64_t>::max();
  for (int serial = 0; serial <= 11; ++serial) ranked.Insert(serial, {serial == 11 ? Top : Top / 11 * serial, serial});
  for (const std::uint64_t rank : {std::uint64_t{0}, std::uint64_t{1}, Top / 2, Top / 2 + 1, Top - 1, Top}) {
    const auto before = [=](const Ranked& item) { return item.Rank < rank; };
    const int blocks = ranked.BlocksBefore(before);
    EXPECT_EQ(ranked.BlocksBeforeKey(rank, before), blocks) << rank;
    EXPECT_EQ(ranked.PartitionPointInKey(blocks, rank, before), ranked.PartitionPoint(before)) << rank;
  }
}

TEST(BlockList, SortsStablyAndInPlaceWhenMemoryRunsOut) {
  List list;
  for (int i = 0; i < 300; ++i) list.Insert(i / 2, i);
  std::vector<int> expected;
  for (int digit = 0; digit < 10; ++digit) {
    std::ranges::copy_if(Items(list), std::back_inserter(expected), [=](int item) { return item % 10 == digit; });
  }
  list.Sort([](int a, int b) { return a % 10 - b % 10; });
  EXPECT_EQ(Items(list), expected);
  EXPECT_EQ(list.PartitionPoint([](int item) { return item % 10 < 5; }), 150);

  int calls = 0;
  list.Sort([&](int a, int b) { return ++calls == 50 ? throw std::bad_alloc() : a - b; });
  EXPECT_TRUE(std::ranges::equal(Items(list), std::views::iota(0, 300)));
  EXPECT_EQ(list.PartitionPoint([](int item) { return item < 123; }), 123);
}

TEST(BlockList, EnumeratesEachItemOnceWhileTheListChanges) {
  List list;
  for (int i = 0; i < 5; ++i) list.Insert(i, i);
  std::vector<int> seen;

  for (int item : list) {
    seen.push_back(item);
    if (item == 1) list.Delete(1);
    if (item == 2) list.Insert(0, 9);
    if (item == 3) list.Move(0, 1, 8);
  }
  EXPECT_THAT(seen, ElementsAre(0, 1, 2, 3, 4));
  EXPECT_THAT(Items(list), ElementsAre(0, 8, 2, 3, 4));
}

}  // namespace
}  // namespace salvent
