#pragma once

#include <cstdint>

#include "ui/shell/ShellModule.h"

namespace salvent {

/// The engine's time in the status bar: the date for a moment after a click, the dates in its hint, and the window's
/// hook for a change of the shown time.
class TSystemClock : public TShellModule {
  Q_OBJECT

public:
  explicit TSystemClock(TfmBaseMain& main);

  void FormCreate() override;
  void HalfSecondTimer(unsigned tick) override;

  void ShowSystemTime();

  /// A long date format that ends in "/'" ends in ".'" instead.
  static QString FixLongDateFormat(const QString& format);

private:
  QString fSysTimeCaption;
  std::int64_t fSysTimeClickTime = 0;
};

}  // namespace salvent
