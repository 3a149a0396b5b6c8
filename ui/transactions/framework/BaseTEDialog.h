#pragma once

#include <cstdint>

#include "settings/valuesets/ValueSetObserver.h"
#include "store/model/VynPointer.h"
#include "store/tables/VynTable.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {

class TfrmBaseTransElem;
class TKelmaIface;
class TKelmaJob;
class TKelmaNumberEdit;

/// The transaction dialog that talks to the trading engine. It keeps the board and the security that its security
/// frame has chosen, and tells the other frames of them.
class TdlgBaseTE : public TdlgBaseTransaction, public IValueSetObserver {
  Q_OBJECT

public:
  explicit TdlgBaseTE(const TTransDialogArgs& args);

  static TTransDialogOptions GetDialogOptions();
  static int GetBlendingValue();
  static bool ValueSetsUsed();
  static void NoSuitableBoardsError();

  TUlmarManager* Manager() const { return fManager; }
  /// The principal session's interface; null before the first connection.
  TKelmaIface* Market() const;
  TValueSets* ValueSets() const { return fValueSets; }
  bool ConfirmTransactions() const { return DialogClass().GetDialogOptions().Has(tdoConfirmTransactions); }
  /// Whether the dialog's transaction has that input field.
  bool HasTransactionField(const QString& name) const;
  /// Narrows the box to the whole digits that the transaction's field of a number holds, so that the box refuses, with
  /// a note of what it takes, a number that the exchange would have no room for.
  void FitToField(TKelmaNumberEdit* edit, const QString& transName, const QString& name) const;

  // Empty, null or 0 while none is chosen.
  const QString& CurrentBoard() const { return fCurrentBoard; }
  const QString& CurrentSec() const { return fCurrentSec; }
  TVynRecord* CurrentBoardRow() const;
  TVynRecord* CurrentSecRow() const;
  std::int64_t CurrentOrderMethods() const { return fCurrentOrderMethods; }
  /// The security that the dialog works on.
  virtual TVynRecord* EffectiveSecRow() const { return CurrentSecRow(); }
  QString EffectiveBoard() const;
  QString EffectiveSec() const;

  // What the security frame reports.
  virtual void BoardChanged(TVynRecord* boardRow);
  virtual void SecurityChanged(TVynRecord* secRow);
  virtual void SecurityModified();

  /// Checks a value against the criteria for the current security, and asks the user about a breach.
  bool ValidateParameter(const QString& name, TFixed value, const TVynParams& params);

  void ValueSetsChanged(bool used, TValueSetTypes types) override;
  /// Opens the editor of the set's list for the current board, if the user may edit it.
  void EditValueSet(TValueSet* valueSet);
  /// Opens the dialog of all value sets, at that one unless it is null.
  void EditValueSets(const TValueSet* valueSet);
  /// Whether the row is on the current board.
  bool FilterSecsByBoards(const TVynRecord* row) const;

  TVynMarketType GetMarketType() const override;
  QString InstanceName() const override;
  QString StorageName() const override;
  QString WindowMenuCaption() const override;
  bool KeyDown(const TKeyStroke& stroke) override;

protected:
  virtual bool HasBuySell() const;
  virtual bool CanToggleBuySell() const;
  virtual void ToggleBuySell();
  /// Tells the frames of the dialog's direction.
  void AnnounceBuySell(QChar direction);

  bool CanClose() const override;
  bool ValidateParams(TVynParams& params) override;
  bool Validate(TVynParams& params) override;
  bool DoConfirmTransaction(const QString& prompt, const QString& transName, const TVynParams& params,
                            TConfirmFlags flags) override;
  void DoExecute(const QString& transName, const TVynParams& params, bool multi) override;
  Variant GetOrderNumber(const TVynParams& params) const override;
  QString PrepareAmend(TVynParams& params) override;
  QString PrepareCpEdit(TVynParams& params) override;
  /// Unlocks the dialog, closes it after a success, and shows the result.
  virtual void OnTransactionExecuted(TKelmaJob& job);

private:
  void NotifyElements(TFrameCode code, const std::function<void(TfrmBaseTransElem&)>& notify) const;
  void OnMultiDone(TKelmaJob& job);
  void ShowResult(TKelmaJob& job);
  /// Tells of a transaction that a value of it kept from being sent, naming the box that holds the value and what it
  /// takes; false for any other failure.
  bool ShowRefusedValue(const TKelmaJob& job);
  bool IsConnected() const;
  bool MayEditValueSets() const;
  bool IsShortCut(const TKeyStroke& stroke);
  bool DispatchEnter();
  TKelmaNumberEdit* PriceEdit() const;
  QString WithMarketName(const QString& name) const;

  TUlmarManager* fManager;
  TValueSets* fValueSets;
  QString fCurrentBoard;
  QString fCurrentSec;
  QString fCurrentSecBoard;
  // The current rows are found by their keys each time, since a reload of a table frees its records.
  TVynPointer<TVynTable> fBoards;
  TVynPointer<TVynTable> fSecurities;
  std::int64_t fCurrentOrderMethods = 0;
  QChar fBuySell;
};

}  // namespace salvent
