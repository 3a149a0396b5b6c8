#include "engine/session/ClientStatistics.h"

#include "engine/QELConsts.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaMessage.h"
#include "foundation/prompts/StatusIndicator.h"
#include "platform/Clock.h"

namespace salvent {

TDateTime TQelClientStatistics::ConnectionDuration() const {
  if (!fConnectTime) return 0;
  return static_cast<double>(fDisconnectTime.value_or(TickCount()) - *fConnectTime) / MSecsPerDay;
}

void TQelClientStatistics::Connecting() {
  fStalled = fReconnecting = false;
}

void TQelClientStatistics::StateChanged(TKelmaClientState state) {
  if (state == kcsConnected) {
    fConnectTime = TickCount();
    fDisconnectTime.reset();
  } else if (state == kcsDisconnected && !fDisconnectTime) {
    fDisconnectTime = TickCount();
  }
  SetStalled(false);
  SetReconnecting(false);
  fLargeRefreshMessage.clear();
  fRefreshCount = 0;
}

void TQelClientStatistics::SetLongProcessing(const TKelmaJob* job) {
  if (fStalled || fReconnecting) return;
  const QString text = job ? job->JobDetails(true) : fLargeRefreshMessage;
  if (std::exchange(fLastLongProcessingMsg, text) != text) UpdateStatusText(text);
}

void TQelClientStatistics::SetLargeRefresh(const TKelmaMessage* incomplete) {
  fLargeRefreshMessage.clear();
  if (incomplete) fLargeRefreshMessage = Format(TranslateQELConst("RefreshingTable"), incomplete->DisplayName());
  ++fRefreshCount;
}

void TQelClientStatistics::UpdateStatusText(const QString& text) {
  if (fIndicator) fIndicator->SetStatusText(text);
  if (text != fLastLongProcessingMsg) fLastLongProcessingMsg.clear();
}

void TQelClientStatistics::SetProblem(bool& problem, bool value) {
  if (std::exchange(problem, value) == value) return;
  if (OnProblems) OnProblems();
  fLastLongProcessingMsg.clear();
}

}  // namespace salvent
