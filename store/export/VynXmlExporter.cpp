#include "store/export/VynXmlExporter.h"

#include "store/tables/VynColumn.h"

namespace salvent {

TVynXmlExporter::TVynXmlExporter(TVynView* source, const QStringList& fields, const QStringList& hidden,
                                 const QStringList& naming)
    : TVynExporter(source, fields, hidden, naming) {
  UseFixedFormat("yyyy/mm/dd", u'-');
}

void TVynXmlExporter::WritePrefix() {
  if (fEncoding != TCodePage::Windows1251) fEncoding = TCodePage::Utf8;
  const QString encoding = fEncoding == TCodePage::Utf8 ? "utf-8" : "windows-1251";
  Append(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?>\n<records>\n").arg(encoding));
}

void TVynXmlExporter::WriteValue(QPoint, const TVynColumn* column, const TVynRecord* record) {
  const QString text = FormatCell(column, record);
  if (!text.isEmpty()) Append(QStringLiteral("<%1>%2</%1>").arg(column->Name(), text));
}

QString TVynXmlExporter::FormatBuffer(TVynRawValue value, TVynDataType type, TPlaces places) const {
  return type == dtWideString ? Escape(value.Wide().toString()) : TVynExporter::FormatBuffer(value, type, places);
}

}  // namespace salvent
