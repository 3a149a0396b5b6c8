#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <system_error>

#include "engine/model/KelmaFwd.h"
#include "engine/worker/ClientState.h"
#include "libvandrel/common/PreciseClock.h"
#include "platform/DateTime.h"
#include "store/VynFwd.h"

namespace salvent {

struct TSysTimeTable;

/// Sets the computer's clock to a local time.
using TClockSetter = std::function<std::error_code(TDateTime)>;
std::error_code SetComputerClock(TDateTime time);
/// The option `SyncTETime` acts only through this, so that nothing but the program itself can touch the clock.
void InstallClockSetter(TClockSetter setter);

/// The engine's time and dates, kept by the rows of its system-time table, which also show when the gateway lags.
class TQelSystemDateTime {
public:
  TQelSystemDateTime();

  /// These four are 0 while they are unknown.
  TDateTime SystemDateTime() const;
  TDateTime RateDate() const { return fRateDate; }
  TDateTime TomorrowDate() const { return fTomorrowDate; }
  TDateTime TradeSessionDate() const { return fTradeSessionDate; }

  bool CanGWSlowdown() const { return fCanGWSlowdown; }
  void SetCheckGWSlowdown(bool check);
  bool GWSlowdown() const { return fGWSlowdown; }
  /// In seconds.
  int GWSlowdownValue() const { return fGWSlowdownValue; }
  QString GWSlowdownMsg(const QString& gateway) const;

  /// The interval is the session's, in seconds. With `ownsComputerClock` that follows too, if the user wants it to.
  void UpdateSystemTime(const TSysTimeTable& table, const TVynRecord& row, int refreshInterval, bool ownsComputerClock);

  // The client's notices.
  void Connecting();
  void StoreCreated(const TKelmaIface& market);
  void StateChanged(TKelmaClientState state);
  void Disconnected();

  std::function<void()> OnProblems;
  std::function<void(std::error_code)> OnSyncTimeError;

private:
  void Synchronize(const TSysTimeTable& table, const TVynRecord& row, bool ownsComputerClock);
  void SynchronizeComputer(TDateTime engineTime);
  void ReadDates(const TSysTimeTable& table, const TVynRecord& row);
  void AnalyzeGWSlowdown(const TSysTimeTable& table, const TVynRecord& row, int refreshInterval);
  void SetGWSlowdown(bool slowdown);
  void Forget();

  vandrel::TPreciseClock fPreciseTimer;
  std::optional<std::int64_t> fSynchronizedAt;  ///< A tick count.
  TDateTime fRateDate = 0;
  TDateTime fTomorrowDate = 0;
  TDateTime fTradeSessionDate = 0;
  TDateTime fPrevTETime = 0;
  TDateTime fPrevGWTime = 0;
  bool fCanGWSlowdown = false;
  bool fCheckGWSlowdown = false;
  bool fGWSlowdown = false;
  int fGWSlowdownValue = 0;
};

}  // namespace salvent
