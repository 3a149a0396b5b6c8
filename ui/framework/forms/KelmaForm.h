#pragma once

#include <optional>

#include "ui/toolkit/forms/Form.h"

namespace salvent {

/// The base of every window of the terminal: centres itself inside the work area, and stays above its popup parent.
class TKelmaForm : public TForm {
  Q_OBJECT

public:
  explicit TKelmaForm(QObject* owner = nullptr) : TForm(owner) {}

  /// Null again once that window is freed.
  QWidget* PopupParent() const { return fPopupParent; }
  /// Attaches the form to the window that `control` is or lies on.
  void SetPopupParent(QWidget* control);

  /// What the positions DesktopCenter and MainFormCenter centre the form on.
  std::optional<QRect> GetCenterRect() const;

  /// The help topic's number; 0 is none.
  int HelpContext = 0;

protected:
  /// Centres the form as its position says, once.
  virtual void FormShowingChanged(bool showing);

  void BeforeShown() override;

private:
  void CenterOn(const QRect& area);
  void TieToPopupParent();

  QPointer<QWidget> fPopupParent;
};

}  // namespace salvent
