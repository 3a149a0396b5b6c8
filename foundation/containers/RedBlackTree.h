#pragma once

#include <functional>
#include <set>
#include <utility>

#include "foundation/containers/Duplicates.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {

/// A balanced search tree with a policy for equal items. Those that it accepts stay in the order of insertion.
template <class T, class Less = std::less<>>
class TRedBlackTree {
public:
  explicit TRedBlackTree(Less less = {}) : fItems(std::move(less)) {}

  TDuplicates Duplicates = dupError;

  int Count() const { return static_cast<int>(fItems.size()); }
  auto begin() const { return fItems.begin(); }
  auto end() const { return fItems.end(); }

  /// An item equal to `value`, or null.
  const T* Search(const T& value) const {
    const auto found = fItems.find(value);
    return found == end() ? nullptr : &*found;
  }

  void Insert(T value) {
    const T* existing = Duplicates == dupAccept ? nullptr : Search(value);
    if (!existing) {
      fItems.insert(std::move(value));
    } else if (Duplicates == dupError) {
      throw EListError(Format("List does not allow duplicates ($0%x)", reinterpret_cast<quintptr>(existing)));
    }
  }

  /// Removes one equal item, if there is any.
  void Remove(const T& value) {
    if (const auto found = fItems.find(value); found != end()) fItems.erase(found);
  }

  void Clear() { fItems.clear(); }

private:
  std::multiset<T, Less> fItems;
};

}  // namespace salvent
