#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Exceptions.h"

namespace salvent {

/// Runs `action`, then `finish`, also when `action` throws. Unlike a destructor, `finish` may throw itself.
template <class Action, class Finish>
void RunAndFinish(Action&& action, Finish&& finish) {
  try {
    std::forward<Action>(action)();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

/// Owns a list of items, whose addresses never change, and tells its handlers of every change to it.
template <class Item>
class TExtendedCollection {
  using TItems = std::vector<std::unique_ptr<Item>>;

  template <class Element>
  class TIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using difference_type = std::ptrdiff_t;
    using value_type = Item;
    using pointer = Element*;
    using reference = Element&;

    TIterator() = default;
    explicit TIterator(TItems::const_iterator position) : fPosition(position) {}

    Element& operator*() const { return **fPosition; }
    Element* operator->() const { return fPosition->get(); }
    TIterator& operator++() { return *this = TIterator(fPosition + 1); }
    TIterator operator++(int) { return TIterator(fPosition++); }
    bool operator==(const TIterator&) const = default;

  private:
    TItems::const_iterator fPosition;
  };

public:
  /// Gets the changed item, or null when the list itself or several items changed.
  using TUpdateHandler = std::function<void(Item* item)>;

  TExtendedCollection() = default;
  TExtendedCollection(const TExtendedCollection&) = delete;
  TExtendedCollection& operator=(const TExtendedCollection&) = delete;
  virtual ~TExtendedCollection() = default;

  int Count() const { return static_cast<int>(fItems.size()); }
  bool IsEmpty() const { return fItems.empty(); }
  Item& operator[](int index) { return At(index); }
  const Item& operator[](int index) const { return At(index); }
  TIterator<Item> begin() { return TIterator<Item>(fItems.begin()); }
  TIterator<Item> end() { return TIterator<Item>(fItems.end()); }
  TIterator<const Item> begin() const { return TIterator<const Item>(fItems.begin()); }
  TIterator<const Item> end() const { return TIterator<const Item>(fItems.end()); }

  void Delete(int index) {
    CheckListIndex(index, Count());
    fItems.erase(fItems.begin() + index);
    Changed();
  }
  void Move(int from, int to) {
    CheckListIndex(from, Count());
    CheckListIndex(to, Count());
    auto item = std::move(fItems[from]);
    fItems.erase(fItems.begin() + from);
    fItems.insert(fItems.begin() + to, std::move(item));
    Changed();
  }
  void Clear() {
    if (IsEmpty()) return;
    fItems.clear();
    Changed();
  }

  /// Updates nest; the end of the outermost is signalled as one change.
  void BeginUpdate() { ++fUpdateCount; }
  void EndUpdate() {
    --fUpdateCount;
    Changed();
  }
  /// Runs the changes between BeginUpdate and EndUpdate.
  template <class Changes>
  void Batch(Changes&& changes) {
    BeginUpdate();
    RunAndFinish(std::forward<Changes>(changes), [this] { EndUpdate(); });
  }
  /// Whether an update is open.
  bool Locked() const { return fUpdateCount > 0; }

  /// Each subscriber, known by its address, has at most one handler. Handlers run in the order of their appending.
  void AppendHandler(const void* subscriber, TUpdateHandler handler) {
    if (!HasHandler(subscriber)) fHandlers.emplace_back(subscriber, std::move(handler));
  }
  void RemoveHandler(const void* subscriber) {
    std::erase_if(fHandlers, [&](const TSubscription& entry) { return entry.first == subscriber; });
  }

  /// Called after the handlers.
  TUpdateHandler OnUpdate;

protected:
  Item& Append(std::unique_ptr<Item> item) {
    Item& added = *fItems.emplace_back(std::move(item));
    Changed();
    return added;
  }
  void Changed(Item* item = nullptr) {
    if (!Locked()) Update(item);
  }
  virtual void Update(Item* item) {
    // A handler may remove itself or another.
    for (const auto& [subscriber, handler] : std::vector(fHandlers)) {
      if (HasHandler(subscriber)) handler(item);
    }
    if (OnUpdate) OnUpdate(item);
  }

private:
  using TSubscription = std::pair<const void*, TUpdateHandler>;

  Item& At(int index) const {
    CheckListIndex(index, Count());
    return *fItems[index];
  }
  bool HasHandler(const void* subscriber) const {
    return std::ranges::find(fHandlers, subscriber, &TSubscription::first) != fHandlers.end();
  }

  TItems fItems;
  std::vector<TSubscription> fHandlers;
  int fUpdateCount = 0;
};

}  // namespace salvent
