#pragma once

#include <algorithm>
#include <deque>
#include <span>
#include <utility>
#include <vector>

#include "foundation/sort/MergeSort.h"

namespace salvent {

/// A double-ended queue addressed by position. It checks neither positions nor emptiness.
/// A comparer takes the deque's item first and returns a negative number, zero or a positive one.
template <class T>
class TDeque {
public:
  int Count() const { return static_cast<int>(fItems.size()); }
  T& operator[](int index) { return fItems[index]; }
  const T& operator[](int index) const { return fItems[index]; }
  const T& First() const { return fItems.front(); }
  const T& Last() const { return fItems.back(); }
  auto begin() const { return fItems.begin(); }
  auto end() const { return fItems.end(); }

  void Add(T item) { fItems.push_back(std::move(item)); }
  void AddFirst(T item) { fItems.push_front(std::move(item)); }
  void Insert(int index, T item) { fItems.insert(fItems.begin() + index, std::move(item)); }
  void Append(const TDeque& source) { fItems.insert(fItems.end(), source.begin(), source.end()); }
  void Prepand(const TDeque& source) { fItems.insert(fItems.begin(), source.begin(), source.end()); }

  /// Removes the item and returns it.
  T Delete(int index) {
    T item = std::move(fItems[index]);
    fItems.erase(fItems.begin() + index);
    return item;
  }
  T PopFirst() { return Delete(0); }
  T PopLast() { return Delete(Count() - 1); }
  void Clear() { fItems.clear(); }

  /// Removes the first equal item and returns where it was, or -1.
  int Remove(const T& item) {
    const int index = IndexOf(item);
    if (index >= 0) Delete(index);
    return index;
  }

  void Exchange(int index1, int index2) { std::swap(fItems[index1], fItems[index2]); }
  /// `newIndex` counts after the item is taken out.
  void Move(int index, int newIndex) { Insert(newIndex, Delete(index)); }

  int IndexOf(const T& item) const {
    const auto found = std::ranges::find(fItems, item);
    return found == end() ? -1 : static_cast<int>(found - begin());
  }

  /// Searches a sorted deque. `index` becomes the place of the item, or where it belongs.
  template <class Key>
  bool Find(const Key& key, int& index, const auto& compare) const {
    const auto found = std::partition_point(begin(), end(), [&](const T& item) { return compare(item, key) < 0; });
    index = static_cast<int>(found - begin());
    return found != end() && compare(*found, key) == 0;
  }

  /// Stable. A `maximumThreadCount` below 1 is no limit.
  void Sort(const auto& compare, int maximumThreadCount = 0) {
    std::vector<T> items(begin(), end());
    MergeSortList(std::span(items), compare, maximumThreadCount);
    std::ranges::move(items, fItems.begin());
  }

private:
  std::deque<T> fItems;
};

}  // namespace salvent
