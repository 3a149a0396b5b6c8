#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <QObject>
#include <QStringList>

class QFileDialog;
class QFontDialog;

#include "ui/toolkit/forms/Form.h"

namespace test {

/// A modal window as it was when it opened.
struct ShownDialog {
  QString className;
  QString caption;
  QString text;  ///< Its VisibleTexts(), one to a line.
};

/// Clicks the visible button that gives this result; Cancel closes a form that has none.
void ClickButtonWithResult(salvent::TForm& form, salvent::TModalResult result);

/// Stands in for the user in front of modal windows. Say what is to be done with each before the call that opens it.
/// Every one is recorded; one that nothing was said about is cancelled.
///
/// What has been shown is read once every window that was announced, and every one that has begun to show, has been
/// handled, as a window may open some time after the key that asks for it (once the exchange has answered, say). A read
/// made while a window is being handled takes what has been shown so far: the windows still announced open after it.
class ModalDialogs : public QObject {
public:
  ModalDialogs();
  /// Fails the test when an expected window never opened.
  ~ModalDialogs() override;

  /// Clicks the next dialog's button that has this result.
  void Answer(salvent::TModalResult result);
  /// Hands the next dialog to `user`, who must see that it closes.
  void Drive(std::function<void(salvent::TForm&)> user);
  /// Enters the path in the next file dialog; `filterIndex` counts from 1, and 0 leaves the filter alone. `folder`
  /// learns the folder in which the dialog opened; a path without one lands there.
  void ChooseFile(const QString& path, int filterIndex = 0, QString* folder = nullptr);
  /// Hands the next file dialog to `user`, who must see that it closes.
  void DriveFileDialog(std::function<void(QFileDialog&)> user);
  /// Hands the next font dialog to `user`, who must see that it closes.
  void DriveFontDialog(std::function<void(QFontDialog&)> user);

  const std::vector<ShownDialog>& Shown() const;
  /// The text of each window shown.
  QStringList Texts() const;
  /// Empty when none has been shown.
  QString LastText() const;
  void Clear() { fShown.clear(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Announce(std::function<void(QWidget&)> user);
  void Handle(QWidget& window);
  /// Runs the event loop until nothing announced or showing is left to handle; fails the test once if that takes too
  /// long, and then waits no more until another window is announced.
  void AwaitAnnounced() const;

  std::deque<std::function<void(QWidget&)>> fUsers;
  std::vector<ShownDialog> fShown;
  /// Windows that have begun to show and are yet to be handled.
  int fShowing = 0;
  /// Windows being handled, one inside the other.
  int fHandling = 0;
  mutable bool fGaveUp = false;
};

}  // namespace test
