#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include "engine/jobs/KelmaJob.h"
#include "foundation/prompts/UserPrompts.h"
#include "store/criteria/VynParams.h"
#include "store/model/VynPointer.h"
#include "ui/framework/forms/BaseDialog.h"

namespace salvent {

class TfrmBaseOrderPacket;
class TUlmarManager;
struct TTransactionDialogClass;

/// Sends the rows of a packet page one by one, or all or the selected ones, and marks each with its outcome. The run
/// can be paused and continued; a very long one may keep several transactions queued without questions.
class TdlgExecutePacket : public TdlgBase {
  Q_OBJECT
  // The texts that the run shows as it goes, translated with the form.
  Q_PROPERTY(QString DonePrompt MEMBER DonePrompt)
  Q_PROPERTY(QString StopPrompt MEMBER StopPrompt)
  Q_PROPERTY(QString StartPrompt MEMBER StartPrompt)
  Q_PROPERTY(QString ErrorPrompt MEMBER ErrorPrompt)
  Q_PROPERTY(QString NoAskPrompt MEMBER NoAskPrompt)
  Q_PROPERTY(QString WaitPrompt MEMBER WaitPrompt)
  Q_PROPERTY(QString UnknownInstrumentPrompt MEMBER UnknownInstrumentPrompt)

public:
  TdlgExecutePacket(QObject* owner, TUlmarManager& manager, TfrmBaseOrderPacket& frame, bool executeAll);
  ~TdlgExecutePacket() override;

  bool Running() const { return fRunning; }
  bool Finished() const { return fFinished; }
  int SuccessCount() const { return fSuccessCount; }
  int ErrorCount() const { return fErrorCount; }
  int ExecutedCount() const { return fExecutedCount; }

  void UpdateActions() override;

protected:
  /// The texts are translated by now: the patterns are taken, and the count is written into the first.
  void FormCreate() override;
  bool CloseQuery() override;

private:
  TVynRecord* Row(std::optional<std::uint32_t> rowId) const;
  std::optional<std::uint32_t> GetNextRecord(const TVynRecord* after) const;
  bool AlreadyExecuted(const TVynRecord* row) const;
  void StartStopClick();
  void Start();
  void FillJobQueue();
  void ExecuteNext();
  TModalResult Check(const QString& transName, const TVynParams& params);
  void OnExecuted(TKelmaJob& job);
  TModalResult ShowExecuteResult(TKelmaJob& job);
  /// The result dialog; a critical result only stops the run, any other lets the user go on or stop showing them.
  TModalResult ShowResult(const QString& text, TMsgDlgTypeEx icon, bool critical);
  /// The board and the code of the instrument that the parameters name and the terminal does not know; none when
  /// they name none, or one that is known.
  std::optional<std::pair<QString, QString>> UnknownInstrument(const TVynParams& params) const;
  /// Holds the run until the securities have all come in, saying which instrument it waits for.
  void WaitForInstruments(const std::pair<QString, QString>& instrument);
  void InstrumentsLoaded(TKelmaJob& job);
  /// A row that names an instrument that does not exist is not sent: it counts as failed, and is shown as a reply is.
  void RefuseUnknownInstrument(TVynRecord& row, const std::pair<QString, QString>& instrument);
  bool CriticalError(const TKelmaJob& job) const;
  void Pause();
  void Delete();
  void Finish();
  /// At most five times a second, unless `now`.
  void ShowProgress(bool now = false);
  bool Idle() const { return !fRunning && fExecuting == 0; }
  bool BatchModeOn() const { return BatchMode->isChecked(); }

  QLabel* Status = Add<QLabel>("Status", "%d %[transaction;transactions]. Press \"Enter\" to enter packet");
  QLabel* ResultIcon = Add<QLabel>("ResultIcon");
  QLabel* Totals = Add<QLabel>("Totals", "Done:");
  QLabel* TotalsNum = Add<QLabel>("TotalsNum", "%d of %d");
  QLabel* Success = Add<QLabel>("Success", "Registered:");
  QLabel* SuccessNum = Add<QLabel>("SuccessNum", "0");
  QLabel* Errors = Add<QLabel>("Errors", "Errors:");
  QLabel* ErrorsNum = Add<QLabel>("ErrorsNum", "0");
  QProgressBar* ProgressBar = Add<QProgressBar>("ProgressBar");
  QGroupBox* ExecutionOptions = Add<QGroupBox>("ExecutionOptions", "Execution options");
  QCheckBox* ExecuteAgain = Add<QCheckBox>("ExecuteAgain", "Execute again successfully executed");
  QCheckBox* DeleteExecuted = Add<QCheckBox>("DeleteExecuted", "Delete from the list after successful execution");
  QCheckBox* ValidateParams = Add<QCheckBox>("ValidateParams", "Validate parameters");
  QCheckBox* AskConfirmation = Add<QCheckBox>("AskConfirmation", "Require entry confirmation");
  QCheckBox* ShowSuccess = Add<QCheckBox>("ShowSuccess", "Show successful execution results");
  QCheckBox* CloseDone = Add<QCheckBox>("CloseDone", "Close dialog after execution have been completed");
  QCheckBox* BatchMode =
      Add<QCheckBox>("BatchMode", "High-speed entry without confirmation and waiting reply from server");
  QPushButton* StartStop = AddButton("StartStop", "Enter");
  QPushButton* Close = AddButton("Close", "Close", mrCancel);
  QTimer* ProgressTimer = Add<QTimer>("ProgressTimer");

  QString DonePrompt = "Packet entered.";
  QString StopPrompt = "Stop";
  QString StartPrompt = "Continue";
  QString ErrorPrompt = "Interrupt execution";
  QString NoAskPrompt = "Don't show execution results";
  QString WaitPrompt = "The instrument %s on %s has not arrived yet. Waiting for the securities...";
  QString UnknownInstrumentPrompt = "The instrument %s on %s does not exist";

  TUlmarManager& fManager;
  TfrmBaseOrderPacket& fFrame;
  TVynPointer<TVynTable> fTable;
  const TTransactionDialogClass* fDialogClass;
  QString fTransName;
  QString fConfirmPrompt;
  QString fTotalsPrompt;
  QString fEnterPrompt;
  bool fExecuteAll;
  int fTotalCount = 0;
  int fSuccessCount = 0;
  int fErrorCount = 0;
  int fExecutedCount = 0;
  /// Transactions on their way.
  int fExecuting = 0;
  /// Rows are known by their ids, since they may go during the run.
  std::optional<std::uint32_t> fNextRecord;
  bool fRunning = false;
  bool fFinished = false;
  TModalResult fContinueAnswer = mrNone;
  bool fDontAskConfirmAgain = false;
  bool fDontValidateAgain = false;
  bool fDialogOpened = false;
  /// The securities have all come in since the run began; until then a row of an unknown instrument waits.
  bool fInstrumentsLoaded = false;
  bool fWaitingForInstruments = false;
  std::vector<std::uint32_t> fDeleted;
  TVynPointer<TVynColumn> fEntryStatusColumn;
  QElapsedTimer fProgressUpdate;
  bool fProgressPending = false;
};

}  // namespace salvent
