#include "plugins/rfs/RfsValidators.h"

#include "ui/transactions/validation/OrderValue.h"
#include "ui/transactions/validation/ValidationManager.h"

namespace salvent {

void TAuctionStartValidator::Validate(TValidationRun& run) const {
  run.ValidateQuantity();
}

void TAuctionTakeValidator::Validate(TValidationRun& run) const {
  run.ValidateParam("PRICE", "PRICE");
  if (TValidationManager::ValidateValueForQuotesAndNegdeals) run.ValidateOrderValue(vcrIncludePrice);
}

void TQuotePlaceValidator::Validate(TValidationRun& run) const {
  run.ValidateParam("BUYPRICE", "PRICE").ValidateParam("SELLPRICE", "PRICE").ValidateQuantity();
  if (!TValidationManager::ValidateValueForQuotesAndNegdeals) return;
  for (const char* side : {"BUYPRICE", "SELLPRICE"}) {
    if (const TVynParam* price = run.Params().Find(side)) run.ValidateOrderValueAt(price->Value(), vcrIncludePrice);
  }
}

void RegisterRfsValidators() {
  // Made once, so that registering again adds nothing.
  static const auto start = std::make_shared<TAuctionStartValidator>();
  static const auto take = std::make_shared<TAuctionTakeValidator>();
  static const auto quote = std::make_shared<TQuotePlaceValidator>();
  TValidationManager::Register({"AUCTION_START"}, start);
  TValidationManager::Register({"AUCTION_TAKE"}, take);
  TValidationManager::Register({"QUOTE_PLACE"}, quote);
}

}  // namespace salvent
