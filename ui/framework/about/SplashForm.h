#pragma once

#include <cstdint>
#include <functional>

#include <QLabel>
#include <QTimer>

#include "ui/framework/forms/BaseForm.h"

namespace salvent {

/// The picture that is shown while the program starts.
class TfmSplash : public TfmBase {
  Q_OBJECT

public:
  explicit TfmSplash(QObject* owner = nullptr);

  /// Releases the window once that long has passed since it was made.
  void DisplayFor(int timeMs);

  /// Called after the window has gone, unless the program is ending.
  std::function<void()> OnGone;

protected:
  void DoClose(TCloseAction& action) override { action = caFree; }
  void BeforeDestruction() override;

private:
  std::int64_t fShowTime;

  QLabel* Picture = Add<QLabel>("Picture");
  QTimer* Timer = Add<QTimer>("Timer");
};

/// The splash window, or null when there is none or it has gone.
TfmSplash* SplashForm();

/// Makes the splash window and lets it appear.
void ShowSplashForm();

/// Keeps the splash window until that long after it appeared, and then calls `afterwards`; at once without a window.
void DisplaySplashForm(int timeMs, std::function<void()> afterwards);

}  // namespace salvent
