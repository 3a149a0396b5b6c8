#pragma once

#include <QLabel>
#include <QMenu>
#include <QPointer>

namespace salvent {

class TQelClient;

/// A small field of the status bar whose colour tells the state of a session; without a text it shows no colour.
class TStatusPanel : public QLabel {
  Q_OBJECT

public:
  TStatusPanel(const QString& text, const QString& hint, QWidget* owner);

  void SetColors(const QColor& fill, const QColor& text);
  const QColor& FillColor() const { return fFill; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  QPointer<QMenu> PopupMenu;

Q_SIGNALS:
  void Clicked();
  void DoubleClicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  QColor fFill = Qt::transparent;
};

/// Green while the client is connected, red while it isn't, yellow in between and orange for a slow gateway; grey once
/// its system has refused the logon.
void ColorizeSysTime(TQelClient& client, TStatusPanel& panel);

}  // namespace salvent
