#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SALVENT_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(SALVENT_ADDRESS_SANITIZER)
#define SALVENT_ADDRESS_SANITIZER
#endif

namespace salvent {

/// Places for objects of many sizes that are made in great numbers and reached at random, such as the rows of tables;
/// any thread may make and free them. Each size class, in steps of Alignment up to Largest, cuts its places from runs
/// of its own; those start at a few pages and double up to huge pages, which are then taken one by one, so that a
/// class with few places holds little memory and one with many seldom misses the processor's cache of page addresses.
/// A freed place waits for the next of its class: the runs are never given back, and a larger place comes from the
/// heap. Under the address sanitizer a free place, the bytes of a place past the size asked for and the gap that then
/// follows each place are poisoned, the places freed last are made again only once Quarantine others have been freed
/// after them, and freeing what is not a place in use stops the process. The leak checker neither tracks nor reads the
/// runs: a place never freed is not reported, and what only a place points to counts as lost while that place lives.
class TPlaceStock {
public:
  static constexpr std::size_t Alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
  static constexpr std::size_t Largest = 2048;
#ifdef SALVENT_ADDRESS_SANITIZER
  static constexpr std::size_t Quarantine = 1024;
#else
  static constexpr std::size_t Quarantine = 0;
#endif

  /// The process's stock; it is never destroyed, so that places may be freed until the process ends.
  static TPlaceStock& Shared();

  TPlaceStock() = default;
  TPlaceStock(const TPlaceStock&) = delete;
  TPlaceStock& operator=(const TPlaceStock&) = delete;
  /// Unmaps the runs: every place must have been freed.
  ~TPlaceStock();

  /// A place of at least `size` bytes, aligned to Alignment. Throws std::bad_alloc.
  void* New(std::size_t size);
  /// Frees a place made by New; null does nothing.
  void Free(void* place) noexcept;

  /// The bytes of the runs.
  std::size_t Bytes() const;

private:
  struct TRun {
    std::uintptr_t Start;
    std::uintptr_t End;
    int Class;
  };
  struct TClass {
    void* Free = nullptr;  ///< The last place freed, which holds the previous one.
    std::uintptr_t Next = 0;
    std::uintptr_t End = 0;
    std::size_t RunBytes = 0;  ///< Of the last run.
  };

  struct TFreed {
    void* Place;
    int Class;
  };

  static std::size_t PlaceBytes(int index) { return (static_cast<std::size_t>(index) + 1) * Alignment; }
  void AddRun(int index);
  /// Puts a place among those its class makes again.
  void Release(void* place, int index);

  mutable std::mutex fMutex;
  std::array<TClass, Largest / Alignment> fClasses;
  std::vector<TRun> fRuns;  ///< Rising.
  std::size_t fBytes = 0;
  std::vector<TFreed> fQuarantine;  ///< A ring of Quarantine places; its oldest is at fOldest.
  std::size_t fOldest = 0;
};

}  // namespace salvent
