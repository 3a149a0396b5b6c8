#include "ui/shell/session/SystemClock.h"

#include <QLocale>

#include "engine/UlmarManager.h"
#include "foundation/translation/Languages.h"
#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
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

/// The hint writes its dates in the words of the chosen language: as the system does when it speaks that language,
/// else as that language's own locale does.
const TFormatSettings& HintDateSettings() {
  static QString madeFor;
  static TFormatSettings chosen;
  const QString language = Translator().Language();
  const bool systemSpeaksIt =
      SystemLanguage() == language || (QLocale::system().language() == QLocale::C && IsLatinLanguage(language));
  if (systemSpeaksIt) return FormatSettings();
  if (madeFor != Translator().LocaleName()) {
    madeFor = Translator().LocaleName();
    chosen = TFormatSettings::FromLocale(QLocale(madeFor));
  }
  return chosen;
}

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
    const TFormatSettings& words = HintDateSettings();
    const QString format = FixLongDateFormat(words.LongDateFormat);
    const auto longDate = [&](TDateTime date) { return FormatDateTime(format, date, words); };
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
