#include "ui/transactions/packets/MultipleExecuteDialog.h"

#include <array>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "engine/session/TransactionResult.h"
#include "foundation/translation/Texts.h"
#include "settings/access/AccessManager.h"
#include "store/criteria/RecordParams.h"
#include "store/views/VynBookmarks.h"
#include "ui/controls/actions/ContextAction.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/transactions/framework/TransConfirmation.h"

namespace salvent {
namespace {

constexpr char Section[] = "MultipleExecute";
constexpr TText ResultText{Section, "Result", "Executed:\t%d of %d\r\nOk:\t%d\r\nBad:\t%d"};
constexpr TText EmptyPkt{Section, "MassExecEmptyPkt", "No records found to process"};
constexpr TText TooBigPktM{Section, "MassExecTooBigPktM",
                           "Not more than %d %[record;records] can be processed at once"};
constexpr TText TooBigPktT{Section, "MassExecTooBigPktT",
                           "You've selected %d %[record;records]. Whould you like to process first %d ones"};
constexpr TText NumberedIdText{Section, "NumberedId", "#%s (%s)"};
/// A transaction that has no name of its own, by its place in the run.
constexpr TText PlaceText{Section, "Place", "#%d"};

/// By TMultiResult.
constexpr std::array<std::pair<TText, TMsgDlgTypeEx>, 4> Outcomes{{
    {{Section, "Interrupted", "Interrupted"}, mtError},
    {{Section, "Success", "Succeded"}, mtInformation},
    {{Section, "PartialSuccess", "Executed with errors"}, mtWarning},
    {{Section, "Failure", "Failed"}, mtError},
}};

/// A longer run keeps this many transactions waiting behind the one that the engine works on.
constexpr int BatchModeThreshold = 10000;
constexpr int BatchQueueLength = 3;
constexpr int MaxFailureLines = 1000;
/// For those who may withdraw everybody's orders.
constexpr int MaxMassRecords = 1000;
constexpr int ProgressInterval = 200;

}  // namespace

TdlgMultipleExecute::TdlgMultipleExecute(QObject* owner, TUlmarManager& manager) : TdlgBase(owner), fManager(manager) {
  SetCaption("Multiple Execute");
  SetCancelButton(Stop);
  SetLayout(Column{Field(Totals, TotalsNum), Field(Success, SuccessNum), Field(Errors, ErrorsNum),
                   MinWidth(ProgressBar, 48), Buttons{Stop}});
  setCursor(Qt::BusyCursor);
  WhenClicked(Stop, &TdlgMultipleExecute::StopClick);
  On(ProgressTimer, &QTimer::timeout, &TdlgMultipleExecute::ShowProgress);
}

void TdlgMultipleExecute::MassExecute(QObject* owner, const TMassExecuteInfo& info) {
  if (!info.view || (info.bookmarks && info.bookmarks->Count() == 0)) return;
  const auto dialog = CreateOwned<TdlgMultipleExecute>(owner, *TUlmarManager::Instance());
  for (TVynRecord* record : info.view->Records()) {
    if (info.bookmarks && !info.bookmarks->Contains(record)) continue;
    const int before = dialog->Count();
    dialog->Add(info.params, nullptr, record, info.filter);
    if (info.nameRow && dialog->Count() > before) {
      dialog->TransList.back().Put(RowNameParam, info.nameRow(*record)).SetVisible(false);
    }
  }
  if (info.compare) dialog->SortTransactions(info.compare);
  if (dialog->TransList.empty()) {
    MessageDlg(info.emptyText.isEmpty() ? EmptyPkt() : info.emptyText, mtInformation, {mrClose},
               {.contentText = info.note});
    return;
  }
  if (!dialog->LimitCount(info.limit)) return;
  if (info.transId) {
    for (TVynParams& params : dialog->TransList) params.Put(TransIdParam, info.transId(params)).SetVisible(false);
  }
  const QString prompt = Format(Pluralize(info.prompt, dialog->Count()), dialog->Count());
  QStringList names;
  for (const TVynParams& params : dialog->TransList) {
    if (const QString name = VarToStr(params.Get(RowNameParam)); !name.isEmpty()) names.append(name);
  }
  // Unasked, the user learns with the outcome what was left out.
  if (!AsksConfirmation(info.confirmFlags)) dialog->fResultNote = info.note;
  const TModalResult answer = ConfirmTransactionEx(nullptr, prompt, info.transName, {}, info.confirmFlags,
                                                   {.objects = names, .note = info.note});
  if ((answer == mrYes || answer == mrOk) && dialog) {
    dialog->Execute(info.transName, true);
  }
}

/// False when the user would rather send nothing than a part.
bool TdlgMultipleExecute::LimitCount(const std::optional<TMassExecuteLimit>& limit) {
  const auto [most, message, question] = limit.value_or(TMassExecuteLimit{MaxMassRecords, TooBigPktM(), TooBigPktT()});
  if (Count() <= most || !AccessManager().MemberOf("WdAllTeOrders")) return true;
  const TMessageOptions options{.contentText = Format(Pluralize(question, Count()), Count(), most)};
  TransList.resize(most);
  return MessageDlg(Format(Pluralize(message, most), most), mtWarning, {mrYes, mrNo}, options) == mrYes;
}

void TdlgMultipleExecute::Add(const TVynContextAction& action, IVynContext& context, const TVynGridBookmarks& bookmarks,
                              const TRecordFilter& filter) {
  AddMarked(action.Params, &context.GetParams(), bookmarks, filter);
}

void TdlgMultipleExecute::Add(const TVynParams& params, const TVynGridBookmarks& bookmarks,
                              const TRecordFilter& filter) {
  AddMarked(params, nullptr, bookmarks, filter);
}

void TdlgMultipleExecute::AddMarked(const TVynParams& params, const TVynParams* contextParams,
                                    const TVynGridBookmarks& bookmarks, const TRecordFilter& filter) {
  for (int i = 0; i < bookmarks.Count(); ++i) Add(params, contextParams, bookmarks.GetItem(i), filter);
}

void TdlgMultipleExecute::Add(const TVynParams& params, const TVynParams* contextParams, TVynRecord* record,
                              const TRecordFilter& filter) {
  if (filter && !filter(record, contextParams)) return;
  TVynParams resolved = params;
  FillParamsFromRecord(resolved, record);
  if (contextParams) MergeParams(resolved, *contextParams);
  TransList.push_back(resolved);
}

void TdlgMultipleExecute::Put(const QString& name, const Variant& value) {
  for (TVynParams& params : TransList) params.Put(name, value);
}

void TdlgMultipleExecute::SortTransactions(const TParamsComparer& compare) {
  TransList.sort([&](const TVynParams& a, const TVynParams& b) { return compare(a, b) < 0; });
}

bool TdlgMultipleExecute::Execute(const QString& transName, bool showAlways) {
  fTransName = transName;
  if (const TKelmaMessage* transaction = fManager.FindTransaction(transName)) SetCaption(transaction->DisplayName());
  fTotalsPrompt = TotalsNum->text();
  fNext = TransList.begin();
  fSucceeded.assign(TransList.size(), false);
  fUnknown.assign(TransList.size(), false);
  ProgressBar->setMaximum(Count());
  ShowProgress();

  const QPointer<TdlgMultipleExecute> alive = this;
  ProgressTimer->start(ProgressInterval);
  ShowModal();
  if (!alive) return false;
  ProgressTimer->stop();
  fStopped = true;

  const TMultiResult outcome = Outcome();
  if (outcome != murOk && FailureNote) AddResultNote(FailureNote());
  if (outcome != murOk || showAlways) DisplayResult(outcome);
  return outcome == murOk;
}

void TdlgMultipleExecute::AddResultNote(const QString& note) {
  fResultNote = fResultNote.isEmpty() ? note : fResultNote + "\n\n" + note;
}

void TdlgMultipleExecute::DoShow() {
  TdlgBase::DoShow();
  CallLater(this, [this] { FillJobQueue(); });
}

/// Ends the run once nothing is left to send and every answer is in, so that the summary tells all that was done.
void TdlgMultipleExecute::FillJobQueue() {
  const int maxUnanswered = Count() > BatchModeThreshold ? BatchQueueLength + 1 : 1;
  while (!fStopped && fNext != TransList.end() && fSentCount - ExecCount() < maxUnanswered) {
    const int index = fSentCount++;
    const bool queued = Guarded([this, index] {
      fManager.Execute(fTransName, *fNext++, {this, &TdlgMultipleExecute::OnExecuted}, index,
                       {kjfEmergentRefresh, kjfNotWaitable});
    });
    if (queued) continue;
    --fSentCount;
    fStopped = true;
  }
  if (fSentCount == ExecCount()) SetModalResult(mrOk);
}

void TdlgMultipleExecute::OnExecuted(TKelmaJob& job) {
  fLastReply = job.ErrorMsg;
  const bool placed = job.UserRef >= 0 && job.UserRef < static_cast<std::int64_t>(fSucceeded.size());
  if (job.Success) {
    ++fOkCount;
    if (placed) fSucceeded[job.UserRef] = true;
  } else {
    if (placed && salvent::OutcomeUnknown(job)) fUnknown[job.UserRef] = true;
    NoteFailure(job);
  }
  FillJobQueue();
}

QString TdlgMultipleExecute::NumberedId(const Variant& number, const QString& detail) {
  return NumberedIdText(VarToStr(number), detail);
}

void TdlgMultipleExecute::NoteFailure(TKelmaJob& job) {
  if (++fBadCount > MaxFailureLines) {
    if (fBadCount == MaxFailureLines + 1) fDetails += "...";
    return;
  }
  const QString id = VarToStr(job.As<TKelmaExecuteJob>().Params()->Get(TransIdParam));
  fDetails += Format("%s: %s\r\n", id.isEmpty() ? PlaceText(ExecCount()) : id, fLastReply);
}

void TdlgMultipleExecute::StopClick() {
  fStopped = true;
  Stop->setEnabled(false);
}

bool TdlgMultipleExecute::CloseQuery() {
  StopClick();
  return fSentCount == ExecCount() || fManager.State() != kcsConnected;
}

void TdlgMultipleExecute::ShowProgress() {
  TotalsNum->setText(Format(fTotalsPrompt, ExecCount(), Count()));
  SuccessNum->setNum(fOkCount);
  ErrorsNum->setNum(fBadCount);
  ProgressBar->setValue(ExecCount());
}

TMultiResult TdlgMultipleExecute::Outcome() const {
  if (ExecCount() < Count()) return murInterrupt;
  if (fBadCount == 0) return murOk;
  return fOkCount == 0 ? murBad : murSoso;
}

void TdlgMultipleExecute::DisplayResult(TMultiResult outcome) const {
  const auto& [text, icon] = Outcomes[static_cast<std::size_t>(outcome)];
  if (Count() == 1 && ExecCount() == 1) {
    MessageDlg(fLastReply, icon, {mrClose}, {.contentText = fResultNote});
    return;
  }
  TaskDialog({.mainInstruction = Format("\"%s\": %s", Caption(), text()),
              .text = ResultText(ExecCount(), Count(), fOkCount, fBadCount),
              .icon = icon,
              .buttons = {mrClose},
              .alwaysVisibleParameter = fBadCount > 0 ? std::make_unique<TdpMemo>(fDetails, true) : nullptr,
              .footnote = fResultNote});
}

}  // namespace salvent
