#include "reports/dialogs/ReportDialog.h"

#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "foundation/translation/Texts.h"
#include "foundation/utils/MoneyFormat.h"
#include "reports/dialogs/ReportPreview.h"
#include "reports/module/ReportsModule.h"
#include "settings/access/AccessManager.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/framework/forms/DialogPositions.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/layout/Layout.h"
#include "ui/transactions/packets/MultipleExecuteDialog.h"

namespace salvent {
namespace {

constexpr TText ComplexCaption{"TransReport", "ComplexCaption", "Enter Complex Report"};
constexpr TText DuplicateTrade{"TransReport", "DuplicateTrade",
                               "Report can't be entered|Both sides of the trade #%s included into the report. You "
                               "won't be able to settle this trade."};
constexpr TText NoLongerReportable{"TransReport", "NoLongerReportable",
                                   "Report can't be entered|Trade #%s can no longer be reported: %s. It is taken out "
                                   "of the report."};
constexpr TText TradeSettled{"TransReport", "TradeSettled", "it has settled"};
constexpr TText TradeReported{"TransReport", "TradeReported", "it is in report #%s"};
constexpr TText TradeHidden{"TransReport", "TradeHidden", "the report's conditions no longer show it"};
constexpr TText ClearingFirm{"TransReport", "ClearingFirm", "Clearing firm:"};
constexpr TText EnterSpecialReport{"EnterSpecialReport", "Enter Special Report"};
constexpr TText EnterUrgentReport{"EnterUrgentReport", "Enter Urgent Report"};
constexpr TText ConfirmReport{"ConfirmReport", "report"};
constexpr TText ConfirmComplexReport{"ConfirmComplexReport", "complex report"};
constexpr TText UsTradeLimitExceed{"UsTradeLimitExceed",
                                   "Maximum number of trades allowed to include in one report is %d"};
constexpr TText ReportEditHint{"ReportEditHint", "Your report is withdrawn. Press \"Restore\" to restore it"};

/// At most so many trades go into one report; more where the trades carry settlement accounts.
constexpr int MaxTradeCount[] = {99, 2000};
constexpr QRgb CounterpartyReportedColor = 0xFFD93600;

/// The criteria of the window that the next report is started from.
std::optional<TVynParams>& DefaultCallerFilter() {
  static std::optional<TVynParams> criteria;
  return criteria;
}

QString HalfOf(const QString& text, bool second) {
  const qsizetype bar = text.indexOf(u'|');
  if (bar < 0) return second ? QString() : text;
  return second ? text.mid(bar + 1) : text.left(bar);
}

}  // namespace

TdlgTransReport::TdlgTransReport(const TTransDialogArgs& args) : TdlgBaseTERepeat(args) {
  SetCaption("Enter Report");
  SetBorderStyle(TFormBorderStyle::Sizeable);
  SetWidthLimit(DialogWidthLimit);
  Ok->setText("Enter Ordinary Report");
  Cancel->setText("Close");
  Again->hide();
  for (TKelmaCheckBox* box : {OnlyUrgent, CallerFilter, AllCpFirms}) box->setTristate(false);
  lblAnonymous->hide();
  NetQty->hide();
  lblNetQtyValue->hide();
  SetBoldValues({lblFirmIdValue, lblCpFirmValue, lblAnonymous, lblTrdAccValue, lblCpTrdAccValue, lblTotalValue,
                 lblSelectedValue, lblNetQtyValue, lblNetSumValue});
  for (QLabel* value : {lblTotalValue, lblSelectedValue, lblNetQtyValue, lblNetSumValue})
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  gridUsTrades->SetOptions({tgoColLines, tgoRowLines, tgoHideSort, tgoCheckboxes, tgoRowHilight, tgoColRibbon});
  // Trades that the filters bring in later get the room of their texts too.
  gridUsTrades->GrowToFit = true;
  for (const auto& [mapping, width] : std::initializer_list<std::pair<const char*, int>>{{"TRADENO", 100},
                                                                                         {"SECBOARD.TEXT", 120},
                                                                                         {"SECCODE.TEXT", 64},
                                                                                         {"TYPE.TEXT", 40},
                                                                                         {"URGENCYFLAG.TEXT", 44},
                                                                                         {"SETTLEDATE", 71},
                                                                                         {"BALANCE", 80},
                                                                                         {"PRECISEBALANCE", 80},
                                                                                         {"AMOUNT", 64},
                                                                                         {"FIRMID.TEXT", 90},
                                                                                         {"CLEARINGFIRMID.TEXT", 90},
                                                                                         {"TRDACCID", 90},
                                                                                         {"CLEARINGTRDACCID", 90},
                                                                                         {"BANKACCID", 90},
                                                                                         {"CLEARINGBANKACCID", 90},
                                                                                         {"CPFIRMID.TEXT", 90},
                                                                                         {"REPOTRADENO", 90},
                                                                                         {"BROKERREF", 120}}) {
    gridUsTrades->Columns().Add(mapping)->SetWidth(width);
  }
  // The hint lies over the empty grid.
  NoUrgentHint->setAlignment(Qt::AlignCenter);
  NoUrgentHint->setWordWrap(true);
  NoUrgentHint->hide();
  auto* overlay = new QVBoxLayout(gridUsTrades->viewport());
  overlay->addWidget(NoUrgentHint, 0, Qt::AlignCenter);

  fPreview = std::make_unique<TReportPreview>(*this, pnAddons);
  SetContent(Column{
      Inside(pnHeader,
             salvent::Row{Field(Firm, lblFirmIdValue), Space(16), CpFirm, lblCpFirmValue, lblAnonymous, Space(16),
                          Field(TrdAcc, lblTrdAccValue), Space(16), Field(CpTrdAcc, lblCpTrdAccValue), Stretch()},
             0),
      Inside(pnFilters, salvent::Row{OnlyUrgent, CallerFilter, AllCpFirms, Stretch()}, 0), UsTrades,
      Grow(MinSize(gridUsTrades, 110, 10, LeastListLines - 1), 3),
      salvent::Row{CheckAll, ClearAll, CheckSelectedButton, ClearSelectedButton, Stretch(), Total, lblTotalValue,
                   Space(16), Selected, lblSelectedValue, Space(16), NetQty, lblNetQtyValue, Space(16), NetAmount,
                   lblNetSumValue},
      Grow(pnAddons, 2), salvent::Row{UrgentFlag, OrdinaryReportFlag, Stretch(), frmRmCheck, CreateOwnReport}});

  WhenClicked(CheckAll, [this] { CheckEverything(true); });
  WhenClicked(ClearAll, [this] { CheckEverything(false); });
  WhenClicked(CheckSelectedButton, [this] { CheckSelected(true); });
  WhenClicked(ClearSelectedButton, [this] { CheckSelected(false); });
  WhenClicked(OnlyUrgent, [this] {
    FilterBoxClick(OnlyUrgent, fPrevUrgentState);
    UpdateHints();
  });
  WhenClicked(CallerFilter, [this] { FilterBoxClick(CallerFilter, fPrevFilterState); });
  WhenClicked(AllCpFirms, [this] {
    UpdateCaption();
    UpdateViews();
  });
  WhenClicked(UrgentFlag, [this] {
    UpdateOkButtonCaption(false);
    UpdateViews();
  });
  WhenClicked(OrdinaryReportFlag, [this] { UpdateOkButtonCaption(false); });
  gridUsTrades->OnRowChecking = [this](int, bool& allow) { allow = Mode() != dmAccept; };
  On(gridUsTrades, &TVynGrid::OnChecksChanged, [this] { UpdateNetto(); });
  // The totals and the preview follow once the grid has checked all the rows of a click or key, not row by row.
  On(gridUsTrades, &TVynGrid::OnRowChecked, [this](int row) {
    const TVynView* view = gridUsTrades->View();
    if (!view || row < 0 || row >= view->Records().Count()) return;
    const std::uint32_t id = view->Records()[row]->RowID();
    if (gridUsTrades->Checked(row)) {
      fChecked.insert(id);
    } else {
      fChecked.erase(id);
    }
  });
  On(gridUsTrades, &TVynGrid::OnRowNoChange, [this] {
    if (isVisible()) UpdateNetto();
    UpdateHints();
  });
  gridUsTrades->OnGetText = [](TVynGridColumn* column, TVynRecord* row, QString& text) {
    if (row) text = SignedAmountText(*row, column->Mapping(), text);
  };
  gridUsTrades->OnFormatCell = [this](TCellCanvas& canvas, QRect&, QPoint cell, TKelmaDrawStates) {
    const TVynView* view = gridUsTrades->View();
    if (!view || !fColCpReportNo || cell.y() < 0 || cell.y() >= view->Records().Count()) return;
    // The counterparty has reported the trade already.
    if (view->Records()[cell.y()]->AsInt64(fColCpReportNo) > 0) canvas.Stroke = CounterpartyReportedColor;
  };
}

TdlgTransReport::~TdlgTransReport() = default;

QString TdlgTransReport::ConfirmPrompt() {
  return ConfirmReport();
}

void TdlgTransReport::SetDefaultCallerFilter(const TVynParams* criteria) {
  DefaultCallerFilter().reset();
  if (criteria) DefaultCallerFilter().emplace(*criteria);
}

void TdlgTransReport::SetOriginalTrades(const std::vector<TVynRecord*>& trades) {
  fOriginalTrades.clear();
  for (const TVynRecord* trade : trades) fOriginalTrades.push_back(trade->RowID());
}

bool TdlgTransReport::IsOriginal(const TVynRecord* row) const {
  return row && std::ranges::find(fOriginalTrades, row->RowID()) != fOriginalTrades.end();
}

void TdlgTransReport::FormCreate() {
  EditHint = ReportEditHint();
  fOriginalOkCaption = Ok->text();
  fOriginalCaption = Caption();
  fOriginalCallerFilter = CallerFilter->text();
  fAllCounterparties = lblCpFirmValue->text();
  frmRmCheck->TransactionName = "OPR_REPORT";
  TdlgBaseTERepeat::FormCreate();
  SetupVariables();
  if (fEnhancedMode) {
    for (QWidget* hidden : std::initializer_list<QWidget*>{NetAmount, lblNetSumValue, pnHeader}) hidden->hide();
    gridUsTrades->SetOptions(gridUsTrades->Options() - tgoHideSort + tgoMultiSelect);
    fPreview->Create(TmdlReports::Instance());
  } else {
    for (const char* name : {"TRDACCID", "BANKACCID"}) {
      if (TVynGridColumn* column = gridUsTrades->Columns().Find(name)) column->SetVisible(false);
    }
    pnAddons->hide();
  }
  if (TVynGridColumn* column = gridUsTrades->Columns().Find(fColBalanceQty ? "BALANCE" : "PRECISEBALANCE"))
    column->SetVisible(false);
  fFilter.emplace(fUsTrades.get());
}

void TdlgTransReport::SetupVariables() {
  fEnhancedMode = IsEnhancedReportsMode(*Store());
  TVynTable* trades = Store()->Tables().GetTable("USTRADES");
  fUsTrades = trades;
  const TVynColumnList& columns = trades->Columns();
  const auto either = [&](const char* first, TVynColumn* fallback) {
    TVynColumn* found = columns.Find(first);
    return found ? found : fallback;
  };
  fColCpReportNo = columns.GetName("CPREPORTNO");
  fColTradeNo = columns.GetName("TRADENO");
  fColBuySell = columns.GetName("BUYSELL");
  fColBalance = columns.GetName("BALANCE");
  fColBalanceQty = columns.Find("PRECISEBALANCE");
  fColAmount = columns.GetName("AMOUNT");
  fColStatus = columns.GetName("STATUS");
  fColReportNo = columns.GetName("REPORTNO");
  fColUrgent = columns.GetName("URGENCYFLAG");
  fColTrdAcc = either("SETTLETRDACCID", nullptr);
  if (!fColTrdAcc) fColTrdAcc = columns.GetName("TRDACCID");
  fColClearingTrdAcc = either("CLEARINGTRDACCID", fColTrdAcc);
  fColBankID = either("SETTLEBANKID", nullptr);
  if (!fColBankID) fColBankID = columns.GetName("BANKID");
  fColBankAcc = columns.Find("BANKACCID");
  fColClearingBankAcc = either("CLEARINGBANKACCID", fColBankAcc);
  fColSecBoard = columns.GetName("SECBOARD");
  fColSecCode = columns.GetName("SECCODE");
  fColRepoTradeNo = columns.Find("REPOTRADENO");
  fColFirmID = columns.GetName("FIRMID");
  fColClearingFirmID = either("CLEARINGFIRMID", fColFirmID);
  fColCpFirmID = columns.GetName("CPFIRMID");
  fColInstrType = columns.GetName("INSTRTYPE");
  if (fEnhancedMode) fColCurrID = columns.GetName("CURRENCYID");
  fColSettleCode = columns.GetName("SETTLECODE");
}

void TdlgTransReport::DoShow() {
  TdlgBaseTERepeat::DoShow();
  if (std::exchange(fFitted, true)) return;
  // The columns fit their texts even where the dialog keeps the size it had last; once laid out, a dialog without one
  // widens to show the trades' columns, within the screen and around its centre.
  gridUsTrades->OptimizeColumns();
  // The dialog opens with room for the captions that OK takes, and for the rows that the checked trades bring into the
  // preview, so that checking them moves nothing.
  KeepRoomFor(Ok, {fOriginalOkCaption, EnterSpecialReport(), EnterUrgentReport()});
  if (fEnhancedMode) {
    fPreview->FitColumns();
    fPreview->KeepRoomForRows();
  }
  if (HasStoredSize(*this)) return;
  QTimer::singleShot(0, this, [this] {
    ExpandFormToFitGrid(this, gridUsTrades);
    // The preview's columns, side by side, may want more than a small screen's dialog has; the dialog widens for them
    // where its screen has the room.
    if (fEnhancedMode) fPreview->FitDialog();
  });
}

void TdlgTransReport::DisplayParams(TVynParams& params) {
  TdlgBaseTERepeat::DisplayParams(params);
  HandleParams(params);
  SetupControls();
  SetupColumns();
  SetupCallerFilter();
  fFilter->Setup(params);
  if (fView) {
    fView->Refresh();
  } else {
    fView = fUsTrades->Select({}, {}, [this](TVynView*, TVynRecord* row, bool& accept) { accept = ApplyFilter(row); });
    gridUsTrades->SetView(fView.get());
    if (Manager()) Manager()->LoadTableAndRefresh("USTRADES", {}, false, fView.get());
  }
  if (fEnhancedMode) fPreview->CreateAuxilaryTables();
  const int row = SetSelectionPos();
  if (Mode() == dmAccept) {
    CheckEverything(true);
  } else {
    InitCheckBoxes();
  }
  if (row < 0) {
    const TVynViewRecords& rows = fView->Records();
    for (int index = 0; index < rows.Count(); ++index) {
      if (gridUsTrades->VynCheckList()->Contains(rows[index])) {
        gridUsTrades->MoveFocusTo({0, index});
        break;
      }
    }
  }
  UpdateNetto();
  UpdateHints();
}

void TdlgTransReport::HandleParams(TVynParams& params) {
  if (VarToStr(params.Get("$TYPE$")).startsWith(u'D')) fCaller = ctMarginCalls;
  params.Delete("$TYPE$");
  if (fCaller != ctMarginCalls) {
    if (TVynParam* type = params.Find("TYPE")) {
      TVynValues items = type->Items();
      if (!items.empty() && VarToStr(items.back().Value) == "D") {
        items.pop_back();
        type->SetItems(items);
      }
    }
  }
  if (fEnhancedMode) {
    params.Delete("TRDACCID");
    params.Delete("CPTRDACCID");
  }
  fUrgentReport =
      VarToStr(params.Get("CLEARINGTYPE")).startsWith(u'S') || VarToStr(params.Get("REPORTKIND")).startsWith(u'S');
  params.Delete("CLEARINGTYPE");
  params.Delete("REPORTKIND");
  if (Mode() == dmEdit) {
    params.Delete("SECBOARD");
    fReportNo = params.Get("REPORTNO");
    params.Delete("REPORTNO");
  }
  if (const TVynRecord* caller = FindUsTradeRef(*Store(), params)) fCallerRow = caller->RowID();
  params.Delete("$ROWPTR$");
  if (params.Find("$COMPLEX$")) {
    fComplexReport = true;
    SetCaption(ComplexCaption());
    fOriginalCaption = Caption();
    params.Delete("$COMPLEX$");
  }
  const Variant firm = params.Get("FIRMID");
  if (VarAssigned(firm) && !VarToStr(firm).isEmpty()) {
    fFirmID = firm;
    params.Delete("FIRMID");
    params.Put(fColClearingFirmID->Name(), firm);
  } else {
    params.Delete("FIRMID");
    fFirmID = Manager() ? Variant(Manager()->FirmID()) : Variant(Null);
  }
  const TVynParam* counterparty = params.Find("CPFIRMID");
  fCpFirmID = counterparty ? counterparty->Value() : Variant(Null);
  params.Delete("CPFIRMID");
  OrdinaryReportFlag->setChecked(!VarAssigned(fCpFirmID));
  lblTrdAccValue->setText(VarToStr(params.Get("TRDACCID")));
  lblCpTrdAccValue->setText(VarToStr(params.Get("CPTRDACCID")));
}

QString TdlgTransReport::DisplayOf(const TVynColumn* column, const Variant& value) const {
  if (!VarAssigned(value)) return {};
  // A firm is named as the trades' lookup shows it.
  const TVynColumn* name = column && column->IsLookupKey() ? column->TargetField() : nullptr;
  if (name && name->Table() == column->Table()) {
    for (const TVynRecord* row : column->Table()->Records()) {
      if (VarEqual(row->GetDataC(column), value)) return row->AsString(name);
    }
  }
  return VarToStr(value);
}

void TdlgTransReport::SetupControls() {
  if (fCaller != ctMarginCalls)
    OnlyUrgent->SetState(TmdlReports::Instance().GetUrgentUsTrades() ? cbChecked : cbUnchecked);
  fPrevUrgentState = OnlyUrgent->State();
  lblFirmIdValue->setText(DisplayOf(fColClearingFirmID, fFirmID));
  lblCpFirmValue->setText(VarAssigned(fCpFirmID) ? DisplayOf(fColCpFirmID, fCpFirmID) : fAllCounterparties);
  const bool accepting = Mode() == dmAccept;
  CheckAll->setVisible(!accepting && !fEnhancedMode);
  ClearAll->setVisible(!accepting && !fEnhancedMode);
  CheckSelectedButton->setVisible(!accepting && fEnhancedMode);
  ClearSelectedButton->setVisible(!accepting && fEnhancedMode);
  OnlyUrgent->setVisible(!accepting && fCaller != ctMarginCalls);
  CallerFilter->setVisible(!accepting);
  AllCpFirms->setVisible(!accepting);
  pnFilters->setVisible(!accepting);
  CreateOwnReport->setVisible(accepting && fEnhancedMode);
  const TVynContextAction* urgent = FindContextAction(&TmdlReports::Instance(), "SimpleReport");
  const bool urgentOffered = fCaller != ctMarginCalls && urgent &&
                             TmdlReports::Instance().ActionAccessible(const_cast<TVynContextAction*>(urgent));
  UrgentFlag->setVisible(urgentOffered);
  UrgentFlag->setEnabled(urgentOffered && !accepting);
  UrgentFlag->setChecked(urgentOffered && fUrgentReport);
  OrdinaryReportFlag->setVisible(!accepting);
  if (fEnhancedMode) UpdateCaption();
}

void TdlgTransReport::SetupColumns() {
  const TmdlReports& module = TmdlReports::Instance();
  const TVynBrowseAction* action = fCaller == ctMarginCalls ? module.GetMarginCalls() : module.GetUsTradesAction();
  RemoveBadGridColumns(gridUsTrades, *fUsTrades, action);
}

void TdlgTransReport::SetupCallerFilter() {
  const std::optional<TVynParams>& criteria = DefaultCallerFilter();
  if (criteria && criteria->Count() > 0) {
    if (!fCallerFilter) fCallerFilter.emplace(fUsTrades.get());
    fCallerFilter->Setup(*criteria);
  } else {
    fCallerFilter.reset();
  }
  const bool filtered = fCallerFilter.has_value();
  CallerFilter->setEnabled(filtered);
  CallerFilter->SetState(filtered ? cbChecked : cbUnchecked);
  fPrevFilterState = CallerFilter->State();
  const TmdlReports& module = TmdlReports::Instance();
  const TVynBrowseAction* caller = fCaller == ctMarginCalls ? module.GetMarginCalls() : module.GetUsTradesAction();
  CallerFilter->setText(Format(fOriginalCallerFilter, caller ? caller->DisplayCaption() : QString()));
  AllCpFirms->setEnabled(Mode() == dmEnter);
}

bool TdlgTransReport::ApplyFilter(const TVynRecord* row) const {
  if (fFilter && !fFilter->Match(row)) return false;
  if (!CanSendReportForUsTrade(row, UrgentFlag->isChecked(), IsComplexReport())) return false;
  if (AllCpFirms->State() != cbChecked && !VarEqual(row->GetDataC(fColCpFirmID), fCpFirmID)) return false;
  if (Mode() == dmAccept) return true;
  if (IsOriginal(row)) return true;
  if (!fReportNo.IsEmpty() && VarEqual(row->GetDataC(fColReportNo), fReportNo)) return true;
  const bool callerPasses = !fCallerFilter || CallerFilter->State() == cbUnchecked || fCallerFilter->Match(row);
  // A trade that awaits a report of the firm: the letters on which the report actions start a report (G, N, U), and
  // F and M, which an exchange may send for a trade that nobody has reported.
  const QChar status = row->AsChar(fColStatus);
  return callerPasses && QStringView(u"FMGNU").contains(status) &&
         (row->AsChar(fColUrgent) == u'Y' || OnlyUrgent->State() == cbUnchecked);
}

void TdlgTransReport::FilterBoxClick(TKelmaCheckBox* box, TCheckBoxState& previous) {
  if (fInternalClick) return;
  if (box->State() == cbChecked && !fOriginalTrades.empty()) {
    // With trades handed in, the box goes between unchecked and grey: the handed-in trades stay in either state.
    fInternalClick = true;
    box->SetState(previous == cbUnchecked ? cbGrayed : cbUnchecked);
    fInternalClick = false;
  }
  previous = box->State();
  UpdateViews();
}

void TdlgTransReport::UpdateViews() {
  if (fInternalClick || !fView) return;
  fView->Refresh();
  if (fEnhancedMode && fPreview->CanUpdatePositions()) fPreview->RefreshViews();
  SetSelectionPos();
  UpdateNetto();
}

void TdlgTransReport::UpdateHints() {
  NoUrgentHint->setVisible(OnlyUrgent->isVisible() && OnlyUrgent->State() != cbUnchecked && fView &&
                           fView->Records().Count() == 0);
}

int TdlgTransReport::SetSelectionPos() {
  if (!fCallerRow || !fView) return -1;
  const TVynRecord* caller = FindByRowId(fUsTrades.get(), *fCallerRow);
  int row = caller ? fView->IndexOf(caller) : -1;
  if (row < 0 && caller && fColRepoTradeNo && !caller->GetIsNullC(fColRepoTradeNo)) {
    const TVynViewRecords& rows = fView->Records();
    for (int index = 0; index < rows.Count() && row < 0; ++index) {
      if (VarEqual(rows[index]->GetDataC(fColRepoTradeNo), caller->GetDataC(fColRepoTradeNo))) row = index;
    }
  }
  if (row < 0) return -1;
  fCallerRow.reset();
  gridUsTrades->MoveFocusTo({0, row});
  return row;
}

void TdlgTransReport::InitCheckBoxes() {
  TVynGridBookmarks* checks = gridUsTrades->VynCheckList();
  checks->Clear();
  for (const std::uint32_t id : fOriginalTrades) {
    TVynRecord* row = FindByRowId(fUsTrades.get(), id);
    if (row && fView->IndexOf(row) >= 0) checks->Append(row);
  }
  RememberChecks();
  gridUsTrades->Invalidate();
}

void TdlgTransReport::CheckEverything(bool checked) {
  TVynGridBookmarks* checks = gridUsTrades->VynCheckList();
  checks->Clear();
  if (checked) {
    for (TVynRecord* row : fView->Records()) checks->Append(row);
  }
  RememberChecks();
  gridUsTrades->Invalidate();
  UpdateNetto();
}

void TdlgTransReport::CheckSelected(bool checked) {
  TVynGridBookmarks* checks = gridUsTrades->VynCheckList();
  const TVynGridBookmarks* selected = gridUsTrades->VynSelection();
  std::vector<TVynRecord*> rows;
  if (selected && selected->Count() > 0) {
    for (int index = 0; index < selected->Count(); ++index) rows.push_back(selected->GetItem(index));
  } else if (const int focused = gridUsTrades->Current().y(); focused >= 0 && focused < fView->Records().Count()) {
    rows.push_back(fView->Records()[focused]);
  }
  for (TVynRecord* row : rows) {
    if (checked && !checks->Contains(row)) checks->Append(row);
    if (!checked) checks->Remove(row);
  }
  RememberChecks();
  gridUsTrades->Invalidate();
  UpdateNetto();
}

std::vector<TVynRecord*> TdlgTransReport::CheckedTrades() const {
  std::vector<TVynRecord*> rows;
  if (!fView) return rows;
  const TVynGridBookmarks* checks = gridUsTrades->VynCheckList();
  for (TVynRecord* row : fView->Records()) {
    if (checks->Contains(row)) rows.push_back(row);
  }
  return rows;
}

TFixed TdlgTransReport::GetBalanceQty(const TVynRecord& row) const {
  if (fColBalanceQty) return row.AsFixed(fColBalanceQty);
  const TVynParams named{{"SECBOARD", row.GetDataC(fColSecBoard)}, {"SECCODE", row.GetDataC(fColSecCode)}};
  const TVynRecord* security = HasShellServices() ? ShellServices().FindSecurity(named) : nullptr;
  const std::int64_t lot = security ? security->AsInt64("LOTSIZE", 1) : 1;
  return row.AsFixed(fColBalance) * TFixed(lot, 0);
}

void TdlgTransReport::UpdateNetto() {
  if (!fView) return;
  const std::vector<TVynRecord*> checked = CheckedTrades();
  const bool netto = !fEnhancedMode || !fPreview->CanUpdatePositions();
  if (netto) {
    TFixed quantity;
    double amount = 0;
    for (const TVynRecord* row : checked) {
      TFixed balance = GetBalanceQty(*row);
      double value = row->AsDouble(fColAmount);
      UpdateBalanceAndAmount(*row, balance, value);
      quantity = quantity + balance;
      amount += value;
    }
    lblNetQtyValue->setText(FixedToStr(quantity));
    lblNetSumValue->setText(FormatDouble(amount, 2));
  }
  NetAmount->setVisible(netto);
  lblNetSumValue->setVisible(netto);
  lblTotalValue->setText(FormatDouble(fView->Records().Count(), 0));
  lblSelectedValue->setText(FormatDouble(static_cast<double>(checked.size()), 0));
  UpdateOkButtonCaption(true);
}

void TdlgTransReport::UpdateOkButtonCaption(bool updatePositions) {
  if (UrgentReport()) {
    Ok->setText(EnterUrgentReport());
  } else if (CheckedTrades().size() < 2 || OrdinaryReportFlag->isChecked()) {
    Ok->setText(fOriginalOkCaption);
  } else {
    Ok->setText(EnterSpecialReport());
  }
  if (updatePositions) UpdatePositions();
}

void TdlgTransReport::UpdateCaption() {
  const QString counterparty = AllCpFirms->isChecked()  ? fAllCounterparties
                               : VarAssigned(fCpFirmID) ? lblCpFirmValue->text()
                                                        : lblAnonymous->text();
  if (!AccessManager().UserRoleSafe().isEmpty() && AccessManager().MemberOf("WdAllTeOrders")) {
    if (fUsTrades->Columns().Find("CLEARINGFIRMID")) Firm->setText(ClearingFirm());
    SetCaption(Format("%s - %s %s, %s %s", fOriginalCaption, Firm->text(), lblFirmIdValue->text(), CpFirm->text(),
                      counterparty));
  } else {
    SetCaption(Format("%s - %s %s", fOriginalCaption, CpFirm->text(), counterparty));
  }
}

void TdlgTransReport::UpdatePositions() {
  if (fEnhancedMode && !fPacketRunning) fPreview->UpdatePositions();
}

bool TdlgTransReport::InputAccepted() const {
  return TdlgBaseTERepeat::InputAccepted() && !fChecked.empty();
}

void TdlgTransReport::RememberChecks() {
  fChecked.clear();
  const TVynGridBookmarks* checks = gridUsTrades->VynCheckList();
  for (int index = 0; index < checks->Count(); ++index) {
    if (const TVynRecord* row = checks->GetItem(index)) fChecked.insert(row->RowID());
  }
}

void TdlgTransReport::GatherParams(TVynParams& params) {
  if (OrdinaryReportFlag->isChecked() && !Restoring() && CheckedTrades().size() > 1) return;
  FillParams(params, nullptr);
}

void TdlgTransReport::FillParams(TVynParams& params, const TVynRecord* source) {
  const bool complex = IsComplexReport();
  const bool operatorUser = !AccessManager().UserRoleSafe().isEmpty() && AccessManager().MemberOf("WdAllTeOrders");
  TransactionName = QString(operatorUser ? "OPR_" : "") + (complex ? "COMPLEX_REPORT" : "REPORT");
  const QString verb = ConfirmAction(Mode());
  ConfirmMessage = (verb.isEmpty() ? verb : verb + ' ') + (complex ? ConfirmComplexReport() : ConfirmReport());
  params.Put("CLEARINGTYPE", UrgentReport() ? "S" : "M");
  TmdlReports& module = TmdlReports::Instance();
  if (module.IsAdministrator()) module.GatherAdminParams(params, fFirmID);
  if (frmRmCheck->isVisible()) frmRmCheck->GatherParams(params);
  params.Put("NUMTRADES", Null).SetVisible(false);
  int count = 0;
  const int limit = MaxTradeCount[fEnhancedMode ? 1 : 0];
  const auto put = [&](const TVynRecord* row) {
    params.Need("TRADENO").AddItem(row->GetDataC(fColTradeNo));
    params.Need("BUYSELL").AddItem(row->GetDataC(fColBuySell));
    if (++count > limit) throw Exception(UsTradeLimitExceed(limit));
  };
  if (source) {
    put(source);
  } else {
    for (const TVynRecord* row : CheckedTrades()) {
      // Null matches Null: a report on trades of no named counterparty holds exactly those.
      if (VarEqual(row->GetDataC(fColCpFirmID), fCpFirmID)) put(row);
    }
  }
  if (!fEnhancedMode) params.Put("NUMTRADES", count).SetVisible(true);
}

bool TdlgTransReport::Validate(TVynParams& params) {
  fSpecialModes.clear();
  fMultipleCpList.clear();
  bool accepted = TdlgBaseTERepeat::Validate(params);
  if (accepted) {
    accepted = CheckStillReportable() && CheckDuplicates() && CheckCpOverwrite() && CheckNotUrgent() &&
               CheckMultipleCps() && CheckMultipleReports();
  }
  if (!accepted) fSpecialModes.clear();
  return accepted && fSpecialModes.empty();
}

bool TdlgTransReport::CheckStillReportable() {
  // A checked trade that has settled or been reported meanwhile has left the grid; it must not silently drop out.
  const auto gone = std::ranges::find_if(fChecked, [this](std::uint32_t id) {
    const TVynRecord* row = FindByRowId(fUsTrades.get(), id);
    return !row || fView->IndexOf(row) < 0;
  });
  if (gone == fChecked.end()) return true;
  const TVynRecord* row = FindByRowId(fUsTrades.get(), *gone);
  fChecked.erase(gone);
  const QChar status = row ? row->AsChar(fColStatus) : QChar();
  const QString reason = status == u'S'   ? TradeSettled()
                         : status == u'P' ? TradeReported(row->AsString(fColReportNo))
                                          : TradeHidden();
  const QString text = NoLongerReportable(row ? row->AsString(fColTradeNo) : QString(), reason);
  MessageDlg(this, HalfOf(text, false), mtInformation, {mrClose}, {.contentText = HalfOf(text, true)});
  UpdateNetto();
  return false;
}

bool TdlgTransReport::CheckDuplicates() {
  QSet<QString> numbers;
  for (const TVynRecord* row : CheckedTrades()) {
    const QString number = row->AsString(fColTradeNo);
    if (numbers.contains(number)) {
      const QString text = DuplicateTrade();
      MessageDlg(this, HalfOf(text, false), mtInformation, {mrClose},
                 {.contentText = Format(HalfOf(text, true), number)});
      return false;
    }
    numbers.insert(number);
  }
  return true;
}

bool TdlgTransReport::CheckCpOverwrite() {
  if (Mode() == dmAccept) return true;
  const std::vector<TVynRecord*> checked = CheckedTrades();
  for (const TVynRecord* row : checked) {
    const Variant number = row->GetDataC(fColCpReportNo);
    if (VarAssigned(number) && VarToStr(number) != "0")
      return SureToOverwriteCpReport(this, number, static_cast<int>(checked.size()));
  }
  return true;
}

bool TdlgTransReport::CheckNotUrgent() {
  if (fCaller == ctMarginCalls || !TmdlReports::Instance().GetCheckUsTradeDates()) return true;
  for (const TVynRecord* row : CheckedTrades()) {
    if (row->AsChar(fColUrgent) != u'Y') return SureToClearNotUrgentTrade(this, row->GetDataC(fColUrgent), true);
  }
  return true;
}

bool TdlgTransReport::CheckMultipleCps() {
  QStringList counterparties;
  for (const TVynRecord* row : CheckedTrades()) {
    const QString counterparty = row->AsString(fColCpFirmID);
    if (!counterparties.contains(counterparty)) counterparties.append(counterparty);
  }
  if (counterparties.size() <= 1) return true;
  if (!SureToMultipleCounterparties(this, static_cast<int>(counterparties.size()))) return false;
  fMultipleCpList = counterparties;
  fSpecialModes.push_back(TSpecialReportMode::srmMultipleCps);
  return true;
}

bool TdlgTransReport::CheckMultipleReports() {
  const int count = static_cast<int>(CheckedTrades().size());
  if (!OrdinaryReportFlag->isChecked() || count < 2) return true;
  if (!SureToSendMultipleOrdinaryReports(this, count)) return false;
  fSpecialModes.push_back(TSpecialReportMode::srmOrdinaryReports);
  return true;
}

void TdlgTransReport::OkClick() {
  const Variant saved = fCpFirmID;
  const std::vector<TVynRecord*> checked = CheckedTrades();
  const TVynGridBookmarks* checks = gridUsTrades->VynCheckList();
  if (checks->Count() > 0 && checks->GetItem(0)) fCpFirmID = checks->GetItem(0)->GetDataC(fColCpFirmID);
  try {
    TdlgBaseTERepeat::OkClick();
  } catch (...) {
    fCpFirmID = saved;
    throw;
  }
  fCpFirmID = saved;
  if (fSpecialModes.empty()) return;

  fPacketRunning = true;
  const auto finish = qScopeGuard([this, saved] {
    fPacketRunning = false;
    fCpFirmID = saved;
  });
  TdlgMultipleExecute packet(this, *Manager());
  const bool perTrade = std::ranges::find(fSpecialModes, TSpecialReportMode::srmOrdinaryReports) != fSpecialModes.end();
  if (perTrade) {
    for (const TVynRecord* row : checked) {
      TVynParams& params = packet.TransList.emplace_back();
      FillParams(params, row);
      params
          .Put(TdlgMultipleExecute::TransIdParam,
               Format("%s (%s)", row->AsString(fColTradeNo), row->AsString(fColBuySell)))
          .SetVisible(false);
    }
  } else {
    for (const QString& counterparty : fMultipleCpList) {
      fCpFirmID = counterparty.isEmpty() ? Variant(Null) : Variant(counterparty);
      TVynParams& params = packet.TransList.emplace_back();
      FillParams(params, nullptr);
      params.Put(TdlgMultipleExecute::TransIdParam, DisplayOf(fColCpFirmID, fCpFirmID)).SetVisible(false);
    }
  }
  if (packet.Execute(TransactionName, true)) Close();
}

void TdlgTransReport::OnTransactionExecuted(TKelmaJob& job) {
  if (job.Success) {
    fReportNo = ExtractReportNo(job.ErrorMsg);
    fReportEntered = true;
    UpdatePositions();
  }
  TdlgBaseTERepeat::OnTransactionExecuted(job);
}

void TdlgTransReport::BeforeDestruction() {
  gridUsTrades->SetView(nullptr);
  fView.reset();
  fPreview.reset();
  TdlgBaseTERepeat::BeforeDestruction();
}

}  // namespace salvent
