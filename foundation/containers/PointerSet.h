#pragma once

#include <vector>

#include <QHash>

#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {

/// A set of pointers that can also be read by position. Positions mean nothing and change when an item is removed.
template <class T>
class TPointerSet {
public:
  int Count() const { return static_cast<int>(fItems.size()); }
  bool Contains(const T* item) const { return fPositions.contains(item); }
  auto begin() const { return fItems.begin(); }
  auto end() const { return fItems.end(); }

  T* operator[](int index) const {
    if (index < 0 || index >= Count()) {
      throw Exception(Format("Invalid index in TPointerSet.GetItem(%d). Valid range %d..%d", index, 0, Count() - 1));
    }
    return fItems[index];
  }

  /// False when the item is there already.
  bool Append(T* item) {
    if (Contains(item)) return false;
    fPositions.insert(item, Count());
    fItems.push_back(item);
    return true;
  }

  /// False when the item isn't there.
  bool Remove(const T* item) {
    const int position = fPositions.value(item, -1);
    if (position < 0) return false;
    fItems[position] = fItems.back();
    fPositions[fItems[position]] = position;
    fItems.pop_back();
    fPositions.remove(item);
    return true;
  }

  void Clear() { *this = {}; }

  /// The callback may remove the item that it is given.
  void ForEach(const auto& callback) {
    for (int i = Count() - 1; i >= 0; --i) callback(fItems[i]);
  }

private:
  std::vector<T*> fItems;
  QHash<const T*, int> fPositions;
};

}  // namespace salvent
