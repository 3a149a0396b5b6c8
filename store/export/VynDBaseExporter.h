#pragma once

#include "store/export/VynExporter.h"

namespace salvent {

/// A field of a dBase table.
struct TDbfField {
  bool IsNumeric() const { return Type == 'N' || Type == 'F' || Type == 'M'; }

  QString Name;
  char Type = 0;
  std::uint8_t Length = 0;
  std::uint8_t Decimals = 0;
};

/// Writes a dBase III table, with its texts in code page 866 whatever encoding is asked for.
class TVynDBaseExporter : public TVynExporter {
public:
  /// Throws DataTypeUnsupported for a column that no field type can hold.
  explicit TVynDBaseExporter(TVynView* source, const QStringList& fields = {}, const QStringList& hidden = {},
                             const QStringList& naming = {});

  /// Writes the zeros of caZeroEmpty columns instead of leaving them blank.
  bool ShowZeroes = false;

protected:
  /// The subclass adds a field to fDbfFields for each column.
  TVynDBaseExporter(TVynExportColumns columns, TVynView* source);

  void WritePrefix() override;
  void RecordStart() override { fOutput += ' '; }
  void WriteValue(QPoint cell, const TVynColumn* column, const TVynRecord* record) override;
  void WriteSuffix() override { fOutput += '\x1A'; }

  /// Pads or cuts the text to the field.
  void WriteText(const TDbfField& field, const QString& text);
  /// Right-aligned in a numeric field. A number that doesn't fit is written as asterisks, as a part of it would
  /// mislead.
  void WriteNumber(const TDbfField& field, const QString& text);

  std::vector<TDbfField> fDbfFields;

private:
  void StructureDB();
  QString UniqueDbfFieldName(const QString& name) const;
  int CountRecords() const;
};

}  // namespace salvent
