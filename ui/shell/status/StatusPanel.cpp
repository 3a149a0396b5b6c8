#include "ui/shell/status/StatusPanel.h"

#include <QContextMenuEvent>
#include <QPainter>

#include "engine/session/QelClient.h"
#include "ui/toolkit/helpers/Controls.h"

namespace salvent {
namespace {

constexpr int Padding = 8;
constexpr qreal CornerRadius = 3;

constexpr QRgb SlowdownColor = 0xFFFF7F27;
constexpr QRgb WaitingColor = 0xFFFFFF00;
constexpr QRgb ConnectedColor = 0xFF00FB9E;
constexpr QRgb DisconnectedColor = 0xFFFF2B05;
/// A session that its system refused is off until the next logon, rather than failing.
constexpr QRgb RefusedColor = 0xFFC8C8C8;

QRgb StateColor(TQelClient& client) {
  if (client.State() == kcsDisconnected && !client.Refusal().isEmpty()) return RefusedColor;
  if (client.SystemDateTime().GWSlowdown()) return SlowdownColor;
  if (client.Statistics().Stalled() || client.Statistics().Reconnecting()) return WaitingColor;
  if (client.State() == kcsConnected) return ConnectedColor;
  return client.State() == kcsDisconnected ? DisconnectedColor : WaitingColor;
}

}  // namespace

TStatusPanel::TStatusPanel(const QString& text, const QString& hint, QWidget* owner) : QLabel(text, owner) {
  setToolTip(hint);
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignCenter);
  setMinimumWidth(sizeHint().width());
}

// The padding lies within the label's contents rather than in margins around them, which a change of the text would
// not repaint: the fill of the time before a logoff would stay around the clock left empty.
QSize TStatusPanel::sizeHint() const {
  return QLabel::sizeHint() + QSize(2 * Padding, 4);
}

QSize TStatusPanel::minimumSizeHint() const {
  return QLabel::minimumSizeHint() + QSize(2 * Padding, 4);
}

void TStatusPanel::SetColors(const QColor& fill, const QColor& text) {
  fFill = fill;
  SetTextColor(this, text);
  update();
}

void TStatusPanel::paintEvent(QPaintEvent* event) {
  // A field with nothing to tell, such as the clock before the server has sent its time, stays plain.
  if (!text().isEmpty()) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fFill);
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), CornerRadius, CornerRadius);
  }
  QLabel::paintEvent(event);
}

void TStatusPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT Clicked();
}

void TStatusPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Q_EMIT DoubleClicked();
}

void TStatusPanel::contextMenuEvent(QContextMenuEvent* event) {
  if (PopupMenu) PopupMenu->popup(event->globalPos());
}

void ColorizeSysTime(TQelClient& client, TStatusPanel& panel) {
  const QRgb fill = StateColor(client);
  panel.SetColors(fill, fill == DisconnectedColor ? Qt::white : Qt::black);
}

}  // namespace salvent
