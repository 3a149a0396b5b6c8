#pragma once

#include <functional>

#include <QMenu>
#include <QPointer>

#include "ui/toolkit/actions/Action.h"

namespace salvent {

/// A submenu that is filled or adjusted each time that the menu which holds it opens, and again before it opens itself.
class TCmdSubmenuItem : public QMenu, public ISubmenu {
  Q_OBJECT

public:
  explicit TCmdSubmenuItem(const QString& caption, QWidget* owner = nullptr);

  void DoPopup() override;

  std::function<void()> OnPopup;
};

/// A menu item that shows whether a control is visible, and switches that.
class TCmdVisibilityToggleItem : public TAction {
  Q_OBJECT

public:
  explicit TCmdVisibilityToggleItem(QObject* owner = nullptr) : TAction(owner) {}

  QWidget* Control() const { return fControl; }
  /// An item without a text takes the control's caption.
  void SetControl(QWidget* control);

  void DoUpdate() override;

protected:
  void DoExecute() override;

private:
  QPointer<QWidget> fControl;
};

}  // namespace salvent
