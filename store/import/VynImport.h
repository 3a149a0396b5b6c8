#pragma once

#include <optional>

#include <QStringList>

#include "foundation/prompts/ModalResult.h"
#include "platform/CodePages.h"
#include "store/import/ImportTypes.h"

namespace salvent {

class IProgressIndicator;

/// Reads a delimited text file into a table: a line that names the columns, then a line for each record.
/// The delimiter is the tab when the header has one, else the locale's list separator. Bad records are dropped.
class TVynTextImporter {
public:
  explicit TVynTextImporter(TVynTable* table, IProgressIndicator* progress = nullptr)
      : fTable(table), fProgress(progress) {}
  virtual ~TVynTextImporter() = default;
  Q_DISABLE_COPY_MOVE(TVynTextImporter)

  /// `prompt` is what the messages call the file's content.
  TVynImportResult LoadFromFile(const QString& fileName, const QString& prompt, TVynImportMode mode,
                                TVynImportOptions options = {}, IVynTextImporter* loader = nullptr,
                                TCodePage encoding = TCodePage::Utf8);

protected:
  /// Finds the columns of the header's items.
  virtual void CheckColumns(TVynImportOptions options);
  virtual void BeforeRecordRead(TVynRecord* /*row*/) {}
  virtual void AfterColumnRead(TVynRecord* /*row*/, const TVynColumn* /*column*/) {}
  virtual void AfterRecordRead(TVynRecord* /*row*/) {}
  /// mrNo stops the import, and mrYesToAll drops further bad records without asking.
  virtual TModalResult RecordLoadError(const QString& /*message*/) { return mrYesToAll; }
  virtual void FileLoadError(const QString& /*message*/) {}
  virtual QString GetHeader() { return GetLine(); }
  /// The next line that isn't empty, with those that continue an open quote; empty at the end of the file.
  virtual QString GetLine();

  bool Eof() const { return fCurrentLine >= fStrings.size(); }

  TVynTable* const fTable;
  QString fPrompt;
  IVynTextImporter* fLoader = nullptr;
  int fReadCount = -1;  ///< -1 until the header is accepted.
  int fLoadCount = 0;
  bool fFileFailed = false;

private:
  void ReadHeader();
  void ReadRecords(TVynImportOptions options);
  void ReadRecord(QStringView line);
  const TVynColumn* ReadValue(TVynRecord& row, const TVynColumn* column, Variant value);
  Variant ResolveKey(const TVynColumn& column, const Variant& value) const;
  QString DescribeError(const std::exception& error) const;
  QString WithFileName(const QString& message) const;

  IProgressIndicator* fProgress;
  QString fFileName;
  TVynImportMode fMode = imNormal;
  QStringList fStrings;
  TImportColumns fColumns;
  QChar fDelimiter;
  int fCurrentLine = -1;  ///< The last line taken.
  int fCurrentColumn = 0;
  std::optional<int> fUnclosedLine;  ///< Where a record begins whose quote is still open at the end of the file.
  bool fAllowNullRefs = true;
};

}  // namespace salvent
