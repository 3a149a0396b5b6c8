#include "engine/session/SystemDateTime.h"

#include <cmath>
#include <ctime>

#include "engine/model/KelmaIface.h"
#include "engine/tables/QELTables.h"
#include "platform/Clock.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"

namespace salvent {
namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;
using vandrel::TPreciseTime;

constexpr std::int64_t SynchronizeEveryMs = 59000;
/// Beyond this the difference is a wrong date or time zone, not a clock that has drifted.
constexpr std::chrono::hours MaxComputerClockError{15};
constexpr int MinSlowdownSeconds = 15;

TClockSetter& ClockSetter() {
  static TClockSetter setter;
  return setter;
}

// The precise clock runs on the engine's local time, whatever the computer's zone.

TPreciseTime ToPreciseTime(TDateTime time) {
  return TPreciseTime(std::chrono::milliseconds(MilliSecondsTo(UnixDateDelta, time)));
}

TDateTime FromPreciseTime(TPreciseTime time) {
  return UnixDateDelta + std::chrono::duration<double, std::ratio<SecsPerDay>>(time.time_since_epoch()).count();
}

int SecondsBetween(TDateTime a, TDateTime b) {
  return static_cast<int>(std::abs(MilliSecondsTo(a, b)) / 1000);
}

}  // namespace

std::error_code SetComputerClock(TDateTime time) {
  const qint64 milliseconds = ToQDateTime(time).toMSecsSinceEpoch();
  const timespec value{milliseconds / 1000, milliseconds % 1000 * 1'000'000};
  return {clock_settime(CLOCK_REALTIME, &value) == 0 ? 0 : errno, std::system_category()};
}

void InstallClockSetter(TClockSetter setter) {
  ClockSetter() = std::move(setter);
}

TQelSystemDateTime::TQelSystemDateTime()
    : fPreciseTimer([] { return TPreciseTime(std::chrono::milliseconds(TickCount())); }) {}

TDateTime TQelSystemDateTime::SystemDateTime() const {
  return fSynchronizedAt ? FromPreciseTime(fPreciseTimer.Now()) : 0;
}

void TQelSystemDateTime::SetCheckGWSlowdown(bool check) {
  fCheckGWSlowdown = fCanGWSlowdown && check;
  if (!check) SetGWSlowdown(false);
}

QString TQelSystemDateTime::GWSlowdownMsg(const QString& gateway) const {
  return Format(TranslateQELConst("GatewaySlowdown"), gateway, fGWSlowdownValue);
}

void TQelSystemDateTime::UpdateSystemTime(const TSysTimeTable& table, const TVynRecord& row, int refreshInterval,
                                          bool ownsComputerClock) {
  if (row.GetIsNullC(table.cTEDate)) return Forget();
  if (!fSynchronizedAt || TickCount() - *fSynchronizedAt > SynchronizeEveryMs) {
    Synchronize(table, row, ownsComputerClock);
  }
  ReadDates(table, row);
  if (fCanGWSlowdown && fCheckGWSlowdown) AnalyzeGWSlowdown(table, row, refreshInterval);
}

void TQelSystemDateTime::Synchronize(const TSysTimeTable& table, const TVynRecord& row, bool ownsComputerClock) {
  // Without microseconds, the middle of the second is the best guess.
  const bool exact = table.cTEMSec && !row.GetIsNullC(table.cTEMSec);
  const microseconds accuracy = exact ? 100ms : 600ms;
  const TPreciseTime engineTime = ToPreciseTime(row.AsDate(table.cTEDate) + row.AsTime(table.cTETime)) +
                                  (exact ? microseconds(row.AsInteger(table.cTEMSec)) : 500ms);

  const TPreciseTime now = fPreciseTimer.Now();
  const microseconds difference = engineTime - now;
  if (!fSynchronizedAt) {
    fPreciseTimer.Setup(engineTime);
  } else if (abs(difference) > accuracy) {
    // A row can be late but never early, so only a clock that is far behind is sure to be wrong by all of it.
    fPreciseTimer.Synchronize(difference >= 1s ? engineTime : now + difference / 2);
  }
  fSynchronizedAt = TickCount();
  if (ownsComputerClock) SynchronizeComputer(FromPreciseTime(engineTime));
}

void TQelSystemDateTime::SynchronizeComputer(TDateTime engineTime) {
  bool& wanted = Settings().Globals().SyncTETime;
  const std::chrono::seconds error(SecondsBetween(engineTime, Now()));
  if (!wanted || !ClockSetter() || error >= MaxComputerClockError) return;
  if (const std::error_code failure = ClockSetter()(engineTime)) {
    wanted = false;
    if (OnSyncTimeError) OnSyncTimeError(failure);
  }
}

void TQelSystemDateTime::ReadDates(const TSysTimeTable& table, const TVynRecord& row) {
  const TDateTime today = DateOf(SystemDateTime());
  fRateDate = row.AsDate(table.cRateDate);
  fTomorrowDate = row.AsDate(table.cTomorrowDate);
  fTradeSessionDate = row.AsDate(table.cTradeSessionDate);
  if (fTomorrowDate == 0) fTomorrowDate = today + 1;
  if (fTradeSessionDate == 0) fTradeSessionDate = today;
}

void TQelSystemDateTime::AnalyzeGWSlowdown(const TSysTimeTable& table, const TVynRecord& row, int refreshInterval) {
  const TDateTime engine = TSysTimeTable::GetTime(&row, table.cTETime, table.cTEMSec);
  const TDateTime gateway = TSysTimeTable::GetTime(&row, table.cGWTime, table.cGWMSec);
  // Midnight may lie between any two of these times of day.
  const auto apart = [](TDateTime a, TDateTime b) {
    const int seconds = SecondsBetween(a, b);
    return std::min(seconds, SecsPerDay - seconds);
  };

  const int limit = std::max(refreshInterval, MinSlowdownSeconds);
  if (gateway != fPrevGWTime && fPrevGWTime != 0 && apart(engine, fPrevTETime) < limit) {
    fGWSlowdownValue = apart(engine, gateway);
    SetGWSlowdown(fGWSlowdownValue > limit);
  }
  fPrevGWTime = gateway;
  fPrevTETime = engine;
}

void TQelSystemDateTime::Connecting() {
  fPrevTETime = fPrevGWTime = 0;
  fCanGWSlowdown = fGWSlowdown = false;
}

void TQelSystemDateTime::StoreCreated(const TKelmaIface& market) {
  fCanGWSlowdown = market.SysTimeTable && market.SysTimeTable->cGWTime;
}

void TQelSystemDateTime::StateChanged(TKelmaClientState state) {
  if (state == kcsDisconnected) SetGWSlowdown(false);
}

void TQelSystemDateTime::Disconnected() {
  Forget();
  fCanGWSlowdown = false;
}

void TQelSystemDateTime::SetGWSlowdown(bool slowdown) {
  if (std::exchange(fGWSlowdown, slowdown) != slowdown && OnProblems) OnProblems();
}

void TQelSystemDateTime::Forget() {
  fSynchronizedAt.reset();
  fRateDate = fTomorrowDate = fTradeSessionDate = 0;
}

}  // namespace salvent
