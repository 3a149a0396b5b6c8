#pragma once

#include <utility>

namespace salvent {

/// Sorts the positions `first` to `last`, both included, of any list whose `operator[]` gives a reference.
/// It needs no memory and is not stable. The comparer is three-way.
template <class List, class Comparer>
void QuickSort(List& list, int first, int last, const Comparer& comparer) {
  constexpr int InsertionSortLength = 5;
  const auto order = [&](int a, int b) {
    const bool misplaced = comparer(list[a], list[b]) > 0;
    if (misplaced) std::swap(list[a], list[b]);
    return misplaced;
  };

  while (last - first >= InsertionSortLength) {
    const int middle = first + (last - first) / 2;
    order(first, middle);
    order(first, last);
    order(middle, last);
    std::swap(list[middle], list[last - 1]);
    const auto pivot = list[last - 1];

    int low = first;
    for (int high = last - 1;; std::swap(list[low], list[high])) {
      while (++low < last - 1 && comparer(list[low], pivot) < 0) continue;
      while (--high > first && comparer(list[high], pivot) > 0) continue;
      if (high <= low) break;
    }
    std::swap(list[low], list[last - 1]);

    // Only the shorter side recurses, which bounds the depth.
    if (low - first < last - low) {
      QuickSort(list, first, low - 1, comparer);
      first = low + 1;
    } else {
      QuickSort(list, low + 1, last, comparer);
      last = low - 1;
    }
  }
  for (int next = first + 1; next <= last; ++next) {
    for (int at = next; at > first && order(at - 1, at);) --at;
  }
}

}  // namespace salvent
