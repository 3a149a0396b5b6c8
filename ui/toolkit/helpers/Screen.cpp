#include "ui/toolkit/helpers/Screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "ui/toolkit/images/ImageList.h"

namespace salvent {

Qt::CursorShape SetScreenCursor(Qt::CursorShape cursor) {
  const QCursor* current = QGuiApplication::overrideCursor();
  const Qt::CursorShape previous = current ? current->shape() : Qt::ArrowCursor;
  if (current) QGuiApplication::restoreOverrideCursor();
  if (cursor != Qt::ArrowCursor) QGuiApplication::setOverrideCursor(cursor);
  return previous;
}

QCursor LoadCursor(const QString& name) {
  return QCursor(LoadPicture("cursors/" + name));
}

void ClipboardCopy(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}

bool ClipboardPaste(QString& text) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  const bool hasText = data && data->hasText();
  text = hasText ? data->text() : QString();
  return hasText;
}

}  // namespace salvent
