#include "simulator/exchange/model/PlainText.h"

#include <stdexcept>

namespace simulator {
namespace {

Value FromText(const Field& field, const std::string& text, const Clock& clock) {
  constexpr std::string_view kToday = "today";
  if (field.type == FieldType::Char || text.empty()) {
    if (text.size() > field.size) throw std::runtime_error("'" + text + "' is too long for " + field.name);
    return text;
  }
  if (field.type == FieldType::Date && text.starts_with(kToday)) {
    return clock.SessionDate(text == kToday ? 0 : std::stoi(text.substr(kToday.size())));
  }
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

void ReadRows(const Block& block, Table& table, const Clock& clock) {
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
      table.Put(FromText(table.Definition().outputs, texts, clock));
    });
  }
}

}  // namespace simulator
