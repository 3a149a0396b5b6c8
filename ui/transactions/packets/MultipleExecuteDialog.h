#pragma once

#include <functional>
#include <list>
#include <optional>
#include <vector>

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "settings/ConfirmFlags.h"
#include "store/VynFwd.h"
#include "store/criteria/VynParams.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

class IVynContext;
class TKelmaJob;
class TUlmarManager;
class TVynContextAction;
class TVynGridBookmarks;

/// False leaves the record out. The record and the context's parameters may be null.
using TRecordFilter = std::function<bool(TVynRecord* record, const TVynParams* contextParams)>;
/// Negative, zero or positive.
using TParamsComparer = std::function<int(const TVynParams& a, const TVynParams& b)>;

/// How many transactions of one run a user who may withdraw the whole firm's orders sends at most, and what he is told
/// when he has chosen more: the message with a plural group for the limit, and the question with one for the count,
/// followed by the limit.
struct TMassExecuteLimit {
  int count;
  QString message;
  QString question;
};

/// One transaction for each of a view's rows.
struct TMassExecuteInfo {
  QString transName;
  TVynParams params;  ///< "%NAME" stands for that column of the row.
  QString prompt;     ///< With "%d" and a plural group for the count.
  TConfirmFlags confirmFlags = {};
  const TVynView* view = nullptr;
  const TVynGridBookmarks* bookmarks = nullptr;  ///< Null for all rows.
  TRecordFilter filter = {};
  TParamsComparer compare = {};
  /// What names a transaction in the list of failures.
  std::function<QString(const TVynParams&)> transId = {};
  /// What names a row under the question, as the user checks it; the question names none without it.
  std::function<QString(const TVynRecord&)> nameRow = {};
  /// What is said when no row is left to process; the dialog's own text by default.
  QString emptyText = {};
  /// Said of rows that the user chose and that are left out: under the question, or under the empty text, or with the
  /// outcome where the user is not asked.
  QString note = {};
  /// The dialog's own limit by default.
  std::optional<TMassExecuteLimit> limit = {};
};

enum class TMultiResult { murInterrupt, murOk, murSoso, murBad };
using enum TMultiResult;

/// Sends one transaction once for each of many parameter lists, shows the progress, and reports the outcome as a whole.
/// A dialog runs once.
class TdlgMultipleExecute : public TdlgBase {
  Q_OBJECT

public:
  /// The hidden parameter that names a transaction in the list of failures.
  static constexpr char TransIdParam[] = "$TRANSID$";
  /// The hidden parameter that names a transaction's row under the question.
  static constexpr char RowNameParam[] = "$ROWNAME$";
  /// A transaction's name in that list: its row's number and, in brackets, what tells the row apart, such as
  /// "#12 (USDRUB_TOM)"; the number sign is the language's.
  static QString NumberedId(const Variant& number, const QString& detail);

  TdlgMultipleExecute(QObject* owner, TUlmarManager& manager);

  /// Collects, limits, confirms and runs the transactions.
  static void MassExecute(QObject* owner, const TMassExecuteInfo& info);

  // These resolve the parameters' references against each marked record, and then against the context.
  void Add(const TVynContextAction& action, IVynContext& context, const TVynGridBookmarks& bookmarks,
           const TRecordFilter& filter = {});
  void Add(const TVynParams& params, const TVynGridBookmarks& bookmarks, const TRecordFilter& filter = {});
  void Add(const TVynParams& params, const TVynParams* contextParams = nullptr, TVynRecord* record = nullptr,
           const TRecordFilter& filter = {});
  /// Into every list added so far.
  void Put(const QString& name, const Variant& value);
  void SortTransactions(const TParamsComparer& compare);
  int Count() const { return static_cast<int>(TransList.size()); }

  /// True when every transaction succeeded, which is reported only with `showAlways`.
  bool Execute(const QString& transName, bool showAlways);
  /// Whether the engine took the transaction at that place of the list, once Execute() has returned.
  bool Succeeded(int index) const {
    return index >= 0 && index < static_cast<int>(fSucceeded.size()) && fSucceeded[index];
  }
  /// Whether the transaction at that place left and its answer was lost with the link, once Execute() has returned.
  bool OutcomeUnknown(int index) const {
    return index >= 0 && index < static_cast<int>(fUnknown.size()) && fUnknown[index];
  }
  /// Said with the outcome of the run, whatever it is.
  void AddResultNote(const QString& note);

  /// In the order of sending.
  std::list<TVynParams> TransList;
  /// Said with the outcome of a run in which not every transaction succeeded, once it is over: what is left to do.
  std::function<QString()> FailureNote;

protected:
  void DoShow() override;
  bool CloseQuery() override;

private:
  void AddMarked(const TVynParams& params, const TVynParams* contextParams, const TVynGridBookmarks& bookmarks,
                 const TRecordFilter& filter);
  bool LimitCount(const std::optional<TMassExecuteLimit>& limit);
  void FillJobQueue();
  void OnExecuted(TKelmaJob& job);
  void NoteFailure(TKelmaJob& job);
  void StopClick();
  void ShowProgress();
  int ExecCount() const { return fOkCount + fBadCount; }
  TMultiResult Outcome() const;
  void DisplayResult(TMultiResult outcome) const;

  QLabel* Totals = TdlgBase::Add<QLabel>("Totals", "Done:");
  QLabel* TotalsNum = TdlgBase::Add<QLabel>("TotalsNum", "%d of %d ...");
  QLabel* Success = TdlgBase::Add<QLabel>("Success", "Succeded:");
  QLabel* SuccessNum = TdlgBase::Add<QLabel>("SuccessNum");
  QLabel* Errors = TdlgBase::Add<QLabel>("Errors", "Errors:");
  QLabel* ErrorsNum = TdlgBase::Add<QLabel>("ErrorsNum");
  QProgressBar* ProgressBar = TdlgBase::Add<QProgressBar>("ProgressBar");
  QPushButton* Stop = AddButton("Stop", "Stop");
  QTimer* ProgressTimer = TdlgBase::Add<QTimer>("ProgressTimer");

  TUlmarManager& fManager;
  QString fTransName;
  QString fTotalsPrompt;
  std::list<TVynParams>::const_iterator fNext;
  int fSentCount = 0;
  int fOkCount = 0;
  int fBadCount = 0;
  bool fStopped = false;
  QString fDetails;
  QString fLastReply;
  /// Said with the outcome.
  QString fResultNote;
  std::vector<bool> fSucceeded;
  std::vector<bool> fUnknown;
};

}  // namespace salvent
