#pragma once

#include "tools/alerts/AlertMonitor.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

class TVynBrowseAction;
class TVynSimpleAction;
struct TVynCell;

/// Tools > Alerts: the alert manager and the alert log, the dialog that sets an alert on an instrument's column, and
/// the monitor that fires the alerts against the live instruments. The alerts are kept in the user's profile; the
/// log's unread rows light the signals button.
class TAlertCommands : public TShellModule {
  Q_OBJECT

public:
  explicit TAlertCommands(TfmBaseMain& main);
  ~TAlertCommands() override;

  void FormCreate() override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;
  void LoadProfileValues(const TXmlNode& profile) override;
  void SessionOpened() override;
  void HalfSecondTimer(unsigned tick) override;
  void SaveProfileValues(TXmlNode& profile) override;
  void SessionClosed() override;
  void OnKelmaStoreReset(TVynStore& store) override;

  TAlertMonitor& Monitor() { return fMonitor; }
  TVynBrowseAction* AlertsAction() const { return Alerts; }
  TVynBrowseAction* AlertLogAction() const { return AlertLog; }

  /// The default name of a new alert: the word and the number of alerts plus one, in angle brackets.
  QString NewAlertName() const;

private:
  void Unbind();
  void SecuritiesLoaded();
  void AlertsLoaded(bool success);
  void Logged(TVynRecord& row);
  void AppendExecute(const PVynContext& context);
  void ModifyExecute();
  void DeleteExecute();
  void DisplayExecute();
  void LogClearExecute();
  /// What of the active window a command acts on: nothing but the window, its current row alone, or the marked rows
  /// with the current one among them (the current row where none is marked).
  enum class TChosenRows { crNone, crOne, crMarked };
  using enum TChosenRows;
  bool BrowsingAlerts(TChosenRows rows) const;
  bool BrowsingLog(TChosenRows rows) const;
  bool Browsing(const TVynBrowseAction& source, TChosenRows rows) const;
  /// Enables the action while the window of the source shows with the rows that it takes; of rows marked otherwise the
  /// user is told.
  void EnableBrowsing(TAction& action, const TVynBrowseAction& source, TChosenRows rows) const;
  static void BoldUnread(const TVynCell& cell);
  TDateTime Now() const;

  TAlertMonitor fMonitor;
  TVynActionGroup* const ctxAlerts = Group("ctxAlerts");
  TVynActionGroup* const ctxAlertLog = Group("ctxAlertLog");
  TVynBrowseAction* Alerts;
  TVynBrowseAction* AlertLog;
  TVynSimpleAction* AlertAppend;
  TVynSimpleAction* AlertModify;
  TVynSimpleAction* AlertDelete;
  TVynSimpleAction* AlertDisplay;
  TVynSimpleAction* AlertLogClear;

  /// The profile's element until the alerts have been read from it; written back unchanged when they never were.
  TXmlNode fStored;
  bool fLoaded = false;
  TDateTime fLastTimer = 0;
};

}  // namespace salvent
