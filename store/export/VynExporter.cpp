#include "store/export/VynExporter.h"

#include <algorithm>
#include <limits>

#include "foundation/prompts/ProgressIndicator.h"
#include "foundation/translation/Texts.h"
#include "platform/Streams.h"
#include "store/export/ColumnMap.h"
#include "store/tables/VynTable.h"

namespace salvent {
namespace {

constexpr TText VynExportProgress{"Vyn.Errors", "VynExportProgress", "Saving \"%s\" table..."};

TVynExportColumns BuildFields(const TVynTable& table, const QStringList& fields, const QStringList& hidden) {
  TVynExportColumns columns;
  for (const TColumnMapEntry& entry : BuildColumnMap(table, fields, hidden)) columns.push_back(entry.Column);
  return columns;
}

QString FormatDouble(double value, TPlaces places, const TFormatSettings& settings) {
  if (places.Decimals < 0) return FloatToStrGeneral(value, places.Precision, settings);
  if (places.Precision > 0 && places.Precision < std::numeric_limits<double>::digits10) {
    value = QString::number(value, 'g', places.Precision).toDouble();
  }
  return FloatToStrFixed(value, places.Decimals, false, settings);
}

}  // namespace

TVynExporter::TVynExporter(TVynView* source, const QStringList& fields, const QStringList& hidden,
                           const QStringList& naming)
    : TVynExporter(BuildFields(*source->Table(), fields, hidden), source) {
  fNaming = naming;
}

TVynExporter::TVynExporter(TVynExportColumns columns, TVynView* source)
    : DisplayName(source->Table()->Caption()), fSource(source), fFields(std::move(columns)) {}

TVynExporter& TVynExporter::SetPrettyNames(bool value) {
  Options.Set(eoPrettyNames, value);
  return *this;
}

void TVynExporter::UseFixedFormat(const QString& shortDateFormat, QChar dateSeparator) {
  fFormatSettings = TFormatSettings::Invariant();
  fFormatSettings.ShortDateFormat = shortDateFormat;
  fFormatSettings.DateSeparator = dateSeparator;
}

void TVynExporter::SaveToStream(QIODevice& stream, int fromIndex, int toIndex, TCodePage encoding) {
  const int last = fSource->Records().Count() - 1;
  fRowLo = std::max(std::min(fromIndex, last), 0);
  fRowHi = toIndex < 0 ? last : std::min(toIndex, last);
  fEncoding = encoding;
  fOutput.clear();
  const auto flush = [&] {
    WriteBytes(stream, fOutput);
    fOutput.resize(0);
  };

  WritePrefix();
  if (Options.Has(eoColumnNames)) {
    for (int index = 0; index < std::ssize(fFields); ++index) WriteTitle(index, fFields[index]);
  }
  flush();
  TProgressScope progress(Indicator, VynExportProgress(DisplayName), std::max(fRowHi - fRowLo + 1, 0));
  for (int row = fRowLo; row <= fRowHi; ++row) {
    WriteRecord(row);
    flush();
    progress.Step();
  }
  WriteSuffix();
  flush();
}

void TVynExporter::SaveToFile(const QString& fileName, int fromIndex, int toIndex, TCodePage encoding) {
  const auto file = CreateFile(fileName);
  SaveToStream(*file, fromIndex, toIndex, encoding);
  CommitFile(*file);
}

void TVynExporter::WriteRecord(int row) {
  const TVynRecord* record = fSource->Records()[row];
  if (!RecordAccepted(record)) return;
  RecordStart();
  for (int index = 0; index < std::ssize(fFields); ++index) {
    if (index > 0) WriteDelimiter();
    WriteValue({index, row}, fFields[index], record);
  }
  RecordFlush();
}

QString TVynExporter::Title(const TVynColumn* column) const {
  return PrettyNames() ? ColumnCaption(*column, fNaming, Options.Has(eoLookupSuffix)) : column->Name();
}

bool TVynExporter::NeedFormatting(const TVynColumn* column) {
  return column->DataType() == dtChar && column->Length() == 1 && column->Formatter();
}

bool TVynExporter::IsSuppressedZero(const TVynColumn* column, TVynRawValue value) {
  const TVynDataType type = column->DataType();
  return column->Attributes().Has(caZeroEmpty) && VynNumericTypes.Has(type) && BufferToVar(type, value) == 0;
}

QString TVynExporter::FormatCell(const TVynColumn* column, const TVynRecord* record) const {
  const TVynRawValue value = record->GetDataP(column);
  if (!value || IsSuppressedZero(column, value)) return {};
  if (NeedFormatting(column)) return Escape(record->Format(column));
  const int decimals = column->Attributes().Has(caRowDecimals) ? record->Decimals() : column->Decimals();
  return FormatBuffer(value, column->DataType(), {column->Precision(), decimals});
}

QString TVynExporter::FormatBuffer(TVynRawValue value, TVynDataType type, TPlaces places) const {
  if (VynAnsiTypes.Has(type)) return Escape(FromAnsi(value.Ansi()));
  if (type == dtUInt64) return QString::number(value.As<quint64>());
  if (VynIntegerTypes.Has(type)) return QString::number(BufferToVar(type, value).ToInt64());
  switch (type) {
    case dtBoolean: return value.As<std::uint8_t>() ? "Y" : "N";
    case dtDouble: return FormatDouble(value.As<double>(), places, fFormatSettings);
    case dtCurrency:
      return FixedToStr(value.As<Currency>(), fFormatSettings, false,
                        places.Decimals < 0 ? CurrencyDecimals : places.Decimals);
    case dtFixed: return FixedToStr(value.As<TFixed>(), fFormatSettings, false, std::max(places.Decimals, -1));
    case dtDateTime: return DateTimeToStr(value.As<TDateTime>(), fFormatSettings);
    case dtDate: return DateToStr(BufferToVar(type, value).ToDateTime(), fFormatSettings);
    case dtTime: return TimeToStr(BufferToVar(type, value).ToDateTime(), fFormatSettings);
    case dtCustomData: {
      const auto object = std::dynamic_pointer_cast<IVynExportable>(BufferToIntf(value));
      return object ? Escape(object->ExportText()) : QString();
    }
    default: VynError("DataTypeUnsupported");
  }
}

QString TVynExporter::Escape(QString text) const {
  return text.remove(u'\r');
}

}  // namespace salvent
