#pragma once

#include "ui/shell/ShellModule.h"

namespace salvent {

/// Session snapshots: folders that hold all a session needs to be opened again without a connection.
class TSnapshots : public TShellModule {
  Q_OBJECT

public:
  explicit TSnapshots(TfmBaseMain& main);

  /// "<market>-<user>-<stamp>", the stamp with the day before the month.
  QString SnapshotName(const QString& userId, const QDateTime& moment) const;
  /// False for no folder. A folder of another user or market, or one that lacks a file, is reported, the logon dialog
  /// comes back, and the logon is aborted silently.
  bool CheckSessionSnapshot(const QString& userId, const QString& folder);

private:
  void SaveSessionSnapshotExecute();
  QString MarketName() const;
};

}  // namespace salvent
