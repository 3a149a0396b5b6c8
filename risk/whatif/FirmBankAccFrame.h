#pragma once

#include <memory>

#include "store/filters/VynFilters.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"

namespace salvent {

class IPositionFutures;
class TDefaultAccount;
class TmdlPositions;

/// The firm and bank account at the top of the risk dialogs. Choosing a firm starts the loads of its positions; the
/// list of bank accounts, only those whose single limit can be worked out here, is filled once they are in. Only an
/// administrator chooses the firm; anyone else works with the own firm.
class TfrmTransElemFirmBankAcc : public TfrmTransElemFirm {
  Q_OBJECT

public:
  explicit TfrmTransElemFirmBankAcc(QWidget* owner);
  ~TfrmTransElemFirmBankAcc() override;

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void UpdateActions() override;
  /// The risk dialogs open on the own firm while the list of firms is still loading.
  bool CanShow() override { return true; }

  /// Whether the dialog may calculate: the positions have loaded and the firm's default account is known; with
  /// `checkFirmAndBankAcc` also a firm and one of its bank accounts are chosen.
  bool IsReady(bool checkFirmAndBankAcc) const;

  /// The firm chosen, or the own firm that the dialog works with, even while the list of firms is loading.
  QString FirmKey() const { return fFirm; }
  QString BankAccKey() const;
  TVynLookupCombo* BankAccLookup() const { return lcBankAcc; }
  QLabel* BankAccLabel() const { return BankAcc; }
  QLabel* FirmLabel() const { return Firm; }

protected:
  void FirmChanged() override;

private:
  void SelectFirm(const QString& firm);
  void FilterBankAccs();
  /// The remembered account, or else the first of the list, once the list has its rows.
  void SelectBankAcc();
  bool AcceptBankAcc(const TVynRecord* row) const;

  QLabel* BankAcc = Add<QLabel>("BankAcc", "${Bankacc} account:");
  TVynLookupCombo* lcBankAcc = Add<TVynLookupCombo>("lcBankAcc");

  QString fFirm;
  QString fBankAccID;
  std::unique_ptr<TDefaultAccount> fAccount;
  std::shared_ptr<IPositionFutures> fFutures;
  bool fNeedToFilterBankAccs = false;
  bool fNeedToSelectBankAcc = false;
  TmdlPositions* fPositions = nullptr;
  TVynTable* fBankAccTable = nullptr;
  std::unique_ptr<TParamsFilter> fFilter;
  QString fLoadingPrompt;
};

}  // namespace salvent
