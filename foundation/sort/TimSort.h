#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <iterator>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/Exceptions.h"

namespace salvent {

/// A three-way comparison: negative, zero or positive when the first item sorts before, with or after the second.
template <class Comparer, class T>
concept TComparator = std::is_invocable_r_v<int, const Comparer&, const T&, const T&>;

/// A stable merge sort that takes advantage of presorted runs. When the comparer throws, every item is still in the
/// range exactly once.
template <class T, TComparator<T> Comparer>
class TTimSort {
public:
  explicit TTimSort(const Comparer& comparer) : fComparer(comparer) {}

  void Sort(std::span<T> items) {
    const std::ptrdiff_t minRun = MinRunLength(std::ssize(items));
    T* const end = items.data() + items.size();
    for (T* first = items.data(); first != end;) {
      T* const sorted = MakeAscendingRun(first, end);
      T* const last = std::max(sorted, first + std::min(minRun, end - first));
      BinaryInsertion(first, sorted, last);
      fRuns.emplace_back(first, last);
      Collapse();
      first = last;
    }
    while (fRuns.size() > 1) MergeNearTop();
    fRuns.clear();
  }

  /// Merges the sorted ranges [first, middle) and [middle, last), putting the shorter one aside.
  void Merge(T* first, T* middle, T* last) {
    if (first == middle || middle == last) return;
    first = Gallop(first, middle, [&](const T& item) { return !Less(*middle, item); });
    if (first == middle) return;
    using Back = std::reverse_iterator<T*>;
    last = Gallop(Back(last), Back(middle), [&](const T& item) { return !Less(item, middle[-1]); }).base();
    if (middle == last) return;

    if (middle - first <= last - middle) {
      MergeRuns(first, middle, last, [this](const T& a, const T& b) { return Less(a, b); });
    } else {
      MergeRuns(Back(last), Back(middle), Back(first), [this](const T& a, const T& b) { return Less(b, a); });
    }
  }

private:
  static constexpr int MinMerge = 32;
  static constexpr int GallopThreshold = 7;

  bool Less(const T& a, const T& b) const { return fComparer(a, b) < 0; }

  static std::ptrdiff_t MinRunLength(std::ptrdiff_t count) {
    std::ptrdiff_t shiftedOut = 0;
    for (; count >= MinMerge; count >>= 1) shiftedOut |= count & 1;
    return count + shiftedOut;
  }

  /// Returns the end of the run at `first`. Only a strictly descending run is reversed, which keeps the sort stable.
  T* MakeAscendingRun(T* first, T* end) const {
    T* last = first + 1;
    if (last == end) return last;
    const bool descending = Less(*last++, *first);
    while (last != end && Less(*last, last[-1]) == descending) ++last;
    if (descending) std::reverse(first, last);
    return last;
  }

  void BinaryInsertion(T* first, T* sorted, T* last) const {
    for (; sorted != last; ++sorted) {
      T* const place = std::partition_point(first, sorted, [&](const T& item) { return !Less(*sorted, item); });
      T item = std::move(*sorted);
      std::move_backward(place, sorted, sorted + 1);
      *place = std::move(item);
    }
  }

  /// Keeps the lengths of the pending runs falling fast enough for balanced merges.
  void Collapse() {
    while (fRuns.size() > 1 && (Length(1) <= Length(0) || (fRuns.size() > 2 && Length(2) <= Length(1) + Length(0)))) {
      MergeNearTop();
    }
  }

  std::size_t Length(std::size_t depth) const { return fRuns[fRuns.size() - 1 - depth].size(); }

  /// Merges the second run from the top with the shorter of its neighbours.
  void MergeNearTop() {
    const auto left = fRuns.end() - (fRuns.size() > 2 && Length(2) < Length(0) ? 3 : 2);
    const std::span<T> right = left[1];
    Merge(left->data(), right.data(), right.data() + right.size());
    *left = {left->data(), left->size() + right.size()};
    fRuns.erase(left + 1);
  }

  /// The partition point, found in time logarithmic in its distance from `first`.
  template <class Iterator>
  static Iterator Gallop(Iterator first, Iterator last, const auto& passes) {
    std::ptrdiff_t step = 1;
    for (; step <= last - first && passes(first[step - 1]); step *= 2) first += step;
    return std::partition_point(first, first + std::min(step - 1, last - first), passes);
  }

  /// The last item of the left run is known to come after the whole right run.
  template <class Iterator>
  void MergeRuns(Iterator out, Iterator right, Iterator last, const auto& less) {
    fTmp.assign(std::make_move_iterator(out), std::make_move_iterator(right));
    auto left = fTmp.begin();
    const auto unfinished = [&] { return left != fTmp.end() && right != last; };
    const auto takeSingleItems = [&] {
      for (int leftWins = 0, rightWins = 0; unfinished() && leftWins + rightWins < fMinGallop; ++out) {
        const bool fromRight = less(*right, *left);
        *out = std::move(fromRight ? *right : *left);
        right += fromRight;
        left += !fromRight;
        rightWins = fromRight ? rightWins + 1 : 0;
        leftWins = fromRight ? 0 : leftWins + 1;
      }
    };
    const auto takeBlock = [&](auto& from, auto end, const auto& passes) {
      const auto stop = Gallop(from, end, passes);
      const auto length = stop - from;
      out = std::move(from, stop, out);
      from = stop;
      return length;
    };
    const auto takeBlocks = [&] {
      for (std::ptrdiff_t longest = GallopThreshold; unfinished() && longest >= GallopThreshold; --fMinGallop) {
        longest = takeBlock(left, fTmp.end(), [&](const T& item) { return !less(*right, item); });
        if (!unfinished()) break;
        longest = std::max(longest, takeBlock(right, last, [&](const T& item) { return less(item, *left); }));
      }
      fMinGallop = std::max(fMinGallop, 0) + 2;
    };

    try {
      for (takeSingleItems(); unfinished(); takeSingleItems()) takeBlocks();
    } catch (...) {
      std::move(left, fTmp.end(), out);
      throw;
    }
    if (left == fTmp.end()) throw EInvalidArgument("Comparison method violates its general contract!");
    std::move(left, fTmp.end(), out);
  }

  const Comparer& fComparer;
  std::vector<T> fTmp;
  std::vector<std::span<T>> fRuns;
  int fMinGallop = GallopThreshold;
};

/// Sorts stably on the calling thread.
template <class T, TComparator<T> Comparer>
void DoMergeSortList(std::span<T> items, const Comparer& comparer) {
  TTimSort<T, Comparer>(comparer).Sort(items);
}

/// Merges stably the sorted first `leftLength` items with the sorted rest.
template <class T, TComparator<T> Comparer>
void MergeSortedLists(std::span<T> items, std::size_t leftLength, const Comparer& comparer) {
  TTimSort<T, Comparer>(comparer).Merge(items.data(), items.data() + leftLength, items.data() + items.size());
}

}  // namespace salvent
