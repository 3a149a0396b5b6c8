#pragma once

#include <vector>

#include "reports/module/ReportRules.h"
#include "ui/shell/ShellModule.h"

namespace salvent {

class IVynBrowser;
class TVynBrowseAction;
class TVynMultiAction;

/// The clearing reports: the windows of the sent, received and all reports, and the actions that enter, withdraw,
/// accept and view execution reports on the firm's unsettled trades and margin calls. Each action is enabled by the
/// kind of the active table window and by its row. The edition answers the hooks: which of its windows show the
/// unsettled trades and the margin calls, and the features that it uses.
class TmdlReports : public TShellModule {
  Q_OBJECT

public:
  explicit TmdlReports(TfmBaseMain& main);

  void FormCreate() override;
  void InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) override;
  void OnKelmaStoreCreate(TVynStore& store) override;
  void PrepareDrawing() override;
  void SetupActionOptions() override;

  // The edition's hooks.
  virtual TVynBrowseAction* GetUsTradesAction() const = 0;
  virtual TVynBrowseAction* GetMarginCalls() const = 0;
  /// The positions and the holdings of the report dialog's preview; null where the edition has none.
  virtual TVynBrowseAction* GetPositionsAction() const = 0;
  virtual TVynBrowseAction* GetSecAccountPosAction() const = 0;
  virtual bool GetCheckUsTradeDates() const = 0;
  virtual bool GetUrgentUsTrades() const = 0;
  virtual bool GetSignalReportsEnabled() const = 0;
  virtual bool GetSeparateAdminReports() const = 0;
  /// The parameters of an operator's transaction in the name of the firm.
  virtual void GatherAdminParams(TVynParams& params, const Variant& firmId) const;

  /// The report of that number in REPORTS, or null.
  TVynRecord* FindReportRow(const Variant& reportNo) const;
  /// What an accept action on the active window accepts, with the unsettled trade and the report; rtInvalid, after
  /// telling the user, when either is missing.
  TReportType GetReportType(IVynContext& context, TVynRecord*& usTrade, TVynRecord*& report);
  /// Fills a new report's parameters from the window of `action` that it is started from.
  void PrepareReport(TVynParams& params, const TVynContextAction* action) const;
  /// Hands the report dialog the criteria of the window that it is started from.
  void SetupReportFilter(const IVynBrowser* from) const;

  /// The module of the main window; throws while there is none.
  static TmdlReports& Instance();

  TVynBrowseAction* SentReports = nullptr;
  TVynBrowseAction* ReceivedReports = nullptr;
  TVynBrowseAction* Reports = nullptr;
  TVynSimpleAction* ReportEdit = nullptr;
  TVynSimpleAction* ReportWd = nullptr;
  TVynSimpleAction* ReportAccept = nullptr;

protected:
  using TActionSet = std::vector<const TVynContextAction*>;

  /// Whether the user's role withdraws for the whole market, and so sends a limited number of reports at once.
  static bool IsWdAllMember();

  void DeclareActions();
  void SetupSets();
  void SetupReportsAvailability();

  // Where an action stands.
  IVynBrowser* Window() const;
  /// A window of the set with one current row and no other marked; its row, else null.
  TVynRecord* SingleRow(const TActionSet& set) const;
  /// A window of the set in which several rows are marked, the focused one among them.
  bool SeveralRows(const TActionSet& set) const;
  bool InMarginCalls() const;
  /// Whether a window shows the unsettled trades.
  bool UsTradesShown() const;

  // The actions, by their names.
  void ReportUpdate(TAction& action, bool complex);
  void SimpleReportUpdate(TAction& action);
  void ReportExecute(const PVynContext& context, bool complex);
  void SimpleReportExecute(const PVynContext& context);
  void CancelMarginCallUpdate(TAction& action);
  void CancelMarginCallExecute(const PVynContext& context);
  void ReportEditUpdate(TAction& action);
  void ReportEditExecute(const PVynContext& context);
  void ReportWdUpdate(TAction& action);
  void ReportWdExecute(const PVynContext& context);
  void ReportWdAllUpdate(TAction& action);
  void ReportWdOwnExecute(const PVynContext& context);
  void ReportWdAllExecute(const PVynContext& context);
  void ReportAcceptUpdate(TAction& action);
  void UsTradesAcceptUpdate(TAction& action);
  void ReportAcceptExecute(const PVynContext& context);
  void ReportViewExecute(const PVynContext& context, bool fromSent);
  void ReportWdPktExecute(const PVynContext& context);
  void ReportAcceptPktExecute(const PVynContext& context);
  void CustodianConfirmPktExecute(const PVynContext& context, const QString& acceptDecline);
  /// The unsettled-trades window's single row, when the rule allows the special report on it.
  TVynRecord* SpecialReportRow(const std::function<bool(const TVynRecord&)>& allows) const;
  void DoCancelUsTrade(const TVynRecord* usTrade, TVynParams params, TDialogMode mode);
  void DoEarlySettleUsTrade(const TVynRecord* usTrade, TVynParams params, TDialogMode mode);

  TVynSimpleAction* Report = nullptr;
  TVynSimpleAction* ReportComplex = nullptr;
  TVynSimpleAction* SimpleReportIntermidiate = nullptr;
  TVynSimpleAction* SimpleReport = nullptr;
  TVynSimpleAction* CancelMarginCall = nullptr;
  TVynSimpleAction* CancelUsTrade = nullptr;
  TVynSimpleAction* EarlySettleUsTrade = nullptr;
  TVynSimpleAction* OpenRepoSettleUsTrade = nullptr;
  TVynSimpleAction* TransferSettleUsTrade = nullptr;
  TVynMultiAction* CancelTradeGroup = nullptr;
  TVynSimpleAction* ReportWdPkt = nullptr;
  TVynSimpleAction* ReportWdOwn = nullptr;
  TVynSimpleAction* ReportWdAll = nullptr;
  TVynExecuteAction* AdminWdFirmReports = nullptr;
  TVynSimpleAction* ReportView = nullptr;
  TVynSimpleAction* ReportViewSent = nullptr;
  TVynSimpleAction* ReportViewRecv = nullptr;
  TVynSimpleAction* ReportAcceptPkt = nullptr;
  TVynSimpleAction* UsTradesAccept = nullptr;
  TVynExecuteAction* CustodianConfirm = nullptr;
  TVynExecuteAction* CustodianDecline = nullptr;
  TVynSimpleAction* CustodianConfirmPkt = nullptr;
  TVynSimpleAction* CustodianDeclinePkt = nullptr;

  TVynMultiAction* ReportWdGroup = nullptr;
  TVynMultiAction* CustodianConfirmGroup = nullptr;
  TVynMultiAction* CustodianDeclineGroup = nullptr;

  TVynActionGroup* ctxSentReports = nullptr;
  TVynActionGroup* ctxRecvReports = nullptr;
  TVynActionGroup* ctxReports = nullptr;

  TVynTable* fUsTradesTable = nullptr;
  TActionSet fReportsSet;
  TActionSet fReceivedReportsSet;
  TActionSet fSentReportsSet;
  TActionSet fReportEditUpdateSet;
  TActionSet fReportUpdateSet;
  TActionSet fReportWdAllUpdateSet;
  /// The USERID column of REPORTS, by which the user's own reports are coloured.
  TVynColumn* fReportsUserColumn = nullptr;
};

/// The report dialogs that actions and desktops open by name.
void RegisterReportDialogs();

}  // namespace salvent
