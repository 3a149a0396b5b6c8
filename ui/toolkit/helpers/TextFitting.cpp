#include "ui/toolkit/helpers/TextFitting.h"

namespace salvent {

QString ModifyStringWithEndEllipses(const QString& text, const QFontMetrics& metrics, const QRect& rect,
                                    bool byHeight) {
  const auto fits = [&](const QString& candidate) {
    return byHeight ? metrics.boundingRect(rect, Qt::TextWordWrap, candidate).height() <= rect.height()
                    : metrics.horizontalAdvance(candidate) <= rect.width();
  };
  if (text.size() <= 1 || fits(text)) return text;

  qsizetype length = text.size() - 1;
  while (length > 1 && (text[length].isLowSurrogate() || !fits(text.left(length) + "..."))) --length;
  return text.left(length) + "...";
}

QString FitTextToRect(const QString& text) {
  return text.trimmed().replace("\r\n", "\n").replace(u'\r', u'\n');
}

}  // namespace salvent
