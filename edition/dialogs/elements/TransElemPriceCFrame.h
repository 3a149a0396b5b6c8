#pragma once

#include "ui/transactions/frames/TransElemPricePMLFrame.h"

namespace salvent {

/// The price of the currency market's dialogs: the price with the engine's limits, whose texts speak of the exchange
/// rate in the edition's translations.
class TfrmTransElemPriceC : public TfrmTransElemPricePML {
  Q_OBJECT

public:
  using TfrmTransElemPricePML::TfrmTransElemPricePML;
};

}  // namespace salvent
