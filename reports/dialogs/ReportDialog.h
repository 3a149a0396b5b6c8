#pragma once

#include <optional>
#include <set>
#include <vector>

#include <QLabel>

#include "market/elements/TransElemRmCheckFrames.h"
#include "store/filters/VynFilters.h"
#include "store/model/VynPointer.h"
#include "ui/controls/basic/WrappedCheckBox.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/transactions/framework/BaseTERepeatDialog.h"

namespace salvent {

class TReportPreview;

/// Enters an execution report on unsettled trades and margin calls of one counterparty: the user checks the trades in
/// the grid and OK sends one report on them, or one report for each counterparty, or for each trade, after a question.
/// It also enters again the trades of a report withdrawn for editing, and accepts a counterparty's report, whose trades
/// are then checked and locked. Where the trades carry a settlement account, a preview below them shows what the
/// checked trades do to the firm's money positions and holdings.
class TdlgTransReport : public TdlgBaseTERepeat {
  Q_OBJECT

public:
  explicit TdlgTransReport(const TTransDialogArgs& args);
  ~TdlgTransReport() override;

  /// The modal result of "Create Own Report...".
  static constexpr TModalResult CreateOwnReportResult = mrRetry;
  /// More trades are not shown in the preview.
  static constexpr int MaxPreviewTrades = 100000;

  static QString DefaultTransName() { return "REPORT"; }
  static QString ConfirmPrompt();
  /// The criteria of the window that the next report is started from; null for none.
  static void SetDefaultCallerFilter(const TVynParams* criteria);

  /// The trades handed in: those of a report withdrawn for editing, or of a counterparty's report. They are shown and
  /// checked.
  void SetOriginalTrades(const std::vector<TVynRecord*>& trades);

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

  /// The checked trades, in the order of the grid.
  std::vector<TVynRecord*> CheckedTrades() const;
  bool IsComplexReport() const { return fCaller == ctMarginCalls || fComplexReport; }
  bool EnhancedMode() const { return fEnhancedMode; }
  bool UrgentReport() const { return UrgentFlag->isVisible() && UrgentFlag->isChecked(); }
  bool ReportEntered() const { return fReportEntered; }
  const Variant& FirmID() const { return fFirmID; }
  /// The quantity of a trade in units.
  TFixed GetBalanceQty(const TVynRecord& row) const;

  // The columns of the trades that the preview sums by; the settlement accounts only where the trades have them.
  const TVynColumn* AmountColumn() const { return fColAmount; }
  const TVynColumn* SecCodeColumn() const { return fColSecCode; }
  const TVynColumn* SettleCodeColumn() const { return fColSettleCode; }
  const TVynColumn* ClearingTrdAccColumn() const { return fColClearingTrdAcc; }
  const TVynColumn* ClearingBankAccColumn() const { return fColClearingBankAcc; }
  const TVynColumn* BankIDColumn() const { return fColBankID; }
  const TVynColumn* CurrencyColumn() const { return fColCurrID; }

protected:
  void FormCreate() override;
  void BeforeDestruction() override;
  void DoShow() override;
  void DisplayParams(TVynParams& params) override;
  bool Validate(TVynParams& params) override;
  void OkClick() override;
  void OnTransactionExecuted(TKelmaJob& job) override;

private:
  enum TCallerTable { ctUsTrades, ctMarginCalls };
  enum class TSpecialReportMode { srmMultipleCps, srmOrdinaryReports };

  void SetupVariables();
  void SetupControls();
  void HandleParams(TVynParams& params);
  void ShowParams();
  void SetupColumns();
  void SetupCallerFilter();
  bool ApplyFilter(const TVynRecord* row) const;
  void UpdateViews();
  void UpdateHints();
  void UpdateNetto();
  void UpdateOkButtonCaption(bool updatePositions);
  void UpdateCaption();
  void UpdatePositions();
  int SetSelectionPos();
  bool IsOriginal(const TVynRecord* row) const;
  void InitCheckBoxes();
  void CheckEverything(bool checked);
  void CheckSelected(bool checked);
  void RememberChecks();
  void FilterBoxClick(TKelmaCheckBox* box, TCheckBoxState& previous);
  void FillParams(TVynParams& params, const TVynRecord* source);
  bool CheckDuplicates();
  bool CheckStillReportable();
  bool CheckCpOverwrite();
  bool CheckNotUrgent();
  bool CheckMultipleCps();
  bool CheckMultipleReports();
  QString DisplayOf(const TVynColumn* column, const Variant& value) const;

  QWidget* pnHeader = Add<QWidget>("pnHeader");
  QLabel* Firm = Add<QLabel>("Firm", "Firm:");
  QLabel* lblFirmIdValue = Add<QLabel>("lblFirmIdValue", "-");
  QLabel* CpFirm = Add<QLabel>("CpFirm", "Counterparty:");
  QLabel* lblCpFirmValue = Add<QLabel>("lblCpFirmValue", "<All>");
  QLabel* lblAnonymous = Add<QLabel>("lblAnonymous", "<Anonymous>");
  QLabel* TrdAcc = Add<QLabel>("TrdAcc", "Account:");
  QLabel* lblTrdAccValue = Add<QLabel>("lblTrdAccValue", "-");
  QLabel* CpTrdAcc = Add<QLabel>("CpTrdAcc", "Counterparty account:");
  QLabel* lblCpTrdAccValue = Add<QLabel>("lblCpTrdAccValue", "-");
  QWidget* pnFilters = Add<QWidget>("pnFilters");
  // The filters lie in a row, and their captions, one of which names the table that the dialog came from, take lines
  // where the screen is too narrow for them on one.
  TKelmaCheckBox* OnlyUrgent = Add<TWrappedCheckBox>("OnlyUrgent", "Show only trades to be settled today");
  TKelmaCheckBox* CallerFilter = Add<TWrappedCheckBox>("CallerFilter", "Use filter from \"%s\" table");
  TKelmaCheckBox* AllCpFirms = Add<TWrappedCheckBox>("AllCpFirms", "Show all counterparties' trades");
  QLabel* UsTrades = Add<QLabel>("UsTrades", "Unsettled trades and margin calls:");
  TVynGrid* gridUsTrades = Add<TVynGrid>("gridUsTrades");
  QLabel* NoUrgentHint = Add<QLabel>("NoUrgentHint",
                                     "No urgent trades exist.\n\nClear \"Show only urgent trades\" "
                                     "flag to see other trades.");
  QPushButton* CheckAll = Add<QPushButton>("CheckAll", "Check All");
  QPushButton* ClearAll = Add<QPushButton>("ClearAll", "Clear All");
  QPushButton* CheckSelectedButton = Add<QPushButton>("CheckSelected", "Check Selected");
  QPushButton* ClearSelectedButton = Add<QPushButton>("ClearSelected", "Clear Selected");
  QLabel* Total = Add<QLabel>("Total", "Trades total:");
  QLabel* lblTotalValue = Add<QLabel>("lblTotalValue", "-");
  QLabel* Selected = Add<QLabel>("Selected", "Trades selected:");
  QLabel* lblSelectedValue = Add<QLabel>("lblSelectedValue", "-");
  QLabel* NetQty = Add<QLabel>("NetQty", "Netto quantity:");
  QLabel* lblNetQtyValue = Add<QLabel>("lblNetQtyValue", "-");
  QLabel* NetAmount = Add<QLabel>("NetAmount", "Netto amount:");
  QLabel* lblNetSumValue = Add<QLabel>("lblNetSumValue", "-");
  QWidget* pnAddons = Add<QWidget>("pnAddons");
  QCheckBox* UrgentFlag = Add<QCheckBox>("UrgentFlag", "Urgent report");
  QCheckBox* OrdinaryReportFlag = Add<QCheckBox>("OrdinaryReportFlag", "Ordinary report (one trade per report)");
  TfrmTransElemRmCheck* frmRmCheck = Add<TfrmTransElemRmCheck>("frmRmCheck");
  QPushButton* CreateOwnReport = AddButton("CreateOwnReport", "Create Own Report...", CreateOwnReportResult);

  std::unique_ptr<TReportPreview> fPreview;
  std::optional<TParamsFilter> fFilter;
  std::optional<TParamsFilter> fCallerFilter;
  /// The handed-in trades, by their row ids: a record may go while the dialog waits.
  std::vector<std::uint32_t> fOriginalTrades;
  /// The checked trades by their row ids. One that has left the grid stays until OK has said why it can't go.
  std::set<std::uint32_t> fChecked;
  TCallerTable fCaller = ctUsTrades;
  TVynPointer<TVynTable> fUsTrades;
  TVynViewPtr fView;
  TVynColumn* fColCpReportNo = nullptr;
  TVynColumn* fColTradeNo = nullptr;
  TVynColumn* fColBuySell = nullptr;
  TVynColumn* fColBalance = nullptr;
  TVynColumn* fColBalanceQty = nullptr;
  TVynColumn* fColAmount = nullptr;
  TVynColumn* fColStatus = nullptr;
  TVynColumn* fColReportNo = nullptr;
  TVynColumn* fColUrgent = nullptr;
  TVynColumn* fColTrdAcc = nullptr;
  TVynColumn* fColClearingTrdAcc = nullptr;
  TVynColumn* fColBankID = nullptr;
  TVynColumn* fColBankAcc = nullptr;
  TVynColumn* fColClearingBankAcc = nullptr;
  TVynColumn* fColCurrID = nullptr;
  TVynColumn* fColSettleCode = nullptr;
  TVynColumn* fColSecBoard = nullptr;
  TVynColumn* fColSecCode = nullptr;
  TVynColumn* fColRepoTradeNo = nullptr;
  TVynColumn* fColFirmID = nullptr;
  TVynColumn* fColClearingFirmID = nullptr;
  TVynColumn* fColCpFirmID = nullptr;
  TVynColumn* fColInstrType = nullptr;
  Variant fReportNo;
  std::optional<std::uint32_t> fCallerRow;
  TCheckBoxState fPrevUrgentState = cbUnchecked;
  TCheckBoxState fPrevFilterState = cbUnchecked;
  bool fInternalClick = false;
  bool fUrgentReport = false;
  QString fOriginalOkCaption;
  QString fOriginalCaption;
  QString fOriginalCallerFilter;
  QString fAllCounterparties;
  bool fEnhancedMode = false;
  bool fReportEntered = false;
  bool fComplexReport = false;
  Variant fFirmID;
  Variant fCpFirmID;
  std::vector<TSpecialReportMode> fSpecialModes;
  QStringList fMultipleCpList;
  bool fPacketRunning = false;
  bool fFitted = false;
};

}  // namespace salvent
