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

/// A fixing trades at the fixing's price unless the security has a price of its own, which may then be negative; an
/// order's or a deal's price follows the security chosen.
void ApplyFixingRules(TfrmTransElemPriceC& price, const TVynRecord* secRow);

}  // namespace salvent
