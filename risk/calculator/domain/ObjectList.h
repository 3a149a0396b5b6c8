#pragma once

#include <cstddef>
#include <map>
#include <ranges>

namespace salvent {

/// Owns items in the order of their keys. An item keeps its address for as long as the list lives.
template <class Key, class Item>
class TRMObjectList {
public:
  std::size_t Count() const { return fItems.size(); }
  auto Items() const { return std::views::values(fItems); }

  /// Null when there is no such item.
  const Item* Find(const Key& key) const {
    const auto found = fItems.find(key);
    return found == fItems.end() ? nullptr : &found->second;
  }
  Item* Find(const Key& key) {
    const auto found = fItems.find(key);
    return found == fItems.end() ? nullptr : &found->second;
  }

protected:
  std::map<Key, Item> fItems;
};

}  // namespace salvent
