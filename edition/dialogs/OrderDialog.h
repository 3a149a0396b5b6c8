#pragma once

#include "edition/dialogs/MarkedBuySellDialog.h"
#include "market/accounts/OrderAccount.h"

namespace salvent {

class TfrmTransElemCalcProvision;
class TfrmTransElemCcpTradeType;
class TfrmTransElemClientRef;
class TfrmTransElemCommission;
class TfrmTransElemFirm;
class TfrmTransElemHidden;
class TfrmTransElemImmCancel;
class TfrmTransElemLifeTime;
class TfrmTransElemMember;
class TfrmTransElemMktLimitVWAP;
class TfrmTransElemPositionSWAP;
class TfrmTransElemPriceC;
class TfrmTransElemQtyC;
class TfrmTransElemRmCheck;
class TfrmTransElemSecC;
class TfrmTransElemSettleInfo;
class TfrmTransElemSplitFlag;
class TfrmTransElemSwapYield;
class TfrmTransElemTrdAccGroup;
class TfrmTransElemValue;
class TfrmTransElemWaPrice;

/// What the order and swap-order dialogs share: the instrument, its price and quantity, the member an administrator
/// enters the order for, the firm whose trading accounts are offered, the account, and the risk checks and commission.
/// The member's firm clears the accounts offered: the firm element lists it and the firms it clears for, and the
/// account follows the firm chosen there.
class TdlgOrderBase : public TdlgMarkedBuySell {
  Q_OBJECT

public:
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;

protected:
  using TdlgMarkedBuySell::TdlgMarkedBuySell;

  /// After the dialog's own set-up of its elements: drops those that the interface has no use for.
  void FormCreate() override;
  /// 0 for a price, quantity or hidden part that was not given, and the firm's account where orders name no client.
  static void CompleteOrder(TVynParams& params);

  TfrmTransElemSecC* frmSec = Add<TfrmTransElemSecC>("frmSec");
  TfrmTransElemPriceC* frmPrice = Add<TfrmTransElemPriceC>("frmPrice");
  TfrmTransElemQtyC* frmQty = Add<TfrmTransElemQtyC>("frmQty");
  TfrmTransElemHidden* frmHidden = Add<TfrmTransElemHidden>("frmHidden");
  TfrmTransElemLifeTime* frmLifeTime = Add<TfrmTransElemLifeTime>("frmLifeTime");
  TfrmTransElemMember* frmMember = Add<TfrmTransElemMember>("frmMember");
  TfrmTransElemFirm* frmTrdAccFirm = Add<TfrmTransElemFirm>("frmTrdAccFirm");
  TfrmTransElemClientRef* frmClientRef = Add<TfrmTransElemClientRef>("frmClientRef");
  TfrmTransElemTrdAccGroup* frmTrdAcc = Add<TfrmTransElemTrdAccGroup>("frmTrdAcc");
  TfrmTransElemSettleInfo* frmSettleInfo = Add<TfrmTransElemSettleInfo>("frmSettleInfo");
  TfrmTransElemCalcProvision* frmCalcProvision = Add<TfrmTransElemCalcProvision>("frmCalcProvision");
  TfrmTransElemCcpTradeType* frmCcpTradeType = Add<TfrmTransElemCcpTradeType>("frmCcpTradeType");
  TfrmTransElemRmCheck* frmRmCheck = Add<TfrmTransElemRmCheck>("frmRmCheck");
  TfrmTransElemCommission* frmCommission = Add<TfrmTransElemCommission>("frmCommission");

private:
  TOrderAccount Account;
};

/// Enters one order on an instrument of the currency market: its type, price, quantity, what becomes of its remainder,
/// and the account. An administrator enters it for a member.
class TdlgTransOrder : public TdlgOrderBase {
  Q_OBJECT

public:
  explicit TdlgTransOrder(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "ORDER"; }
  static QString ConfirmPrompt();
  /// Completes an order's parameters for the engine: the entry type, the price mode of orders without a price of
  /// their own, and 0 for a price, quantity or hidden part that was not given. Also used for an order sent without a
  /// dialog.
  static void BeforeExecute(TVynParams& params);
  /// ORDER, or OPR_ORDER for an exchange administrator.
  static QString TransactionFor(bool administrator) { return administrator ? "OPR_ORDER" : "ORDER"; }

  void GatherParams(TVynParams& params) override;
  void SecurityChanged(TVynRecord* secRow) override;

protected:
  void FormCreate() override;

private:
  TfrmTransElemMktLimitVWAP* frmMktLimit = Add<TfrmTransElemMktLimitVWAP>("frmMktLimit");
  TfrmTransElemWaPrice* frmWaPrice = Add<TfrmTransElemWaPrice>("frmWaPrice");
  TfrmTransElemValue* frmValue = Add<TfrmTransElemValue>("frmValue");
  TfrmTransElemImmCancel* frmImmCancel = Add<TfrmTransElemImmCancel>("frmImmCancel");
  TfrmTransElemSplitFlag* frmSplitFlag = Add<TfrmTransElemSplitFlag>("frmSplitFlag");
};

/// Enters a swap order: a swap instrument, its price in points, its rate and what it does to the positions.
class TdlgTransOrderSwap : public TdlgOrderBase {
  Q_OBJECT

public:
  explicit TdlgTransOrderSwap(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "ORDER_SWAP"; }
  static QString ConfirmPrompt();
  /// A swap order is always a limit order at split prices, entered by its price.
  static void BeforeExecute(TVynParams& params);
  static QString TransactionFor(bool administrator) { return administrator ? "OPR_ORDER_SWAP" : "ORDER_SWAP"; }

protected:
  void FormCreate() override;

private:
  TfrmTransElemSwapYield* frmYield = Add<TfrmTransElemSwapYield>("frmYield");
  TfrmTransElemPositionSWAP* frmPositionSWAP = Add<TfrmTransElemPositionSWAP>("frmPositionSWAP");
};

/// The order dialog for an instrument: that of swap orders for a swap ("W"), else that of orders. A new order is
/// entered in the two-sided dialog when the profile asks for it.
const TTransactionDialogClass& OrderDialogClass(QChar instrumentType, TDialogMode mode = dmEnter);

/// The dialog that enters an order or a deal on the security: the negotiated deal's on a board that takes deals rather
/// than orders, else the order's, each by the instrument's type and the profile.
const TTransactionDialogClass& EntryDialogClass(const TVynRecord* security, TDialogMode mode = dmEnter);

}  // namespace salvent
