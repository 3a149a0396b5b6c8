#include "simulator/exchange/model/PlainText.h"

#include <optional>
#include <stdexcept>

namespace simulator {
namespace {

constexpr std::string_view kToday = "today";

/// The days after today that a date written as "today" or "today+n" stands for.
std::optional<int> DaysFromToday(const Field& field, const std::string& text) {
  if (field.type != FieldType::Date || !text.starts_with(kToday)) return std::nullopt;
  return text == kToday ? 0 : std::stoi(text.substr(kToday.size()));
}

Value FromText(const Field& field, const std::string& text, const Clock& clock) {
  if (field.type == FieldType::Char || text.empty()) {
    if (text.size() > field.size) throw std::runtime_error("'" + text + "' is too long for " + field.name);
    return text;
  }
  if (const auto days = DaysFromToday(field, text)) return clock.SessionDate(*days);
  if (text.starts_with("0x")) return std::stoll(text, nullptr, 16);
  if (const auto number = Decimal::Parse(text)) return *number;
  throw std::runtime_error("'" + text + "' is no number for " + field.name);
}

}  // namespace

Record FromText(const std::vector<Field>& fields, const TextRecord& texts, const Clock& clock) {
  Record record;
  for (const auto& [name, text] : texts) {
    const Field* field = FindNamed(fields, name);
    if (!field) throw std::runtime_error("there is no field " + name);
    record.Put(name, FromText(*field, text, clock));
  }
  return record;
}

TextRecord ToText(const Record& record) {
  TextRecord texts;
  for (const auto& [name, value] : record) texts[name] = value.Text();
  return texts;
}

TextRecord ToText(const Table& table, const Row& row) {
  TextRecord texts;
  for (const Field& field : table.Definition().outputs) texts[field.name] = row[field.name].Text();
  return texts;
}

std::vector<DayCell> ReadRows(const Block& block, Table& table, const Clock& clock) {
  std::vector<DayCell> cells;
  std::vector<std::string> columns;
  TextRecord texts;
  for (size_t i = 1; i < block.head.words.size(); ++i) {
    const std::string& word = block.head.words[i].text;
    if (const size_t equals = word.find('='); equals != word.npos) {
      const std::string value = word.substr(equals + 1);
      texts[word.substr(0, equals)] = value == "-" ? "" : value;
    }
  }
  for (const Line& line : block.body) {
    line.Read([&](const std::vector<Word>& words) {
      if (columns.empty()) {
        for (const Word& word : words) columns.push_back(word.text);
        return;
      }
      if (words.size() != columns.size())
        throw std::runtime_error("expected " + std::to_string(columns.size()) + " values");
      for (size_t i = 0; i < words.size(); ++i) texts[columns[i]] = words[i].text == "-" ? "" : words[i].text;
      Row& row = table.Put(FromText(table.Definition().outputs, texts, clock));
      for (const auto& [name, text] : texts) {
        // A row's key can't change, so a date in it stays that of the first day.
        const Field& field = *FindNamed(table.Definition().outputs, name);
        if (const auto days = DaysFromToday(field, text); days && !field.key) cells.push_back({&row, name, *days});
      }
    });
  }
  return cells;
}

}  // namespace simulator
