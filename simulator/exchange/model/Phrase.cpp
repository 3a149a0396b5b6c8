#include "simulator/exchange/model/Phrase.h"

#include <cctype>

namespace simulator {
namespace {

std::set<std::string>& AllPatterns() {
  static std::set<std::string> patterns;
  return patterns;
}

/// The number of the placeholder "{n}" at `at`, or 0.
int PlaceholderAt(std::string_view text, size_t at) {
  const bool placeholder =
      at + 2 < text.size() && text[at] == '{' && text[at + 2] == '}' && text[at + 1] >= '1' && text[at + 1] <= '9';
  return placeholder ? text[at + 1] - '0' : 0;
}

}  // namespace

std::string Phrase::Text() const {
  return Text([](const std::string& pattern) -> const std::string& { return pattern; });
}

std::string Phrase::Text(const std::function<const std::string&(const std::string&)>& translate) const {
  if (verbatim_) return pattern_;
  const std::string& pattern = translate(pattern_);
  std::string text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const int number = PlaceholderAt(pattern, i);
    if (number == 0) {
      text += pattern[i];
      continue;
    }
    if (static_cast<size_t>(number) <= arguments_.size()) text += arguments_[number - 1].Text(translate);
    i += 2;
  }
  return text;
}

const std::set<std::string>& Phrase::Patterns() {
  return AllPatterns();
}

bool Phrase::Register(std::string_view pattern) {
  AllPatterns().emplace(pattern);
  return true;
}

std::vector<int> Phrase::Placeholders(std::string_view pattern) {
  std::set<int> numbers;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (const int number = PlaceholderAt(pattern, i)) numbers.insert(number);
  }
  return {numbers.begin(), numbers.end()};
}

}  // namespace simulator
