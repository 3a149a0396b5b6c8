#pragma once

#include "store/export/VynExporter.h"

namespace salvent {

/// Writes a flat XML document: a "record" for each row, with an element for each value that isn't empty.
class TVynXmlExporter : public TVynExporter {
public:
  explicit TVynXmlExporter(TVynView* source, const QStringList& fields = {}, const QStringList& hidden = {},
                           const QStringList& naming = {});

protected:
  void WritePrefix() override;
  void RecordStart() override { fOutput += "  <record>\n    "; }
  void WriteValue(QPoint cell, const TVynColumn* column, const TVynRecord* record) override;
  void RecordFlush() override { fOutput += "\n  </record>\n"; }
  void WriteSuffix() override { fOutput += "</records>\n"; }
  QString FormatBuffer(TVynRawValue value, TVynDataType type, TPlaces places) const override;
  QString Escape(QString text) const override { return text.toHtmlEscaped(); }
};

}  // namespace salvent
