#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "libvandrel/common/PreciseClock.h"
#include "libvandrel/log/LogManager.h"
#include "libvandrel/tables/CookieList.h"

namespace vandrel {

/// The time of one call and where it went, in microseconds.
struct TRequestTimes {
  uint32_t Full = 0;
  uint32_t Dll = 0;   ///< In this library.
  uint32_t Trip = 0;  ///< On the network.
  uint32_t Gate = 0;  ///< In the gateway.
  uint32_t Kavr = 0;  ///< In the trading engine.
};

/// The figures of the requests of one second.
class TRunningStatistics {
public:
  void Update(uint32_t size, const TRequestTimes& times);

  uint32_t CallCount() const { return fFull.Count; }

  /// The tab-separated columns FILLCNT to MAXSIZE, and AVGFULL to MINKAVR.
  std::string SizeColumns() const;
  std::string TimeColumns() const;

private:
  struct TFigure {
    void Add(uint32_t value);
    uint64_t Average() const { return Count == 0 ? 0 : Sum / Count; }

    uint32_t Count = 0;
    uint64_t Sum = 0;
    uint32_t Min = 0;
    uint32_t Max = 0;
  };

  TFigure fSize, fFull, fDll, fTrip, fGate, fKavr;
};

/// A connection's statistics file. Refreshes are summed per second, from level 2 on also per table. Transactions get a
/// line each, and from level 3 on are summed per second and name. Only the call that holds the connection uses it.
class TStatisticsLog {
public:
  /// The clock must outlive the log. Throws EFileCreateError.
  TStatisticsLog(const std::filesystem::path& fileName, int level, const TPreciseClock& clock);
  ~TStatisticsLog();

  void LogRefresh(TCookieList& cookies, uint32_t size, const TRequestTimes& times);
  void LogExecute(std::string_view transName, const TRequestTimes& times);

private:
  struct TPeriod {
    std::chrono::sys_seconds Stamp;
    TRunningStatistics Stats;
  };

  std::chrono::sys_seconds CurrentSecond() const;

  /// Writes and clears the period's figures; false when it had no calls.
  bool SaveRunning(std::string_view name, TPeriod& period);
  void SaveTableStats(TCookieList& cookies);
  void SaveTransStats();
  void WriteLine(std::string text) { fLogFile.Write({std::move(text)}); }

  const TPreciseClock& fClock;
  TLogFile fLogFile;
  int fLogLevel;
  TPeriod fRefresh;
  TPeriod fExecute;
  std::map<std::string, TRunningStatistics, std::greater<>> fTransactions;
};

}  // namespace vandrel
