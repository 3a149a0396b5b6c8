#pragma once

#include <QStringList>

class QWidget;

namespace test {

/// The column captions of a window's grids that their headers show cut short: a caption wider than its column where
/// the header keeps it on one line, or a word of it wider than its column where the header wraps. Each entry names the
/// grid and the caption.
QStringList CutHeaders(const QWidget& window);

/// The columns of a window's grids that are narrower than their rows' texts need, in the fonts that they are drawn in,
/// and so show a text shortened: cells cut short, as the captions are above. A column of a grid that grows to fit
/// counts only while it is in the view's width: it widens when its cells are scrolled in and painted. Each entry names
/// the grid and the column's caption.
QStringList CutCells(const QWidget& window);

/// The lookup boxes of a window that show their chosen row's text cut short, as a box narrower than a long name. Each
/// entry names the box and its text.
QStringList CutChoices(const QWidget& window);

/// The lookup boxes of a window whose lists, dropped down one at a time, show a row's text cut short, as a column of
/// names sized for a one-letter code. Each entry names the box and the column.
QStringList CutDropDowns(QWidget& window);

/// The number edits of a window that show their number cut short, as a box narrower than its largest quantity.
QStringList CutNumbers(const QWidget& window);

/// The boxes of a window whose prompt, the grey text that an empty box shows, would show cut short, whatever they now
/// hold. Each entry names the box and its prompt.
QStringList CutPrompts(const QWidget& window);

}  // namespace test
