#pragma once

#include <memory>

#include <QLabel>
#include <QSet>

#include "store/filters/VynFilters.h"
#include "store/views/VynView.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TKelmaJob;

/// Picks a firm. Central counterparties and the exchange are never offered; once a dialog names a clearing firm, only
/// that firm and the firms it clears for are. Until those have loaded, the firm that the parameters name is offered
/// too, so that it isn't lost before them.
class TfrmTransElemFirm : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemFirm(QWidget* owner);

  static void NoSuitableCpFirmsError();

  /// Empty while none is chosen.
  QString GetFirmID() const;
  void SetFirmID(const QString& firm);
  const QString& ClearingFirmID() const { return fClearingFirmID; }
  void SetClearingFirmID(const QString& firm);
  bool ExcludeClearingFirm() const { return fExcludeClearingFirm; }
  void SetExcludeClearingFirm(bool exclude);

  TVynLookupCombo* Lookup() const { return lcFirm; }

  void UpdateEnabledState() override;
  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void SettingsChanged() override;
  bool InputAccepted() const override;
  bool CanShow() override;

  QString FirmIDName = "FIRMID";

protected:
  /// The user has chosen another firm.
  virtual void FirmChanged();
  bool ValueSetFilter(const TVynRecord* row) override;
  /// Lays out the rows below the firm's.
  void LayOut(const TLayoutItems& more = {});

  QLabel* Firm = Add<QLabel>("Firm", "Firm:");
  TVynLookupCombo* lcFirm = Add<TVynLookupCombo>("lcFirm");

private:
  void InitFirmLookup();
  bool ValidFirm(const Variant& firm) const;
  void AcquireBankAccView();
  bool BuildSecondLevelFirmList();
  void UpdateFirms();
  /// Chooses the clearing firm while no firm is chosen, as when the parameters name a firm that isn't offered.
  void ChooseClearingFirmIfNone();

  TVynColumn* cFirmID = nullptr;
  TVynColumn* cFirmType = nullptr;
  TVynColumn* cBankAccFirstLevel = nullptr;
  TVynColumn* cBankAccClearingFirmID = nullptr;
  Variant fSelectedFirm;
  std::optional<QSet<QString>> fSecondLevelFirms;
  /// The firm that the parameters named while the firms that the clearing firm clears for were loading.
  QString fNamedFirm;
  bool fFirmsLoaded = false;
  QString fClearingFirmID;
  bool fExcludeClearingFirm = false;
  std::unique_ptr<TParamsFilter> fFilter;
  TVynViewPtr fView;
  TVynTable* FirmsTable = nullptr;
  TVynTable* BankAccTable = nullptr;
};

/// The firm frame with a trading account of the chosen firm below it.
class TfrmTransElemFirmTrdAcc : public TfrmTransElemFirm {
  Q_OBJECT

public:
  explicit TfrmTransElemFirmTrdAcc(QWidget* owner);

  /// An extra test of the accounts offered.
  void SetAccountsCondition(TVynAcceptRecordEvent condition);
  const QString& FirmID() const { return fFirmID; }
  void SetFirmID(const QString& firm);
  /// Loads the firm's accounts; the user's own for an empty firm.
  void LoadTrdAccs(QString firm);

  TVynLookupCombo* AccountLookup() const { return lcTrdAcc; }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

  QString TrdAccName = "TRDACCID";

protected:
  void FirmChanged() override;

  QLabel* TrdAcc = Add<QLabel>("TrdAcc", "Trading account:");
  TVynLookupCombo* lcTrdAcc = Add<TVynLookupCombo>("lcTrdAcc");

private:
  TVynAcceptRecordEvent fAccountsCondition;
  TVynTable* fTrdAccs = nullptr;
  QString fFirmID;
  std::unique_ptr<TParamsFilter> fFilter;
};

}  // namespace salvent
