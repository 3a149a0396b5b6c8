#include "settings/valuesets/ValueSetFileLoader.h"

#include <utility>
#include <vector>

#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "platform/CodePages.h"
#include "platform/Streams.h"
#include "platform/Text.h"
#include "store/VynData.h"

namespace salvent {
namespace {

constexpr char Section[] = "ValueSetConsts";
constexpr TText NumOfColsMismatch{Section, "NumOfColsMismatch", "Invalid number of columns (%d), must be %d"};
constexpr TText InvalidRef{Section, "InvalidRef", "Invalid value of %s column: %s"};
constexpr TText InvalidLength{Section, "InvalidLength", "Too large length of %s column (%d), max length %d"};
constexpr TText LineLoadError{Section, "LineLoadError", "Line"};
constexpr TText BadClientCodeQ{Section, "BadClientCodeQ", "Load invalid client code?"};
constexpr TText BadClientCodeM{
    Section, "BadClientCodeM",
    R"(Error loading broker references file "%s", line %d: client code "%s" is not defined in trading system.)"};

constexpr int MaxReportedLines = 10;

constexpr int BoardColumn = 0;
constexpr int FirmColumn = 1;
constexpr int AccountColumn = 1;
constexpr int ClientColumn = 2;
constexpr int ReferenceColumn = 3;

void CheckLength(const QString& caption, const QString& value, int maximum) {
  if (value.size() > maximum) throw Exception(InvalidLength(caption, value.size(), maximum));
}

/// Whether the column keeps the value unchanged, rather than make the set hold another one.
bool KeepsWhole(const TVynColumn& column, const QString& value) {
  // An 8-bit column keeps a character outside its code page as "?", and its text ends at a zero.
  return !VynAnsiTypes.Has(column.DataType()) || (!value.contains(QChar(0)) && FromAnsi(ToAnsi(value)) == value);
}

}  // namespace

TValueSetFileLoader::TValueSetFileLoader(const TValueSetInfo& set, TVynStore& store, QObject* form, QString fileName)
    : fSet(set), fStore(store), fForm(form), fFileName(std::move(fileName)) {}

TValueSetLoadResult TValueSetFileLoader::Load() {
  // Whatever can fail for the whole file does so before the old rows go.
  Table("BOARDS");
  const QStringList lines = SplitLines(DecodeText(ReadFile(fFileName)));
  Table(fSet.table).Clear();

  TValueSetLoadResult result;
  int failures = 0;
  for (const QString& line : lines) {
    ++fLineNumber;
    if (line.isEmpty()) continue;
    ++result.LinesRead;
    try {
      LoadLine(line);
    } catch (const Exception& error) {
      if (++failures <= MaxReportedLines)
        result.Errors += Format("%s %d: %s\r\n", LineLoadError(), fLineNumber, error.Message());
      if (failures == MaxReportedLines + 1) result.Errors += "...\r\n";
    }
  }
  Table(fSet.table).SetModified(false);
  return result;
}

TVynTable& TValueSetFileLoader::Table(const QString& name) const {
  return *fStore.Tables().GetTable(name);
}

QString TValueSetFileLoader::Caption(int column) const {
  return Table(fSet.table).Columns()[column]->DisplayLabel();
}

bool TValueSetFileLoader::Lists(const QString& table, const QString& column, const QString& value) const {
  return Table(table).GetDefaultView()->Find({value}, column) >= 0;
}

void TValueSetFileLoader::LoadLine(const QString& line) {
  const QStringList values = SplitLine(line);
  const QString& board = values[BoardColumn];
  CheckReference(board.isEmpty() || Table("BOARDS").Records().Find({board}), values, BoardColumn);
  if (fSet.id == vstBrokerRefs) CheckBrokerRef(values);
  if (fSet.id == vstCpTrdAccs)
    CheckReference(Table("FIRMS").Records().Find({values.value(FirmColumn)}), values, FirmColumn);
  CheckKept(values);
  // The question comes last, so that it is never asked about a line that couldn't be kept anyway.
  const QString client = values.value(ClientColumn);
  if (fSet.id == vstBrokerRefs && !Lists("CLIENTCODES", "CLIENTCODE", client))
    CheckReference(AcceptsUnknownClient(client), values, ClientColumn);
  Table(fSet.table).Insert(std::vector<Variant>(values.begin(), values.end()));
}

void TValueSetFileLoader::CheckKept(const QStringList& values) const {
  const TVynColumnList& columns = Table(fSet.table).Columns();
  for (int column = 0; column < values.size(); ++column)
    CheckReference(KeepsWhole(*columns[column], values[column]), values, column);
}

QStringList TValueSetFileLoader::SplitLine(const QString& line) {
  if (!fSeparator) fSeparator = line.contains('\t') ? QChar('\t') : RegionalFormatSettings().ListSeparator;
  const QStringList fields = line.split(*fSeparator);
  const int columns = Table(fSet.table).Columns().Count();
  const bool lacksBoard = fSet.id == vstBrokerRefs && fields.size() == columns - 1;
  if (!fPlvCompatibility && (lacksBoard || fields.size() == columns)) fPlvCompatibility = lacksBoard;

  if (fPlvCompatibility == true && lacksBoard) return {"", fields.value(2), fields.value(1), fields.value(0)};
  if (fields.size() != columns) throw Exception(NumOfColsMismatch(fields.size(), columns));
  if (fPlvCompatibility == true) throw Exception(NumOfColsMismatch(columns, columns - 1));
  return fields;
}

void TValueSetFileLoader::CheckReference(bool found, const QStringList& values, int column) const {
  if (!found) throw Exception(InvalidRef(Caption(column), values.value(column)));
}

void TValueSetFileLoader::CheckBrokerRef(const QStringList& values) {
  const QString client = values.value(ClientColumn);
  const QString reference = values.value(ReferenceColumn);
  CheckReference(Lists("TRDACC", "TRDACCID", values.value(AccountColumn)), values, AccountColumn);
  CheckLength(Caption(ClientColumn), client, 12);
  CheckLength(Caption(ReferenceColumn), reference, 14);
  CheckLength(Caption(ClientColumn) + " + " + Caption(ReferenceColumn), client + reference, 19);
}

bool TValueSetFileLoader::AcceptsUnknownClient(const QString& clientCode) {
  if (fDontAskAgain) return fAcceptUnknownClient;
  const TModalResult answer = UserPrompts().Show({.kind = mtConfirmation,
                                                  .message = BadClientCodeQ(),
                                                  .content = BadClientCodeM(fFileName, fLineNumber, clientCode),
                                                  .buttons = {mrYes, mrNo},
                                                  .activeButton = mrYes,
                                                  .dontShowAgain = &fDontAskAgain,
                                                  .parent = fForm});
  fDontAskAgain = fDontAskAgain && (answer == mrYes || answer == mrNo);
  fAcceptUnknownClient = answer == mrYes;
  return fAcceptUnknownClient;
}

}  // namespace salvent
