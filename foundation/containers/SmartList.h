#pragma once

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "foundation/containers/Enumerable.h"
#include "platform/Exceptions.h"

namespace salvent {

/// A sequence kept in buckets of limited size, so that an insertion or a deletion moves few items.
/// Access near the position used last is the quickest.
template <class T>
class TSmartList : public TEnumerable<TSmartList<T>, T> {
public:
  /// A bucket is split at `bucketLength` items and joins its neighbour at `releaseLength`.
  explicit TSmartList(int bucketLength = 2048, int releaseLength = 256)
      : fBucketLength(bucketLength), fReleaseLength(releaseLength) {}

  int Count() const { return fCount; }

  const T& operator[](int index) const {
    CheckListIndex(index, fCount);
    const int offset = Seek(index);
    return fBuckets[fBucket][offset];
  }

  void Insert(int index, T value) {
    if (index != fCount) CheckListIndex(index, fCount);
    const int offset = Seek(index);
    TBucket& bucket = fBuckets[fBucket];
    bucket.insert(bucket.begin() + offset, std::move(value));
    if (SizeOf(fBucket) > fBucketLength) SplitBucket(index == fCount ? fBucketLength : fBucketLength / 2);
    ++fCount;
    this->Inserted(index);
  }

  void Delete(int index) {
    CheckListIndex(index, fCount);
    const int offset = Seek(index);
    fBuckets[fBucket].erase(fBuckets[fBucket].begin() + offset);
    if (SizeOf(fBucket) <= fReleaseLength && fBuckets.size() > 1) ReleaseBucket();
    --fCount;
    this->Deleted(index);
  }

  void Clear() {
    this->EndEnumerations();
    fBuckets = std::vector<TBucket>(1);
    fCount = fBucket = fBucketStart = 0;
  }

  /// Not stable. The comparer returns a negative number, zero or a positive one.
  void Sort(const auto& compare) {
    this->EndEnumerations();
    TBucket items;
    for (TBucket& bucket : fBuckets) std::ranges::move(bucket, std::back_inserter(items));
    std::sort(items.begin(), items.end(), [&](const T& a, const T& b) { return compare(a, b) < 0; });
    auto next = items.begin();
    for (TBucket& bucket : fBuckets) {
      for (T& item : bucket) item = std::move(*next++);
    }
  }

private:
  using TBucket = std::vector<T>;

  int SizeOf(int bucket) const { return static_cast<int>(fBuckets[bucket].size()); }

  /// Moves the cursor to the bucket of a position and returns the offset in it.
  int Seek(int index) const {
    while (index < fBucketStart) fBucketStart -= SizeOf(--fBucket);
    while (index >= fBucketStart + SizeOf(fBucket) && fBucket + 1 < std::ssize(fBuckets)) {
      fBucketStart += SizeOf(fBucket++);
    }
    return index - fBucketStart;
  }

  void SplitBucket(int keep) {
    TBucket& bucket = fBuckets[fBucket];
    TBucket tail(std::make_move_iterator(bucket.begin() + keep), std::make_move_iterator(bucket.end()));
    bucket.erase(bucket.begin() + keep, bucket.end());
    fBuckets.insert(fBuckets.begin() + fBucket + 1, std::move(tail));
  }

  /// Joins the cursor's bucket to the one before it, or the first bucket to the second.
  void ReleaseBucket() {
    if (fBucket > 0) fBucketStart -= SizeOf(--fBucket);
    std::ranges::move(fBuckets[fBucket + 1], std::back_inserter(fBuckets[fBucket]));
    fBuckets.erase(fBuckets.begin() + fBucket + 1);
  }

  int fBucketLength;
  int fReleaseLength;
  int fCount = 0;
  std::vector<TBucket> fBuckets = std::vector<TBucket>(1);
  mutable int fBucket = 0;       ///< The cursor: the bucket used last,
  mutable int fBucketStart = 0;  ///< and the position of its first item.
};

}  // namespace salvent
