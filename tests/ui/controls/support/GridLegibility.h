#pragma once

#include <QStringList>

class QWidget;

namespace test {

/// The column captions of a window's grids that their headers show cut short: a caption wider than its column where
/// the header keeps it on one line, or a word of it wider than its column where the header wraps. Each entry names the
/// grid and the caption.
QStringList CutHeaders(const QWidget& window);

}  // namespace test
