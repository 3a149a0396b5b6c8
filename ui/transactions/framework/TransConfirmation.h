#pragma once

#include <QStringList>

#include "foundation/prompts/ModalResult.h"
#include "platform/DateTime.h"
#include "settings/ConfirmFlags.h"
#include "store/criteria/VynParams.h"

class QWidget;

namespace salvent {

enum class TTransactionStatus { tsError, tsSuccess, tsUnknown };
using enum TTransactionStatus;

struct TConfirmOptions {
  bool* dontShow = nullptr;  ///< Adds a check box, and receives its state.
  QString dontShowText = {};
  int helpContext = 0;
  /// What the command acts on, named one a line under the question; the first few of many.
  QStringList objects = {};
  /// Said after the objects, such as of those that the command leaves out.
  QString note = {};
};

/// Whether ConfirmTransactionEx() asks with these flags, rather than answer mrYes for the user.
bool AsksConfirmation(TConfirmFlags flags);

/// Asks "Do you really want to <prompt>?" above the visible parameters, unless the flags or the profile spare the
/// question. The answer is mrYes, mrNo or, with cfBreak, mrAbort. `form` may be null.
TModalResult ConfirmTransactionEx(QWidget* form, const QString& prompt, const QString& transName,
                                  const TVynParams& params, TConfirmFlags flags, const TConfirmOptions& options = {});
bool ConfirmTransaction(QWidget* form, const QString& prompt, const QString& transName, const TVynParams& params,
                        TConfirmFlags flags, int helpContext = 0);

/// Shows a transaction that was sent earlier, with its result.
void ShowTransaction(QWidget* form, TDateTime time, const QString& transName, const TVynParams& params,
                     TTransactionStatus status, const QString& resultText);

/// The transaction log's one-line summary of the parameters.
QString MainTransactionParams(const QString& transName, const TVynParams& params);

}  // namespace salvent
