#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include <QRandomGenerator>

#include "foundation/containers/Enumerable.h"
#include "foundation/sort/MergeSort.h"
#include "foundation/sort/QuickSort.h"

namespace salvent {

/// A sequence of small values with access, insertion and deletion by position in expected logarithmic time. Items lie
/// in buckets, which form a skip list whose links count the items that they pass over. Appending fills a bucket to
/// `BucketSize`. Positions are not checked. Reading moves a positional cache, so only one thread may read at a time.
template <class T, int BucketSize = 1024>
class TUnrolledSkipList : public TEnumerable<TUnrolledSkipList<T, BucketSize>, T> {
public:
  TUnrolledSkipList() = default;
  ~TUnrolledSkipList() { Clear(); }

  int Count() const { return fCount; }
  const T& operator[](int index) const { return ItemAt(index); }
  T& operator[](int index) { return ItemAt(index); }

  /// Returns the new item's index.
  int Add(T item) {
    Insert(fCount, std::move(item));
    return fCount - 1;
  }

  void Insert(int index, T item) {
    const bool appends = index == fCount;
    // Appending goes on from the path of the last append, which still leads to the end while only appends follow.
    TPath& path = fTail;
    if (!appends || !fTailKnown) path = Locate(index);
    if (path[0].Node == &fHeader || BucketOf(path[0]).Count >= (appends ? BucketSize : Capacity)) {
      Split(path, appends ? path[0].Node->Count : Capacity / 2);
      path = Locate(index);
    }
    TBucket& bucket = BucketOf(path[0]);
    T* const place = bucket.begin() + (index - path[0].Start);
    std::move_backward(place, bucket.end(), bucket.end() + 1);
    *place = std::move(item);
    Resize(path, 1);
    fTailKnown = appends;
    this->Inserted(index);
  }

  /// Returns the item removed.
  T Delete(int index) {
    fTailKnown = false;
    const TPath path = Locate(index);
    TBucket& bucket = BucketOf(path[0]);
    T* const place = bucket.begin() + (index - path[0].Start);
    T item = std::move(*place);
    std::move(place + 1, bucket.end(), place);
    Resize(path, -1);
    if (fCount == 0) {
      FreeBuckets();
    } else if (bucket.Count < MergeLimit && !AbsorbNext(path) && path[0].Start > 0) {
      AbsorbNext(Locate(path[0].Start - 1));
    }
    this->Deleted(index);
    return item;
  }

  void Clear() {
    FreeBuckets();
    this->EndEnumerations();
  }

  /// The index of the first item for which `before` is false, in a list where all those for which it is true come
  /// first.
  int PartitionPoint(const auto& before) const {
    TPlace place{&fHeader, 0};
    const TBucket* stop = nullptr;
    for (int level = MaxLevel - 1; level >= 0; --level) {
      const TLink* link = &place.Node->Links[level];
      for (; link->Next != stop && before(link->Next->Items[0]); link = &place.Node->Links[level]) {
        place = {link->Next, place.Start + link->Width};
      }
      stop = link->Next;
    }
    if (place.Node == &fHeader) return 0;
    fCache = place;
    TBucket& bucket = BucketOf(place);
    return place.Start +
           static_cast<int>(std::partition_point(bucket.begin() + 1, bucket.end(), before) - bucket.begin());
  }

  /// Searches a sorted list: gives the index of the first equal item, or else false and the insertion point.
  bool Find(const T& item, int& index, const TComparator<T> auto& comparer) const {
    index = PartitionPoint([&](const T& other) { return comparer(other, item) < 0; });
    return index < fCount && comparer(ItemAt(index), item) == 0;
  }

  /// The index of the first item equal to this one, or -1.
  int IndexOf(const T& item) const {
    for (int index = 0; index < fCount; ++index) {
      if (ItemAt(index) == item) return index;
    }
    return -1;
  }

  /// Stable, unless memory runs out. The thread limit is that of MergeSortList. A failure loses no item.
  void Sort(const TComparator<T> auto& comparer, int maximumThreadCount = 0) {
    this->EndEnumerations();
    try {
      std::vector<T> items;
      items.reserve(fCount);
      ForEachBucket([&](TBucket& bucket) { items.insert(items.end(), bucket.begin(), bucket.end()); });
      MergeSortList(std::span(items), comparer, maximumThreadCount);
      auto next = items.begin();
      ForEachBucket([&](TBucket& bucket) { next = std::ranges::copy_n(next, bucket.Count, bucket.begin()).in; });
    } catch (const std::bad_alloc&) {
      QuickSort(*this, 0, fCount - 1, comparer);
    }
  }

private:
  static constexpr int MaxLevel = 10;
  static constexpr int Capacity = BucketSize + BucketSize / 4;
  /// Neighbours that hold no more than this together become one bucket.
  static constexpr int MergeLimit = BucketSize / 2;

  struct TBucket;
  struct TLink {
    TBucket* Next = nullptr;
    int Width = 0;  ///< Items from the start of this node to the start of the next, or to the end of the list.
  };
  struct TNode {
    std::array<TLink, MaxLevel> Links{};
    int LevelCount = MaxLevel;
    int Count = 0;
  };
  /// Never empty between operations.
  struct TBucket : TNode {
    T* begin() { return Items.data(); }
    T* end() { return begin() + this->Count; }

    std::array<T, Capacity> Items;
  };
  struct TPlace {
    TNode* Node = nullptr;
    int Start = 0;  ///< The position of the node's first item.
  };
  /// On each level, the last node that starts at or before a position.
  using TPath = std::array<TPlace, MaxLevel>;

  static TBucket& BucketOf(TPlace place) { return static_cast<TBucket&>(*place.Node); }

  static int RandomLevel() {
    int level = 1;
    while (level < MaxLevel && QRandomGenerator::global()->bounded(4) == 0) ++level;
    return level;
  }

  TPath Locate(int index) const {
    TPath path;
    TPlace place{&fHeader, 0};
    for (int level = MaxLevel - 1; level >= 0; --level) {
      for (TLink link = place.Node->Links[level]; link.Next && place.Start + link.Width <= index;
           link = place.Node->Links[level]) {
        place = {link.Next, place.Start + link.Width};
      }
      path[level] = place;
    }
    return path;
  }

  T& ItemAt(int index) const {
    if (!fCache.Node || index < fCache.Start || index >= fCache.Start + fCache.Node->Count) fCache = Locate(index)[0];
    return BucketOf(fCache).Items[index - fCache.Start];
  }

  /// Accounts for an item added to or taken from the bucket at the end of the path.
  void Resize(const TPath& path, int change) {
    for (int level = 0; level < MaxLevel; ++level) path[level].Node->Links[level].Width += change;
    path[0].Node->Count += change;
    fCount += change;
    fCache = path[0];
  }

  /// Links a new bucket after the node at the end of the path, and moves there all its items but the first `kept`.
  void Split(const TPath& path, int kept) {
    auto* const added = new TBucket;
    added->LevelCount = RandomLevel();
    added->Count = std::exchange(path[0].Node->Count, kept) - kept;
    if (added->Count > 0) std::copy_n(BucketOf(path[0]).end(), added->Count, added->begin());
    for (int level = 0; level < added->LevelCount; ++level) {
      TLink& link = path[level].Node->Links[level];
      const int width = path[0].Start + kept - path[level].Start;
      added->Links[level] = {link.Next, link.Width - width};
      link = {added, width};
    }
  }

  /// Merges the following bucket into the one at the end of the path, if they are small enough or one is empty.
  bool AbsorbNext(const TPath& path) {
    TBucket& bucket = BucketOf(path[0]);
    TBucket* const next = bucket.Links[0].Next;
    if (!next || (bucket.Count > 0 && next->Count > 0 && bucket.Count + next->Count > MergeLimit)) return false;

    std::move(next->begin(), next->end(), bucket.end());
    bucket.Count += next->Count;
    for (int level = 0; level < next->LevelCount; ++level) {
      TLink& link = path[level].Node->Links[level];
      link = {next->Links[level].Next, link.Width + next->Links[level].Width};
    }
    delete next;
    fCache = path[0];
    return true;
  }

  void FreeBuckets() {
    for (TBucket* bucket = fHeader.Links[0].Next; bucket;) delete std::exchange(bucket, bucket->Links[0].Next);
    fHeader = {};
    fCache = {};
    fTailKnown = false;
    fCount = 0;
  }

  void ForEachBucket(const auto& visit) {
    for (TBucket* bucket = fHeader.Links[0].Next; bucket; bucket = bucket->Links[0].Next) visit(*bucket);
  }

  mutable TNode fHeader;
  mutable TPlace fCache;
  /// The path to the end, when fTailKnown.
  TPath fTail;
  bool fTailKnown = false;
  int fCount = 0;
};

}  // namespace salvent
