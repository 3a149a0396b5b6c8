#include "ui/transactions/framework/TransConfirmation.h"

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "ui/transactions/framework/TransConfirmationDialog.h"

namespace salvent {
namespace {

TOwned<TdlgTransConfirmation> CreateDialog(QWidget* form) {
  const auto* dialogClass = TransConfirmationDialogClass;
  TOwned dialog(dialogClass ? dialogClass->Create(nullptr) : Create<TdlgTransConfirmation>(nullptr));
  if (form) dialog->SetPopupParent(form);
  return dialog;
}

}  // namespace

bool AsksConfirmation(TConfirmFlags flags) {
  const TConfirmFlags rest = flags - cfBreak;
  if (rest == cfAlways || rest == cfNever) return rest == cfAlways;
  return Settings().Profile().ConfirmTransactions || flags.Has(cfForce);
}

TModalResult ConfirmTransactionEx(QWidget* form, const QString& prompt, const QString& transName,
                                  const TVynParams& params, TConfirmFlags flags, const TConfirmOptions& options) {
  return AsksConfirmation(flags) ? CreateDialog(form)->Ask(prompt, transName, params, flags, options) : mrYes;
}

bool ConfirmTransaction(QWidget* form, const QString& prompt, const QString& transName, const TVynParams& params,
                        TConfirmFlags flags, int helpContext) {
  const TModalResult answer =
      ConfirmTransactionEx(form, prompt, transName, params, flags, {.helpContext = helpContext});
  return answer == mrYes || answer == mrOk;
}

void ShowTransaction(QWidget* form, TDateTime time, const QString& transName, const TVynParams& params,
                     TTransactionStatus status, const QString& resultText) {
  CreateDialog(form)->View(time, transName, params, status, resultText);
}

}  // namespace salvent
