#include "ui/transactions/validation/Validators.h"

#include "foundation/utils/Utils.h"
#include "platform/Checked.h"
#include "ui/transactions/validation/OrderValue.h"
#include "ui/transactions/validation/ValidationManager.h"

namespace salvent {

TValidationRun::TValidationRun(TValidationManager& manager, QObject* popupParent, QString transaction,
                               const TVynParams& params, bool allowAbort)
    : fManager(manager),
      fPopupParent(popupParent),
      fTransaction(std::move(transaction)),
      fParams(params),
      fAllowAbort(allowAbort) {}

TVynRecord* TValidationRun::Security() const {
  if (fSecurityWatch && *fSecurityWatch) return fSecurity;
  fSecurity = fManager.Market() ? fManager.Market()->FindSecurity(fParams) : nullptr;
  fSecurityWatch.emplace(fSecurity);
  return fSecurity;
}

std::optional<std::int64_t> TValidationRun::Lots() const {
  const Variant quantity = fParams.Get("QUANTITY");
  const Variant hidden = fParams.Get("HIDDEN");
  if (!VarAssigned(quantity)) return std::nullopt;
  return CheckedAdd(quantity.ToInt64(), VarAssigned(hidden) ? hidden.ToInt64() : 0);
}

TValidationRun& TValidationRun::ValidateValue(const Variant& value, const QString& validationName) {
  if (fResult != mrYes || !VarAssigned(value)) return *this;
  fResult = fManager.ValidateParameter(fPopupParent, fTransaction, validationName, value.ToFixed(),
                                       First(fParams.Get("BUYSELL")), fManager.FindCriteria(fParams, validationName),
                                       Security(), fAllowAbort, &fParams);
  return *this;
}

TValidationRun& TValidationRun::ValidateParam(const QString& paramName, const QString& validationName) {
  return ValidateValue(fParams.Get(paramName), validationName);
}

TValidationRun& TValidationRun::ValidateQuantity() {
  const auto lots = Lots();
  if (!lots) return *this;
  ValidateValue(*lots, "QTY");
  const TVynRecord* security = Security();
  return security ? ValidateValue(fManager.Market()->SecuritiesTable->LotSize(security) * *lots, "AMOUNT") : *this;
}

TValidationRun& TValidationRun::ValidateOrderValue(TValueCalculationRule rule) {
  return ValidateOrderValueAt(fParams.Get("PRICE"), rule);
}

TValidationRun& TValidationRun::ValidateOrderValueAt(const Variant& given, TValueCalculationRule rule) {
  const TVynRecord* security = Security();
  const auto lots = Lots();
  if (!security || !lots) return *this;
  const TKelmaIface& market = *fManager.Market();
  double price = 0;
  if (rule == vcrIncludePrice) {
    price = (VarAssigned(given) ? given.ToDouble() : 0) + SwapBasePrice(market, security, fParams);
    if (price == 0) return *this;
  }
  const QString settleCode = VarToStr(fParams.Get("SETTLECODE"));
  return ValidateValue(market.QuantityToValue(security, *lots, price, settleCode, rule), "VALUE");
}

void TOrderValidator::Validate(TValidationRun& run) const {
  run.ValidateParam("PRICE", "PRICE").ValidateQuantity().ValidateOrderValue(fCalculationRule);
}

void TNegdealValidator::Validate(TValidationRun& run) const {
  run.ValidateParam("PRICE", "PRICE").ValidateQuantity();
  if (TValidationManager::ValidateValueForQuotesAndNegdeals) run.ValidateOrderValue(vcrIncludePrice);
}

void TTransferTradeValidator::Validate(TValidationRun& run) const {
  if (TValidationManager::ValidateQtyForTransfers) run.ValidateQuantity();
  if (TValidationManager::ValidateValueForTransfers) run.ValidateParam("VALUE", "VALUE");
}

void TExtTradeValidator::Validate(TValidationRun& run) const {
  run.ValidateParam("LPRICE", "PRICE").ValidateParam("LQTY", "QTY");
}

void TExtRepoNegdealValidator::Validate(TValidationRun& run) const {
  run.ValidateParam("REPOORDERVALUE", "REPOVALUE").ValidateQuantity().ValidateParam("REPORATE", "REPORATE");
  for (const char* name : {"STARTDISCOUNT", "LOWERDISCOUNT", "UPPERDISCOUNT"}) run.ValidateParam(name, "DISCOUNT");
}

void TRepoNegdealValidator::Validate(TValidationRun& run) const {
  run.ValidateParam("PRICE", "PRICE").ValidateQuantity().ValidateParam("REPORATE", "REPORATE");
}

void TCcpRepoOrderValidator::Validate(TValidationRun& run) const {
  run.ValidateParam("ORDERVALUE", "REPOVALUE").ValidateQuantity().ValidateParam("PRICE", "REPORATE");
}

void TCcpRepoNegdealValidator::Validate(TValidationRun& run) const {
  run.ValidateParam("REPOORDERVALUE", "REPOVALUE").ValidateQuantity();
  run.ValidateParam("REPORATE", "REPORATE").ValidateParam("DISCOUNT", "DISCOUNT");
}

void TBktRepoNegdealValidator::Validate(TValidationRun& run) const {
  run.ValidateParam("REPOORDERVALUE", "REPOVALUE").ValidateParam("REPORATE", "REPORATE");
}

}  // namespace salvent
