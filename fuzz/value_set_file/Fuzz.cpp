// Loads the input, from its second byte on, as the file of one of the value sets that come from a user's file, which
// its first byte chooses, as choosing the file or a logon that loads it again does: whatever the file holds, the
// terminal must go on, and each row loaded must be a line of the file, with nothing of it cut off.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <QCoreApplication>

#include "fuzz/support/ChosenFile.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FormatSettings.h"
#include "platform/Streams.h"
#include "platform/Text.h"
#include "settings/valuesets/ExternalValueSet.h"
#include "settings/valuesets/ValueSets.h"
#include "store/VynData.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/store/support/TestTable.h"
#include "tests/support/Sandbox.h"

namespace salvent {
namespace {

/// The tables that the practice market gives the sets and those that they look up, with a few rows.
struct TValueSetTables {
  TVynStore store{"TE"};
  TestTable boards{store, "BOARDS", "BOARDID key", {{"SPOT"}, {"CETS"}}};
  TestTable firms{store, "FIRMS", "FIRMID key", {{"F1"}, {"F2"}}};
  TestTable accounts{store, "TRDACC", "FIRMID key, TRDACCID key", {{"F1", "ACC"}}};
  TestTable clients{store, "CLIENTCODES", "CLIENTCODE key", {{"C1"}, {"123456789012"}}};
  TestTable brokerRefs{store, "SYS_BROKERREFS",
                       "SECBOARD char 4, ACCOUNT char 12, CLIENTCODE char 12, REFERENCE char 14"};
  TestTable matchRefs{store, "SYS_MATCHREFS", "SECBOARD char 4, MATCHREF char 10"};
  TestTable counterparties{store, "SYS_CPTRDACC", "SECBOARD char 4, FIRMID char 12, ACCOUNT char 12"};
};

const TValueSetInfo Sets[] = {
    {.id = vstBrokerRefs, .table = "SYS_BROKERREFS"},
    {.id = vstMatchRefs, .table = "SYS_MATCHREFS"},
    {.id = vstCpTrdAccs, .table = "SYS_CPTRDACC"},
};

void Load(const TValueSetInfo& info, const QByteArray& content) {
  static const test::Sandbox sandbox;
  static const QString file = QString::fromStdString((test::NewFolder() / "set.txt").string());
  static TValueSetTables& tables = *new TValueSetTables;
  ScriptedPrompts prompts;
  // A user who takes the first unknown client and refuses the next.
  prompts.Answers = {mrYes, mrNo};
  WriteFile(file, content);
  const TExternalValueSet set(info);
  try {
    set.LoadFromFile(nullptr, file, tables.store);
  } catch (const Exception&) {
    return;  // A file that can't be read leaves the set as it was, and says why.
  }
  const QStringList lines = SplitLines(DecodeText(content));
  TVynTable& table = *tables.store.Tables().GetTable(info.table);
  for (const TVynRecord* row : table.Records()) {
    QStringList values;
    for (const TVynColumn* column : table.Columns()) values << row->AsString(column);
    const QString tabbed = values.join('\t');
    // The short layout of broker references: reference, client code and account, with no board.
    const QString shortLayout = info.id == vstBrokerRefs && values[0].isEmpty()
                                    ? QStringList{values[3], values[2], values[1]}.join('\t')
                                    : QString();
    const auto listed = [&](const QString& line) {
      for (const QString& fields : {line, QString(line).replace(RegionalFormatSettings().ListSeparator, '\t')}) {
        if (fields == tabbed || (!shortLayout.isEmpty() && fields == shortLayout)) return true;
      }
      return false;
    };
    if (std::ranges::none_of(lines, listed)) {
      std::fprintf(stderr, "A row that is no line of the file: %s\n", qPrintable(tabbed));
      std::abort();
    }
  }
}

}  // namespace
}  // namespace salvent

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  new QCoreApplication(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (const auto file = test::ChosenFile(salvent::Sets, data, size)) salvent::Load(file->first, file->second);
  return 0;
}
