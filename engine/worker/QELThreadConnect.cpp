#include <cstring>

#include "engine/QELConsts.h"
#include "engine/worker/QELThread.h"
#include "engine/worker/SessionMessages.h"
#include "libvandrel/common/UngzStream.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/Xml.h"

namespace salvent {

void TQELThread::Connect(TKelmaConnectJob& job) {
  if (!fUlmarBridge.LoadQELApi(job)) return;
  fSystemIndex = job.SystemIndex;
  fIsMaster = job.IsMaster;
  {
    const std::scoped_lock lock(fMutex);
    fCompleteWaitTables.clear();
  }
  SetState(kcsConnecting, job);

  if (!LogOn(job)) {
    SetState(fUlmarBridge.HasHandle() ? kcsConnected : kcsDisconnected, job);
  } else if (IdentifyUser(job) && IdentifyServer(job) && LoadStructure(job) && RestoreSnapshot(job)) {
    SetState(kcsConnected, job);
  } else {
    Abandon(job);
  }
}

bool TQELThread::LogOn(TKelmaConnectJob& job) {
  TQELAnswer answer{QEL_INVALIDHANDLE};
  if (!fUlmarBridge.HasHandle()) {
    if (fUlmarBridge.CanSelectBoards()) DeleteParam(job.ConnectParams, "Boards");
    if (fUlmarBridge.OfflineMode()) ReplaceParam(job.ConnectParams, "SystemIndex", QString::number(job.SystemIndex));
    job.ParamString = JoinLines(job.ConnectParams);
    SetHeartbeatNeeded(false);
    answer = fUlmarBridge.Connect(job);
    fSessionStartTime = fLastTransactionTime = TickCount();
  }
  SetResult(job, answer, "QELConnect");
  return job.Success;
}

bool TQELThread::IdentifyUser(TKelmaConnectJob& job) {
  job.UserID = GetParam(job.ConnectParams, "UserID");
  job.DllVersion = fUlmarBridge.GetVersion();
  if (!job.FirmID.isEmpty() || job.GetFirmIdFromLogon()) return true;

  const QString text = Format(TranslateQELConst("CantGetFirmId"), job.ErrorMsg);
  job.Failed(QEL_CRITICAL, text.section("\r\n", 0, 0), text.section("\r\n", 1), "GetFirmIdFromLogon");
  return false;
}

bool TQELThread::IdentifyServer(TKelmaConnectJob& job) {
  const bool leads = job.IsPrincipal() && job.IsMaster;
  if (fUlmarBridge.HasServerInfo()) {
    ReadServerInfo(job);
    if (leads && job.TestTerminal && !job.TestSystem) {
      job.Failed(QEL_BADVERSION, TranslateQELConst("TestToWarError"), TranslateQELConst("TestToWarText"),
                 "QELGetServInfo");
      return false;
    }
  }
  job.ChannelStatus = GetChannelStatus();
  if (job.IfaceID.isEmpty()) job.IfaceID = GetParam(job.ConnectParams, "Interface");
  if (leads) CheckForUpdates(job);
  return true;
}

void TQELThread::ReadServerInfo(TKelmaConnectJob& job) {
  // The record is followed by the list of boards, a zero-terminated text, and this many bytes before the letter.
  constexpr qsizetype SystemIdOffset = 13;

  job.ServerInfo = fUlmarBridge.GetServerInfo();
  const QByteArray& bytes = job.ServerInfo;
  fSessionId = 0;
  fSystemId = 0;
  TQELServInfo info;
  if (bytes.size() < qsizetype{sizeof info}) return;
  std::memcpy(&info, bytes.constData(), sizeof info);
  job.TestSystem = info.Connected_To_ULMAR > 1;
  job.TestData = job.TestSystem || info.Connected_To_ULMAR < 0;
  fSessionId = info.Session_Id;

  const qsizetype endOfBoards = bytes.indexOf('\0', sizeof info);
  const qsizetype letter = endOfBoards + 1 + SystemIdOffset;
  if (endOfBoards >= 0 && letter < bytes.size()) fSystemId = AnsiToUnicode(bytes[letter]).unicode();
}

TKelmaChannelStatus TQELThread::GetChannelStatus() {
  TQELConnStats stats;
  if (fUlmarBridge.GetConnectionStats(stats) != QEL_OK) return kchUnknown;
  if (!(stats.Properties & QEL_PROP_ENCRYPTED)) return kchNotSecure;
  TKelmaCertificate server;
  if (fUlmarBridge.GetConnectionCerts(nullptr, server) != QEL_OK || server.CertType == QEL_CERT_NONE) {
    return kchCertError;
  }
  return server.CertRevoked ? kchCertRevoked : server.CertExpired ? kchCertExpired : kchSecure;
}

void TQELThread::CheckForUpdates(const TKelmaConnectJob& job) {
  constexpr std::size_t MaxListSize = 1 << 20;

  if (fTurnOffAutoUpdate || job.TestTerminal != job.TestSystem || !fUlmarBridge.HasExtData()) return;
  const TQELMsg* reply = fUlmarBridge.GetExtData(job.IfaceID, "UPG64").Reply;
  if (!reply) return;
  try {
    vandrel::TungzStream stream({reinterpret_cast<const char*>(reply + 1), reply->DataLen});
    QByteArray list(MaxListSize, Qt::Uninitialized);
    list.truncate(static_cast<qsizetype>(stream.Read(list.data(), MaxListSize)));
    PostMessage(fWindow, WM_UPDATEFILELIST, 1, 0, ParseXmlBytes(list));
  } catch (const std::exception&) {
    // A damaged list is no reason not to trade.
  }
}

bool TQELThread::LoadStructure(TKelmaConnectJob& job) {
  SetState(kcsLoadingMetadata, job);
  const TQELAnswer answer = fUlmarBridge.GetStructure(job.Version);
  job.SetKelmaData(answer.Reply);
  if (answer.Code != QEL_OK) SetResult(job, answer, "QELStructure");
  return job.Success;
}

bool TQELThread::RestoreSnapshot(TKelmaConnectJob& job) {
  const std::int32_t previousSession = std::exchange(job.SessionID, fSessionId);
  if (fUlmarBridge.OfflineMode() || (previousSession == job.SessionID && !job.Snapshot.isEmpty())) {
    SetState(kcsRestoringSeqNums, job);
    const TQELAnswer answer = fUlmarBridge.SetSnapshot(job.Snapshot);
    job.SnapshotRestored = answer.Code == QEL_OK ? srrSuccess : srrFailed;
    // A snapshot that the engine merely doesn't like costs the old tables, but not the session.
    if (answer.Code != QEL_OK && answer.Code != QEL_TSERROR && answer.Code != QEL_INVALIDARG) {
      SetResult(job, answer, "QELSetSnapshot");
    }
  } else {
    const quintptr address = job.Snapshot.isEmpty() ? 0 : reinterpret_cast<quintptr>(job.Snapshot.constData());
    if (!job.Reason.isEmpty()) job.Reason += '\n';
    job.Reason += Format("Snapshot: 0x%.16x, session ID: %d -> %d", address, previousSession, job.SessionID);
  }
  if (job.SnapshotRestored != srrSuccess) fCloseOnExitTables.clear();
  return job.Success;
}

void TQELThread::Disconnect(TKelmaJob& job) {
  SetState(kcsDisconnecting, job);
  GetSnapshot(false);
  const TQELAnswer answer = fUlmarBridge.Disconnect();
  job.SetResult(answer.Code == QEL_OK, answer.Code, answer.Text, {}, "QELDisconnect");
  SetState(kcsDisconnected, job);
}

void TQELThread::GoOffline(TKelmaJob& job) {
  job.Silent = true;
  if (fUlmarBridge.OfflineMode()) ValidateConnect(QEL_TSUNAVAIL, job);
}

}  // namespace salvent
