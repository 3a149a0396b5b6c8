#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include <gmock/gmock.h>

#include "foundation/containers/AnsiStringList.h"
#include "foundation/containers/CardinalHash.h"
#include "foundation/containers/CartesianTree.h"
#include "foundation/containers/SmartList.h"
#include "platform/CodePages.h"

namespace salvent {
namespace {

using testing::ElementsAre;

int CompareInts(int a, int b) {
  return a - b;
}

std::vector<int> Enumerated(const TSmartList<int>& list) {
  std::vector<int> items;
  for (auto item = list.GetEnumerator(ledForward); item.MoveNext();) items.push_back(item.Current());
  return items;
}

TEST(Sequences, AgreeWithAVectorUnderRandomChanges) {
  std::mt19937 random(1);
  std::vector<int> expected;
  TSmartList<int> list(8, 2);
  TCartesianTree<int> tree;

  for (int step = 0; step < 6000; ++step) {
    const bool growing = step / 1000 % 2 == 0;
    if (expected.empty() || random() % 4 < (growing ? 3u : 1u)) {
      const int index = static_cast<int>(random() % (expected.size() + 1));
      expected.insert(expected.begin() + index, step);
      list.Insert(index, step);
      ASSERT_EQ(tree.IndexOf(tree.Insert(index, step)), index);
    } else {
      const int index = static_cast<int>(random() % expected.size());
      ASSERT_EQ(tree.Delete(index), expected[index]);
      ASSERT_EQ(list[index], expected[index]);
      list.Delete(index);
      expected.erase(expected.begin() + index);
    }
    if (step % 100 != 0) continue;
    ASSERT_EQ(Enumerated(list), expected);
    int position = 0;
    tree.Handle([&](const auto& node) {
      EXPECT_EQ(tree.ByIndex(position), &node);
      EXPECT_EQ(tree.IndexOf(&node), position++);
    });
    ASSERT_EQ(position, std::ssize(expected));
  }
  EXPECT_THROW(tree.Insert(tree.Count() + 1, 0), EListError);
  EXPECT_THROW(list.Delete(list.Count()), EListError);
}

TEST(SmartList, EnumeratorsGoOnWhenTheirItemIsDeleted) {
  for (const auto direction : {ledForward, ledReverse}) {
    TSmartList<int> list(4, 1);
    for (int item = 0; item < 20; ++item) list.Insert(0, item);
    list.Sort(CompareInts);

    std::vector<int> seen;
    for (auto item = list.GetEnumerator(direction); item.MoveNext();) {
      seen.push_back(item.Current());
      list.Delete(direction == ledForward ? 0 : list.Count() - 1);
    }

    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    if (direction == ledReverse) std::ranges::reverse(expected);
    EXPECT_EQ(seen, expected);
  }
}

TEST(CardinalHash, AgreesWithAStandardSetUnderRandomChanges) {
  std::mt19937 random(2);
  std::vector<int> objects(200);
  std::set<int*> expected;
  TCardinalHash<int> hash;

  for (int step = 0; step < 5000; ++step) {
    const auto index = static_cast<std::uint32_t>(random() % objects.size());
    const std::uint32_t code = index << 24;
    int* object = &objects[index];
    ASSERT_EQ(hash.Get(code), expected.contains(object) ? object : nullptr);
    if (random() % 2) {
      expected.insert(object);
      hash.Put(code, object);
    } else {
      expected.erase(object);
      hash.Remove(code);
    }
  }
}

// Few codes, many of them in the same places, so that removals have to move the codes that probed past them; the
// highest code is the one that marks a free place, and a known code may hold a null object.
TEST(CardinalHash, AgreesWithAStandardMapOverCollidingCodesAndNullObjects) {
  std::mt19937 random(3);
  std::vector<int> objects(64);
  std::vector<std::uint64_t> codes;
  for (std::uint64_t code = 0; code < 40; ++code) codes.push_back(code << 58 | code);
  codes.push_back(std::numeric_limits<std::uint64_t>::max());
  std::map<std::uint64_t, int*> expected;
  TCardinalHash<int, std::uint64_t> hash;

  for (int step = 0; step < 20000; ++step) {
    const std::uint64_t code = codes[random() % codes.size()];
    int* object = random() % 4 == 0 ? nullptr : &objects[random() % objects.size()];
    switch (random() % 3) {
      case 0:
        hash.Put(code, object);
        expected[code] = object;
        break;
      case 1:
        hash.Remove(code);
        expected.erase(code);
        break;
      default:
        if (random() % 50 == 0) hash.Reserve(static_cast<int>(random() % 100));
    }
    ASSERT_EQ(hash.Count(), std::ssize(expected));
    for (const std::uint64_t known : codes) {
      const auto found = expected.find(known);
      int* const* slot = hash.Find(known);
      ASSERT_EQ(slot != nullptr, found != expected.end()) << known;
      if (slot) ASSERT_EQ(*slot, found->second) << known;
    }
  }
}

// Large enough to grow past the size at which the places are backed by huge pages.
TEST(CardinalHash, KeepsEveryCodeOfALargeHashThroughGrowthAndRemovals) {
  constexpr std::uint32_t Count = 300'000;
  std::vector<int> objects(Count);
  TCardinalHash<int> hash;
  for (std::uint32_t code = 0; code < Count; ++code) hash.Put(code * 7, &objects[code]);
  for (std::uint32_t code = 0; code < Count; code += 2) hash.Remove(code * 7);

  ASSERT_EQ(hash.Count(), static_cast<int>(Count / 2));
  for (std::uint32_t code = 0; code < Count; ++code) {
    ASSERT_EQ(hash.Get(code * 7), code % 2 != 0 ? &objects[code] : nullptr) << code;
    ASSERT_EQ(hash.Get(code * 7 + 1), nullptr) << code;
  }
}

// The array moved lies on huge pages; the hash moved from is left empty and fit to be filled again.
TEST(CardinalHash, MovesALargeHashWhole) {
  constexpr std::uint64_t Last = std::numeric_limits<std::uint64_t>::max();
  constexpr int Codes = 1 << 17;
  std::vector<int> objects(Codes);
  TCardinalHash<int, std::uint64_t> hash;
  for (int code = 0; code < Codes; ++code) hash.Put(static_cast<std::uint64_t>(code) << 20, &objects[code]);
  hash.Put(Last, &objects[0]);

  TCardinalHash<int, std::uint64_t> moved(std::move(hash));
  ASSERT_EQ(hash.Count(), 0);
  EXPECT_EQ(hash.Find(Last), nullptr);
  EXPECT_EQ(hash.Find(std::uint64_t{5} << 20), nullptr);
  hash.Put(1, &objects[1]);
  EXPECT_EQ(hash.Get(1), &objects[1]);

  ASSERT_EQ(moved.Count(), Codes + 1);
  EXPECT_EQ(moved.Get(std::uint64_t{5} << 20), &objects[5]);
  EXPECT_EQ(moved.Get(Last), &objects[0]);

  moved = std::move(hash);
  EXPECT_EQ(moved.Count(), 1);
  EXPECT_EQ(moved.Get(1), &objects[1]);
  EXPECT_EQ(hash.Count(), 0);
}

// Looking up a known code through the operator changes nothing, even where putting one more would grow the array.
TEST(CardinalHash, KeepsItsPlacesWhenAKnownCodeIsLookedUp) {
  int object = 0;
  TCardinalHash<int> hash;
  for (std::uint32_t code = 0; code < 8; ++code) hash.Put(code, &object);
  int* const* first = hash.Find(0);
  EXPECT_EQ(&hash[0], first);
  EXPECT_EQ(hash.Find(0), first);
  EXPECT_EQ(hash.Count(), 8);
}

TEST(AnsiStringList, KeepsDictionaryOrderAndItsDuplicatesPolicy) {
  TAnsiStringList list;
  list.SetSorted(true);
  for (const char16_t* word : {u"жук", u"ёж", u"Ель", u"ЖУК"}) list.Add(ToAnsi(word));

  EXPECT_EQ(FromAnsi(list.DelimitedText()), "ёж,Ель,жук");
  EXPECT_EQ(list.IndexOf(ToAnsi(u"ель")), 1);
  list.Duplicates = dupError;
  EXPECT_THROW(list.Add(ToAnsi(u"ЁЖ")), EStringListError);
  EXPECT_THROW(list.Insert(0, "a"), EStringListError);
}

TEST(AnsiStringList, ReadsAndWritesTextAsOneChange) {
  TAnsiStringList list;
  int changes = 0;
  list.OnChange = [&] { ++changes; };

  list.SetText("a=1\n\rb=2\r\n");
  EXPECT_THAT(list.Strings(), ElementsAre("a=1", "", "b=2"));
  EXPECT_EQ(changes, 1);

  list.SetValue("A", "");
  EXPECT_EQ(list.Value("B"), "2");
  EXPECT_EQ(list.Text("||"), "||b=2||");
  list.SetText("x||y", "||");
  EXPECT_THAT(list.Strings(), ElementsAre("x", "y"));
}

}  // namespace
}  // namespace salvent
