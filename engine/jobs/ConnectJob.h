#pragma once

#include <QStringList>

#include "engine/jobs/KelmaJob.h"
#include "settings/connections/TransportConfig.h"

namespace salvent {

enum class TSnapshotRestoreResult { srrNone, srrSuccess, srrFailed };
using enum TSnapshotRestoreResult;

enum class TKelmaChannelStatus { kchUnknown, kchCertError, kchCertRevoked, kchCertExpired, kchSecure, kchNotSecure };
using enum TKelmaChannelStatus;

/// Connects, logs on, fetches the description of the interface (its reply) and resumes an earlier session if it can.
class TKelmaConnectJob final : public TKelmaJob {
public:
  TKelmaConnectJob(QStringList params, TVandrelDllType dllKind, int systemIndex, bool isMaster);

  bool IsPrincipal() const { return SystemIndex == 0; }
  /// Takes what the engine tells of the user.
  void ReadLogonReply(const TQELTransReply& reply);
  /// Finds the firm and the language in the greeting of an engine that doesn't name them otherwise.
  bool GetFirmIdFromLogon();

  QStringList ConnectParams;
  const TVandrelDllType DllKind;
  const bool IsMaster;
  bool TestTerminal = false;
  std::int32_t SessionID = 0;  ///< That of the snapshot at first, then that of the new connection.
  QByteArray Snapshot;
  QString Reason;  ///< Why no snapshot was restored.

  QString UserID;
  QString FirmID;
  QChar Language;
  int UserType = 0;
  int FirmType = 0;
  QString UserRole;
  int PwdExpIn = -1;  ///< Days until the password expires; -1 when the engine doesn't say.
  int MsgSetNo = 0;
  QString IfaceID;
  int Version = 0;  ///< Of the structure reply.
  QByteArray ServerInfo;
  bool TestSystem = false;
  bool TestData = false;
  QString DllVersion;
  TSnapshotRestoreResult SnapshotRestored = srrNone;
  TKelmaChannelStatus ChannelStatus = kchUnknown;
};

}  // namespace salvent
