#include "ui/shell/session/SystemClock.h"

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/dialogs/ServerInfoDialog.h"

namespace salvent {
namespace {

constexpr TText RateDate{"RateDate", "%s\nRate date: %s"};
constexpr TText TradeSessionDate{"TradeSessionDate", "%s\nTrade session date: %s"};

/// How long a click shows the date in place of the time.
constexpr std::int64_t DateShownMs = 2499;

}  // namespace

TSystemClock::TSystemClock(TfmBaseMain& main) : TShellModule(main) {}

void TSystemClock::FormCreate() {
  On(Main.SysTime, &TStatusPanel::Clicked, [this] {
    fSysTimeClickTime = TickCount();
    ShowSystemTime();
  });
  On(Main.SysTime, &TStatusPanel::DoubleClicked, [this] {
    fSysTimeClickTime = 0;
    ShowSystemTime();
    if (Main.Session.Opened) ShowConnectionInfo(UlmarManager().Principal());
  });
}

void TSystemClock::HalfSecondTimer(unsigned /*tick*/) {
  ShowSystemTime();
}

QString TSystemClock::FixLongDateFormat(const QString& format) {
  if (format.size() > 2 && format.endsWith("/'")) return format.left(format.size() - 2) + ".'";
  return format;
}

void TSystemClock::ShowSystemTime() {
  const TUlmarManager& manager = UlmarManager();
  const TDateTime now = manager.SystemDateTime();
  QString hint;
  QString timeText;
  QString dateText;
  if (now != 0) {
    const QString format = FixLongDateFormat(FormatSettings().LongDateFormat);
    const auto longDate = [&](TDateTime date) { return FormatDateTime(format, date); };
    hint = longDate(now);
    timeText = TimeToStr(now);
    dateText = DateToStr(now);
    const TDateTime today = DateOf(now);
    if (const TDateTime rate = manager.RateDate(); rate != 0 && rate != today) hint = RateDate(hint, longDate(rate));
    if (const TDateTime session = manager.TradeSessionDate(); session != today)
      hint = TradeSessionDate(hint, longDate(session));
  }
  Main.SysTime->setToolTip(hint);
  const bool dateAsked = fSysTimeClickTime != 0 && TickCount() - fSysTimeClickTime <= DateShownMs;
  Main.SysTime->setText(dateAsked ? dateText : timeText);
  if (timeText != fSysTimeCaption) {
    fSysTimeCaption = timeText;
    Main.TETimeChanged();
  }
}

}  // namespace salvent
