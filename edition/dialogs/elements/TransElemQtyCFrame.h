#pragma once

#include <QToolButton>

#include "risk/positions/OrderCalculator.h"
#include "ui/transactions/frames/TransElemQtyFrame.h"

namespace salvent {

class TfrmTransElemCommission;
class TfrmTransElemCpFirm;
class TfrmTransElemImmCancel;
class TfrmTransElemMember;
class TfrmTransElemMktLimit;
class TfrmTransElemPositionSWAP;
class TfrmTransElemPriceBase;
class TfrmTransElemSettleCode;
class TfrmTransElemSplitFlag;
class TfrmTransElemTrdAcc;
class TfrmTransElemWaPrice;

/// The quantity of the currency market's order and deal dialogs. Its quick buttons hold the market's usual amounts,
/// ounces of gold and grams of other metals, and a button asks the single limit for the largest quantity that it
/// allows, which a click copies into the quantity. It describes the dialog's order to the calculator for the others.
class TfrmTransElemQtyC : public TfrmTransElemQtyA, public IRMOrderCalculator {
  Q_OBJECT

public:
  explicit TfrmTransElemQtyC(QWidget* owner);

  /// The side of a dialog that has no buy/sell tabs of its own, 'B' or 'S'.
  void SetDirection(QChar direction) { fDirection = direction; }
  QChar GetDirection() const;

  bool CanCalculate(TRMCalculationType kind) const override;
  std::optional<TRMOrder> CreateOrder(bool raiseErrors) const override;
  bool CalculateMaxQtyAndValue(TRMOrder* order, std::int64_t& quantity, double& value) override;
  bool CalculateSingleLimit(const TRMOrder* order, TOrderLimits& limits) override;

  void UpdateActions() override;
  void InitializeColors() override;
  void InitializeControls() override;
  void FrameChanged(TfrmBaseTransaction* frame, QObject* sender) override;
  void SecurityChanged(TVynRecord* secRow, std::int64_t orderMethods) override;
  void BuySellChanged(QChar direction) override;

  /// Asks for the largest quantity, which is shown once the risk data are in.
  void CalcMaxQtyClick();
  /// Copies the largest quantity shown into the quantity.
  void MaxQtyClick();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  QString GetAssetUnits(const TVynRecord* secRow) const override;
  std::int64_t ButtonValue(const TVynRecord* secRow, int index, bool inLots, QString& suffix,
                           bool& exact) const override;

  QToolButton* CalcMaxQty = Add<QToolButton>("CalcMaxQty");
  QLabel* Max = Add<QLabel>("Max", "Max:");
  QLabel* MaxQty = Add<QLabel>("MaxQty", "not limited");

private:
  /// Whether the largest quantity's line has its place, shown or not, so that the value's line reads level with it.
  bool LevelsTheValueWithTheLargest() const;
  /// Paints the lines of the lot and the value, the value's on the baseline of the largest quantity.
  void PaintLotSize();
  void UpdateMaxQty(bool hide);
  void CalculateMaxQty();
  void ClearMaxQty(const QString& text);
  /// The trading account of the order, whose firm and settlement account the limit is of; null while none is known.
  const TVynRecord* FindAccountRow() const;
  TVynParams OrderParams() const;

  TfrmTransElemPriceBase* fPriceFrame = nullptr;
  TfrmTransElemMember* fFirmFrame = nullptr;
  TfrmTransElemTrdAcc* fTrdAccFrame = nullptr;
  TfrmTransElemSettleCode* fSettleFrame = nullptr;
  TfrmTransElemPositionSWAP* fSwapPosn = nullptr;
  TfrmTransElemCpFirm* fCpFirmFrame = nullptr;
  TfrmTransElemMktLimit* fMktLimitFrame = nullptr;
  TfrmTransElemImmCancel* fImmCancelFrame = nullptr;
  TfrmTransElemSplitFlag* fSplitFlagFrame = nullptr;
  TfrmTransElemWaPrice* fWaPriceFrame = nullptr;
  TfrmTransElemCommission* fCommissionFrame = nullptr;
  QChar fDirection = u'B';
  bool fNeedToCalculate = false;
  QString sNotLimited;
  QString sSavedHint;
};

}  // namespace salvent
