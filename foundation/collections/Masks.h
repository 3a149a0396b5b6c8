#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace salvent {

enum class TMaskMode { mmAnyBitSet, mmAllBitsSet, mmNoneBitSet };
using enum TMaskMode;

/// A condition on the bits of a flag word.
struct TMask {
  bool Match(std::int64_t word) const;
  bool operator==(const TMask&) const = default;

  std::int64_t Flags = 0;
  TMaskMode Mode = mmAnyBitSet;
};

/// Conditions that a flag word must all pass, such as those by which a dialog accepts a board's order methods.
class TMasks {
public:
  const std::vector<TMask>& Items() const { return fItems; }
  int Count() const { return static_cast<int>(fItems.size()); }

  void Add(std::int64_t flags, TMaskMode mode);
  void SetItems(std::vector<TMask> items);
  void Clear() { SetItems({}); }

  /// Without any mask nothing matches.
  bool Match(std::int64_t word) const;

  /// Called once for each change.
  std::function<void()> OnUpdate;

private:
  std::vector<TMask> fItems;
};

}  // namespace salvent
