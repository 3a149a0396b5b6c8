#pragma once

#include "ui/framework/forms/BaseForm.h"

namespace salvent {

/// The base of every dialog: of fixed size, centred on the main window, attached to the modal form that it opens over
/// (or else to the main window), and able to remember its place. One too tall for its screen scrolls what lies above
/// its buttons.
class TdlgBase : public TfmBase {
  Q_OBJECT

public:
  explicit TdlgBase(QObject* owner = nullptr);

  /// Whether the dialog's place is kept in the desktop layout.
  virtual bool SavePosition() const { return false; }
  /// The key of the stored place; dialogs that share it don't open on top of each other.
  virtual QString InstanceName() const { return ClassName(); }
  /// Whether the dialog may stay open without a session.
  virtual bool CanWorkOffline() const { return false; }

  /// Records the dialog's present place, if it has been shown and stores its place.
  void StorePosition() const;

  /// Checks the radio button at that position of the group; with `checkEnabled`, the first enabled one from there on.
  /// When there is none, the last enabled one. A focus inside the group follows.
  static void SetRadioGroupItemIndex(QWidget* radioGroup, int index, bool checkEnabled = false);

protected:
  void DoShow() override;
  void BeforeShown() override;
  void BeforeDestruction() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void KeepOnScreen();
  /// Follows the changes of the work area of the screen that the dialog lies on.
  void WatchWorkArea(QScreen* screen);
  /// Arranges the shown dialog anew for the screen that it now lies on, or for its screen's new work area.
  void FollowScreen();

  TFormPosition fDesignedPosition = TFormPosition::Default;
  bool fAlreadyShown = false;
  bool fWatchesScreen = false;
  /// Whether the arrangement for a new screen waits to run.
  bool fFollowingScreen = false;
  QMetaObject::Connection fWorkAreaWatch;
  /// The size of a sizeable dialog before a smaller screen shrank it, and the size that the screen left it.
  QSize fSizeBeforeShrinking;
  QSize fShrunkTo;
};

/// A dialog that ends with OK (Enter) or Cancel (Escape).
class TdlgBaseOkCancel : public TdlgBase {
  Q_OBJECT

public:
  explicit TdlgBaseOkCancel(QObject* owner = nullptr);

protected:
  /// Lays the dialog out as `content` above the two buttons.
  void SetContent(const TLayoutItem& content);

  QPushButton* Ok = AddButton("Ok", "OK", mrOk);
  QPushButton* Cancel = AddButton("Cancel", "Cancel", mrCancel);
};

/// Closes, newest first, the modal forms and the dialogs that need a session; with `closeAll`, every dialog. Message
/// boxes are closed only with `closeMessages`. Returns how many of the closed forms were modal.
int CancelModalForms(bool closeMessages, bool closeAll);

}  // namespace salvent
