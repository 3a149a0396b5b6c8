#pragma once

#include <vector>

#include <QPoint>
#include <QStringList>

#include "platform/CodePages.h"
#include "platform/FormatSettings.h"
#include "store/VynFwd.h"
#include "store/types/VynValues.h"

class QIODevice;

namespace salvent {

class IProgressIndicator;

/// The significant digits and the decimals of a number; negative decimals are free.
struct TPlaces {
  int Precision = 0;
  int Decimals = -1;
};

enum class TVynExportOption {
  eoColumnNames,   ///< Writes the title row.
  eoPrettyNames,   ///< Titles are captions instead of names.
  eoLookupSuffix,  ///< Marks the captions of lookup keys.
};
using enum TVynExportOption;
using TVynExportOptions = FlagSet<TVynExportOption>;
using TVynExportColumns = std::vector<const TVynColumn*>;

/// Writes the rows of a view in some file format. The view must outlive it, and not change during an export.
class TVynExporter {
public:
  /// The columns are those that BuildColumnMap gives.
  explicit TVynExporter(TVynView* source, const QStringList& fields = {}, const QStringList& hidden = {},
                        const QStringList& naming = {});
  virtual ~TVynExporter() = default;
  Q_DISABLE_COPY_MOVE(TVynExporter)

  bool PrettyNames() const { return Options.Has(eoPrettyNames); }
  TVynExporter& SetPrettyNames(bool value);

  /// Both ends of the range are included and kept within the view; a negative `toIndex` is the last row.
  void SaveToStream(QIODevice& stream, int fromIndex = 0, int toIndex = -1, TCodePage encoding = TCodePage::Utf8);
  /// An export that fails leaves the former file as it was.
  void SaveToFile(const QString& fileName, int fromIndex = 0, int toIndex = -1, TCodePage encoding = TCodePage::Utf8);

  TVynExportOptions Options = eoColumnNames;
  /// How the progress text names the table.
  QString DisplayName;
  IProgressIndicator* Indicator = nullptr;

protected:
  /// A null column is one whose values the subclass supplies.
  TVynExporter(TVynExportColumns columns, TVynView* source);

  // The steps of an export. They append to fOutput, which goes to the stream after each record.
  virtual void WritePrefix() {}
  virtual void WriteTitle(int /*index*/, const TVynColumn* /*column*/) {}
  virtual bool RecordAccepted(const TVynRecord* /*record*/) const { return true; }
  virtual void RecordStart() {}
  virtual void WriteDelimiter() {}
  /// The cell is the index of the exported column and the row of the view.
  virtual void WriteValue(QPoint cell, const TVynColumn* column, const TVynRecord* record) = 0;
  virtual void RecordFlush() {}
  virtual void WriteSuffix() {}

  /// The name, or the caption with eoPrettyNames.
  QString Title(const TVynColumn* column) const;
  /// Whether the column holds a one-letter code that is exported as the text it stands for.
  static bool NeedFormatting(const TVynColumn* column);
  static bool IsSuppressedZero(const TVynColumn* column, TVynRawValue value);
  /// The text of a record's value; empty for null and for a zero that the column doesn't show.
  QString FormatCell(const TVynColumn* column, const TVynRecord* record) const;
  /// The text of a value that isn't null. Throws DataTypeUnsupported.
  virtual QString FormatBuffer(TVynRawValue value, TVynDataType type, TPlaces places) const;
  /// Makes a text safe to stand as one value. Here that only drops its carriage returns.
  virtual QString Escape(QString text) const;
  /// Appends to the output in its encoding.
  void Append(QStringView text) { fOutput += Encode(text, fEncoding); }
  /// Sets the locale aside: numbers get a point, and dates this format and separator.
  void UseFixedFormat(const QString& shortDateFormat, QChar dateSeparator);

  TVynView* const fSource;
  const TVynExportColumns fFields;
  TFormatSettings fFormatSettings = RegionalFormatSettings();
  TCodePage fEncoding = TCodePage::Utf8;
  int fRowLo = 0;
  int fRowHi = -1;
  QByteArray fOutput;

private:
  void WriteRecord(int row);

  QStringList fNaming;
};

}  // namespace salvent
