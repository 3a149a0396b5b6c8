#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include <QString>

#include "foundation/prompts/StatusIndicator.h"

class QLabel;
class QProgressBar;

namespace salvent {

/// What the session has to say while the status line has nothing else to show.
struct TDataSourceState {
  /// From 0 (disconnected) to 5 (disconnecting); a negative state shows `text`.
  int state = -1;
  QString text;
};

/// What the window manager is busy with.
enum class TDesktopActivity { Idle, LoadingLayout, ClosingChildren };

/// Runs the main window's status line: a given text, the progress of the innermost long operation, or else the state
/// of the desktop or the session.
class TStatusIndicator : public IStatusIndicator {
public:
  /// Hides the bar; it is the main window's to show.
  TStatusIndicator(QLabel* statusLabel, QProgressBar* progressBar);

  void Start(const QString& status, int count, TIndicatorCounterStyle style) override;
  void Range(int count) override;
  void Step(int delta) override;
  void Stop() override;

  /// The line's whole text, which the line itself may show shortened.
  QString StatusText() const;
  /// Shows the innermost operation again, else the state of the desktop or the session, as after one has changed.
  void ShowCurrent();
  /// An empty text shows the state of the desktop or the session.
  void SetStatusText(const QString& text) override { ShowText(text, true); }

  /// The least time between two visible steps, in milliseconds; 0 shows every step.
  int UpdateRate = 200;
  std::function<TDesktopActivity()> OnGetDesktopActivity;
  /// `longProcessing` is true for SetStatusText(), and false at the end of an operation.
  std::function<TDataSourceState(bool longProcessing)> OnGetDataSourceState;

private:
  struct TProgressInfo {
    QString Caption() const;

    QString title;
    TIndicatorCounterStyle style;
    int maximum = 0;
    double position = 0;
  };

  void ShowBar(const TProgressInfo& level);
  void ShowText(const QString& text, bool longProcessing);
  QString IdleText(bool longProcessing) const;

  QLabel* fStatusLabel;
  QProgressBar* fProgressBar;
  QString fText;
  std::vector<TProgressInfo> fProgresses;
  std::int64_t fLastUpdate = 0;
  /// When the line was last painted at once, and whether its text changed since.
  std::int64_t fLastRepaint = std::numeric_limits<std::int64_t>::min() / 2;
  bool fUnpainted = false;
};

}  // namespace salvent
