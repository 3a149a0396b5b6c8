#include "ui/transactions/packets/ExecutePacketDialog.h"

#include <algorithm>
#include <array>

#include "engine/QELConsts.h"
#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/session/TransactionResult.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/translation/Texts.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/framework/BaseTEDialog.h"
#include "ui/transactions/framework/TransConfirmation.h"
#include "ui/transactions/packets/BaseOrderPacketFrame.h"
#include "ui/transactions/validation/LotSizeHistory.h"

namespace salvent {
namespace {

/// Engine errors after which nothing more of a packet can succeed, for the currency market and for futures.
constexpr std::array EQ_CriticalErrorCodes = {128, 148, 186, 280, 316, 317, 455, 479, 526, 527, 657, 659};
constexpr std::array FO_CriticalErrorCodes = {128, 148, 186, 280, 316, 317, 403, 453, 454, 474};

/// A longer packet may be sent without waiting for each answer.
constexpr int BatchModeThreshold = 1000;
constexpr int BatchQueueLength = 3;
constexpr int ProgressInterval = 200;
/// How long a run that waits for the securities lets pass before it asks for them again, when they were refused.
constexpr int InstrumentsRetryInterval = 2000;

const QColor SuccessColor(0, 128, 0);
const QColor ErrorColor(128, 0, 0);

}  // namespace

TdlgExecutePacket::TdlgExecutePacket(QObject* owner, TUlmarManager& manager, TfrmBaseOrderPacket& frame,
                                     bool executeAll)
    : TdlgBase(owner),
      fManager(manager),
      fFrame(frame),
      fTable(frame.Table()),
      fDialogClass(frame.DialogClass()),
      fTransName(frame.TransName()),
      fExecuteAll(executeAll) {
  SetCaption("Enter Packet");
  fConfirmPrompt = fDialogClass ? fDialogClass->ConfirmText(dmEnter) : frame.ConfirmPrompt();
  SetTextColor(Success, SuccessColor);
  SetTextColor(SuccessNum, SuccessColor);
  SetTextColor(Errors, ErrorColor);
  SetTextColor(ErrorsNum, ErrorColor);

  const TOrderPacketSettings& settings = Settings().Profile().OrderPacketSettings;
  DeleteExecuted->setChecked(settings.DeleteExecuted);
  ExecuteAgain->setChecked(settings.ExecuteAgain);
  AskConfirmation->setChecked(settings.AskConfirmation);
  ShowSuccess->setChecked(settings.ShowSuccess);
  CloseDone->setChecked(settings.CloseDone);
  ValidateParams->setChecked(settings.ValidateParams);
  fTotalCount = executeAll ? frame.Grid->RowCount() : frame.Grid->VynSelection()->Count();
  ProgressBar->setMaximum(fTotalCount);
  ProgressBar->hide();
  SetBold(Status);
  ResultIcon->hide();
  if (fTable) fEntryStatusColumn = fTable->Columns().Find("SYS_ENTRYSTATUS");
  fNextRecord = GetNextRecord(nullptr);
  CloseDone->hide();
  BatchMode->setVisible(fTotalCount > BatchModeThreshold);

  SetCancelButton(Close);
  SetDefaultButton(StartStop);
  SetLayout(Column{salvent::Row{ResultIcon, Grow(Status)}, Field(Totals, TotalsNum), Field(Success, SuccessNum),
                   Field(Errors, ErrorsNum), MinWidth(ProgressBar, 56),
                   Inside(ExecutionOptions, Column{ExecuteAgain, DeleteExecuted, ValidateParams, AskConfirmation,
                                                   ShowSuccess, CloseDone}),
                   BatchMode, Buttons{StartStop, Close}});
  WhenClicked(StartStop, &TdlgExecutePacket::StartStopClick);
  WhenClicked(BatchMode, [this] {
    ValidateParams->setChecked(false);
    AskConfirmation->setChecked(false);
    ShowSuccess->setChecked(false);
  });
  On(ProgressTimer, &QTimer::timeout, [this] {
    if (fProgressPending) ShowProgress(true);
  });
  ProgressTimer->start(ProgressInterval);
}

void TdlgExecutePacket::FormCreate() {
  TdlgBase::FormCreate();
  fTotalsPrompt = TotalsNum->text();
  fEnterPrompt = StartStop->text();
  Status->setText(Format(Pluralize(Status->text(), fTotalCount), fTotalCount));
  ShowProgress(true);
}

TdlgExecutePacket::~TdlgExecutePacket() {
  if (BatchModeOn()) return;
  TOrderPacketSettings& settings = Settings().Profile().OrderPacketSettings;
  settings.DeleteExecuted = DeleteExecuted->isChecked();
  settings.ExecuteAgain = ExecuteAgain->isChecked();
  settings.AskConfirmation = AskConfirmation->isChecked();
  settings.ShowSuccess = ShowSuccess->isChecked();
  settings.CloseDone = CloseDone->isChecked();
  settings.ValidateParams = ValidateParams->isChecked();
}

TVynRecord* TdlgExecutePacket::Row(std::optional<std::uint32_t> rowId) const {
  return rowId && fTable ? fTable->Records().FindRowID(*rowId) : nullptr;
}

std::optional<std::uint32_t> TdlgExecutePacket::GetNextRecord(const TVynRecord* after) const {
  const TVynView* view = fFrame.Grid->View();
  if (!view) return {};
  const TVynViewRecords& records = view->Records();
  for (int index = after ? view->IndexOf(after) + 1 : 0; index < records.Count(); ++index) {
    TVynRecord* row = records[index];
    const bool chosen = fExecuteAll || fFrame.Grid->VynSelection()->Contains(row);
    if (chosen && !(fEntryStatusColumn && row->AsChar(fEntryStatusColumn.get()) == u'C')) return row->RowID();
  }
  return {};
}

bool TdlgExecutePacket::AlreadyExecuted(const TVynRecord* row) const {
  return fEntryStatusColumn && row->AsChar(fEntryStatusColumn.get()) == u'Y' && !ExecuteAgain->isChecked();
}

void TdlgExecutePacket::StartStopClick() {
  if (!fRunning) return Start();
  fRunning = false;
  StartStop->setEnabled(false);
}

void TdlgExecutePacket::Start() {
  fRunning = true;
  StartStop->setText(StopPrompt);
  ProgressBar->show();
  Status->hide();
  fDontAskConfirmAgain = false;
  fDontValidateAgain = false;
  setCursor(Qt::BusyCursor);
  UpdateActions();
  FillJobQueue();
}

void TdlgExecutePacket::FillJobQueue() {
  ExecuteNext();
  if (!BatchModeOn()) return;
  const int pending = fManager.PendingJobCount();
  for (int more = pending; more < BatchQueueLength; ++more) ExecuteNext();
}

void TdlgExecutePacket::ExecuteNext() {
  while (!fFinished) {
    while (Row(fNextRecord) && AlreadyExecuted(Row(fNextRecord))) fNextRecord = GetNextRecord(Row(fNextRecord));
    TVynRecord* row = Row(fNextRecord);
    if (!row || !fRunning) {
      Pause();
      if (row) {
        StartStop->setText(StartPrompt);
      } else {
        Finish();
      }
      return;
    }
    const std::uint32_t rowId = row->RowID();
    fNextRecord = GetNextRecord(row);
    TVynParams params;
    for (TVynColumn* column : fTable->Columns()) {
      if (!column->IsReference() && !row->GetIsNullC(column)) params.Put(column->Name(), row->GetDataC(column));
    }
    QString transName = fTransName;
    if (fDialogClass) {
      fDialogClass->BeforeExecuteEx(transName, params, dmEnter);
    } else {
      fFrame.BeforeExecute(params);
    }

    if (const auto instrument = UnknownInstrument(params)) {
      if (!fInstrumentsLoaded) {
        fNextRecord = rowId;
        return WaitForInstruments(*instrument);
      }
      const QPointer<TdlgExecutePacket> alive = this;
      RefuseUnknownInstrument(*row, *instrument);
      if (!alive) return;
      continue;
    }

    const QPointer<TdlgExecutePacket> alive = this;
    const TModalResult answer = Check(transName, params);
    if (!alive) return;
    if (answer == mrYes) {
      ++fExecuting;
      fManager.Execute(transName, params, {this, &TdlgExecutePacket::OnExecuted}, rowId, {kjfNotWaitable});
      return;
    }
    if (answer == mrNo) {
      ++fExecutedCount;
    } else {
      fRunning = false;
      fNextRecord = rowId;
    }
    ShowProgress();
  }
}

std::optional<std::pair<QString, QString>> TdlgExecutePacket::UnknownInstrument(const TVynParams& params) const {
  const TKelmaIface* market = fManager.Market();
  const TSecuritiesTable* securities = market ? market->SecuritiesTable.get() : nullptr;
  const Variant board = params.Get("SECBOARD");
  const Variant code = params.Get("SECCODE");
  if (!securities || !VarAssigned(board) || !VarAssigned(code)) return {};
  // What the engine goes by when it writes the row's prices.
  std::pair instrument{VarToStr(board), VarToStr(code)};
  if (market->GetSecurityAttributes(instrument.first, instrument.second)) return {};
  return instrument;
}

void TdlgExecutePacket::WaitForInstruments(const std::pair<QString, QString>& instrument) {
  Status->setText(Format(WaitPrompt, instrument.second, instrument.first));
  Status->show();
  if (fWaitingForInstruments) return;
  fWaitingForInstruments = true;
  const TSecuritiesTable& securities = *fManager.Market()->SecuritiesTable;
  fManager.LoadTable(securities.Table()->Name(), {}, true, {this, &TdlgExecutePacket::InstrumentsLoaded});
}

void TdlgExecutePacket::InstrumentsLoaded(TKelmaJob& job) {
  fWaitingForInstruments = false;
  if (fManager.State() != kcsConnected) fRunning = false;
  if (job.Success) {
    fInstrumentsLoaded = true;
    Status->hide();
  } else if (fRunning) {
    // Refused for now: the rows go on waiting, and the securities are asked for again in a while.
    QTimer::singleShot(InstrumentsRetryInterval, this, [this] { FillJobQueue(); });
    return;
  }
  FillJobQueue();
}

void TdlgExecutePacket::RefuseUnknownInstrument(TVynRecord& row, const std::pair<QString, QString>& instrument) {
  ++fExecutedCount;
  ++fErrorCount;
  ShowProgress();
  if (fEntryStatusColumn) row.Modify([&] { row.SetDataC(fEntryStatusColumn.get(), Variant("N")); });
  if (BatchModeOn() || fContinueAnswer == mrYesToAll) return;
  Delete();
  if (const int index = fFrame.Grid->View()->IndexOf(&row); index >= 0) fFrame.Grid->FocusRow(index);
  const QPointer<TdlgExecutePacket> alive = this;
  fContinueAnswer = ShowResult(Format(UnknownInstrumentPrompt, instrument.second, instrument.first), mtError, false);
  if (!alive) return;
  if (fContinueAnswer == mrNo) fRunning = false;
}

/// Yes sends the row, No skips it, anything else stops at it.
TModalResult TdlgExecutePacket::Check(const QString& transName, const TVynParams& params) {
  if (BatchModeOn()) return mrYes;
  if (!LotSizeHistory().CheckLotSize(this, params)) return mrNo;
  TModalResult answer = mrYes;
  if (fFrame.ValidatesRows() && ValidateParams->isChecked() && !fDontValidateAgain) {
    answer = fManager.ValidateTransaction(this, transName, params, tvmBatch, true);
    if (answer == mrYesToAll || answer == mrNoToAll) {
      fDontValidateAgain = true;
      answer = answer == mrYesToAll ? mrYes : mrNo;
    }
  }
  const bool confirms = !fDialogClass || fDialogClass->GetDialogOptions().Has(tdoConfirmTransactions);
  if (answer == mrYes && confirms && AskConfirmation->isChecked() && !fDontAskConfirmAgain) {
    answer = ConfirmTransactionEx(this, fConfirmPrompt, transName, params, {cfForce, cfBreak},
                                  {.dontShow = &fDontAskConfirmAgain});
  }
  return answer;
}

void TdlgExecutePacket::OnExecuted(TKelmaJob& job) {
  --fExecuting;
  ++fExecutedCount;
  // One whose answer was lost may have run: it is neither.
  const bool unknown = OutcomeUnknown(job);
  if (!unknown) ++(job.Success ? fSuccessCount : fErrorCount);
  ShowProgress();

  const bool quiet = BatchModeOn() || (job.Success && !ShowSuccess->isChecked()) || fContinueAnswer == mrYesToAll;
  const bool shown = !quiet || CriticalError(job);
  TVynRecord* row = Row(static_cast<std::uint32_t>(job.UserRef));
  if (row && fEntryStatusColumn) {
    row->Modify(
        [&] { row->SetDataC(fEntryStatusColumn.get(), unknown ? Variant(Null) : Variant(job.Success ? "Y" : "N")); });
  }
  if (shown) {
    Delete();
    if (const int index = row ? fFrame.Grid->View()->IndexOf(row) : -1; index >= 0) fFrame.Grid->FocusRow(index);
    const QPointer<TdlgExecutePacket> alive = this;
    fContinueAnswer = ShowExecuteResult(job);
    if (!alive) return;
    if (fContinueAnswer == mrNo) fRunning = false;
  }
  if (job.Success && DeleteExecuted->isChecked() && row) fDeleted.push_back(row->RowID());
  if (fManager.State() != kcsConnected) fRunning = false;
  FillJobQueue();
}

TModalResult TdlgExecutePacket::ShowExecuteResult(TKelmaJob& job) {
  const bool unknown = OutcomeUnknown(job);
  return ShowResult(unknown ? TranslateQELConst("OutcomeUnknown") + "\n\n" + UnknownOutcomeText(job) : job.ErrorMsg,
                    job.Success ? mtInformation
                    : unknown   ? mtWarning
                                : mtError,
                    fManager.State() != kcsConnected || CriticalError(job));
}

TModalResult TdlgExecutePacket::ShowResult(const QString& text, TMsgDlgTypeEx icon, bool critical) {
  if (fDialogOpened) return mrNo;
  bool interrupt = false;
  bool dontShow = false;
  TTaskDialogInfo info{.popupParent = this, .text = text, .icon = icon, .buttons = {mrClose}};
  if (!critical) {
    info.alwaysVisibleParameter = std::make_unique<TDialogParameterArray>(
        std::make_unique<TdpCheckbox>(ErrorPrompt, &interrupt), std::make_unique<TdpCheckbox>(NoAskPrompt, &dontShow));
  }
  fDialogOpened = true;
  const QPointer<TdlgExecutePacket> alive = this;
  TaskDialog(std::move(info));
  if (alive) fDialogOpened = false;
  if (critical || interrupt) return mrNo;
  return dontShow ? mrYesToAll : mrYes;
}

bool TdlgExecutePacket::CriticalError(const TKelmaJob& job) const {
  if (job.Success) return false;
  const int code = job.ErrorMsgCode();
  const bool futures = fManager.MarketType().Has(mktFO) || fManager.MarketType().Has(mktCommodity);
  return futures ? std::ranges::find(FO_CriticalErrorCodes, code) != FO_CriticalErrorCodes.end()
                 : std::ranges::find(EQ_CriticalErrorCodes, code) != EQ_CriticalErrorCodes.end();
}

void TdlgExecutePacket::Pause() {
  fContinueAnswer = mrNo;
  Status->hide();
  StartStop->setEnabled(Row(fNextRecord) != nullptr);
  Delete();
  unsetCursor();
  ShowProgress(true);
  UpdateActions();
}

void TdlgExecutePacket::Delete() {
  if (fDeleted.empty() || !fTable) return;
  fTable->FreezeControls();
  for (auto rowId = fDeleted.rbegin(); rowId != fDeleted.rend(); ++rowId) {
    if (TVynRecord* row = Row(*rowId)) row->Delete();
  }
  fDeleted.clear();
  fTable->UnlockControls();
}

void TdlgExecutePacket::Finish() {
  if (fExecuting > 0) {
    CallLater(this, [this] { Finish(); });
    return;
  }
  if (fFinished) return;
  fFinished = true;
  fRunning = false;
  const TMsgDlgTypeEx icon = fSuccessCount == 0 && fErrorCount > 0 ? mtError
                             : fErrorCount > 0                     ? mtWarning
                                                                   : mtInformation;
  const int size = Status->fontMetrics().height() * 2;
  ResultIcon->setPixmap(TaskDialogIcon(icon).pixmap(size, size));
  ResultIcon->show();
  Status->setText(DonePrompt);
  Status->show();
  ProgressBar->hide();
  StartStop->setText(fEnterPrompt);
  ShowProgress(true);
  UpdateActions();
  if (CloseDone->isChecked()) {
    SetModalResult(mrCancel);
  } else {
    Close->setFocus();
  }
}

void TdlgExecutePacket::ShowProgress(bool now) {
  if (!now && fProgressUpdate.isValid() && fProgressUpdate.elapsed() < ProgressInterval) {
    fProgressPending = true;
    return;
  }
  TotalsNum->setText(Format(fTotalsPrompt, fExecutedCount, fTotalCount));
  SuccessNum->setNum(fSuccessCount);
  ErrorsNum->setNum(fErrorCount);
  ProgressBar->setValue(fExecutedCount);
  fProgressUpdate.start();
  fProgressPending = false;
}

void TdlgExecutePacket::UpdateActions() {
  TdlgBase::UpdateActions();
  const bool idle = Idle();
  const bool ready = idle && !fFinished;
  Close->setEnabled(idle);
  for (QCheckBox* box : {DeleteExecuted, ExecuteAgain, CloseDone, BatchMode}) box->setEnabled(ready);
  for (QCheckBox* box : {AskConfirmation, ShowSuccess, ValidateParams}) box->setEnabled(ready && !BatchModeOn());
  if (fFinished) StartStop->setEnabled(false);
}

bool TdlgExecutePacket::CloseQuery() {
  return Idle() || fManager.State() != kcsConnected || IsTerminating();
}

}  // namespace salvent
