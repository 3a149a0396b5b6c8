#pragma once

#include <optional>

#include "engine/QELConsts.h"
#include "engine/ValidationManager.h"
#include "platform/FlagSet.h"
#include "platform/Variant.h"
#include "store/tables/VynRecord.h"

namespace salvent {

class TValidationManager;

/// The check of one transaction. Each step is skipped when its value is missing, and once an answer wasn't mrYes.
class TValidationRun {
public:
  TValidationRun(TValidationManager& manager, QObject* popupParent, QString transaction, const TVynParams& params,
                 bool allowAbort);

  TValidationManager& Manager() const { return fManager; }
  const TVynParams& Params() const { return fParams; }
  TModalResult Result() const { return fResult; }

  /// Checks a value, or a parameter, against the criterion of `validationName`.
  TValidationRun& ValidateValue(const Variant& value, const QString& validationName);
  TValidationRun& ValidateParam(const QString& paramName, const QString& validationName);
  /// Checks the lots, hidden ones included, as QTY, and what they come to as AMOUNT.
  TValidationRun& ValidateQuantity();
  TValidationRun& ValidateOrderValue(TValueCalculationRule rule);
  /// The same at another price than the parameters' PRICE, such as one side of a two-way quote.
  TValidationRun& ValidateOrderValueAt(const Variant& price, TValueCalculationRule rule);

private:
  TVynRecord* Security() const;
  std::optional<std::int64_t> Lots() const;

  TValidationManager& fManager;
  QObject* fPopupParent;
  QString fTransaction;
  const TVynParams& fParams;
  bool fAllowAbort;
  TModalResult fResult = mrYes;
  /// The security, found once: a question to the user may let its table change, and the watch tells whether the row
  /// lived through that.
  mutable TVynRecord* fSecurity = nullptr;
  mutable std::optional<TVynRecord::TWatch> fSecurityWatch;
};

/// Knows which parameters of a transaction are checked. See TValidationManager::Register().
class TTransactionValidator {
public:
  explicit TTransactionValidator(FlagSet<TTransactionValidatorMode> modes) : Modes(modes) {}
  virtual ~TTransactionValidator() = default;

  virtual void Validate(TValidationRun& run) const = 0;

  const FlagSet<TTransactionValidatorMode> Modes;
};

/// Serves the transactions that are sent without their dialog, whose frames check their values themselves.
class TBatchTransactionValidator : public TTransactionValidator {
public:
  TBatchTransactionValidator() : TTransactionValidator(tvmBatch) {}
};

class TOrderValidator : public TBatchTransactionValidator {
public:
  explicit TOrderValidator(TValueCalculationRule rule) : fCalculationRule(rule) {}

  void Validate(TValidationRun& run) const override;

private:
  TValueCalculationRule fCalculationRule;
};

struct TNegdealValidator : TBatchTransactionValidator {
  void Validate(TValidationRun& run) const override;
};

struct TTransferTradeValidator : TBatchTransactionValidator {
  void Validate(TValidationRun& run) const override;
};

struct TExtTradeValidator : TBatchTransactionValidator {
  void Validate(TValidationRun& run) const override;
};

struct TExtRepoNegdealValidator : TBatchTransactionValidator {
  void Validate(TValidationRun& run) const override;
};

struct TRepoNegdealValidator : TBatchTransactionValidator {
  void Validate(TValidationRun& run) const override;
};

struct TCcpRepoOrderValidator : TBatchTransactionValidator {
  void Validate(TValidationRun& run) const override;
};

struct TCcpRepoNegdealValidator : TBatchTransactionValidator {
  void Validate(TValidationRun& run) const override;
};

struct TBktRepoNegdealValidator : TBatchTransactionValidator {
  void Validate(TValidationRun& run) const override;
};

}  // namespace salvent
