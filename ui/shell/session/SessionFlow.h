#pragma once

#include "engine/jobs/KelmaJob.h"
#include "engine/worker/ClientState.h"
#include "foundation/prompts/ModalResult.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

class TKelmaConnectJob;
class TKelmaMessage;
class TQelClient;

/// Follows the principal session as the user sees it: its states and failed jobs, the steps of the opening from the
/// logon to the open session, and the closing, with or without the windows of a lost connection.
class TSessionFlow : public TShellModule {
  Q_OBJECT

public:
  explicit TSessionFlow(TfmBaseMain& main);

  void FormCreate() override;
  void TradeEngineReady() override;

  void OnKelmaStateChanged(TQelClient& sender, TKelmaClientState state, TKelmaJob* job);
  /// Also for the failed jobs of other sessions and modules.
  void OnKelmaJobDone(TQelClient& sender, TKelmaJob& job);
  /// Warns, after the current event, of a table that has reached its limit of rows.
  void OnKelmaTableOverflow(const TKelmaMessage* table);
  /// The one form in which the failure of a job is shown.
  void DisplayJobError(TKelmaJob& job);

  void RequestUserType();
  /// The base of the window's IsValidUserType(): reports a role that isn't known or allowed, and disconnects.
  bool IsValidUserType();
  /// The relations of the session that is opening, with the firms' table as a master where it filters by firm.
  void RegisterRelations();
  /// Whether the role is among those that the terminal accepts. The first call takes a role override off the list.
  bool UserRoleAllowed(const QString& role);

  /// Shows a report in the form of the session's error messages: Close, and with logging on "Show Log...", which opens
  /// the log folder. `withSupport` adds the session's support text as the footnote.
  TModalResult ShowSessionReport(TTaskDialogInfo info, bool withSupport);

  /// Shows the logon dialog again, once the session that is being ended has gone.
  void LogOnAgain();

  /// 6 keeps the windows of the lost session, 7 closes them.
  TModalResult PreserveOpenedTables(TKelmaJob* job);
  void CloseOfflineMode();

private:
  void CloseKelmaSession(bool byError);
  void CloseKelmaConnection();
  /// True when the connection is to end, since the password has expired or was not changed.
  bool PasswordExpires(const TKelmaConnectJob& job);
  void ReportUserType(const QString& instruction, const QString& details);
  void ShowTableOverflow(const QString& table, bool overflow);
  void ReportJobFailure(TQelClient& sender, TKelmaJob& job);
  void CloseMainWindow();

  bool fRelogonPending = false;
  /// The window closes as soon as the principal session reports back.
  bool fAppClosed = false;
  bool fDisplayingRefreshError = false;
  /// The job with which the connection was lost while its windows were kept; no error is shown until it is cleared.
  TKelmaJobPtr fAbnormalTerminationJob;
};

}  // namespace salvent
