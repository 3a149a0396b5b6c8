#include "store/import/VynImport.h"

#include <algorithm>

#include <QFileInfo>

#include "foundation/prompts/ProgressIndicator.h"
#include "platform/Streams.h"
#include "store/import/ImportTexts.h"
#include "store/import/ImportValues.h"
#include "store/model/VynErrors.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

/// A value that its column can't take, such as a word for a number or a date, is told of with the column it was for
/// in the user's language, rather than in the converter's English. The store's own refusals, such as of a read-only
/// column, keep their words.
void StoreValue(TVynRecord& row, const TVynColumn& column, const Variant& value) {
  try {
    StoreImportedValue(row, column, value);
  } catch (const EVynConvertError&) {
    throw EImportColumnError(iidBadValue());
  } catch (const EConvertError&) {
    throw EImportColumnError(iidBadValue());
  } catch (const EVariantError&) {
    throw EImportColumnError(iidBadValue());
  }
}

}  // namespace

TVynImportResult TVynTextImporter::LoadFromFile(const QString& fileName, const QString& prompt, TVynImportMode mode,
                                                TVynImportOptions options, IVynTextImporter* loader,
                                                TCodePage encoding) {
  fFileName = fileName;
  fPrompt = prompt;
  fMode = mode;
  fLoader = loader;
  fReadCount = fCurrentLine = -1;
  fLoadCount = 0;
  fFileFailed = false;
  fUnclosedLine.reset();
  try {
    fStrings = SplitLines(DecodeText(ReadFile(fileName), encoding));
    ReadHeader();
    CheckColumns(options);
    fReadCount = 0;
    ReadRecords(options);
  } catch (const std::exception& error) {
    fFileFailed = true;
    if (mode != imSilent && options.Has(ioRaiseErrors)) throw EImportFileError(ExceptionMessage(error));
    if (mode != imSilent) FileLoadError(WithFileName(ExceptionMessage(error)));
  }

  TVynImportResult result = irPartial;
  if (fFileFailed && fLoadCount == 0) result = irFailed;
  if (!fFileFailed && fLoadCount == fReadCount) result = irSuccess;
  if (loader) loader->LoadingFinished(mode, options * ioRaiseErrors, result, fReadCount, fLoadCount);
  return result;
}

QString TVynTextImporter::GetLine() {
  do ++fCurrentLine;
  while (!Eof() && fStrings[fCurrentLine].isEmpty());
  if (Eof()) return {};

  const int first = fCurrentLine;
  QString line = fStrings[first];
  for (qsizetype quotes = line.count(u'"'); quotes % 2 != 0; quotes += fStrings[fCurrentLine].count(u'"')) {
    if (fCurrentLine == fStrings.size() - 1) {
      fUnclosedLine = first;
      break;
    }
    line += "\r\n" + fStrings[++fCurrentLine];
  }
  return line;
}

void TVynTextImporter::ReadHeader() {
  const QString header = GetHeader();
  if (Eof() || fUnclosedLine) throw EImportLineError(iidNoHeader());
  const bool hasTabs = header.contains(u'\t');
  fDelimiter = hasTabs ? u'\t' : RegionalFormatSettings().ListSeparator;
  fColumns.clear();
  for (const QString& id : SplitDelimitedText(header, {.Delimiter = fDelimiter})) {
    if (!hasTabs || !id.isEmpty()) fColumns.push_back({id});
  }
}

void TVynTextImporter::CheckColumns(TVynImportOptions options) {
  fAllowNullRefs = true;
  for (TImportColumn& item : fColumns) {
    const QString name = UpperCase(item.Id);
    item.Column = fTable->Columns().Find(name);
    if (item.Column && (name.contains("SECCODE") || name.contains("SECBOARD"))) fAllowNullRefs = false;
    if (!item.Column && !options.Has(ioIgnoreWrongColumns)) {
      throw EVynError(iidUnknownColumn(name) + (options.Has(ioWrongTab) ? iidWrongTab() : QString()));
    }
  }
  if (std::ranges::none_of(fColumns, &TImportColumn::Column)) throw EImportLineError(iidNoHeader());
}

void TVynTextImporter::ReadRecords(TVynImportOptions options) {
  TProgressScope progress(fProgress, iidImportProgress(QFileInfo(fFileName).fileName().toLower()),
                          static_cast<int>(fStrings.size()));
  const TVynLoadScope frozen(*fTable);
  if (fLoader) fLoader->BeforeLoading(fColumns);

  TModalResult answer = fMode == imSilent || options.Has(ioIgnoreWrongContent) ? mrYesToAll : mrYes;
  for (QString line = GetLine(); !Eof(); line = GetLine()) {
    ++fReadCount;
    try {
      ReadRecord(line);
      ++fLoadCount;
    } catch (const std::exception& error) {
      if (answer != mrYesToAll) answer = RecordLoadError(WithFileName(DescribeError(error)));
      if (answer == mrNo) break;
    }
    progress.Step();
  }
}

void TVynTextImporter::ReadRecord(QStringView line) {
  if (fUnclosedLine) throw EImportLineError(iidBadValue());
  fCurrentColumn = 0;
  auto row = fTable->NewRow();
  BeforeRecordRead(row.get());
  for (const TImportColumn& item : fColumns) {
    const Variant value = TakeNextValue(line, fDelimiter);
    const TVynColumn* column = item.Column ? ReadValue(*row, item.Column, value) : nullptr;
    ++fCurrentColumn;
    if (column) AfterColumnRead(row.get(), column);
  }
  AfterRecordRead(row.get());
  if (fLoader) fLoader->RecordLoaded(row.get());
  fTable->Records().Add(std::move(row));
}

/// Returns the column that the value went to, which for a lookup column is its key.
const TVynColumn* TVynTextImporter::ReadValue(TVynRecord& row, const TVynColumn* column, Variant value) {
  bool accept = true;
  if (fLoader) fLoader->ValueRead(column, value, accept);
  if (!accept) return column;
  if (column->IsForeignKey() || column->IsReference()) value = ResolveKey(*column, value);
  if (column->IsReference()) column = column->SourceField();
  if (VarAssigned(value)) StoreValue(row, *column, value);
  return column;
}

/// The key of the master record that a value of a foreign key or of a lookup column names.
Variant TVynTextImporter::ResolveKey(const TVynColumn& column, const Variant& value) const {
  const bool isShown = column.IsReference();
  const bool isEmpty = !VarAssigned(value);
  const Variant wanted = isEmpty && !isShown && VynTextTypes.Has(column.DataType()) ? " " : value;
  const TVynView* master = column.MasterTable()->GetDefaultView();
  const TVynColumn* searched = isShown ? column.TargetField() : column.MasterField();
  const int found = master->Find({wanted}, AppendSuffixes(searched->Name(), soNoLookup));
  if (found >= 0) return isShown ? master->Records()[found]->GetDataC(column.MasterField()) : wanted;
  if (isEmpty && (fAllowNullRefs || (fLoader && fLoader->NullsAllowed(&column)))) return Null;
  throw EImportColumnError(isShown ? iidBadValue() : iidBadId());
}

QString TVynTextImporter::DescribeError(const std::exception& error) const {
  const bool isOfColumn = dynamic_cast<const EImportColumnError*>(&error) && fCurrentColumn < std::ssize(fColumns);
  const TVynColumn* column = isOfColumn ? fColumns[fCurrentColumn].Column : nullptr;
  if (column) return iidErrorCol(fCurrentLine, column->DisplayLabel(), ExceptionMessage(error));
  return iidErrorLn(fUnclosedLine.value_or(fCurrentLine), ExceptionMessage(error));
}

QString TVynTextImporter::WithFileName(const QString& message) const {
  return fMode == imVerboose ? Format("%s\r\r(%s)", message, fFileName) : message;
}

}  // namespace salvent
