#pragma once

#include <QString>

class QObject;

namespace salvent {

class TKelmaJob;

/// Shows the engine's answer, or the report of a job that got none, over `form` (which may be null). Of an answer with
/// a summary, only that stays in the job's text.
void ShowTransactionResult(QObject* form, TKelmaJob& job, const QString& caption);

/// The engine's letter for the language of the user interface.
QChar GetCurrentLanguage();

}  // namespace salvent
