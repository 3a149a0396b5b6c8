#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace salvent {

/// Memory that the system is asked to back with huge pages, so that reaching a random place in it seldom misses the
/// processor's cache of page addresses.
namespace huge_pages {

inline constexpr std::size_t HugePage = std::size_t{2} << 20;

constexpr std::uintptr_t AlignUp(std::uintptr_t at, std::size_t unit) {
  return (at + unit - 1) / unit * unit;
}

/// The whole huge pages of a range; empty, at its end, where it holds none.
struct TSpan {
  std::uintptr_t Start;
  std::uintptr_t End;
};

/// Asks for huge pages over the whole huge pages of [start, end), and returns them.
inline TSpan Advise(std::uintptr_t start, std::uintptr_t end) {
  const auto hugeStart = std::min(AlignUp(start, HugePage), end);
  const auto hugeEnd = std::max(end / HugePage * HugePage, hugeStart);
  if (hugeEnd > hugeStart) madvise(reinterpret_cast<void*>(hugeStart), hugeEnd - hugeStart, MADV_HUGEPAGE);
  return {hugeStart, hugeEnd};
}

/// Maps zeroed memory of the system's pages; with `huge`, `bytes` is a multiple of HugePage, and the memory starts on
/// a huge page and is backed by huge pages. Throws std::bad_alloc. It stays until Unmap.
inline void* Map(std::size_t bytes, bool huge) {
  const std::size_t slack = huge ? HugePage : 0;
  void* mapped = mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  if (!huge) return mapped;
  const auto at = reinterpret_cast<std::uintptr_t>(mapped);
  const auto start = AlignUp(at, HugePage);
  if (start > at) munmap(mapped, start - at);
  if (at + slack > start) munmap(reinterpret_cast<void*>(start + bytes), at + slack - start);
  Advise(start, start + bytes);
  return reinterpret_cast<void*>(start);
}

inline void Unmap(void* memory, std::size_t bytes) {
  munmap(memory, bytes);
}

}  // namespace huge_pages
}  // namespace salvent
