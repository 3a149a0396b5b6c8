#include "store/export/VynTextExporter.h"

#include <algorithm>

#include "platform/Text.h"

namespace salvent {
namespace {

constexpr QChar QuoteCharacter = u'"';

}  // namespace

void TVynTextExporter::WriteTitle(int index, const TVynColumn* column) {
  const QString title = Title(column);
  if (index > 0) WriteDelimiter();
  Append(title.contains(Delimiter()) ? QuotedStr(title, QuoteCharacter) : title);
  if (index == std::ssize(fFields) - 1) fOutput += '\n';
}

void TVynTextExporter::WriteDelimiter() {
  if (!Delimiter().isNull()) Append({&fFormatSettings.ListSeparator, 1});
}

void TVynTextExporter::WriteValue(QPoint, const TVynColumn* column, const TVynRecord* record) {
  Append(FormatCell(column, record));
}

QString TVynTextExporter::Escape(QString text) const {
  const bool needsQuotes = std::ranges::any_of(std::as_const(text), [this](QChar character) {
    return character == Delimiter() || character == QuoteCharacter || character == u'\r' || character == u'\n';
  });
  return needsQuotes ? QuotedStr(TVynExporter::Escape(std::move(text)), QuoteCharacter) : text;
}

}  // namespace salvent
