#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "admin/dialogs/BankAccFlagDialog.h"
#include "admin/frames/AdminInputFrames.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/framework/BaseTEDialog.h"

// The dialogs that change a firm's own risk parameters, of one of its trading accounts or settlement accounts, in an
// asset: the coefficient K for tomorrow, acceptance as collateral, the interproduct spread discount, the bands of
// market risk, the partial collateral rate; and whether a settlement account's limit counts the percent risk. Each
// shows what the clearing system holds for the chosen firm, account and asset, and stays open after a success.
namespace salvent {

/// The base of the dialogs of a firm, trading account and asset.
class TdlgTransBaseSetRm : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgTransBaseSetRm(const TTransDialogArgs& args);
  ~TdlgTransBaseSetRm() override;

  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void BeforeDestruction() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;

  virtual bool FilterAccounts(const TVynRecord* row) const;
  virtual bool FilterAssets(const TVynRecord* row) const;
  /// Brings the member's controls in line with the chosen firm, trading account and asset.
  virtual void DoUpdateControls() {}

  void UpdateControls();
  /// Whether a firm, a trading account and an asset are chosen.
  bool AllChosen() const;
  /// The member's row of the chosen firm, account and asset: that of the settlement account when `bankAccFirst` and
  /// there is one, else that of the trading account. `more` follows the asset in the key.
  TVynRecord* FindRow(const TVynTable* table, bool bankAccFirst, const std::vector<Variant>& more = {}) const;

  bool AdminMode = false;

  TfrmTransElemFirmTrdAcc* frmTrdAcc = Add<TfrmTransElemFirmTrdAcc>("frmTrdAcc");
  QLabel* Asset = Add<QLabel>("Asset", "Asset:");
  TVynLookupCombo* lcAsset = Add<TVynLookupCombo>("lcAsset");
  QLabel* BankAcc = Add<QLabel>("BankAcc", "${Bankacc} account:");
  QLineEdit* edBankAcc = Add<QLineEdit>("edBankAcc");

private:
  bool fUpdating = false;
};

/// The coefficient K of tomorrow: a firm manager's own K_USER, an administrator's K_EXCH.
class TdlgTransSetRmPriceRange : public TdlgTransBaseSetRm {
  Q_OBJECT

public:
  explicit TdlgTransSetRmPriceRange(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_RM_PRICERANGE_FIRM"; }
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void GatherParams(TVynParams& params) override;
  void DoUpdateControls() override;

private:
  QLabel* KTOD = Add<QLabel>("KTOD", "K, today:");
  TKelmaNumberEdit* neKTOD = Add<TKelmaNumberEdit>("neKTOD");
  QLabel* KTOM = Add<QLabel>("KTOM", "K, tomorrow:");
  TKelmaNumberEdit* neKTOM = Add<TKelmaNumberEdit>("neKTOM");

  TVynTable* fPriceRange = nullptr;
};

/// The base of the dialogs whose check box sets a parameter or, cleared, removes it, each by a transaction of its
/// own. The action's confirmation text holds the prompt for clearing, a "|" and that for setting.
class TdlgTransSetRmClearOrSet : public TdlgTransBaseSetRm {
  Q_OBJECT

public:
  TdlgTransSetRmClearOrSet(const TTransDialogArgs& args, QString clearName, QString setName);

protected:
  /// The member's check box, which decides between setting and clearing.
  void BindCheck(QCheckBox* check);
  void DoShow() override;
  void GatherParams(TVynParams& params) override;
  /// The member's values of the row; false when it holds none.
  virtual bool ShowRow(const TVynRecord* row) = 0;
  virtual void ClearValues() = 0;
  virtual void EnableValues(bool enabled) = 0;
  void DoUpdateControls() override;
  /// The row to show; the trading account's, unless the member looks at the settlement account's first.
  virtual TVynRecord* CurrentRow() const;

  TVynTable* fRmTrdAccTable = nullptr;
  /// Set while the values are shown again after the user ticked the check box, which stays ticked.
  bool fSkipCheckBox = false;

private:
  QCheckBox* fCheck = nullptr;
  QString fClearName;
  QString fSetName;
  QStringList fConfirmations;
};

/// Whether an asset is accepted as collateral from tomorrow on.
class TdlgTransSetRmCollateral : public TdlgTransSetRmClearOrSet {
  Q_OBJECT

public:
  explicit TdlgTransSetRmCollateral(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_RM_COLLATERAL"; }
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void GatherParams(TVynParams& params) override;
  bool FilterAssets(const TVynRecord* row) const override;
  bool ShowRow(const TVynRecord* row) override;
  void ClearValues() override;
  void EnableValues(bool enabled) override;

private:
  QCheckBox* CollateralSet = Add<QCheckBox>("CollateralSet", "Set \"Accept asset as collateral\" flag");
  QRadioButton* CollateralNo = Add<QRadioButton>("CollateralNo", "Do not accept");
  QRadioButton* CollateralYes = Add<QRadioButton>("CollateralYes", "Accept as collateral");
  TVynColumn* cCollateral = nullptr;
};

/// The discount rate of an interproduct spread of the trading account.
class TdlgTransSetRmProductSpread : public TdlgTransSetRmClearOrSet {
  Q_OBJECT

public:
  explicit TdlgTransSetRmProductSpread(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_RM_PRODUCT_SPREAD"; }
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void GatherParams(TVynParams& params) override;
  bool FilterAssets(const TVynRecord* row) const override;
  bool ShowRow(const TVynRecord* row) override;
  void ClearValues() override;
  void EnableValues(bool enabled) override;
  TVynRecord* CurrentRow() const override;

private:
  QLabel* Discount = Add<QLabel>("Discount", "Discount rate, %:");
  TKelmaNumberEdit* neDiscount = Add<TKelmaNumberEdit>("neDiscount");
  QCheckBox* DiscountSet = Add<QCheckBox>("DiscountSet", "Set interproduct spread discount rate");
  TVynColumn* cSpread = nullptr;
  TVynColumn* cSpreadStatus = nullptr;
};

/// The share of an asset's value that counts as collateral.
class TdlgTransSetRmCollateralPercent : public TdlgTransSetRmClearOrSet {
  Q_OBJECT

public:
  explicit TdlgTransSetRmCollateralPercent(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_RM_COLLATERALPERCENT"; }
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void GatherParams(TVynParams& params) override;
  bool FilterAssets(const TVynRecord* row) const override;
  bool ShowRow(const TVynRecord* row) override;
  void ClearValues() override;
  void EnableValues(bool enabled) override;

private:
  QLabel* CollateralPercent = Add<QLabel>("CollateralPercent", "Collateral rate, %:");
  TKelmaNumberEdit* neCollateralPercent = Add<TKelmaNumberEdit>("neCollateralPercent");
  QCheckBox* CollateralPercentSet =
      Add<QCheckBox>("CollateralPercentSet", "Set the partial accounting of an asset in collateral");
  TVynColumn* cCollateralPercent = nullptr;
};

/// The firm's own bands of market risk of an asset in three ranges: where each ends, and the risk rates of a fall and
/// a rise of the price.
class TdlgTransSetRmTrdAccPriceRange : public TdlgTransSetRmClearOrSet {
  Q_OBJECT

public:
  explicit TdlgTransSetRmTrdAccPriceRange(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_RM_TRDACC_PRICERANGE"; }
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void GatherParams(TVynParams& params) override;
  bool ShowRow(const TVynRecord*) override { return false; }
  void ClearValues() override;
  void EnableValues(bool enabled) override;
  void DoUpdateControls() override;

private:
  struct TRange {
    QGroupBox* Box;
    TKelmaNumberEdit* Limit;
    TKelmaNumberEdit* Down;
    TKelmaNumberEdit* Up;
  };
  TRange MakeRange(int number, const char* caption);
  std::vector<TKelmaNumberEdit*> Editable() const;

  QCheckBox* ParamsSet = Add<QCheckBox>("ParamsSet", "Set market individual risk-parameters");
  std::array<TRange, 3> fRanges;
};

/// Whether the single limit of a settlement account counts the percent risk.
class TdlgTransSetRmCalcPercent : public TdlgBankAccFlag {
  Q_OBJECT

public:
  explicit TdlgTransSetRmCalcPercent(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_RM_CALC_PERCENT"; }

private:
  QCheckBox* CalcPercent = Add<QCheckBox>("CalcPercent", "Calculate percent risks");
};

}  // namespace salvent
