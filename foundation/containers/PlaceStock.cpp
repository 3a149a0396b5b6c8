#include "foundation/containers/PlaceStock.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

#include "foundation/containers/HugePages.h"

#ifdef SALVENT_ADDRESS_SANITIZER
#include <cstdio>
#include <cstdlib>
#include <sanitizer/asan_interface.h>
#endif

namespace salvent {
namespace {

constexpr std::size_t FirstRun = std::size_t{16} << 10;
static_assert(FirstRun >= 2 * TPlaceStock::Largest && huge_pages::HugePage % FirstRun == 0);

#ifdef SALVENT_ADDRESS_SANITIZER
/// Follows each place, so that writing past a place's end is caught as well as reading a freed one.
constexpr std::size_t Gap = TPlaceStock::Alignment;
void Poison(std::uintptr_t at, std::size_t bytes) {
  __asan_poison_memory_region(reinterpret_cast<void*>(at), bytes);
}
void Unpoison(std::uintptr_t at, std::size_t bytes) {
  __asan_unpoison_memory_region(reinterpret_cast<void*>(at), bytes);
}
/// A place that is poisoned at its start, or does not start where its class cuts places, was never made or is freed
/// already: freeing it would hand it out twice.
void CheckFreed(std::uintptr_t at, std::uintptr_t runStart, std::size_t stride) {
  if (!__asan_address_is_poisoned(reinterpret_cast<void*>(at)) && (at - runStart) % stride == 0) return;
  std::fprintf(stderr, "TPlaceStock: %p is freed but is not a place in use\n", reinterpret_cast<void*>(at));
  __asan_describe_address(reinterpret_cast<void*>(at));
  std::abort();
}
#else
constexpr std::size_t Gap = 0;
void Poison(std::uintptr_t /*at*/, std::size_t /*bytes*/) {}
void Unpoison(std::uintptr_t /*at*/, std::size_t /*bytes*/) {}
void CheckFreed(std::uintptr_t /*at*/, std::uintptr_t /*runStart*/, std::size_t /*stride*/) {}
#endif

/// Leaves a place's `size` bytes open and the rest of its `bytes` poisoned, so that writing past the size asked for is
/// caught too; a place of no bytes keeps one open, by which it is known to be in use.
void Open(std::uintptr_t at, std::size_t size, std::size_t bytes) {
  Poison(at, bytes);
  Unpoison(at, std::max<std::size_t>(size, 1));
}

}  // namespace

TPlaceStock& TPlaceStock::Shared() {
  static auto* const stock = new TPlaceStock();
  return *stock;
}

TPlaceStock::~TPlaceStock() {
  for (const TRun& run : fRuns) {
    Unpoison(run.Start, run.End - run.Start);
    huge_pages::Unmap(reinterpret_cast<void*>(run.Start), run.End - run.Start);
  }
}

void* TPlaceStock::New(std::size_t size) {
  if (size > Largest) return ::operator new(size);
  const int index = size == 0 ? 0 : static_cast<int>((size - 1) / Alignment);
  const std::size_t bytes = PlaceBytes(index);
  const std::scoped_lock lock(fMutex);
  TClass& kind = fClasses[index];
  if (void* place = kind.Free) {
    const auto at = reinterpret_cast<std::uintptr_t>(place);
    Unpoison(at, sizeof(void*));
    kind.Free = *static_cast<void**>(place);
    Open(at, size, bytes);
    return place;
  }
  if (kind.End - kind.Next < bytes + Gap) AddRun(index);
  const std::uintptr_t at = kind.Next;
  kind.Next += bytes + Gap;
  Open(at, size, bytes);
  return reinterpret_cast<void*>(at);
}

void TPlaceStock::Free(void* place) noexcept {
  if (!place) return;
  const auto at = reinterpret_cast<std::uintptr_t>(place);
  {
    const std::scoped_lock lock(fMutex);
    const auto after = std::ranges::upper_bound(fRuns, at, {}, &TRun::Start);
    if (after != fRuns.begin() && at < std::prev(after)->End) {
      const int index = std::prev(after)->Class;
      CheckFreed(at, std::prev(after)->Start, PlaceBytes(index) + Gap);
      if constexpr (Quarantine == 0) {
        Release(place, index);
      } else if (fQuarantine.size() < Quarantine) {
        Poison(at, PlaceBytes(index));
        try {
          fQuarantine.reserve(Quarantine);
          fQuarantine.push_back({place, index});
        } catch (const std::bad_alloc&) {
          Unpoison(at, sizeof(void*));
          Release(place, index);
        }
      } else {
        Poison(at, PlaceBytes(index));
        const TFreed oldest = std::exchange(fQuarantine[fOldest], {place, index});
        fOldest = (fOldest + 1) % Quarantine;
        Unpoison(reinterpret_cast<std::uintptr_t>(oldest.Place), sizeof(void*));
        Release(oldest.Place, oldest.Class);
      }
      return;
    }
  }
  ::operator delete(place);
}

void TPlaceStock::Release(void* place, int index) {
  TClass& kind = fClasses[index];
  *static_cast<void**>(place) = kind.Free;
  kind.Free = place;
  Poison(reinterpret_cast<std::uintptr_t>(place), PlaceBytes(index));
}

std::size_t TPlaceStock::Bytes() const {
  const std::scoped_lock lock(fMutex);
  return fBytes;
}

/// The remains of the last run, smaller than a place, are left.
void TPlaceStock::AddRun(int index) {
  TClass& kind = fClasses[index];
  const std::size_t bytes = std::clamp(2 * kind.RunBytes, FirstRun, huge_pages::HugePage);
  fRuns.reserve(fRuns.size() + 1);
  const auto start = reinterpret_cast<std::uintptr_t>(huge_pages::Map(bytes, bytes == huge_pages::HugePage));
  Poison(start, bytes);
  fRuns.insert(std::ranges::upper_bound(fRuns, start, {}, &TRun::Start), {start, start + bytes, index});
  fBytes += bytes;
  kind.Next = start;
  kind.End = start + bytes;
  kind.RunBytes = bytes;
}

}  // namespace salvent
