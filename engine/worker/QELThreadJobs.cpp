#include "engine/worker/QELThread.h"
#include "platform/Clock.h"

namespace salvent {
namespace {

/// The library's answer once it has reconnected to another gateway, which can't know whether the former one ran the
/// transaction.
bool ReconnectedElsewhere(const QString& text) {
  return text.startsWith(QLatin1String("[916]"));
}

}  // namespace

/// Records a call's outcome. After a failure the job may be out of the worker's hands.
void TQELThread::Conclude(TKelmaJob& job, const TQELAnswer& answer, const QString& source) {
  SetResult(job, answer, source);
  if (answer.Code < 0) ValidateConnect(answer.Code, job);
}

/// Records the outcome of a call that brings rows, with the figures that tell whether it has brought them all.
void TQELThread::ReceiveRows(TKelmaJob& job, const QString& source, const std::function<TQELAnswer()>& call) {
  const auto transport = [this] {
    TQELConnStats stats;
    return fUlmarBridge.GetConnectionStats(stats) == QEL_OK ? stats : TQELConnStats{};
  };
  const TQELConnStats before = transport();
  SetResult(job, call(), source);
  const TQELConnStats after = transport();
  job.KavrPacketSize = after.KavrPacketSize;
  job.KavrDataSize = after.KavrRecv - before.KavrRecv;
}

void TQELThread::SelectBoards(TKelmaJob& job) {
  const TQELAnswer answer = fUlmarBridge.SelectBoards(job.ParamString);
  fLastTransactionTime = TickCount();
  Conclude(job, answer, "QELSelectBoards");
}

void TQELThread::OpenTable(TKelmaLoadTableJob& job) {
  ReceiveRows(job, Format("QELOpenTable('%s', '%s')", job.MessageName, job.ParamString),
              [&] { return fUlmarBridge.OpenTable(job.MessageName, job.ParamString, job.Complete); });
  if (!job.Success) return ValidateConnect(job.ErrorCode, job);

  const int handle = job.ErrorCode;
  const bool staysOpen = job.Updateable && !job.InfoRequest;
  if (!staysOpen) {
    fUlmarBridge.CloseTable(handle);
    job.ErrorCode = -1;
  } else if (job.CloseOnExit) {
    fCloseOnExitTables.push_back(handle);
  }
  if (job.AllDataGot()) return;
  job.JobUID = ++fLastOpenTableJob;
  if (staysOpen && job.CompleteWait) AppendCompleteWait({handle, static_cast<int>(job.ViewId)});
}

bool TQELThread::Refresh(TKelmaRefreshJob& job) {
  // The table of a partial load that the job's maker didn't know of has to be in the next refresh.
  if (job.LastOpenTableJob < fLastOpenTableJob) return false;

  int added = 0;
  const TQELResult result = fUlmarBridge.AddTables(job.Packet, added);
  if (result != QEL_OK && result != QEL_CRITICAL) {
    SetResult(job, {result}, "QELAddTable");
  } else if (added > 0) {
    ReceiveRows(job, "QELRefresh", [this] { return fUlmarBridge.Refresh(); });
  }
  if (!job.Success || job.AllDataGot()) RemoveCompleteWait(job);
  if (job.ErrorCode < 0) ValidateConnect(job.ErrorCode, job);
  return true;
}

void TQELThread::RemoveCompleteWait(const TKelmaRefreshJob& job) {
  const std::scoped_lock lock(fMutex);
  if (job.Packet.size() != 1 || fCompleteWaitTables.empty()) return;
  if (fCompleteWaitTables.front() == job.Packet.front()) fCompleteWaitTables.pop_front();
}

void TQELThread::ExecuteTransaction(TKelmaExecuteJob& job) {
  // On a connection that is already down the library sends nothing.
  const bool sent = fUlmarBridge.IsConnected(QEL_OK);
  const TQELAnswer answer = fUlmarBridge.ExecuteTransaction(job);
  fLastTransactionTime = TickCount();
  SetResult(job, answer, Format("QELExecTrans(%s)", job.MessageName));
  const bool answered = answer.Code >= 0 || answer.Code == QEL_TSERROR || answer.Code == QEL_TSREJECTED;
  job.OutcomeUnknown =
      sent && (ReconnectedElsewhere(job.ErrorMsg) || (!answered && !fUlmarBridge.IsConnected(answer.Code)));
  // The library may have an answer, and yet have lost the connection over it.
  ValidateConnect(answer.Code, job);
}

void TQELThread::CloseTable(TKelmaCloseTableJob& job) {
  const TQELResult result = fUlmarBridge.CloseTable(job.TableHandle);
  if (result == QEL_OK) std::erase(fCloseOnExitTables, job.TableHandle);
  Conclude(job, {result}, "QELCloseTable");
}

void TQELThread::DelayTable(TKelmaLoadTableJob& job) {
  constexpr std::chrono::milliseconds ExternalLookupWait{500};

  job.Success = true;
  if (!job.WaitForExternalLookup) return;
  std::unique_lock lock(fMutex);
  fChanged.wait_for(lock, ExternalLookupWait, [this] { return fTerminated; });
}

void TQELThread::GetExtData(TKelmaExtDataJob& job) {
  constexpr std::uint32_t ChunkSize = 10240;

  const TQELAnswer answer =
      fUlmarBridge.GetExtDataRange(job.DataSetID, job.FileID, job.Offset, std::min(job.Size, ChunkSize));
  const std::uint32_t length = answer.Reply ? answer.Reply->DataLen : 0;
  // An empty chunk is the end of a file that is shorter than it was taken to be.
  if (length > 0 && length < job.Size) {
    auto rest = std::make_shared<TKelmaExtDataJob>(job.DataSetID, job.FileID, job.Offset + length, job.Size - length);
    rest->UserRef = job.UserRef;
    rest->OnDone = job.OnDone;
    AddJob(std::move(rest));
  }
  Conclude(job, answer, "QELGetExtData");
}

void TQELThread::GetCertInfo(TKelmaCertInfoJob& job) {
  Conclude(job, {fUlmarBridge.GetConnectionCerts(&job.MyCert, job.ServerCert)}, "QELConnectionCerts");
}

}  // namespace salvent
