#pragma once

#include <memory>
#include <utility>

#include "store/model/VynItem.h"

namespace salvent {

/// Watches a store, table, column or view, as QPointer does a QObject: it becomes null when that is destroyed.
template <class T>
class TVynPointer {
public:
  TVynPointer() = default;
  TVynPointer(std::nullptr_t) {}
  TVynPointer(T* item) : fItem(item), fAlive(item ? static_cast<const TVynName*>(item)->fAlive : nullptr) {}

  T* get() const { return fAlive && *fAlive ? fItem : nullptr; }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }

private:
  T* fItem = nullptr;
  std::shared_ptr<const bool> fAlive;
};

/// Owns a view or a table that lives in a list of the store. It frees the item as a `unique_ptr` would, unless the
/// list has done so first (a table frees its views, a store its tables); it is null from then on.
template <class T>
class TVynOwned {
public:
  TVynOwned() = default;
  TVynOwned(std::nullptr_t) {}
  explicit TVynOwned(T* item) : fItem(item) {}
  TVynOwned(TVynOwned&& other) noexcept : fItem(std::exchange(other.fItem, nullptr)) {}
  TVynOwned& operator=(TVynOwned&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~TVynOwned() { reset(); }

  T* get() const { return fItem; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(std::nullptr_t) const { return !get(); }

  void reset(T* item = nullptr) { delete static_cast<TVynName*>(std::exchange(fItem, item).get()); }
  /// Leaves the item to its list.
  T* release() { return std::exchange(fItem, nullptr); }

private:
  TVynPointer<T> fItem;
};

using TVynViewPtr = TVynOwned<TVynView>;

}  // namespace salvent
