#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace test {

/// The shown texts of a window that a user can't read whole: a label, button, check box or group box smaller than its
/// text needs, reaching past the window's edge or lying over another, or a note of a box in a window of its own
/// reaching past the screen's edge. Each entry names the control and what is wrong.
QStringList ClippedTexts(const QWidget& window);

/// Whether the control lies whole inside each of its containers, and so shows whole where its window does; a control
/// scrolled out of a scroll area's view doesn't.
bool InSight(const QWidget* control);

/// The scroll areas of a window that show a bar across once the window has finished its layout, by name: a window
/// that has the room shows its texts without one.
QStringList ScrolledAcross(QWidget& window);

/// Saves a picture of the widget as `name`.png into the folder that PICTURES names, when it names one, so that a
/// developer can look at what a test has shown. The window finishes its layout first, so that even a picture taken as
/// it shows looks as the user sees it. The notes of its boxes that show are in the picture, over what they cover.
void Picture(QWidget* widget, const QString& name);

}  // namespace test
