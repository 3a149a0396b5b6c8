#include "libvandrel/log/TableDump.h"

#include <functional>
#include <utility>
#include <vector>

#include "libvandrel/common/ByteOrder.h"
#include "libvandrel/common/ExtUtils.h"
#include "libvandrel/common/vandrel.h"

namespace vandrel {
namespace {

constexpr size_t MaxPieceSize = 1 << 20;

using TSink = std::function<void(std::string_view)>;

std::string FieldNumbers(std::string_view numbers) {
  if (numbers.empty()) return "all";
  std::vector<std::string> texts;
  for (const char number : numbers) texts.push_back(std::to_string(static_cast<uint8_t>(number)));
  return Join(texts, ",");
}

/// Takes one row off the data; false when it doesn't fit.
bool DumpRow(std::string_view& data, int logLevel, const TSink& write) {
  const auto row = Load<TQELRow>(data);
  const size_t size = sizeof row + row.FldCount + static_cast<size_t>(row.RowLen);
  if (row.RowLen < 0 || size > data.size()) return false;
  if (logLevel >= LogData) {
    write(Format("\n\t<%s>", data.substr(sizeof row + row.FldCount, row.RowLen)));
    if (logLevel >= LogFields) write(" flds: " + FieldNumbers(data.substr(sizeof row, row.FldCount)));
  }
  data.remove_prefix(size);
  return true;
}

/// Takes one table off the data, and all the rest after a row that doesn't fit.
void DumpTable(std::string_view& data, int logLevel, const TSink& write) {
  const auto table = Load<TQELTable>(data);
  data.remove_prefix(sizeof table);
  write(Format("\tTable(Ref: 0x%x; RowCount: %d; ", table.Ref, table.RowCount));
  for (int32_t row = 0; row < table.RowCount && !data.empty(); ++row) {
    if (!DumpRow(data, logLevel, write)) data = {};
  }
  write(logLevel >= LogData ? ")" : "...)");
}

}  // namespace

void ParseQELTable(std::string_view data, TKavrLogFile& log) {
  if (data.size() < sizeof(TQELTable)) return;
  std::string piece;
  DumpTable(data, log.Level(), [&](std::string_view text) {
    piece += text;
    if (piece.size() > MaxPieceSize) log.LogCustom(std::exchange(piece, {}), false, false);
  });
  log.LogCustom(piece + ')', /*writePrefix=*/false, /*lineBreak=*/true);
}

std::string ParseQELTables(std::string_view data, int logLevel) {
  std::string dump;
  int32_t count = Load<TQELTables>(data).TblCount;
  data.remove_prefix(std::min(data.size(), sizeof(TQELTables)));
  for (; count > 0 && data.size() >= sizeof(TQELTable); --count) {
    dump += '\n';
    DumpTable(data, logLevel, [&dump](std::string_view text) { dump += text; });
  }
  return dump.empty() ? "<>" : dump;
}

}  // namespace vandrel
