#include "tests/simulator/exchange/support/ExchangeRows.h"

namespace simulator {

TextRecord With(TextRecord values, TextRecord changes) {
  changes.merge(values);
  return changes;
}

std::vector<std::string> Show(Exchange& exchange, const char* table, const std::vector<std::string>& fields,
                              const TextRecord& where) {
  std::vector<std::string> lines;
  for (const TextRecord& row : exchange.Select(table, where)) {
    std::string& line = lines.emplace_back();
    for (const std::string& field : fields) line += (&field == fields.data() ? "" : " ") + row.at(field);
  }
  return lines;
}

}  // namespace simulator
