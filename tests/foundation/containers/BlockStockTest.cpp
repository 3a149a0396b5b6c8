#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "foundation/containers/BlockStock.h"

namespace salvent {
namespace {

using Block = std::array<std::uint32_t, 1000>;

/// Makes blocks well past the first that come from the heap, across several runs, frees some and makes more, and
/// checks that each block keeps what was written into it and shares no byte with another.
template <std::size_t RunBytes>
void CheckBlocksOfRunsOf() {
  TBlockStock<Block, RunBytes> stock;
  std::map<std::uintptr_t, std::pair<Block*, std::uint32_t>> blocks;
  std::uint32_t next = 0;
  const auto make = [&](int count) {
    for (int made = 0; made < count; ++made) {
      Block* block = stock.New();
      block->fill(next);
      ASSERT_TRUE(blocks.emplace(reinterpret_cast<std::uintptr_t>(block), std::pair(block, next++)).second);
    }
  };

  make(3 * RunBytes / sizeof(Block));
  int index = 0;
  std::erase_if(blocks, [&](const auto& item) {
    if (index++ % 3 != 0) return false;
    stock.Free(item.second.first);
    return true;
  });
  make(RunBytes / sizeof(Block));

  std::uintptr_t end = 0;
  for (const auto& [at, made] : blocks) {
    ASSERT_GE(at, end);
    end = at + sizeof(Block);
    const auto [block, number] = made;
    ASSERT_TRUE(std::ranges::all_of(*block, [=](std::uint32_t item) { return item == number; }));
  }
  for (const auto& [at, made] : blocks) stock.Free(made.first);
  stock.Clear();
}

TEST(BlockStock, KeepsEachBlockApartInRunsWithOrWithoutWholeHugePages) {
  CheckBlocksOfRunsOf<std::size_t{1} << 20>();
  CheckBlocksOfRunsOf<std::size_t{6} << 20>();
}

}  // namespace
}  // namespace salvent
