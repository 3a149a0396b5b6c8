#pragma once

#include <QStringList>

class QWidget;

namespace test {

/// The shown texts of a window that a user can't read whole: a label, button, check box or group box smaller than its
/// text needs, or reaching past the window's edge. Each entry names the control and what is wrong with it.
QStringList ClippedTexts(const QWidget& window);

}  // namespace test
