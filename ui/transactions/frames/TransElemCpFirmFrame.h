#pragma once

#include <QLabel>

#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

/// Picks the counterparty firm of a transaction, among the firms whose types the dialog accepts.
class TfrmTransElemCpFirm : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemCpFirm(QWidget* owner);

  /// A firm is offered when its TYPE has a bit of the mask and none of the excluding one.
  std::uint32_t FirmTypeMask() const { return fFirmTypeMask; }
  void SetFirmTypeMask(std::uint32_t mask);
  std::uint32_t FirmTypeNotMask() const { return fFirmTypeNotMask; }
  void SetFirmTypeNotMask(std::uint32_t mask);
  void SetOnAccept(TVynAcceptRecordEvent onAccept);

  /// While locked, changes only mark the list to be refreshed at the last Unlock().
  void Lock() { ++fLockCount; }
  void Unlock();
  bool Locked() const { return fLockCount > 0; }
  void RefreshCpFirms();
  void DoDisplayParams(const Variant& value);

  TVynLookupCombo* Lookup() const { return lcCpFirm; }

  void UpdateEnabledState() override;
  void BeforeDisplayParams() override;
  void DisplayParams(TVynParams& params) override;
  void AfterDisplayParams() override;
  void InitializeControls() override;
  void FinalizeControls() override;
  void GatherParams(TVynParams& params) override;
  void SettingsChanged() override;
  bool InputAccepted() const override;
  void BoardChanged(TVynRecord* boardRow) override;
  void ValueSetChanged(bool used, TValueSetTypes types) override;

  QString CpFirmIdName = "CPFIRMID";
  /// The frame stays enabled when an order is changed.
  bool CanBeEdited = false;

protected:
  virtual void InitLookup();
  /// Chooses the board's default firm, or the only one; true when it chose one.
  virtual bool DisplayDefaults(bool clear);
  bool ValueSetFilter(const TVynRecord* row) override;

  QLabel* CpFirm = Add<QLabel>("CpFirm", "Counterparty:");
  TVynLookupCombo* lcCpFirm = Add<TVynLookupCombo>("lcCpFirm");

private:
  TVynColumn* cFirmType = nullptr;
  std::uint32_t fFirmTypeMask;
  std::uint32_t fFirmTypeNotMask = 0;
  TVynAcceptRecordEvent fOnAccept;
  int fLockCount = 0;
  bool fRefreshPending = false;
  bool fRestoringParams = false;
  Variant fSavedParamValue;
};

/// Picks the counterparty's trading account among those that the user keeps for the counterparty firm and board.
class TfrmTransElemCpTrdAcc : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemCpTrdAcc(QWidget* owner);

  const QString& CurrentCpFirm() const { return fCurrentCpFirm; }
  void SetCurrentCpFirm(const QString& firm);

  TVynLookupCombo* Lookup() const { return lcCpTrdAcc; }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void BoardChanged(TVynRecord* boardRow) override;
  void ValueSetChanged(bool used, TValueSetTypes types) override;

protected:
  void DisplayDefaults();
  bool CpTrdAccFilter(const TVynRecord* row) const;

  QLabel* CpTrdAcc = Add<QLabel>("CpTrdAcc", "Cpty. account:");
  TVynLookupCombo* lcCpTrdAcc = Add<TVynLookupCombo>("lcCpTrdAcc");

private:
  TVynColumn* FBoardColumn = nullptr;
  TVynColumn* FFirmColumn = nullptr;
  TVynColumn* FAccountColumn = nullptr;
  QString fCurrentCpFirm;
};

}  // namespace salvent
