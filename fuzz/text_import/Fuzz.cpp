// Imports the input, from its second byte on, as a delimited text file into a table with a column of each kind, in
// the encoding and with the options that its first byte chooses, and reads back whatever records it took.

#include <cstddef>
#include <cstdint>

#include <QTemporaryDir>

#include "platform/Streams.h"
#include "store/import/VynImport.h"
#include "store/tables/VynTable.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

void Import(std::uint8_t choice, const QByteArray& bytes) {
  static const QTemporaryDir folder;
  static const QString file = folder.filePath("in.txt");
  const TestTable table(
      "CODE char 4 key, PRICE fixed 8, QTY int64, OK bool, DAY date, AT datetime, NAME text 6, S short, W word, "
      "R double, C currency");
  table.Column("PRICE")->SetDecimals(2);
  WriteFile(file, bytes);

  TVynImportOptions options;
  if (choice & 1) options += ioIgnoreWrongColumns;
  if (choice & 2) options += ioIgnoreWrongContent;
  if (choice & 4) options += ioRaiseErrors;
  const TCodePage encoding = choice & 8 ? TCodePage::Windows1251 : TCodePage::Utf8;
  try {
    TVynTextImporter(table.get()).LoadFromFile(file, "data", imNormal, options, nullptr, encoding);
  } catch (const EImportFileError&) {
    // What the caller asked for in place of a message.
  }
  for (const TVynRecord* record : table->Records()) {
    for (const TVynColumn* column : table->Columns()) record->Format(column);
  }
}

}  // namespace
}  // namespace salvent

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  salvent::Import(data[0], QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
  return 0;
}
