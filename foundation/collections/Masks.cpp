#include "foundation/collections/Masks.h"

#include <algorithm>
#include <utility>

namespace salvent {

bool TMask::Match(std::int64_t word) const {
  const std::int64_t common = word & Flags;
  switch (Mode) {
    case mmAnyBitSet: return common != 0;
    case mmAllBitsSet: return common == Flags;
    case mmNoneBitSet: return common == 0;
  }
  return true;
}

void TMasks::Add(std::int64_t flags, TMaskMode mode) {
  fItems.push_back({flags, mode});
  if (OnUpdate) OnUpdate();
}

void TMasks::SetItems(std::vector<TMask> items) {
  if (items == fItems) return;
  fItems = std::move(items);
  if (OnUpdate) OnUpdate();
}

bool TMasks::Match(std::int64_t word) const {
  return !fItems.empty() && std::ranges::all_of(fItems, [&](const TMask& mask) { return mask.Match(word); });
}

}  // namespace salvent
