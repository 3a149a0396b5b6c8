#pragma once

#include <QCheckBox>
#include <QGroupBox>

#include "market/accounts/OrderAccount.h"
#include "ui/transactions/framework/BaseTEDialog.h"

namespace salvent {

class TfrmTransElemCcpTradeType;
class TfrmTransElemClientRef;
class TfrmTransElemFirm;
class TfrmTransElemMember;
class TfrmTransElemPriceC;
class TfrmTransElemQtyC;
class TfrmTransElemRmCheck;
class TfrmTransElemSecC;
class TfrmTransElemTrdAccGroup;

/// The base of the two-sided dialogs: one instrument, and a Buy and a Sell box side by side, each with its own price,
/// quantity, and account of its own firm. Each side is sent by its own button, or both, the buy side first, by OK. A
/// side may first withdraw the user's active orders on that side.
class TdlgDualBase : public TdlgBaseTE {
  Q_OBJECT

public:
  /// The side being worked on; both while none is displayed, checked, gathered or sent.
  enum class TBuySellMode { bsBoth, bsBuy, bsSell };
  using enum TBuySellMode;

  explicit TdlgDualBase(const TTransDialogArgs& args);

  void SettingsChanged() override;
  /// Of the side being worked on, which it gets as BUYSELL; throws for none.
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  TConfirmFlags GetConfirmFlags() const override;
  void UpdateActions() override;

  TBuySellMode BuySellMode() const { return fBuySellMode; }
  /// The number of sides that the engine has taken.
  int GoodResults() const { return fGoodResults; }

protected:
  void FormCreate() override;
  void DoShow() override;
  void DisplayParams(TVynParams& params) override;
  bool ShouldIterate(const TfrmBaseTransaction& frame, TFrameCode code) const override;
  void PreExecute(const QString& transName, TVynParams& params) override;
  void OnTransactionExecuted(TKelmaJob& job) override;
  void OkClick() override;

  /// The common elements above the two boxes, each box's own between its price and quantity and its account, and the
  /// common ones below.
  void SetSides(const TLayoutItem& above, const TLayoutItems& buyExtras, const TLayoutItems& sellExtras,
                const TLayoutItem& below);

  /// Whether the price and the quantity may change places, as the profile asks.
  bool CanSwapPQ = false;
  /// Withdraws the side's active orders before it is sent.
  QString WithdrawTransaction = "WD_ORDERS";
  /// The parameters of the side that the withdrawal takes: a name, or a name, "=" and the name that it takes there.
  QStringList WithdrawParamNames;

  TfrmTransElemMember* frmMember = Add<TfrmTransElemMember>("frmMember");
  TfrmTransElemSecC* frmSec = Add<TfrmTransElemSecC>("frmSec");
  QGroupBox* BuyBox = Add<QGroupBox>("BuyBox", " Buy ");
  TfrmTransElemPriceC* frmPriceBuy = Add<TfrmTransElemPriceC>("frmPriceBuy");
  TfrmTransElemQtyC* frmQtyBuy = Add<TfrmTransElemQtyC>("frmQtyBuy");
  QPushButton* Buy = AddButton("Buy", "Buy");
  QGroupBox* SellBox = Add<QGroupBox>("SellBox", " Sell ");
  TfrmTransElemPriceC* frmPriceSell = Add<TfrmTransElemPriceC>("frmPriceSell");
  TfrmTransElemQtyC* frmQtySell = Add<TfrmTransElemQtyC>("frmQtySell");
  QPushButton* Sell = AddButton("Sell", "Sell");
  TfrmTransElemClientRef* frmClientRefBuy = Add<TfrmTransElemClientRef>("frmClientRefBuy");
  QCheckBox* WithdrawBuy = Add<QCheckBox>("WithdrawBuy", "Cancel Active Orders");
  TfrmTransElemClientRef* frmClientRefSell = Add<TfrmTransElemClientRef>("frmClientRefSell");
  QCheckBox* WithdrawSell = Add<QCheckBox>("WithdrawSell", "Cancel Active Orders");
  TfrmTransElemTrdAccGroup* frmTrdAccBuy = Add<TfrmTransElemTrdAccGroup>("frmTrdAccBuy");
  TfrmTransElemTrdAccGroup* frmTrdAccSell = Add<TfrmTransElemTrdAccGroup>("frmTrdAccSell");
  TfrmTransElemFirm* frmTrdAccFirmBuy = Add<TfrmTransElemFirm>("frmTrdAccFirmBuy");
  TfrmTransElemFirm* frmTrdAccFirmSell = Add<TfrmTransElemFirm>("frmTrdAccFirmSell");
  TfrmTransElemRmCheck* frmRmCheck = Add<TfrmTransElemRmCheck>("frmRmCheck");
  TfrmTransElemCcpTradeType* frmCcpTradeType = Add<TfrmTransElemCcpTradeType>("frmCcpTradeType");

private:
  void BuyClick(QPushButton* sender);
  void SwapPriceAndQuantity();
  bool InputAcceptedFor(TBuySellMode mode) const;
  QGroupBox* BoxOf(TBuySellMode mode) const;

  /// Each side's account: the one chosen in its box, or its firm's default one.
  TOrderAccount AccountBuy;
  TOrderAccount AccountSell;

  /// Mutable: a side's controls are asked while it alone is being worked on.
  mutable TBuySellMode fBuySellMode = bsBoth;
  /// OK asked for the sell side to follow the buy side.
  bool fSellPending = false;
  /// The current side has been confirmed and is on its way.
  bool fIsConfirmed = false;
  int fGoodResults = 0;
  bool fPQExchanged = false;
  bool fFutureShowSuccess = true;
  /// The profile's closing after a success, which sending a side switches off for a while.
  bool fCloseOnSuccess = true;
};

}  // namespace salvent
