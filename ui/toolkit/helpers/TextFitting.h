#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QString>

class QLabel;

namespace salvent {

/// The longest beginning of the text that fits the rectangle with "..." after it, but at least one character.
/// By height, the text is wrapped into lines.
QString ModifyStringWithEndEllipses(const QString& text, const QFontMetrics& metrics, const QRect& rect,
                                    bool byHeight = false);

/// The text trimmed, with every kind of line break as a line feed. The layout makes room for it.
QString FitTextToRect(const QString& text);

/// Shows the text in the label within the width that its layout gives it, each line that is longer ended with "...",
/// and the whole text as the label's hint; it fits the text again each time the label's width changes. The label then
/// never widens its window, as a line that tells what a box's figures amount to would do while the user types them into
/// a dialog of fixed size. A text set on the label otherwise is left as it is.
void ShowWithinWidth(QLabel* label, const QString& text);

}  // namespace salvent
