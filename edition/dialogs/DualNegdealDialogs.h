#pragma once

#include "edition/dialogs/DualBaseDialog.h"

namespace salvent {

class TfrmTransElemCpUserAlias;
class TfrmTransElemCuFirm;
class TfrmTransElemIDSwitcher;
class TfrmTransElemMatchRef;
class TfrmTransElemNegdealValue;
class TfrmTransElemPositionSWAP;
class TfrmTransElemSettleInfo;
class TfrmTransElemSwapYield;

/// What the two-sided deal dialogs share: one counterparty for both sides, and each side's match reference. A side
/// withdraws nothing before it is sent: the deals of one counterparty are not the user's active orders.
class TdlgDualNegdealBase : public TdlgDualBase {
  Q_OBJECT

public:
  void GatherParams(TVynParams& params) override;

protected:
  explicit TdlgDualNegdealBase(const TTransDialogArgs& args);

  void FormCreate() override;

  TfrmTransElemCuFirm* frmCpFirm = Add<TfrmTransElemCuFirm>("frmCpFirm");
  TfrmTransElemMatchRef* frmMatchRefBuy = Add<TfrmTransElemMatchRef>("frmMatchRefBuy");
  TfrmTransElemMatchRef* frmMatchRefSell = Add<TfrmTransElemMatchRef>("frmMatchRefSell");
  TfrmTransElemSettleInfo* frmSettleInfo = Add<TfrmTransElemSettleInfo>("frmSettleInfo");
  TfrmTransElemIDSwitcher* frmIDSwitcher = Add<TfrmTransElemIDSwitcher>("frmIDSwitcher");
  TfrmTransElemCpUserAlias* frmCpUserAlias = Add<TfrmTransElemCpUserAlias>("frmCpUserAlias");
};

/// Enters a buy deal and a sell deal with one counterparty on one instrument.
class TdlgDualNegdeal : public TdlgDualNegdealBase {
  Q_OBJECT

public:
  explicit TdlgDualNegdeal(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "NEGDEAL"; }
  static QString ConfirmPrompt();
  static void BeforeExecute(TVynParams& params);

  void SecurityChanged(TVynRecord* secRow) override;

protected:
  void FormCreate() override;

private:
  TfrmTransElemNegdealValue* frmNegdealValueValidatorBuy =
      Add<TfrmTransElemNegdealValue>("frmNegdealValueValidatorBuy");
  TfrmTransElemNegdealValue* frmNegdealValueValidatorSell =
      Add<TfrmTransElemNegdealValue>("frmNegdealValueValidatorSell");
};

/// Enters the two sides of a swap deal with one counterparty: sell now and buy back, or buy now and sell back.
class TdlgDualNegdealSwap : public TdlgDualNegdealBase {
  Q_OBJECT

public:
  explicit TdlgDualNegdealSwap(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "NEGDEAL_SWAP"; }
  static QString ConfirmPrompt();
  static void BeforeExecute(TVynParams& params);

protected:
  void FormCreate() override;

private:
  TfrmTransElemPositionSWAP* frmPositionBuy = Add<TfrmTransElemPositionSWAP>("frmPositionBuy");
  TfrmTransElemPositionSWAP* frmPositionSell = Add<TfrmTransElemPositionSWAP>("frmPositionSell");
  TfrmTransElemSwapYield* frmYieldBuy = Add<TfrmTransElemSwapYield>("frmYieldBuy");
  TfrmTransElemSwapYield* frmYieldSell = Add<TfrmTransElemSwapYield>("frmYieldSell");
};

}  // namespace salvent
