#pragma once

#include <QCursor>
#include <QString>

namespace salvent {

/// Shows a cursor over all windows and returns the one before. The arrow gives the controls their own cursors back.
Qt::CursorShape SetScreenCursor(Qt::CursorShape cursor);

/// Shows the hourglass for as long as it lives.
class TWaitCursor {
public:
  TWaitCursor() = default;
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
  ~TWaitCursor() { SetScreenCursor(fPrevious); }

private:
  Qt::CursorShape fPrevious = SetScreenCursor(Qt::WaitCursor);
};

/// The cursor drawn in the resource "cursors/<name>.svg", with its hot spot at the centre.
/// Throws EFOpenError when there is no such picture.
QCursor LoadCursor(const QString& name);

void ClipboardCopy(const QString& text);
/// False, and an empty text, when the clipboard holds no text.
bool ClipboardPaste(QString& text);

}  // namespace salvent
