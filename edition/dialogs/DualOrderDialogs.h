#pragma once

#include "edition/dialogs/DualBaseDialog.h"

namespace salvent {

class TfrmTransElemHidden;
class TfrmTransElemImmCancel;
class TfrmTransElemMktLimitVWAP;
class TfrmTransElemPositionSWAP;
class TfrmTransElemSettleInfo;
class TfrmTransElemSwapYield;
class TfrmTransElemValue;

/// Enters a buy order and a sell order on one instrument, each with its own price, quantity and hidden part.
class TdlgDualOrder : public TdlgDualBase {
  Q_OBJECT

public:
  explicit TdlgDualOrder(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "ORDER"; }
  static QString ConfirmPrompt();
  /// As the one-sided order's, and always at split prices, entered by the price.
  static void BeforeExecute(TVynParams& params);

  void SecurityChanged(TVynRecord* secRow) override;

protected:
  void FormCreate() override;

private:
  TfrmTransElemHidden* frmHiddenBuy = Add<TfrmTransElemHidden>("frmHiddenBuy");
  TfrmTransElemValue* frmValueBuy = Add<TfrmTransElemValue>("frmValueBuy");
  TfrmTransElemHidden* frmHiddenSell = Add<TfrmTransElemHidden>("frmHiddenSell");
  TfrmTransElemValue* frmValueSell = Add<TfrmTransElemValue>("frmValueSell");
  TfrmTransElemMktLimitVWAP* frmMktLimit = Add<TfrmTransElemMktLimitVWAP>("frmMktLimit");
  TfrmTransElemImmCancel* frmImmCancel = Add<TfrmTransElemImmCancel>("frmImmCancel");
  TfrmTransElemSettleInfo* frmSettleInfo = Add<TfrmTransElemSettleInfo>("frmSettleInfo");
};

/// Enters the two sides of a swap on one swap instrument: sell now and buy back, or buy now and sell back.
class TdlgDualOrderSwap : public TdlgDualBase {
  Q_OBJECT

public:
  explicit TdlgDualOrderSwap(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "ORDER_SWAP"; }
  static QString ConfirmPrompt();
  static void BeforeExecute(TVynParams& params);

protected:
  void FormCreate() override;

private:
  TfrmTransElemPositionSWAP* frmPositionBuy = Add<TfrmTransElemPositionSWAP>("frmPositionBuy");
  TfrmTransElemPositionSWAP* frmPositionSell = Add<TfrmTransElemPositionSWAP>("frmPositionSell");
  TfrmTransElemSettleInfo* frmSettleInfo = Add<TfrmTransElemSettleInfo>("frmSettleInfo");
  TfrmTransElemSwapYield* frmYieldBuy = Add<TfrmTransElemSwapYield>("frmYieldBuy");
  TfrmTransElemSwapYield* frmYieldSell = Add<TfrmTransElemSwapYield>("frmYieldSell");
  TfrmTransElemHidden* frmHiddenBuy = Add<TfrmTransElemHidden>("frmHiddenBuy");
  TfrmTransElemHidden* frmHiddenSell = Add<TfrmTransElemHidden>("frmHiddenSell");
};

}  // namespace salvent
