#include "engine/session/TransactionResult.h"

#include "engine/QELConsts.h"
#include "engine/executor/LostReplies.h"
#include "engine/jobs/MessageJobs.h"
#include "engine/model/KelmaMessage.h"
#include "foundation/prompts/UserPrompts.h"
#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "foundation/utils/Utils.h"

namespace salvent {
namespace {

bool HasSummary(const TKelmaJob& job) {
  const auto* transaction = dynamic_cast<const TKelmaExecuteJob*>(&job);
  return transaction && transaction->KelmaMsg && transaction->KelmaMsg->TransactionType == ktrMultiReplyWithSummary;
}

void ShowAnswer(QObject* form, TKelmaJob& job, QString caption) {
  const qsizetype endOfSummary = job.ErrorMsg.indexOf(u'\n');
  if (HasSummary(job) && endOfSummary >= 0) {
    caption = Trim(QString(caption + '\n' + job.ErrorMsg.sliced(endOfSummary)));
    job.ErrorMsg = TrimRight(job.ErrorMsg.first(endOfSummary));
  }
  UserPrompts().Show({.kind = job.Success ? mtInformation : mtError,
                      .message = job.ErrorMsg,
                      .content = caption,
                      .activeButton = mrClose,
                      .parent = form});
}

void ShowFailure(QObject* form, const TKelmaJob& job, QString text) {
  if (job.ErrorMsg != job.ErrorClass) text += (text.isEmpty() ? "" : "\n\n") + job.ErrorMsg;
  UserPrompts().Show({.kind = mtError,
                      .message = job.ErrorClass,
                      .content = text,
                      .report = job.ErrorDetails(),
                      .activeButton = mrClose,
                      .parent = form});
}

/// Never as a failure: the user who believed that would send it again.
void ShowUnknownOutcome(QObject* form, const TKelmaExecuteJob& job, const QString& caption) {
  const QString text = UnknownOutcomeText(job);
  UserPrompts().Show({.kind = mtWarning,
                      .message = TranslateQELConst("OutcomeUnknown"),
                      .content = caption.isEmpty() ? text : caption + "\n\n" + text,
                      .report = job.ErrorDetails(),
                      .activeButton = mrClose,
                      .parent = form});
}

}  // namespace

bool OutcomeUnknown(const TKelmaJob& job) {
  const auto* transaction = dynamic_cast<const TKelmaExecuteJob*>(&job);
  return transaction && transaction->OutcomeUnknown;
}

QString UnknownOutcomeText(const TKelmaJob& job) {
  const auto* transaction = dynamic_cast<const TKelmaExecuteJob*>(&job);
  const bool order = transaction && TLostReplies::EntersOrder(*transaction);
  return TranslateQELConst(order ? "OutcomeUnknownOrder" : "OutcomeUnknownOther");
}

void ShowTransactionResult(QObject* form, TKelmaJob& job, const QString& caption) {
  if (OutcomeUnknown(job)) {
    ShowUnknownOutcome(form, job.As<TKelmaExecuteJob>(), caption);
  } else if (job.ErrorCode == QEL_OK || job.ErrorCode == QEL_TSERROR || job.ErrorCode == QEL_TSREJECTED) {
    ShowAnswer(form, job, caption);
  } else if (job.ErrorCode != QEL_CANCELLED || !job.Silent) {
    ShowFailure(form, job, caption);
  }
}

QChar GetCurrentLanguage() {
  return First(Translate("QELConsts", "TeLanguage", Translator().Language().left(1)));
}

}  // namespace salvent
