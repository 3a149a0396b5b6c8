#include "ui/transactions/framework/TransDialogClass.h"

#include <set>

#include "foundation/utils/Utils.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {
namespace {

constexpr std::size_t MaxCopies = 5;

std::set<const TTransactionDialogClass*>& NonModalDialogs() {
  static std::set<const TTransactionDialogClass*> classes;
  return classes;
}

}  // namespace

void RegisterNonModalDialogs(std::initializer_list<const TTransactionDialogClass*> classes) {
  NonModalDialogs().insert(classes);
}

TdlgBaseTransaction* TTransactionDialogClass::Open(TTransDialogArgs args) const {
  if (TdlgBaseTransaction* opened = GetOpenedDialog(args.mode, args.market)) return opened;
  args.dialogClass = this;
  return Create(args);
}

TdlgBaseTransaction* TTransactionDialogClass::GetOpenedDialog(TDialogMode mode, TVynMarketType market) const {
  if (ModalStateRequired(mode)) return nullptr;
  const auto copies = Copies(mode, market);
  const bool multiple = MultipleCopiesAllowed() && GetDialogOptions().Has(tdoMultipleDialogs);
  return copies.size() < (multiple ? MaxCopies : 1) ? nullptr : copies.front();
}

std::vector<TdlgBaseTransaction*> TTransactionDialogClass::Copies(TDialogMode mode, TVynMarketType market) const {
  std::vector<TdlgBaseTransaction*> copies;
  for (TForm* form : Forms()) {
    auto* dialog = qobject_cast<TdlgBaseTransaction*>(form);
    if (!dialog || &dialog->DialogClass() != this) continue;
    const bool closing = dialog->ModalResult() != mrNone || dialog->IsDestroying();
    if (!closing && SameDialog(*dialog, mode, market)) copies.push_back(dialog);
  }
  return copies;
}

bool TTransactionDialogClass::ModalStateRequired(TDialogMode mode) const {
  return Settings().Profile().ModalDialogs || mode != dmEnter || !NonModalDialogs().contains(this);
}

QString TTransactionDialogClass::ConfirmText(TDialogMode mode) const {
  return AddTrailingSpace(ConfirmAction(mode)) + ConfirmPrompt();
}

}  // namespace salvent
