#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/containers/HugePages.h"

namespace salvent {

/// Makes and frees the blocks of a container that may grow large. The first blocks come from the heap one by one.
/// Once those in use fill a sixteenth of a run, the next are cut from runs of `RunBytes` that the system is asked to
/// back with huge pages, so that reaching a random block seldom misses the processor's cache of page addresses. A
/// freed block of a run waits for the next block to be made; the runs go back to the heap when the stock is cleared.
template <class TBlock, std::size_t RunBytes = std::size_t{8} << 20>
class TBlockStock {
public:
  TBlockStock() = default;
  TBlockStock(const TBlockStock&) = delete;
  TBlockStock& operator=(const TBlockStock&) = delete;
  ~TBlockStock() { Clear(); }

  TBlock* New() {
    if (fFree.empty() && fInUse < SingleLimit) {
      auto* block = new TBlock();
      ++fInUse;
      return block;
    }
    if (fFree.empty()) Cut();
    void* place = fFree.back();
    auto* block = new (place) TBlock();
    fFree.pop_back();
    ++fInUse;
    return block;
  }

  void Free(TBlock* block) {
    --fInUse;
    if (!InRun(block)) {
      delete block;
      return;
    }
    block->~TBlock();
    try {
      fFree.push_back(block);
    } catch (const std::bad_alloc&) {
      // The place is lost until the stock is cleared.
    }
  }

  /// Returns the runs; every block must have been freed.
  void Clear() {
    for (void* run : fRuns) std::free(run);
    fRuns.clear();
    fFree.clear();
    fInUse = 0;
  }

private:
  static constexpr std::size_t CacheLine = 64;
  /// A block starts on a cache line, so that reading it fetches no line that it merely shares.
  static constexpr std::size_t Stride = (sizeof(TBlock) + CacheLine - 1) / CacheLine * CacheLine;
  static constexpr std::size_t SingleLimit = std::max<std::size_t>(RunBytes / 16 / Stride, 1);
  static_assert(alignof(TBlock) <= CacheLine && Stride <= RunBytes / 2);

  bool InRun(const TBlock* block) const {
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    return std::ranges::any_of(fRuns, [=](void* run) {
      const auto start = reinterpret_cast<std::uintptr_t>(run);
      return at >= start && at < start + RunBytes;
    });
  }

  /// Adds a run's places to the free ones. They are taken from the back: first those in the run's whole huge pages,
  /// in rising order, then the others.
  void Cut() {
    void* run = std::malloc(RunBytes);
    if (!run) throw std::bad_alloc();
    try {
      fRuns.push_back(run);
    } catch (...) {
      std::free(run);
      throw;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(run);
    const auto end = start + RunBytes;
    // A run may hold no whole huge page.
    const auto [hugeStart, hugeEnd] = huge_pages::Advise(start, end);
    AddPlaces(hugeEnd, end);
    AddPlaces(start, hugeStart);
    const auto huge = static_cast<std::ptrdiff_t>(fFree.size());
    AddPlaces(hugeStart, hugeEnd);
    std::reverse(fFree.begin() + huge, fFree.end());
  }

  void AddPlaces(std::uintptr_t from, std::uintptr_t to) {
    for (auto at = huge_pages::AlignUp(from, CacheLine); at + Stride <= to; at += Stride)
      fFree.push_back(reinterpret_cast<void*>(at));
  }

  std::vector<void*> fRuns;
  std::vector<void*> fFree;
  std::size_t fInUse = 0;
};

}  // namespace salvent
