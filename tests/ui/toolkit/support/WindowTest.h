#pragma once

#include <gmock/gmock.h>

#include "platform/Exceptions.h"
#include "tests/ui/toolkit/support/Input.h"
#include "tests/ui/toolkit/support/ModalDialogs.h"
#include "tests/ui/toolkit/support/ProcessState.h"

class QScreen;
class QWidget;

namespace test {

/// A laptop's short screen, 1366 x 768 at any scale, below the tall screen on which windows open.
QScreen& LaptopScreen();
/// A small laptop's screen, 1100 x 640 at any scale, beside the tall screen.
QScreen& SmallLaptopScreen();
/// A laptop's screen at 200%, 683 x 384 at any scale, below the small laptop's.
QScreen& ZoomedLaptopScreen();
/// A larger laptop's screen of 1440 x 900 at 200%, 720 x 450 at any scale, apart from the others.
QScreen& ZoomedWideLaptopScreen();

/// Does the window's frame fill the work area of the screen, as the screen's own pixels have it? At a scale such as
/// 125% the platform keeps the frame in device pixels and gives it in logical ones, rounding the inside and the
/// margins apart, so that a frame which fills the area exactly may come out a pixel larger or shifted by one; at a
/// whole scale the two must be equal.
bool FillsTheWorkArea(const QWidget& window, const QScreen& screen);

/// The base fixture of window tests: the application's look, a stand-in for the user at modal windows, and a failure
/// for every error that reaches the application's handler unexpectedly. Forms left open are freed afterwards; whatever
/// else the test leaves changed for the rest of the process (`ProcessState`) fails it.
class WindowTest : public testing::Test {
protected:
  WindowTest();
  ~WindowTest() override;

  /// Makes a form or frame, shows it as the active window, and keeps it until the fixture's own members are about to
  /// go.
  template <class T, class... Args>
  T* Open(Args&&... arguments) {
    T* window = salvent::Create<T>(std::forward<Args>(arguments)...);
    fOpened.emplace_back(window);
    ShowActive(window);
    return window;
  }

  /// The messages of the errors that were handled since the last call.
  QStringList TakeErrors() { return std::exchange(fErrors, {}); }

  /// An override must call this one first.
  void TearDown() override;

  ModalDialogs Modals;

private:
  /// The fixture's error handler, which keeps the message of each error.
  struct CollectErrors {
    QStringList* errors;
    void operator()(const std::exception& error) const;
  };

  std::vector<salvent::TOwned<QWidget>> fOpened;
  QStringList fErrors;
  salvent::TExceptionHandler fFormerHandler;
  /// As the test found it, once the look is installed.
  ProcessState fFound;
};

}  // namespace test
