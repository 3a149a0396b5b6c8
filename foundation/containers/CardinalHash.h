#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <sys/mman.h>
#include <type_traits>
#include <utility>

namespace salvent {

/// Finds objects, which it doesn't own, by an unsigned code; an object may be null. Codes and objects lie side by side
/// in one array that is at most half full, probed in a line from the place that the code hashes to, so that finding a
/// code in a large hash mostly reads one cache line. A large array is backed by huge pages, so that reaching a random
/// place seldom misses the processor's cache of page addresses either. The code that marks a free place is kept apart.
template <class T, class TCode = std::uint32_t>
class TCardinalHash {
  static_assert(std::is_unsigned_v<TCode>);

public:
  TCardinalHash() = default;
  /// The hash moved from is left empty.
  TCardinalHash(TCardinalHash&& other) noexcept { Swap(other); }
  TCardinalHash& operator=(TCardinalHash&& other) noexcept {
    TCardinalHash taken(std::move(other));
    Swap(taken);
    return *this;
  }

  int Count() const { return fCount + (fSpare.Used ? 1 : 0); }
  /// Null for an unknown code.
  T* Get(TCode code) const {
    T* const* object = Find(code);
    return object ? *object : nullptr;
  }
  /// The object kept under the code; null for an unknown code.
  T* const* Find(TCode code) const {
    if (code == Free) return fSpare.Used ? &fSpare.Object : nullptr;
    if (fSize == 0) return nullptr;
    for (std::size_t place = Home(code);; place = Next(place)) {
      const TSlot& slot = fSlots[place];
      if (slot.Code == code) return &slot.Object;
      if (slot.Code == Free) return nullptr;
    }
  }
  /// Starts loading the place where looking the code up begins, so that a lookup made a little later waits for less.
  void Prefetch(TCode code) const {
    if (fSize > 0 && code != Free) __builtin_prefetch(&fSlots[Home(code)]);
  }
  /// The object under the code, where an unknown code is first put with a null one. Good until the next change.
  T*& operator[](TCode code) {
    if (code == Free) {
      if (!fSpare.Used) fSpare = {true, nullptr};
      return fSpare.Object;
    }
    std::size_t place = 0;
    if (fSize > 0) {
      for (place = Home(code); fSlots[place].Code != Free; place = Next(place)) {
        if (fSlots[place].Code == code) return fSlots[place].Object;
      }
    }
    // Only a code that is put grows the array, so that a known one keeps its place and those of the others.
    if (2 * (fCount + 1) > fSize) {
      Rehash(std::max(MinimumSize, 2 * fSize));
      place = Home(code);
      while (fSlots[place].Code != Free) place = Next(place);
    }
    ++fCount;
    fSlots[place] = {code, nullptr};
    return fSlots[place].Object;
  }
  void Put(TCode code, T* object) { (*this)[code] = object; }
  void Remove(TCode code) {
    if (code == Free) {
      fSpare = {};
      return;
    }
    if (fSize == 0) return;
    std::size_t hole = Home(code);
    for (; fSlots[hole].Code != code; hole = Next(hole)) {
      if (fSlots[hole].Code == Free) return;
    }
    --fCount;
    // The codes after the hole that would no longer be found past it move back into it.
    for (std::size_t place = Next(hole); fSlots[place].Code != Free; place = Next(place)) {
      if (((place - Home(fSlots[place].Code)) & Mask()) >= ((place - hole) & Mask())) {
        fSlots[hole] = fSlots[place];
        hole = place;
      }
    }
    fSlots[hole] = {};
  }
  void Clear() {
    fSlots.reset();
    fSize = fCount = 0;
    fSpare = {};
  }
  /// Makes room for this many codes, so that putting them moves nothing.
  void Reserve(int count) {
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(MinimumSize, 2 * static_cast<std::size_t>(count)));
    if (size > fSize) Rehash(size);
  }

private:
  void Swap(TCardinalHash& other) noexcept {
    std::swap(fSlots, other.fSlots);
    std::swap(fSize, other.fSize);
    std::swap(fCount, other.fCount);
    std::swap(fShift, other.fShift);
    std::swap(fSpare, other.fSpare);
  }

  static constexpr TCode Free = std::numeric_limits<TCode>::max();
  static constexpr std::size_t MinimumSize = 16;
  static constexpr std::size_t HugePage = std::size_t{2} << 20;

  struct TSlot {
    TCode Code = Free;
    T* Object = nullptr;
  };
  struct TSpare {
    bool Used = false;
    T* Object = nullptr;
  };

  struct TRelease {
    void operator()(TSlot* slots) const { std::free(slots); }
  };
  using TSlots = std::unique_ptr<TSlot[], TRelease>;

  static TSlots Allocate(std::size_t size) {
    const std::size_t bytes = size * sizeof(TSlot);
    const bool huge = bytes >= HugePage;
    void* memory =
        huge ? std::aligned_alloc(HugePage, (bytes + HugePage - 1) / HugePage * HugePage) : std::malloc(bytes);
    if (!memory) throw std::bad_alloc();
    if (huge) madvise(memory, bytes, MADV_HUGEPAGE);
    auto* slots = static_cast<TSlot*>(memory);
    std::uninitialized_fill_n(slots, size, TSlot{});
    return TSlots(slots);
  }

  std::size_t Mask() const { return fSize - 1; }
  std::size_t Next(std::size_t place) const { return (place + 1) & Mask(); }
  /// Multiplies by 2^64 divided by the golden ratio and keeps the high bits, which spreads codes that rise in steps.
  std::size_t Home(TCode code) const {
    return static_cast<std::size_t>((std::uint64_t{code} * 0x9E3779B97F4A7C15u) >> fShift);
  }

  void Rehash(std::size_t size) {
    TSlots slots = Allocate(size);
    std::swap(fSlots, slots);
    const std::size_t oldSize = std::exchange(fSize, size);
    fShift = 64 - std::countr_zero(size);
    for (const TSlot& slot : std::span(slots.get(), oldSize)) {
      if (slot.Code == Free) continue;
      std::size_t place = Home(slot.Code);
      while (fSlots[place].Code != Free) place = Next(place);
      fSlots[place] = slot;
    }
  }

  TSlots fSlots;
  std::size_t fSize = 0;  ///< A power of two, or 0.
  std::size_t fCount = 0;
  int fShift = 64;
  TSpare fSpare;
};

}  // namespace salvent
