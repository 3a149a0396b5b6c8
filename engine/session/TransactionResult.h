#pragma once

#include <QString>

class QObject;

namespace salvent {

class TKelmaJob;

/// Shows the engine's answer, or the report of a job that got none, over `form` (which may be null). Of an answer with
/// a summary, only that stays in the job's text. A transaction whose answer was lost after it had left is shown as one
/// that may have run.
void ShowTransactionResult(QObject* form, TKelmaJob& job, const QString& caption);

/// Whether the job is a transaction that left, and whose answer was lost with the link.
bool OutcomeUnknown(const TKelmaJob& job);
/// What the user is told of such a transaction: that it may have run, and what to do.
QString UnknownOutcomeText(const TKelmaJob& job);

/// The engine's letter for the language of the user interface.
QChar GetCurrentLanguage();

}  // namespace salvent
