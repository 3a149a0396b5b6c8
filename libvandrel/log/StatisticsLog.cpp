#include "libvandrel/log/StatisticsLog.h"

#include <algorithm>
#include <utility>

#include "libvandrel/common/Format.h"

namespace vandrel {
namespace {

constexpr int TableLinesLevel = 2;
constexpr int SummedTransactionsLevel = 3;

std::string TimeOfDay(TPreciseTime time) {
  return PreciseTimeToString(time, TPreciseDateTimeFormat::dtTime);
}

}  // namespace

void TRunningStatistics::TFigure::Add(uint32_t value) {
  Min = Count++ == 0 ? value : std::min(Min, value);
  Max = std::max(Max, value);
  Sum += value;
}

void TRunningStatistics::Update(uint32_t size, const TRequestTimes& times) {
  if (size > 0) fSize.Add(size);
  fFull.Add(times.Full);
  fDll.Add(times.Dll);
  fTrip.Add(times.Trip);
  fGate.Add(times.Gate);
  fKavr.Add(times.Kavr);
}

std::string TRunningStatistics::SizeColumns() const {
  return Format("%u\t%u\t%u", fSize.Count, fSize.Average(), fSize.Max);
}

std::string TRunningStatistics::TimeColumns() const {
  return Format("%u\t%u\t%u\t%u\t%u\t%u\t%u\t%u\t%u\t%u\t%u\t%u", fFull.Average(), fFull.Max, fFull.Min, fDll.Average(),
                fDll.Max, fTrip.Average(), fTrip.Max, fGate.Average(), fGate.Max, fKavr.Average(), fKavr.Max,
                fKavr.Min);
}

TStatisticsLog::TStatisticsLog(const std::filesystem::path& fileName, int level, const TPreciseClock& clock)
    : fClock(clock), fLogFile(fileName), fLogLevel(level) {
  WriteLine("");
  fLogFile.Write({"Statistics gathering started", fClock.Now()});
  WriteLine(
      "TIME\tEVENT\tCALLCNT\tFILLCNT\tAVGSIZE\tMAXSIZE\tAVGFULL\tMAXFULL\tMINFULL\tAVGDLL\tMAXDLL\tAVGTRIP\tMAXTRIP\t"
      "AVGGATE\tMAXGATE\tAVGKAVR\tMAXKAVR\tMINKAVR");
}

TStatisticsLog::~TStatisticsLog() {
  try {
    SaveRunning("Refresh", fRefresh);
    if (SaveRunning("Execute", fExecute)) SaveTransStats();
    fLogFile.Write({"Statistics gathering stopped\n", fClock.Now()});
  } catch (const std::bad_alloc&) {
    // The last lines are lost.
  }
}

void TStatisticsLog::LogRefresh(TCookieList& cookies, uint32_t size, const TRequestTimes& times) {
  if (const auto now = CurrentSecond(); now != fRefresh.Stamp) {
    if (SaveRunning("Refresh", fRefresh) && fLogLevel >= TableLinesLevel) SaveTableStats(cookies);
    fRefresh.Stamp = now;
  }
  fRefresh.Stats.Update(size, times);
  for (TCookieRec& table : cookies.Records()) {
    const TTableCounters latest = std::exchange(table.Latest, {});
    table.Total.CallCount += latest.CallCount;
    table.Total.FillCount += latest.FillCount;
    table.Total.TableSize += latest.TableSize;
    table.MaxTableSize = std::max(table.MaxTableSize, latest.TableSize);
  }
}

void TStatisticsLog::LogExecute(std::string_view transName, const TRequestTimes& times) {
  const auto now = CurrentSecond();
  if (fLogLevel < SummedTransactionsLevel) {
    WriteLine(Format("[%s]\t%s\t\t\t\t\t%u\t\t\t%u\t\t%u\t\t%u\t\t%u", TimeOfDay(now), transName, times.Full, times.Dll,
                     times.Trip, times.Gate, times.Kavr));
    return;
  }
  if (now != fExecute.Stamp) {
    if (SaveRunning("Execute", fExecute)) SaveTransStats();
    fExecute.Stamp = now;
  }
  fExecute.Stats.Update(0, times);
  fTransactions[std::string(transName)].Update(0, times);
}

std::chrono::sys_seconds TStatisticsLog::CurrentSecond() const {
  return std::chrono::floor<std::chrono::seconds>(fClock.Now());
}

bool TStatisticsLog::SaveRunning(std::string_view name, TPeriod& period) {
  const TRunningStatistics stats = std::exchange(period.Stats, {});
  if (stats.CallCount() == 0) return false;
  WriteLine(Format("[%s]\t%s\t%u\t%s\t%s", TimeOfDay(period.Stamp), name, stats.CallCount(), stats.SizeColumns(),
                   stats.TimeColumns()));
  return true;
}

void TStatisticsLog::SaveTableStats(TCookieList& cookies) {
  for (TCookieRec& table : cookies.Records()) {
    if (table.IsClosed() || table.Total.CallCount == 0) continue;
    const TTableCounters total = std::exchange(table.Total, {});
    const uint32_t averageSize = total.FillCount == 0 ? 0 : total.TableSize / total.FillCount;
    WriteLine(Format("\t%s\t%d\t%d\t%d\t%d", table.TableName, total.CallCount, total.FillCount, averageSize,
                     std::exchange(table.MaxTableSize, 0)));
  }
}

void TStatisticsLog::SaveTransStats() {
  for (const auto& [name, stats] : fTransactions) {
    WriteLine(Format("\t%s\t%u\t\t\t\t%s", name, stats.CallCount(), stats.TimeColumns()));
  }
  fTransactions.clear();
}

}  // namespace vandrel
