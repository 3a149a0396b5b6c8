#pragma once

#include "store/export/VynExporter.h"

namespace salvent {

/// Writes a minimal BIFF worksheet, with its texts in code page 1251 whatever encoding is asked for. Row 0 holds the
/// titles; the rows that a sheet has no room for are dropped with a warning.
class TVynExcelExporter : public TVynExporter {
public:
  using TVynExporter::TVynExporter;

protected:
  void WritePrefix() override;
  void WriteTitle(int index, const TVynColumn* column) override { WriteString({index, 0}, Title(column)); }
  void WriteValue(QPoint cell, const TVynColumn* column, const TVynRecord* record) override;
  void WriteSuffix() override;

private:
  void WriteString(QPoint place, const QString& text);
  void WriteInteger(QPoint place, std::int64_t value);
  void WriteNumber(QPoint place, double value);
};

}  // namespace salvent
