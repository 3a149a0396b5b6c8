#pragma once

#include <memory>

#include <QLabel>

#include "foundation/collections/Masks.h"
#include "store/criteria/VynParams.h"
#include "store/filters/VynFilters.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTransElem.h"

// The frames with which the administration dialogs pick the object of a transaction from a table: an asset, a
// settlement account, a trading account with a security, a security of a board, and a board.
namespace salvent {

/// Picks an asset of the clearing system, or of the trading system where the store lacks the clearing one's.
class TfrmTransElemAsset : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemAsset(QWidget* owner);

  /// The criteria that restrict the assets offered.
  const TVynParams& AssetParams() const { return fAssetParams; }
  void SetAssetParams(const TVynParams& params);

  TVynLookupCombo* Lookup() const { return lcAsset; }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

  QString ParamName = "ASSET";

protected:
  QLabel* Asset = Add<QLabel>("Asset", "Asset:");
  TVynLookupCombo* lcAsset = Add<TVynLookupCombo>("lcAsset");

private:
  void AssetFilterChanged();

  std::unique_ptr<TParamsFilter> fAssetFilter;
  TVynParams fAssetParams;
};

/// Picks a settlement account; an administrator sees the firm of each.
class TfrmTransElemBankAcc : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemBankAcc(QWidget* owner);

  /// The firm of the chosen account; Null while none is chosen.
  Variant CurrentFirmID() const;

  TVynLookupCombo* Lookup() const { return lcBankAcc; }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  QLabel* BankAcc = Add<QLabel>("BankAcc", "${Bankacc} account:");
  TVynLookupCombo* lcBankAcc = Add<TVynLookupCombo>("lcBankAcc");
};

/// Picks a trading account and a security.
class TfrmTransElemTrdAccSec : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemTrdAccSec(QWidget* owner);

  /// The criteria that restrict the securities offered.
  const TVynParams& SecurityParams() const { return fSecurityParams; }
  void SetSecurityParams(const TVynParams& params);

  TVynLookupCombo* AccountLookup() const { return lcTrdAcc; }
  TVynLookupCombo* SecurityLookup() const { return lcSec; }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  QLabel* Account = Add<QLabel>("Account", "Trading account:");
  TVynLookupCombo* lcTrdAcc = Add<TVynLookupCombo>("lcTrdAcc");
  QLabel* SecCode = Add<QLabel>("SecCode", "Security:");
  TVynLookupCombo* lcSec = Add<TVynLookupCombo>("lcSec");

private:
  void SecurityFilterChanged();

  std::unique_ptr<TParamsFilter> fSecurityFilter;
  TVynParams fSecurityParams;
};

/// Picks a security: one of the board when a board is set, else one of all the instruments.
class TfrmTransElemSecBoard : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemSecBoard(QWidget* owner);

  const Variant& BoardID() const { return fBoardID; }
  /// Rebuilds the list when the board changes; Null lists the instruments of every board.
  void SetBoardID(const Variant& board);

  TVynLookupCombo* Lookup() const { return lcSec; }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

  QString ParamName = "SECCODE";

protected:
  QLabel* Sec = Add<QLabel>("Sec", "Security:");
  TVynLookupCombo* lcSec = Add<TVynLookupCombo>("lcSec");

private:
  void UpdateSecs();
  bool SecAccepted(const TVynRecord* row) const;

  Variant fBoardID;
  TVynTable* fSecurities = nullptr;
  TVynTable* fUniqueSecs = nullptr;
};

/// Picks a board, among those whose order methods match the masks when there are any.
class TfrmTransElemBoard : public TfrmBaseTransElem {
  Q_OBJECT

public:
  explicit TfrmTransElemBoard(QWidget* owner);

  /// Changing it refreshes the list.
  TMasks& OrderMethods() { return fOrderMethods; }

  TVynLookupCombo* Lookup() const { return lcBoard; }

  void InitializeControls() override;
  void FinalizeControls() override;
  void DisplayParams(TVynParams& params) override;
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

  QString ParamName = "BOARDID";

protected:
  QLabel* Board = Add<QLabel>("Board", "Board:");
  TVynLookupCombo* lcBoard = Add<TVynLookupCombo>("lcBoard");

private:
  void OrderMethodsChanged();
  bool BoardAccepted(const TVynRecord* row) const;

  TMasks fOrderMethods;
};

/// Whether a row of a table with SYS_MARKETID belongs to the dialog's market; every row does in a dialog of any market.
bool InDialogMarket(const TdlgBaseTE& dialog, const TVynRecord* row);

}  // namespace salvent
