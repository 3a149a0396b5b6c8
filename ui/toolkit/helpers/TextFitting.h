#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QString>

namespace salvent {

/// The longest beginning of the text that fits the rectangle with "..." after it, but at least one character.
/// By height, the text is wrapped into lines.
QString ModifyStringWithEndEllipses(const QString& text, const QFontMetrics& metrics, const QRect& rect,
                                    bool byHeight = false);

/// The text trimmed, with every kind of line break as a line feed. The layout makes room for it.
QString FitTextToRect(const QString& text);

}  // namespace salvent
