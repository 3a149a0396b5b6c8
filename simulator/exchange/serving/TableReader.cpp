#include "simulator/exchange/serving/TableReader.h"

#include <sstream>
#include <utility>

#include "simulator/exchange/serving/FieldText.h"

namespace simulator {

Bookmark Bookmark::FromCookie(const std::string& cookie) {
  Bookmark bookmark;
  std::istringstream text(cookie);
  unsigned table = 0;
  if (!(text >> table >> bookmark.known >> bookmark.passStart >> bookmark.nextRow) || text.get() != ':' ||
      table > UINT8_MAX) {
    Refuse(Code::BadParameter, "Invalid table cookie"_said);
  }
  bookmark.table = static_cast<uint8_t>(table);
  std::getline(text, bookmark.params, '\0');
  return bookmark;
}

std::string Bookmark::Cookie() const {
  return std::to_string(table) + " " + std::to_string(known) + " " + std::to_string(passStart) + " " +
         std::to_string(nextRow) + ":" + params;
}

Rows TableReader::Read(Bookmark& bookmark, size_t pageBytes) {
  if (const Market::Query* query = market_.QueryOf(table_)) return ReadComputed(*query, bookmark);
  const Table& table = market_[table_.name];
  if (table_.clearOnUpdate || !table_.updateable) return ReadWhole(table);
  return ReadChanges(table, bookmark, pageBytes);
}

Rows TableReader::ReadChanges(const Table& table, Bookmark& bookmark, size_t pageBytes) {
  Rows rows;
  if (bookmark.known == table.CurrentVersion()) return rows;
  if (bookmark.nextRow == 0) bookmark.passStart = table.CurrentVersion();
  // Only the rows changed since the client's version are visited, in the order of the rows, and a full page ends
  // after the same row as a walk over every row would: a pass goes on from the row after it.
  for (const size_t place : table.ChangedSince(bookmark.known, bookmark.nextRow)) {
    if (rows.bytes.size() >= pageBytes) return rows;
    bookmark.nextRow = place + 1;
    Add(rows, table, table.Rows()[place], bookmark.known);
  }
  if (rows.bytes.size() >= pageBytes && bookmark.nextRow < table.Rows().size()) return rows;
  bookmark.known = bookmark.passStart;
  bookmark.nextRow = 0;
  return rows;
}

Rows TableReader::ReadWhole(const Table& table) {
  Rows rows;
  for (const Row& row : table.Rows()) Add(rows, table, row, 0);
  return rows;
}

Rows TableReader::ReadComputed(const Market::Query& query, Bookmark& bookmark) {
  Table result(table_);
  query(market_, call_, result);
  Rows rows = ReadWhole(result);
  if (table_.orderBook && rows.count == 0) {
    // A row of just the board and the code announces an empty book.
    const auto& fields = table_.outputs;
    rows.Add(EncodeField(fields[0], call_[fields[0].name], 0) + EncodeField(fields[1], call_[fields[1].name], 0),
             {"\0\1", 2});
  }
  const Version hash = std::hash<std::string>()(rows.bytes);
  const bool unchanged = std::exchange(bookmark.known, hash) == hash;
  return unchanged && (table_.orderBook || !table_.clearOnUpdate) ? Rows() : rows;
}

void TableReader::Add(Rows& rows, const Table& table, const Row& row, Version known) {
  if (!market_.Shows(table_, row, call_)) return;
  if (!boards_.empty() && table.Has("SECBOARD") && !boards_.contains(row["SECBOARD"].Text())) return;

  const bool whole = row.Created() > known;
  const int priceDecimals = PriceDecimals(table, row);
  std::string data;
  std::string numbers;
  bool news = whole;
  int number = 0;
  for (size_t i = 0; i < table_.outputs.size(); ++i) {
    const Field& field = table_.outputs[i];
    if (field.secret) continue;
    const bool changed = row.Changed(i) > known;
    if (whole || changed || field.key) {
      const Value value = market_.Served(table_, row, call_, field.name, row.At(i));
      const Schema& schema = market_.Interface();
      data += value.IsNull() || !(field.said || field.phrased) ? EncodeField(field, value, priceDecimals)
              : field.said ? EncodeField(field, schema.Say(language_, value.Text()), 0)
                           : EncodeField(field, schema.SayMade(language_, value.Text()), 0);
      numbers += static_cast<char>(number);
    }
    news |= changed;
    ++number;
  }
  if (news) rows.Add(data, whole ? "" : numbers);
}

int TableReader::PriceDecimals(const Table& table, const Row& row) {
  const Row* source = &row;
  if (!table.Has("DECIMALS")) {
    const bool namesSecurity = table.Has("SECBOARD") && table.Has("SECCODE");
    // The request-for-stream system lists instruments of its own.
    const char* securities = table.Definition().system == System::Rfs ? "RFS_SECURITIES" : "SECURITIES";
    source = namesSecurity ? market_[securities].Find({row["SECBOARD"], row["SECCODE"]}) : nullptr;
  }
  return source ? static_cast<int>((*source)["DECIMALS"].Int()) : 0;
}

}  // namespace simulator
