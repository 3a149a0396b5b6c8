#pragma once

#include <deque>
#include <functional>
#include <vector>

#include <QObject>
#include <QStringList>

#include "ui/toolkit/forms/Form.h"

namespace test {

/// A modal window as it was when it opened.
struct ShownDialog {
  QString className;
  QString caption;
  QString text;  ///< Its VisibleTexts(), one to a line.
};

/// Stands in for the user in front of modal windows. Say what is to be done with each before the call that opens it.
/// Every one is recorded; one that nothing was said about is cancelled.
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

  const std::vector<ShownDialog>& Shown() const { return fShown; }
  /// The text of each window shown so far.
  QStringList Texts() const;
  QString LastText() const { return fShown.empty() ? QString() : fShown.back().text; }
  void Clear() { fShown.clear(); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Handle(QWidget& window);

  std::deque<std::function<void(QWidget&)>> fUsers;
  std::vector<ShownDialog> fShown;
};

}  // namespace test
