#pragma once

#include "ui/transactions/validation/Validators.h"

// The checks of the request-for-stream transactions against the exchange's criteria before they are sent. They run in
// the batch mode of the validation manager, in which the request-for-stream module validates.
namespace salvent {

/// The taker's request: its lots and what they come to.
struct TAuctionStartValidator : TBatchTransactionValidator {
  void Validate(TValidationRun& run) const override;
};

/// The taker's deal: its price, and its value where the edition checks that of quotes.
struct TAuctionTakeValidator : TBatchTransactionValidator {
  void Validate(TValidationRun& run) const override;
};

/// The maker's quote: each price it has, its lots, and the value of each side where the edition checks that of quotes.
struct TQuotePlaceValidator : TBatchTransactionValidator {
  void Validate(TValidationRun& run) const override;
};

/// Registers the three by the names of their transactions. `main` calls it at start-up.
void RegisterRfsValidators();

}  // namespace salvent
