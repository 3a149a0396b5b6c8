#pragma once

#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace salvent {

/// The hint of a tool button: its own or its action's, else its caption without a trailing ":" or "...", followed by
/// the action's shortcut in brackets.
QString GetHintString(const QToolButton& button);

/// A flat button that shows GetHintString(), also while it is disabled.
class TCmdToolButton : public QToolButton {
  Q_OBJECT

public:
  explicit TCmdToolButton(QWidget* owner = nullptr);

protected:
  bool event(QEvent* event) override;
};

/// A fixed toolbar whose actions' buttons show GetHintString(). Its window title is its caption.
class TCmdToolbar : public QToolBar {
  Q_OBJECT

public:
  explicit TCmdToolbar(QWidget* owner = nullptr);

  /// Keeps the action's button in view where the toolbar's row has too little room for all of the buttons: the ones
  /// after it go behind the extension's arrow first. None for null.
  void SetKeptInView(QAction* action);
  QSize minimumSizeHint() const override;

protected:
  void actionEvent(QActionEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QPointer<QAction> fKept;
};

enum class TCmdDockPosition { dpTop, dpBottom, dpLeft, dpRight };

/// A white strip along one edge of a window, which holds toolbars.
class TCmdDock : public QWidget {
  Q_OBJECT

public:
  explicit TCmdDock(QWidget* owner = nullptr);

  TCmdDockPosition Position() const { return fPosition; }
  /// Turns the strip and its toolbars to run along that edge; the window's layout puts it there.
  void SetPosition(TCmdDockPosition position);

  void AddToolbar(QToolBar* toolbar);

  /// As thick as its thickest toolbar, shown or not, so that what lies beside the strip keeps its size while the
  /// toolbars of a session come and go.
  QSize sizeHint() const override;

private:
  TCmdDockPosition fPosition = TCmdDockPosition::dpTop;
};

}  // namespace salvent
