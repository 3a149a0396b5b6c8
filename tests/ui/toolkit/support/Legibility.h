#pragma once

#include <QStringList>

class QWidget;

namespace test {

/// The shown texts of a window that a user can't read whole: a label, button, check box or group box smaller than its
/// text needs, reaching past the window's edge or lying over another. Each entry names the control and what is wrong.
QStringList ClippedTexts(const QWidget& window);

}  // namespace test
