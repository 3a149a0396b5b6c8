#pragma once

#include <QString>
#include <QStringList>

namespace salvent {

/// The pieces between delimiters, as they stand. The empty text has none, and a delimiter at the end adds none.
inline QStringList Split(const QString& text, QChar delimiter) {
  QStringList pieces = text.split(delimiter);
  if (pieces.last().isEmpty()) pieces.removeLast();
  return pieces;
}

/// Joins the pieces that aren't empty.
inline QString Unite(QStringList pieces, QChar delimiter) {
  pieces.removeAll(QString());
  return pieces.join(delimiter);
}

}  // namespace salvent
