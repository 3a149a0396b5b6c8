#include "simulator/exchange/model/Value.h"

#include <algorithm>

namespace simulator {

Value::Value(std::string text) {
  if (!text.empty()) content_ = std::move(text);
}

std::string Value::Text() const {
  if (IsNull()) return {};
  return IsNumber() ? Number().Text() : std::get<std::string>(content_);
}

const Value& Record::operator[](std::string_view name) const {
  static const Value kNull;
  const auto found = std::ranges::find(entries_, name, &Entry::first);
  return found == entries_.end() ? kNull : found->second;
}

void Record::Put(const std::string& name, Value value) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.first == name; });
  entries_.emplace_back(name, std::move(value));
}

}  // namespace simulator
