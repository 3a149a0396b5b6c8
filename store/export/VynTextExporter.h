#pragma once

#include "store/export/VynExporter.h"

namespace salvent {

/// Writes delimited text in the locale's formats: a title line, then a line for each record.
class TVynTextExporter : public TVynExporter {
public:
  using TVynExporter::TVynExporter;

  /// The locale's list separator at first; null for none.
  QChar Delimiter() const { return fFormatSettings.ListSeparator; }
  void SetDelimiter(QChar delimiter) { fFormatSettings.ListSeparator = delimiter; }

protected:
  void WriteTitle(int index, const TVynColumn* column) override;
  void WriteDelimiter() override;
  void WriteValue(QPoint cell, const TVynColumn* column, const TVynRecord* record) override;
  void RecordFlush() override { fOutput += '\n'; }
  /// Quotes a text that holds the delimiter, a quote or a line break.
  QString Escape(QString text) const override;
};

}  // namespace salvent
