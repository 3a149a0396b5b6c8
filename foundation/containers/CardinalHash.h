#pragma once

#include <cstdint>

#include <QHash>

namespace salvent {

/// Finds objects, which it doesn't own, by a 32-bit code.
template <class T>
class TCardinalHash {
public:
  int Count() const { return static_cast<int>(fItems.size()); }
  /// Null for an unknown code.
  T* Get(std::uint32_t code) const { return fItems.value(code); }
  void Put(std::uint32_t code, T* data) { fItems.insert(code, data); }
  void Remove(std::uint32_t code) { fItems.remove(code); }
  void Clear() { fItems.clear(); }

private:
  QHash<std::uint32_t, T*> fItems;
};

}  // namespace salvent
