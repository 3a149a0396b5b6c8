#pragma once

#include <QMenu>

#include "engine/model/MessageObserver.h"
#include "tools/signals/ScheduleManager.h"
#include "tools/signals/SignalManager.h"
#include "ui/framework/menus/Toolbars.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

struct TSignalItemSettings;

/// The signals indicator of the main window and the user's reminders: the signals button with its menu, the signals
/// of the watched tables, the reminder schedule with its commands, and what happens when a reminder fires.
class TSignalCommands : public TShellModule, public ISignalManagerHost {
  Q_OBJECT

public:
  explicit TSignalCommands(TfmBaseMain& main);

  void FormCreate() override;
  void OnKelmaUserTypeKnown() override;
  void SessionOpened() override;
  void KelmaSessionOnline(bool online, bool byError) override;
  void HalfSecondTimer(unsigned tick) override;
  void SessionClosed() override;
  void OnKelmaStoreReset(TVynStore& store) override;
  void SignalManagerBeginUpdate() override;
  void SignalManagerEndUpdate();

  /// Puts the action's item into the signals menu while the user may use the action and the settings enable it, and
  /// takes it out otherwise. A new item with `reSignal` sees the rows already in the table.
  void SetupSignal(TVynBrowseAction& action, TSignalItemSettings& settings, const TVynParams* params,
                   const TUpdateEvent& handler, bool reSignal, int position, TSignalSeparator separator);
  /// Passes every row of the table that the parameters accept to `handler`, as a row restored from the cache.
  void ReSignalTable(const QString& storeName, const QString& tableName, const TVynParams* params,
                     const TUpdateEvent& handler);

  TSignalManager& Signals() const { return *fSignalManager; }
  TScheduleManager& Schedule() const { return *fScheduleManager; }

  // ISignalManagerHost.
  TDateTime SystemDateTime() const override;
  QString SignalPrefixByAction(const TVynContextAction& action) const override;
  TMDIManager* MDIManagerGetting() override;

  QMenu* const SignalsSubmenu;
  TCmdToolButton* const SignalsMenu;
  TVynActionGroup* const ctxSchedule = Group("ctxSchedule");

private:
  bool ScheduleWindowActive(bool needsRow) const;
  TVynRecord* CurrentReminder() const;
  void ScheduleAppendExecute();
  void ScheduleModifyExecute();
  void ScheduleRemoveExecute();
  void ScheduleFormat(const TVynCell& cell) const;
  void ScheduleEventFire(TVynRecord& row);

  TVynBrowseAction* ScheduleAction;
  TScheduleManager* fScheduleManager;
  TSignalManager* fSignalManager = nullptr;
  bool fSignalManagerChanged = false;
};

}  // namespace salvent
