#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/model/KelmaFwd.h"
#include "engine/worker/ClientState.h"
#include "platform/DateTime.h"

namespace salvent {

class IStatusIndicator;
class TKelmaJob;

/// How a session's connection is doing, and what the status line says about it.
class TQelClientStatistics {
public:
  /// The indicator may be null.
  explicit TQelClientStatistics(IStatusIndicator* indicator) : fIndicator(indicator) {}

  bool Stalled() const { return fStalled; }
  bool Reconnecting() const { return fReconnecting; }
  /// Whether the last refresh left a table incomplete.
  bool LargeRefresh() const { return !fLargeRefreshMessage.isEmpty(); }
  /// The refresh replies parsed since the state last changed.
  int RefreshCount() const { return fRefreshCount; }
  /// Of the present connection, or else of the last one.
  TDateTime ConnectionDuration() const;

  void Connecting();
  void StateChanged(TKelmaClientState state);
  void SetStalled(bool stalled) { SetProblem(fStalled, stalled); }
  void SetReconnecting(bool reconnecting) { SetProblem(fReconnecting, reconnecting); }
  /// The job that is taking long; null for none.
  void SetLongProcessing(const TKelmaJob* job);
  /// Notes a refresh reply, with the table that it left incomplete, if any.
  void SetLargeRefresh(const TKelmaMessage* incomplete);
  void UpdateStatusText(const QString& text);

  std::function<void()> OnProblems;

private:
  void SetProblem(bool& problem, bool value);

  IStatusIndicator* fIndicator;
  bool fStalled = false;
  bool fReconnecting = false;
  std::optional<std::int64_t> fConnectTime;  ///< Tick counts.
  std::optional<std::int64_t> fDisconnectTime;
  QString fLastLongProcessingMsg;
  QString fLargeRefreshMessage;
  int fRefreshCount = 0;
};

}  // namespace salvent
