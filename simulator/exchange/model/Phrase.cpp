#include "simulator/exchange/model/Phrase.h"

#include <algorithm>
#include <cctype>
#include <iterator>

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

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// The length of the group of word forms "{n:day;days}" at `at`, which follows the count that placeholder n gives, or
/// 0.
size_t WordFormsAt(std::string_view text, size_t at) {
  if (at + 3 >= text.size() || text[at] != '{' || text[at + 1] < '1' || text[at + 1] > '9' || text[at + 2] != ':')
    return 0;
  const size_t close = text.find('}', at);
  return close == text.npos ? 0 : close - at + 1;
}

/// The form of a word for the count, among its forms separated by ";": of two, as in English, the first for one alone;
/// of three, as in Russian, the first for 1, 21, 31..., the second for 2-4, 22-24... and the third for the rest, 11-14
/// among them. The count goes by its digits, whatever marks group them.
std::string_view WordForm(std::string_view forms, std::string_view grouped) {
  std::string count;
  std::ranges::copy_if(grouped, std::back_inserter(count), IsDigit);
  std::vector<std::string_view> words;
  for (;;) {
    const size_t mark = forms.find(';');
    words.push_back(forms.substr(0, mark));
    if (mark == forms.npos) break;
    forms.remove_prefix(mark + 1);
  }
  const std::string_view lastTwo =
      count.empty() ? "0" : std::string_view(count).substr(count.size() - std::min<size_t>(count.size(), 2));
  const int tens = lastTwo.size() == 2 ? lastTwo[0] - '0' : 0;
  const int last = lastTwo.back() - '0';
  size_t index = 0;
  if (words.size() < 3) {
    index = count == "1" ? 0 : words.size() - 1;
  } else {
    index = tens == 1 || last == 0 || last >= 5 ? 2 : last == 1 ? 0 : 1;
  }
  return words[std::min(index, words.size() - 1)];
}

}  // namespace

std::string NumberMarks::Written(std::string_view amount) const {
  const size_t start = amount.starts_with('-') ? 1 : 0;
  const size_t point = std::min(amount.find('.'), amount.size());
  const std::string_view whole = amount.substr(start, point - start);
  const std::string_view fraction = amount.substr(std::min(point + 1, amount.size()));
  const bool number = !whole.empty() && std::ranges::all_of(whole, IsDigit) && std::ranges::all_of(fraction, IsDigit) &&
                      (point == amount.size() || !fraction.empty());
  if (!number) return std::string(amount);
  std::string text(amount.substr(0, start));
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) text += group;
    text += whole[i];
  }
  return point == amount.size() ? text : text + decimal + std::string(fraction);
}

std::string NumberMarks::Read(std::string_view text) const {
  std::string amount(text.starts_with('-') ? "-" : "");
  text.remove_prefix(amount.size());
  const size_t point = text.find(decimal);
  std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == text.npos ? std::string_view() : text.substr(point + decimal.size());
  if (point != text.npos && (fraction.empty() || !std::ranges::all_of(fraction, IsDigit))) return {};
  // Groups of three digits after a first of one to three: a longer run of digits is a number that identifies.
  for (size_t group = 0;; ++group) {
    const size_t mark = whole.find(this->group);
    const std::string_view digits = whole.substr(0, mark);
    const bool fits = group == 0 ? !digits.empty() && digits.size() <= 3 : digits.size() == 3;
    if (!fits || !std::ranges::all_of(digits, IsDigit)) return {};
    amount += digits;
    if (mark == whole.npos) break;
    whole.remove_prefix(mark + this->group.size());
  }
  return point == text.npos ? amount : amount + '.' + std::string(fraction);
}

std::string Phrase::Text() const {
  return Text([](const std::string& pattern) -> const std::string& { return pattern; });
}

std::string Phrase::Text(const std::function<const std::string&(const std::string&)>& translate,
                         const NumberMarks& marks) const {
  if (amount_) return marks.Written(pattern_);
  if (verbatim_) return pattern_;
  const std::string& pattern = translate(pattern_);
  std::string text;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (const size_t length = WordFormsAt(pattern, i)) {
      const size_t counted = pattern[i + 1] - '1';
      const std::string count =
          counted < arguments_.size() ? arguments_[counted].Text(translate, marks) : std::string();
      text += WordForm(std::string_view(pattern).substr(i + 3, length - 4), count);
      i += length - 1;
      continue;
    }
    const int number = PlaceholderAt(pattern, i);
    if (number == 0) {
      text += pattern[i];
      continue;
    }
    if (static_cast<size_t>(number) <= arguments_.size()) text += arguments_[number - 1].Text(translate, marks);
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
