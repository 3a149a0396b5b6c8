#include "ui/framework/status/StatusIndicator.h"

#include <algorithm>

#include <QLabel>
#include <QProgressBar>

#include "foundation/translation/Texts.h"
#include "platform/Checked.h"
#include "platform/Clock.h"
#include "ui/toolkit/helpers/TextFitting.h"

namespace salvent {
namespace {

constexpr TText ChildrenClosing{"ChildrenClosing", "Freeing resources..."};
constexpr TText SessionStates[] = {
    {"Disconnected", "Disconnected"},
    {"Connecting", "Connecting..."},
    {"LoadingMetadata", "Loading metadata..."},
    {"RestoringSeqNums", "Restoring seqnums..."},
    {"Connected", "Connected"},
    {"Disconnecting", "Disconnecting..."},
};

}  // namespace

QString TStatusIndicator::TProgressInfo::Caption() const {
  switch (style) {
    case icsValue: return Format("%s (%d)", title, Round(position));
    case icsPercent: return maximum > 0 ? Format("%s %d%%", title, Round(position * 100 / maximum)) : QString();
    case icsNone: break;
  }
  return title;
}

TStatusIndicator::TStatusIndicator(QLabel* statusLabel, QProgressBar* progressBar)
    : fStatusLabel(statusLabel), fProgressBar(progressBar) {
  fProgressBar->hide();
}

void TStatusIndicator::Start(const QString& status, int count, TIndicatorCounterStyle style) {
  fLastUpdate = TickCount();
  fProgresses.push_back({status, style, std::max(0, count)});
  ShowCurrent();
}

void TStatusIndicator::Range(int count) {
  if (fProgresses.empty()) return;
  fProgresses.back().maximum = std::max(0, count);
  ShowBar(fProgresses.back());
}

void TStatusIndicator::Step(int delta) {
  if (fProgresses.empty()) return;
  TProgressInfo& level = fProgresses.back();
  level.position += delta;
  if (TickCount() - fLastUpdate < UpdateRate) return;

  fLastUpdate = TickCount();
  ShowBar(level);
  if (level.style != icsNone) ShowText(level.Caption(), false);
}

void TStatusIndicator::Stop() {
  if (fProgresses.empty()) return;
  fProgresses.pop_back();
  ShowCurrent();
  // The outer operation's next step shows at once.
  fLastUpdate = TickCount() - UpdateRate;
}

QString TStatusIndicator::StatusText() const {
  return fText;
}

void TStatusIndicator::ShowCurrent() {
  if (!fProgresses.empty()) ShowBar(fProgresses.back());
  ShowText(fProgresses.empty() ? QString() : fProgresses.back().Caption(), false);
}

void TStatusIndicator::ShowBar(const TProgressInfo& level) {
  fProgressBar->setRange(0, level.maximum);
  fProgressBar->setValue(static_cast<int>(std::clamp<double>(level.position, 0, level.maximum)));
}

void TStatusIndicator::ShowText(const QString& text, bool longProcessing) {
  const QString shown = text.isEmpty() ? IdleText(longProcessing) : text;
  // A text longer than the line ends with "..." and shows whole as the line's hint.
  if (shown != fText) {
    fText = shown;
    ShowWithinWidth(fStatusLabel, shown);
    fUnpainted = true;
  }
  // A long operation doesn't return to the event loop, so the line is painted at once. That paints whatever else waits
  // to be painted in the window too, so it is done at most once in UpdateRate, as the steps are shown.
  if (const std::int64_t now = TickCount(); fUnpainted && now - fLastRepaint >= UpdateRate) {
    fLastRepaint = now;
    fUnpainted = false;
    fStatusLabel->repaint();
  }
}

QString TStatusIndicator::IdleText(bool longProcessing) const {
  switch (OnGetDesktopActivity ? OnGetDesktopActivity() : TDesktopActivity::Idle) {
    case TDesktopActivity::LoadingLayout: return TranslateConst("LoadingLayout");
    case TDesktopActivity::ClosingChildren: return ChildrenClosing();
    case TDesktopActivity::Idle: break;
  }
  if (!OnGetDataSourceState) return {};
  const auto [state, text] = OnGetDataSourceState(longProcessing);
  return state >= 0 && state < std::ssize(SessionStates) ? SessionStates[state]() : text;
}

}  // namespace salvent
