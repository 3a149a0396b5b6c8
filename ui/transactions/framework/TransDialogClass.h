#pragma once

#include <initializer_list>

#include "platform/FlagSet.h"
#include "store/VynFwd.h"
#include "store/criteria/MarketType.h"
#include "ui/desktop/shell/DialogMode.h"
#include "ui/toolkit/forms/ClassRegistry.h"

namespace salvent {

class TdlgBaseTransaction;
class TUlmarManager;
class TValueSets;
class TVynParams;
struct TTransactionDialogClass;

enum class TTransDialogOption {
  tdoMultipleDialogs,  ///< Several copies of the dialog may be open.
  tdoBlendInactive,
  tdoAsyncTransactions,  ///< A success isn't reported.
  tdoConfirmTransactions,
};
using enum TTransDialogOption;
using TTransDialogOptions = FlagSet<TTransDialogOption>;

/// What every transaction dialog is constructed from. Only engine dialogs use the manager and the value sets.
struct TTransDialogArgs {
  QObject* owner = nullptr;
  TUlmarManager* manager = nullptr;
  TVynStore* store = nullptr;
  TValueSets* valueSets = nullptr;
  TDialogMode mode = dmEnter;
  TVynMarketType market = mktAnything;
  /// Filled in by TTransactionDialogClass::Open().
  const TTransactionDialogClass* dialogClass = nullptr;
};

/// A class of transaction dialogs: opens them, and answers with the class's own static functions.
struct TTransactionDialogClass : TClassOf<TdlgBaseTransaction, const TTransDialogArgs&> {
  template <class T>
  void Describe() {
    TClassOf::Describe<T>();
    SameDialog = &T::SameDialog;
    GetDialogOptions = &T::GetDialogOptions;
    GetBlendingValue = &T::GetBlendingValue;
    MultipleCopiesAllowed = &T::MultipleCopiesAllowed;
    DefaultTransName = &T::DefaultTransName;
    ConfirmAction = &T::ConfirmAction;
    ConfirmPrompt = &T::ConfirmPrompt;
    BeforeExecuteEx = [](QString& transName, TVynParams& params, TDialogMode mode) {
      T::BeforeExecute(params);
      T::AdjustTransName(transName, params, mode);
    };
  }

  /// The open copy that is to be reused, or else a new dialog. It frees itself when it closes.
  TdlgBaseTransaction* Open(TTransDialogArgs args) const;
  /// Null when a new copy is to be made.
  TdlgBaseTransaction* GetOpenedDialog(TDialogMode mode, TVynMarketType market) const;
  /// The dialogs of exactly this class that stand for one another, oldest first.
  std::vector<TdlgBaseTransaction*> Copies(TDialogMode mode, TVynMarketType market) const;
  bool ModalStateRequired(TDialogMode mode) const;
  /// The verb and its object: "enter order".
  QString ConfirmText(TDialogMode mode) const;

  bool (*SameDialog)(const TdlgBaseTransaction& other, TDialogMode mode, TVynMarketType market) = nullptr;
  TTransDialogOptions (*GetDialogOptions)() = nullptr;
  int (*GetBlendingValue)() = nullptr;
  bool (*MultipleCopiesAllowed)() = nullptr;
  QString (*DefaultTransName)() = nullptr;
  QString (*ConfirmAction)(TDialogMode mode) = nullptr;
  QString (*ConfirmPrompt)() = nullptr;
  /// Completes gathered parameters, or those of a packet's row, for sending.
  void (*BeforeExecuteEx)(QString& transName, TVynParams& params, TDialogMode mode) = nullptr;
};

/// `OpenDialog<TdlgTimeSet>({.owner = this, .manager = manager, .store = store})`
template <class T>
T* OpenDialog(const TTransDialogArgs& args) {
  return static_cast<T*>(ClassOf<T>().Open(args));
}

/// These classes are shown beside the other windows when they enter a transaction and the profile allows it.
void RegisterNonModalDialogs(std::initializer_list<const TTransactionDialogClass*> classes);

template <class... T>
void RegisterNonModalDialogs() {
  RegisterNonModalDialogs({&ClassOf<T>()...});
}

}  // namespace salvent
