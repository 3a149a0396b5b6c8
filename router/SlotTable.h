#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <utility>

namespace router {

/// A library's connections by index. A call keeps its connection alive even if the slot is released under it, as a
/// callback or a failed recovery may do.
template <class Connection>
class SlotTable {
public:
  static constexpr int kSize = 4000;

  /// Holds the lowest free slot during a connect, and frees it again unless it was filled.
  class Reservation {
  public:
    explicit Reservation(SlotTable& table) : table_(table), index_(table.Reserve()) {}
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    ~Reservation() {
      if (*this && !filled_) table_.Release(index_);
    }

    /// False when the table was full.
    explicit operator bool() const { return index_ < kSize; }
    int Index() const { return index_; }

    void Fill(std::shared_ptr<Connection> connection) {
      const std::lock_guard lock(table_.mutex_);
      table_.slots_[index_].connection = std::move(connection);
      filled_ = true;
    }

  private:
    SlotTable& table_;
    int index_;
    bool filled_ = false;
  };

  /// Null for an index that is out of range, free or only reserved.
  std::shared_ptr<Connection> Find(int index) const {
    if (index < 0 || index >= kSize) return nullptr;
    const std::lock_guard lock(mutex_);
    return slots_[index].connection;
  }

  void Release(int index) {
    Slot released;  // Closes its socket and log after the lock is gone.
    const std::lock_guard lock(mutex_);
    std::swap(released, slots_[index]);
  }

private:
  struct Slot {
    bool taken = false;
    std::shared_ptr<Connection> connection;
  };

  int Reserve() {
    const std::lock_guard lock(mutex_);
    const auto slot = std::find_if(slots_.begin(), slots_.end(), [](const Slot& each) { return !each.taken; });
    if (slot != slots_.end()) slot->taken = true;
    return static_cast<int>(slot - slots_.begin());
  }

  mutable std::mutex mutex_;
  std::array<Slot, kSize> slots_;
};

}  // namespace router
