#pragma once

#include "edition/dialogs/MarkedBuySellDialog.h"
#include "market/accounts/OrderAccount.h"

namespace salvent {

class TfrmTransElemCalcProvision;
class TfrmTransElemCcpTradeType;
class TfrmTransElemClientRef;
class TfrmTransElemCommission;
class TfrmTransElemCpUserAlias;
class TfrmTransElemCuFirm;
class TfrmTransElemFirm;
class TfrmTransElemIDSwitcher;
class TfrmTransElemMatchRef;
class TfrmTransElemMember;
class TfrmTransElemNegdealValue;
class TfrmTransElemPositionSWAP;
class TfrmTransElemPriceC;
class TfrmTransElemQtyC;
class TfrmTransElemRmCheck;
class TfrmTransElemSecC;
class TfrmTransElemSettleCodeA;
class TfrmTransElemSettleInfo;
class TfrmTransElemSwapYield;
class TfrmTransElemTrdAccGroup;

/// Excludes the boards from those that an instrument frame offers.
void ExcludeBoards(TfrmTransElemSecC& frame, const QStringList& boards);

/// What the dialogs of deals addressed to one counterparty share: the instrument, its price and quantity, the
/// counterparty, the member an administrator enters the deal for, the firm and account of the own side, and the risk
/// checks and commission. A received deal is accepted in the same dialog, which then sends ACCEPTEDORDERNO.
class TdlgNegdealBase : public TdlgMarkedBuySell {
  Q_OBJECT

public:
  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;

protected:
  using TdlgMarkedBuySell::TdlgMarkedBuySell;

  /// After the dialog's own set-up of its elements: drops those that the interface has no use for.
  void FormCreate() override;

  TfrmTransElemSecC* frmSec = Add<TfrmTransElemSecC>("frmSec");
  TfrmTransElemCuFirm* frmCpFirm = Add<TfrmTransElemCuFirm>("frmCpFirm");
  TfrmTransElemPriceC* frmPrice = Add<TfrmTransElemPriceC>("frmPrice");
  TfrmTransElemQtyC* frmQty = Add<TfrmTransElemQtyC>("frmQty");
  TfrmTransElemMatchRef* frmMatchRef = Add<TfrmTransElemMatchRef>("frmMatchRef");
  TfrmTransElemClientRef* frmClientRef = Add<TfrmTransElemClientRef>("frmClientRef");
  TfrmTransElemMember* frmMember = Add<TfrmTransElemMember>("frmMember");
  TfrmTransElemFirm* frmTrdAccFirm = Add<TfrmTransElemFirm>("frmTrdAccFirm");
  TfrmTransElemTrdAccGroup* frmTrdAcc = Add<TfrmTransElemTrdAccGroup>("frmTrdAcc");
  TfrmTransElemSettleCodeA* frmSettleCode = Add<TfrmTransElemSettleCodeA>("frmSettleCode");
  TfrmTransElemCalcProvision* frmCalcProvision = Add<TfrmTransElemCalcProvision>("frmCalcProvision");
  TfrmTransElemSettleInfo* frmSettleInfo = Add<TfrmTransElemSettleInfo>("frmSettleInfo");
  TfrmTransElemRmCheck* frmRmCheck = Add<TfrmTransElemRmCheck>("frmRmCheck");
  TfrmTransElemIDSwitcher* frmIDSwitcher = Add<TfrmTransElemIDSwitcher>("frmIDSwitcher");
  TfrmTransElemCommission* frmCommission = Add<TfrmTransElemCommission>("frmCommission");
  TfrmTransElemCpUserAlias* frmCpUserAlias = Add<TfrmTransElemCpUserAlias>("frmCpUserAlias");
  TfrmTransElemCcpTradeType* frmCcpTradeType = Add<TfrmTransElemCcpTradeType>("frmCcpTradeType");

private:
  TOrderAccount Account;
};

/// Enters a negotiated deal in a spot instrument, addressed to one counterparty firm, or accepts one received.
class TdlgTransNegdeal : public TdlgNegdealBase {
  Q_OBJECT

public:
  explicit TdlgTransNegdeal(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "NEGDEAL"; }
  static QString ConfirmPrompt();
  /// A fixing without a price of its own trades at the fixing's price: PRICE 0. The firm's account where deals name
  /// no client.
  static void BeforeExecute(TVynParams& params);
  /// NEGDEAL, or OPR_NEGDEAL for an exchange administrator.
  static QString TransactionFor(bool administrator) { return administrator ? "OPR_NEGDEAL" : "NEGDEAL"; }

  void SecurityChanged(TVynRecord* secRow) override;

protected:
  void FormCreate() override;

private:
  TfrmTransElemNegdealValue* frmNegdealValueValidator = Add<TfrmTransElemNegdealValue>("frmNegdealValueValidator");
};

/// Enters a negotiated swap deal: a swap instrument, its price in points, its rate and what it does to the positions.
class TdlgTransNegdealSwap : public TdlgNegdealBase {
  Q_OBJECT

public:
  explicit TdlgTransNegdealSwap(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "NEGDEAL_SWAP"; }
  static QString ConfirmPrompt();
  static void BeforeExecute(TVynParams& params);
  static QString TransactionFor(bool administrator) { return administrator ? "OPR_NEGDEAL_SWAP" : "NEGDEAL_SWAP"; }

protected:
  void FormCreate() override;

private:
  TfrmTransElemPositionSWAP* frmPositionSWAP = Add<TfrmTransElemPositionSWAP>("frmPositionSWAP");
  TfrmTransElemSwapYield* frmYield = Add<TfrmTransElemSwapYield>("frmYield");
};

/// What the complex deals share: a deal between two trading accounts that trades at once, without an acceptance. The
/// source account is the own side, the target the other side. Without a firm element both are the firm's own, and
/// only the second direction is offered; with one, the target's firm is chosen there among the firms that the user's
/// firm clears for.
class TdlgComplexBase : public TdlgMarkedBuySell {
  Q_OBJECT
  Q_PROPERTY(QString BuyPrompt MEMBER fBuyPrompt)
  Q_PROPERTY(QString SellPrompt MEMBER fSellPrompt)

public:
  void GatherParams(TVynParams& params) override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;

protected:
  /// `counterparty`: the form with the firm element.
  TdlgComplexBase(const TTransDialogArgs& args, bool counterparty);

  void FormCreate() override;
  void IndicateBuySell() override;
  /// The direction whose source account sells.
  virtual QChar SellingDirection() const = 0;

  TfrmTransElemSecC* frmSec = Add<TfrmTransElemSecC>("frmSec");
  TfrmTransElemPriceC* frmPrice = Add<TfrmTransElemPriceC>("frmPrice");
  TfrmTransElemQtyC* frmQty = Add<TfrmTransElemQtyC>("frmQty");
  TfrmTransElemMatchRef* frmMatchRef = Add<TfrmTransElemMatchRef>("frmMatchRef");
  TfrmTransElemTrdAccGroup* frmSource = Add<TfrmTransElemTrdAccGroup>("frmSource");
  TfrmTransElemSettleCodeA* frmSettleCode = Add<TfrmTransElemSettleCodeA>("frmSettleCode");
  TfrmTransElemCalcProvision* frmCalcProvision = Add<TfrmTransElemCalcProvision>("frmCalcProvision");
  TfrmTransElemTrdAccGroup* frmTarget = Add<TfrmTransElemTrdAccGroup>("frmTarget");
  TfrmTransElemSettleInfo* frmSettleInfo = Add<TfrmTransElemSettleInfo>("frmSettleInfo");
  TfrmTransElemCommission* frmCommission = Add<TfrmTransElemCommission>("frmCommission");
  /// Null on the form without a counterparty.
  TfrmTransElemFirm* frmTrdAccFirm = nullptr;

  QString fBuyPrompt;
  QString fSellPrompt;
};

/// Enters a complex deal in a spot instrument between two accounts of the firm.
class TdlgTransNegdealComplex : public TdlgComplexBase {
  Q_OBJECT

public:
  explicit TdlgTransNegdealComplex(const TTransDialogArgs& args) : TdlgTransNegdealComplex(args, false) {}

  static QString DefaultTransName() { return "COMPLEX_NEGDEAL"; }
  static QString ConfirmPrompt();
  static void BeforeExecute(TVynParams& params);

  void SecurityChanged(TVynRecord* secRow) override;

protected:
  TdlgTransNegdealComplex(const TTransDialogArgs& args, bool counterparty);

  void FormCreate() override;
  QChar SellingDirection() const override { return u'S'; }

private:
  TfrmTransElemNegdealValue* frmNegdealValueValidator = Add<TfrmTransElemNegdealValue>("frmNegdealValueValidator");
};

/// The complex deal with an account of a firm that the user's firm clears for.
class TdlgTransNegdealComplexCP : public TdlgTransNegdealComplex {
  Q_OBJECT

public:
  explicit TdlgTransNegdealComplexCP(const TTransDialogArgs& args) : TdlgTransNegdealComplex(args, true) {}
};

/// Enters a complex swap deal between two accounts of the firm.
class TdlgTransNegdealSwapComplex : public TdlgComplexBase {
  Q_OBJECT

public:
  explicit TdlgTransNegdealSwapComplex(const TTransDialogArgs& args) : TdlgTransNegdealSwapComplex(args, false) {}

  static QString DefaultTransName() { return "COMPLEX_NEGDEAL_SWAP"; }
  static QString ConfirmPrompt();

protected:
  TdlgTransNegdealSwapComplex(const TTransDialogArgs& args, bool counterparty);

  void FormCreate() override;
  /// The near leg of a swap of the first tab sells.
  QChar SellingDirection() const override { return u'B'; }

private:
  TfrmTransElemPositionSWAP* frmPositionSWAP = Add<TfrmTransElemPositionSWAP>("frmPositionSWAP");
  TfrmTransElemSwapYield* frmYield = Add<TfrmTransElemSwapYield>("frmYield");
};

/// The complex swap deal with an account of a firm that the user's firm clears for.
class TdlgTransNegdealSwapComplexCP : public TdlgTransNegdealSwapComplex {
  Q_OBJECT

public:
  explicit TdlgTransNegdealSwapComplexCP(const TTransDialogArgs& args) : TdlgTransNegdealSwapComplex(args, true) {}
};

/// The deal dialog for an instrument: that of swap deals for a swap ("W"), else that of deals. A new deal is entered in
/// the two-sided dialog when the profile asks for it.
const TTransactionDialogClass& NegdealDialogClass(QChar instrumentType, TDialogMode mode = dmEnter);

/// Whether a board takes negotiated deals rather than orders: its order methods have the bit of deals.
bool IsNegdealBoard(std::int64_t orderMethods);

}  // namespace salvent
