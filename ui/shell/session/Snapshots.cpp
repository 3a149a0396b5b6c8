#include "ui/shell/session/Snapshots.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>

#include "engine/UlmarManager.h"
#include "engine/cache/CacheFiles.h"
#include "foundation/translation/Texts.h"
#include "platform/Exceptions.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "ui/controls/basic/FileDialogs.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/BaseMainForm.h"

namespace salvent {
namespace {

constexpr TText SelectSnapshotFolder{"SelectSnapshotFolder", "Select folder for saving session \"snapshot\":"};
constexpr TText SnapshotAlreadyExist{"SnapshotAlreadyExist",
                                     "Folder \"%s\" already exists, whould you like to overwrite it?"};
constexpr TText SnapshotSaved{"SnapshotSaved", "Session snapshot saved into \"%s\""};
constexpr TText InvalidSnapshotPath{"InvalidSnapshotPath", "Snapshot path \"%s\" is not valid"};

/// By TVynMarketType.
constexpr std::array MarketNames = {"", "", "FOND", "CUR", "FO", "CMDT", "GKO", "DEPZ", "AUCT", "CLEAR"};

/// What a snapshot folder holds besides the tables, in the order in which they are looked for.
constexpr std::array SnapshotFiles = {"Interface", "ServInfo", "Snapshot", "Handles"};

}  // namespace

TSnapshots::TSnapshots(TfmBaseMain& main) : TShellModule(main) {
  Command(
      "SaveSessionSnapshot", {.caption = "&Save Session Snapshot...", .category = "Session"},
      [this] { SaveSessionSnapshotExecute(); },
      [this](TAction& action) {
        const TSessionState& session = Main.Session;
        action.setVisible(Main.Options.AllowSnapshot && !session.WantOffline &&
                          (UlmarManager().State() == kcsConnected || session.OfflineMode));
        action.setEnabled(action.isVisible());
      });
}

QString TSnapshots::MarketName() const {
  return MarketNames.at(static_cast<std::size_t>(Main.GetCurrentMarket()));
}

QString TSnapshots::SnapshotName(const QString& userId, const QDateTime& moment) const {
  // The stamp puts the day before the month, as snapshots have always been named.
  return QString("%1-%2-%3").arg(MarketName(), userId, moment.toString("yyyyddMM-HHmmss"));
}

void TSnapshots::SaveSessionSnapshotExecute() {
  TTEGlobals& globals = Settings().Globals();
  QString chosen;
  QString target;
  for (;;) {
    chosen = ChooseFolder(&Main, SelectSnapshotFolder(), globals.OfflineDir);
    if (chosen.isEmpty()) return;
    target = QDir(chosen).filePath(SnapshotName(UlmarManager().UserID(), QDateTime::currentDateTime()));
    if (QDir(target).isEmpty()) break;
    if (MessageDlg(&Main, SnapshotAlreadyExist(target), mtConfirmation, {mrYes, mrNo}) == mrYes) break;
  }

  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
  QDir().mkpath(target);
  if (!UlmarManager().SaveSessionStore(target) || !UlmarManager().SaveSessionMetadata(target)) return;
  TXmlNode layout = TXmlNode::Create("Layout");
  Main.MDIManager().Save(layout);
  SaveXmlFile(layout, QDir(target).filePath("layout.xml"));
  QApplication::restoreOverrideCursor();
  MessageDlg(&Main, SnapshotSaved(target), mtInformation, {mrClose});
  globals.OfflineDir = chosen;
}

bool TSnapshots::CheckSessionSnapshot(const QString& userId, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QDir snapshot(folder);
  bool valid = snapshot.dirName().startsWith(QString("%1-%2-").arg(MarketName(), userId), Qt::CaseSensitive);
  for (const char* kind : SnapshotFiles) {
    if (!valid) break;
    valid = snapshot.exists(GetCacheFileName(kind, "TE"));
  }
  if (valid && snapshot.exists("layout.xml")) return true;

  MessageDlg(&Main, InvalidSnapshotPath(folder), mtWarning, {mrClose});
  Main.ShowLogonDialog();
  throw EAbort();
}

}  // namespace salvent
