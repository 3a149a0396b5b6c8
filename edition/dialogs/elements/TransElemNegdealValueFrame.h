#pragma once

#include "ui/transactions/framework/BaseTransElem.h"

namespace salvent {

class TfrmTransElemPriceBase;
class TfrmTransElemQtyBase;
class TfrmTransElemSettleCode;

/// Checks a negotiated deal's value, its quantity at its price in money, against the exchange's criteria for VALUE. It
/// has no controls.
class TfrmTransElemNegdealValue : public TfrmBaseTransElem {
  Q_OBJECT

public:
  using TfrmBaseTransElem::TfrmBaseTransElem;

  void InitializeControls() override;
  bool Validate(TVynParams& params) override;

private:
  TfrmTransElemQtyBase* fQuantFrame = nullptr;
  TfrmTransElemPriceBase* fPriceFrame = nullptr;
  TfrmTransElemSettleCode* fSCodeFrame = nullptr;
};

}  // namespace salvent
