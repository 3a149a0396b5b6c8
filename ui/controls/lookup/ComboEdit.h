#pragma once

#include <QLineEdit>

#include "ui/toolkit/forms/KeyStroke.h"

namespace salvent {

class TEditButton;

/// An edit with a drop-down button, whose list a descendant supplies. Alt+Up and Alt+Down open and close it.
class TCustomKelmaComboEdit : public QLineEdit {
  Q_OBJECT

public:
  virtual bool IsDropped() const = 0;
  virtual void DropDown() = 0;
  virtual void CloseUp(bool accept) = 0;

protected:
  explicit TCustomKelmaComboEdit(QWidget* parent);

  void SetListAvailable(bool available);
  bool IsOnButton(QPoint point) const;
  void ToggleList() { IsDropped() ? CloseUp(false) : DropDown(); }
  static bool IsToggleKey(const QKeyEvent& event);
  /// The key as the combo's key handler is given it: the edit keeps neither Enter nor Tab nor a line feed, so that
  /// they come to the handler as no key at all, and go on to the form.
  static TKeyStroke HandlerStroke(const QKeyEvent& event);

  void resizeEvent(QResizeEvent* event) override;

private:
  TEditButton* fButton;
};

}  // namespace salvent
