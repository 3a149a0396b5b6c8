#pragma once

#include <functional>
#include <memory>

#include <QCheckBox>
#include <QLabel>

#include "admin/frames/AdminInputFrames.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/frames/TransElemSetLimitFrame.h"
#include "ui/transactions/framework/BaseTEDialog.h"

// The limits of trading without full pre-funding, of a settlement account in an asset and of a trading account in a
// security, and the holdings check of a trading account. Each dialog shows the limit stored for the object as soon as
// it is chosen.
namespace salvent {

class IMessageObserver;
class ITableFuture;
class TKelmaMessage;
class TTableLoads;
class TUlmarManager;

/// Keeps the holdings of the firm that a dialog shows loaded, and refreshed for as long as the dialog is open, and
/// tells the dialog of each row that comes in, so that a limit already stored shows as soon as its object is picked.
class THoldingsLoad {
public:
  explicit THoldingsLoad(std::function<void(const TVynRecord& row)> arrived);
  ~THoldingsLoad();
  THoldingsLoad(const THoldingsLoad&) = delete;

  /// The firm's holdings, unless they are loaded already.
  void Follow(TUlmarManager* manager, const QString& firm);
  /// Lets the holdings go: they are no longer refreshed for the dialog.
  void Release();

private:
  std::function<void(const TVynRecord& row)> fArrived;
  std::unique_ptr<TTableLoads> fLoads;
  std::shared_ptr<ITableFuture> fFuture;
  TKelmaMessage* fMessage = nullptr;
  std::shared_ptr<IMessageObserver> fObserver;
};

/// Looks up the holdings of a trading account in a security.
class THoldingsManager {
public:
  static const TVynRecord* FindHolding(const TVynStore& store, const QString& firm, const QString& account,
                                       const QString& security);
  /// The holding of the trading account and the security that the frames show, if it is loaded.
  static const TVynRecord* ChosenHolding(const TVynStore& store, const TfrmTransElemFirmTrdAcc& account,
                                         const TfrmTransElemAsset& security);
  /// Makes the frame offer securities under their code, keeping money, precious metals and the like out.
  static void OfferSecurities(TfrmTransElemAsset& asset);
};

/// Shows the limits without full pre-funding that the account has in the asset; none empties the frame.
void ShowBankaccFCLimitParams(const TVynStore& store, const Variant& firm, const QString& bankAccount,
                              const QString& asset, TfrmTransElemSetLimit& limit);

/// The base of the two dialogs of a settlement account's limit in an asset.
class TdlgTransSetBankaccFCLimit : public TdlgBaseTE {
  Q_OBJECT

public:
  TdlgTransSetBankaccFCLimit(const TTransDialogArgs& args, bool external);

protected:
  void FormCreate() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void AfterDisplayParams() override;
  void SetupFocus() override;

  TfrmTransElemBankAcc* frmBankAcc = Add<TfrmTransElemBankAcc>("frmBankAcc");
  TfrmTransElemAsset* frmAsset = Add<TfrmTransElemAsset>("frmAsset");
  TfrmTransElemSetLimit* Limit = Add<TfrmTransElemSetLimit>("Limit");

private:
  /// The firm, settlement account and asset whose limit the frame shows.
  QStringList LimitKey() const;

  bool fExternal;
  QStringList fShownKey;
};

/// An operator's limit.
class TdlgTransSetBankaccFCLimit1 : public TdlgTransSetBankaccFCLimit {
  Q_OBJECT

public:
  explicit TdlgTransSetBankaccFCLimit1(const TTransDialogArgs& args) : TdlgTransSetBankaccFCLimit(args, true) {}

  static QString DefaultTransName() { return "SET_BANKACC_FCLIMIT1"; }
};

/// The firm's own limit.
class TdlgTransSetBankaccFCLimit2 : public TdlgTransSetBankaccFCLimit {
  Q_OBJECT

public:
  explicit TdlgTransSetBankaccFCLimit2(const TTransDialogArgs& args) : TdlgTransSetBankaccFCLimit(args, false) {}

  static QString DefaultTransName() { return "SET_BANKACC_FCLIMIT2"; }
};

/// The base of the two dialogs of a trading account's short-selling limit in a security.
class TdlgTransSetHoldFCLimit : public TdlgBaseTE {
  Q_OBJECT

public:
  TdlgTransSetHoldFCLimit(const TTransDialogArgs& args, bool external);

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void SetupFocus() override;
  void DoHide() override;

  TfrmTransElemFirmTrdAcc* frmTrdAcc = Add<TfrmTransElemFirmTrdAcc>("frmTrdAcc");
  TfrmTransElemAsset* frmAsset = Add<TfrmTransElemAsset>("frmAsset");
  TfrmTransElemSetLimit* frmLimit = Add<TfrmTransElemSetLimit>("frmLimit");

private:
  const TVynRecord* ChosenHolding() const;

  bool fExternal;
  THoldingsLoad fHoldings;
};

class TdlgTransSetHoldFCLimit1 : public TdlgTransSetHoldFCLimit {
  Q_OBJECT

public:
  explicit TdlgTransSetHoldFCLimit1(const TTransDialogArgs& args) : TdlgTransSetHoldFCLimit(args, true) {}

  static QString DefaultTransName() { return "SET_HOLD_FCLIMIT1"; }
};

class TdlgTransSetHoldFCLimit2 : public TdlgTransSetHoldFCLimit {
  Q_OBJECT

public:
  explicit TdlgTransSetHoldFCLimit2(const TTransDialogArgs& args) : TdlgTransSetHoldFCLimit(args, false) {}

  static QString DefaultTransName() { return "SET_HOLD_FCLIMIT2"; }
};

/// The external sell limit of a trading account in a security.
class TdlgTransSetHoldLimits : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgTransSetHoldLimits(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_HOLD_LIMITS"; }

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void DoHide() override;

private:
  /// Shows the sell limit of the holding, or none.
  void ShowHolding(const TVynRecord* holding);
  const TVynRecord* ChosenHolding() const;

  TfrmTransElemAsset* frmAsset = Add<TfrmTransElemAsset>("frmAsset");
  TfrmTransElemFirmTrdAcc* frmTrdAcc = Add<TfrmTransElemFirmTrdAcc>("frmTrdAcc");
  QLabel* Limit = Add<QLabel>("Limit", "Sell limit:");
  TKelmaNumberEdit* edLimit = Add<TKelmaNumberEdit>("edLimit");
  QCheckBox* Check = Add<QCheckBox>("Check", "Check");
  QCheckBox* AllowBreach = Add<QCheckBox>("AllowBreach", "Planned remaining balance may break the limit");
  QCheckBox* SoftLimit = Add<QCheckBox>("SoftLimit", "Set limit that will not exceed the planned balance");

  QString fLimitName = "QTYLIMITSELL";
  /// The user has ticked or unticked Check since the holding was last shown.
  bool fCheckClicked = false;
  THoldingsLoad fHoldings;
};

/// Whether sales from a trading account are checked against its holdings.
class TdlgTransTrdAccCheckHoldings : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgTransTrdAccCheckHoldings(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "SET_TRDACC_CHECK_HOLDINGS"; }

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;
  void DisplayParams(TVynParams& params) override;

private:
  TfrmTransElemFirmTrdAcc* frmTrdAcc = Add<TfrmTransElemFirmTrdAcc>("frmTrdAcc");
  QCheckBox* CheckHoldings = Add<QCheckBox>("CheckHoldings", "Check holdings");

  bool fAdminMode = false;
};

}  // namespace salvent
