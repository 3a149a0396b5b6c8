#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "foundation/sort/TimSort.h"

namespace salvent {

/// The count in the argument after the switch "maxsortingthreads", or else the number of processors.
int GetCPUCoreCount();
/// The thread budget of sorts: GetCPUCoreCount at the first call.
int NumberOfProcessors();
/// Into how many slices, a thread for each, a sort of `count` items is split. A limit below 1 is no limit.
int SortSliceCount(std::size_t count, int maximumThreadCount);

/// Runs tasks 0 to `count` - 1 at once, the last on the calling thread. When all have ended, throws the first failure.
void RunInParallel(int count, const std::function<void(int)>& task);

namespace detail {

/// One thread's share of a merge: a part of the left run, directly followed by the matching part of the right run.
template <class T>
struct TMergePiece {
  std::span<T> Items;
  std::size_t LeftLength;
};

/// Rearranges two adjacent sorted runs into `count` consecutive pieces that can be merged independently.
template <class T>
void SplitMerge(std::span<T> items, std::size_t leftLength, int count, const auto& comparer,
                std::vector<TMergePiece<T>>& pieces) {
  if (count == 1 || leftLength == 0) return pieces.push_back({items, leftLength});

  const auto middle = items.begin() + leftLength;
  const std::size_t headLeft = leftLength * (count / 2) / count;
  const auto leftCut = items.begin() + headLeft;
  const auto rightCut =
      std::partition_point(middle, items.end(), [&](const T& item) { return comparer(item, *leftCut) < 0; });
  const auto tail = std::rotate(leftCut, middle, rightCut);
  SplitMerge(std::span(items.begin(), tail), headLeft, count / 2, comparer, pieces);
  SplitMerge(std::span(tail, items.end()), leftLength - headLeft, count - count / 2, comparer, pieces);
}

}  // namespace detail

/// Sorts stably, on several threads when there are many items; the comparer must then be safe to call from all of
/// them. A `maximumThreadCount` below 1 is no limit. After a failure every item is still there exactly once.
template <class T, TComparator<T> Comparer>
void MergeSortList(std::span<T> items, const Comparer& comparer, int maximumThreadCount = 0) {
  const int slices = SortSliceCount(items.size(), maximumThreadCount);
  const auto start = [&](int slice) { return slice < slices ? items.size() / slices * slice : items.size(); };
  const auto range = [&](int first, int last) { return items.subspan(start(first), start(last) - start(first)); };

  RunInParallel(slices, [&](int slice) { DoMergeSortList(range(slice, slice + 1), comparer); });
  for (int width = 1; width < slices; width *= 2) {
    std::vector<detail::TMergePiece<T>> pieces;
    for (int first = 0; first + width < slices; first += 2 * width) {
      const int last = std::min(first + 2 * width, slices);
      detail::SplitMerge(range(first, last), range(first, first + width).size(), last - first, comparer, pieces);
    }
    RunInParallel(static_cast<int>(pieces.size()),
                  [&](int piece) { MergeSortedLists(pieces[piece].Items, pieces[piece].LeftLength, comparer); });
  }
}

}  // namespace salvent
