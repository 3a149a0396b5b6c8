#pragma once

#include <QStringList>

#include "settings/connections/Connections.h"
#include "settings/storage/SettingsStorage.h"

namespace salvent {

class TKelmaSettingsManager;

/// "config.xml": the options and connection profiles that all users share. It starts as a copy of the file in the
/// program folder, and again after the switch "-resetconfig" or when it is damaged.
class TTEGlobals : public TSettingsStorage {
public:
  explicit TTEGlobals(TKelmaSettingsManager& manager);

  void Load() override;
  /// The profiles in the file win over those in memory: edits to them are kept only by `TTEConnections::Flush`.
  void Save() override;

  TTEConnections& Connections() { return fConnections; }

  bool IsLatin() const;
  /// A GUID in braces that identifies this installation.
  const QString& AnalyticsID() const { return fAnalyticsID; }
  /// `AnalyticsEnabled`, but never outside a test build.
  bool GetAnalyticsEnabled() const;

  bool IsReminderOff(int sessionId) const;
  /// Only the last ten sessions are remembered.
  void TurnOffReminder(int sessionId);

  QString Language;
  QString LastUser;
  bool ConfirmQuit = true;
  bool AutoLogon = true;
  bool AnalyticsEnabled = true;
  bool SyncTETime = false;  ///< Set this machine's clock by the engine's.
  QString OfflineDir;       ///< Where session snapshots were last kept.

private:
  friend class TTEConnections;

  TPublished Options();
  void CheckLanguage();
  bool WriteConnections(const TTEConnections& connections);
  TXmlNode TryReadDocument() const;

  TKelmaSettingsManager& fSettings;
  TTEConnections fConnections;
  QString fAnalyticsID;
  QStringList fReminderOff;
  /// A flush failed, so the profiles in the file are the older ones.
  bool fFileIsBehind = false;
};

}  // namespace salvent
