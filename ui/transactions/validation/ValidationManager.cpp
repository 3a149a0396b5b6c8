#include "ui/transactions/validation/ValidationManager.h"

#include <algorithm>
#include <map>

#include "engine/UlmarManager.h"
#include "engine/model/KelmaIface.h"
#include "engine/tables/OrderMethods.h"
#include "platform/Text.h"
#include "settings/access/AccessManager.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/transactions/validation/Criterion.h"
#include "ui/transactions/validation/LotSizeHistory.h"
#include "ui/transactions/validation/Validators.h"
#include "ui/transactions/validation/ValueText.h"

namespace salvent {
namespace {

using TValidatorList = std::map<QString, std::vector<std::shared_ptr<TTransactionValidator>>>;

TValidatorList& Validators() {
  static TValidatorList validators;
  return validators;
}

bool IsOneOf(const QString& text, std::initializer_list<const char*> texts) {
  return std::ranges::any_of(texts, [&](const char* other) { return text == other; });
}

}  // namespace

void RegisterValidation() {
  ValidationManagerClass = [](TUlmarManager& manager) { return std::make_unique<TValidationManager>(manager); };
  if (!TValidationManager::FindValidator("ORDER").empty()) return;
  using Manager = TValidationManager;
  Manager::Register({"ORDER", "AUCTION_ORDER", "ORDER_SWAP"}, std::make_shared<TOrderValidator>(vcrIncludePrice));
  Manager::Register({"DEPOSIT"}, std::make_shared<TOrderValidator>(vcrExcludePrice));
  Manager::Register({"NEGDEAL", "DEPOSIT_NEGDEAL", "NEGDEAL_SWAP"}, std::make_shared<TNegdealValidator>());
  Manager::Register({"EXT_REPO_NEGDEAL"}, std::make_shared<TExtRepoNegdealValidator>());
  Manager::Register({"COMPLEX_TRANSFER"}, std::make_shared<TTransferTradeValidator>());
  Manager::Register({"EXT_TRADE"}, std::make_shared<TExtTradeValidator>());
}

TValidationManager* TValidationManager::Instance() {
  const TUlmarManager* sessions = TUlmarManager::Instance();
  return sessions ? dynamic_cast<TValidationManager*>(sessions->Validator()) : nullptr;
}

void TValidationManager::Register(const QStringList& names, const std::shared_ptr<TTransactionValidator>& validator) {
  for (const QString& name : names) {
    auto& validators = Validators()[name];
    if (std::ranges::find(validators, validator) == validators.end()) validators.push_back(validator);
  }
}

std::vector<std::shared_ptr<TTransactionValidator>> TValidationManager::FindValidator(const QString& name) {
  const auto found = Validators().find(name);
  return found == Validators().end() ? TValidatorList::mapped_type() : found->second;
}

bool TValidationManager::IsRegularOrder(const QString& transaction) {
  return IsOneOf(transaction.toUpper(),
                 {"ORDER", "OPR_ORDER", "ORDER_SWAP", "OPR_ORDER_SWAP", "AUCTION_ORDER", "OPR_AUCTION_ORDER"});
}

bool TValidationManager::AcceptParameter(const QString& parameter, std::int64_t orderMethods, const QString&) const {
  const auto has = [=](std::initializer_list<int> bits) { return HasOrderMethod(orderMethods, bits); };
  const auto corporate = [] { return !AccessManager().UserRoleSafe().isEmpty() && AccessManager().AmI("Corporate"); };
  const bool transfers = has({TransferMethodBit});
  const bool repoOrders = has({RepoOrderMethodBit});
  const bool repo = has({10, RepoOrderMethodBit, 21, 28, 36});

  if (parameter == "PRICE") return (!transfers && !repo) || (has({0, 1, 24}) && !repoOrders);
  if (parameter == "VALUE") {
    return (has({0, 1}) && !repoOrders) || (ValidateValueForQuotesAndNegdeals && has({NegdealMethodBit, 16})) ||
           (ValidateValueForTransfers && transfers);
  }
  if (parameter == "REPOVALUE") return repo && !corporate();
  if (parameter == "REPORATE") return repo;
  if (parameter == "DISCOUNT") return has({10, 21, 28}) && !has({25}) && !corporate();
  if (parameter == "QTY" || parameter == "AMOUNT") {
    return (!has({25}) || has({RepoOrderMethodBit, 21, 36})) && (!transfers || ValidateQtyForTransfers);
  }
  return true;
}

bool TValidationManager::AcceptCondition(const QString& parameter, const QString& condition) const {
  if (parameter == "PRICE") {
    return condition != "EXCHANGEVAL" && (condition != "MKTPRICE" || !SupportedMarketTypes.Has(mktCurrency));
  }
  if (IsOneOf(parameter, {"DISCOUNT", "REPORATE", "QTY", "AMOUNT", "VALUE", "REPOVALUE"})) {
    return IsOneOf(condition, {"RANGE", "MIN", "MAX"});
  }
  return !parameter.isEmpty() && condition == "MAX";
}

bool TValidationManager::AcceptArgument(const QString& condition, TValidationArgument argument) const {
  const TValidationType type = ValidationTypeOf(condition);
  switch (argument) {
    case vaValue: return type == tvtValue;
    case vaPercent: return (type >= tvtWaPrice && type <= tvtExchangeValue) || type == tvtBidOffer;
    case vaMinimum: return type == tvtMin || type == tvtRange;
    case vaMaximum: return type == tvtMax || type == tvtRange;
  }
  return false;
}

int TValidationManager::ParameterDecimals(const QString& parameter, const TVynRecord* secRow) const {
  if (parameter.contains("VALUE")) return 2;
  if (parameter.contains("AMOUNT")) return -1;
  if (parameter.contains("QTY")) return 0;
  return secRow ? secRow->Decimals() : 2;
}

TVynStore& TValidationManager::Store() const {
  return fManager.Store();
}

TKelmaIface* TValidationManager::Market() const {
  return fManager.Market();
}

void TValidationManager::SetMarket(TKelmaIface*) {
  fBestNegdeals = Store().Tables().Find("SEC_SETTLECODE_STATS");
  LotSizeHistory().Reset(fManager);
}

TVynTable* TValidationManager::CriteriaTable() const {
  return Market() && Market()->ValidationTable ? Market()->ValidationTable->VynTable : nullptr;
}

TVynRecord* TValidationManager::FindCriteria(const Variant& secBoard, const Variant& secCode,
                                             const QString& parameter) const {
  const TVynTable* table = CriteriaTable();
  return table ? table->Records().Find({secBoard, secCode, parameter}) : nullptr;
}

TVynRecord* TValidationManager::FindCriteria(const TVynParams& params, const QString& parameter) const {
  return FindCriteria(params.Get("SECBOARD"), params.Get("SECCODE"), parameter);
}

Variant TValidationManager::BestQuote(const TVynRecord& secRow, QChar buySell, const TVynParams* params) const {
  const TVynRecord* quotes = &secRow;
  if (fBestNegdeals && params && HasOrderMethod(Market()->GetBoardOrderMethods(&secRow), {NegdealMethodBit})) {
    const TVynView& deals = *fBestNegdeals->GetDefaultView();
    const int index = deals.Find({secRow.GetDataN("SECBOARD"), secRow.GetDataN("SECCODE"), params->Get("SETTLECODE")});
    if (index >= 0) quotes = deals.Records()[index];
  }
  return quotes->GetDataN(buySell == u'B' ? "BID" : "OFFER");
}

QString TValidationManager::ParameterCaption(const QString& name) const {
  const TVynTable* table = CriteriaTable();
  const QString caption = table ? VarToStr(table->Columns().GetName("PARAMETER")->LookupValue(name)) : name;
  return caption.isEmpty() ? name : caption;
}

TModalResult TValidationManager::ValidateParameter(QObject* popupParent, const QString& transaction,
                                                   const QString& name, TFixed value, QChar buySell,
                                                   TVynRecord* validationRow, TVynRecord* secRow, bool allowAbort,
                                                   const TVynParams* params) {
  if (!secRow) return mrYes;
  const TCriterion criterion(name, validationRow, *secRow);
  if (criterion.OrderTypes() == u'O' && !IsRegularOrder(transaction)) return mrYes;
  const TValidationBand band =
      criterion.Band(criterion.Type() == tvtBidOffer ? BestQuote(*secRow, buySell, params) : Null);
  if (band.Contains(value)) return mrYes;

  const int decimals = ParameterDecimals(name, secRow);
  QString description = Format(TranslateQELConst("ValidationError"), ParameterCaption(name),
                               LowerValue(value, decimals), band.Text(decimals));
  // What can't be confirmed loses the closing question, and keeps the line break before it.
  if (criterion.ProhibitBreach()) description = description.left(description.lastIndexOf(u'\r'));
  const char* reason = criterion.Type() == tvtKelmaParam ? "ValidationRules" : "ValidationFailure";
  return ParameterValidationWarning(popupParent, {.Reason = TranslateQELConst(reason),
                                                  .Description = description,
                                                  .Urgent = criterion.Urgent(),
                                                  .AllowAbort = allowAbort,
                                                  .ProhibitBreach = criterion.ProhibitBreach(),
                                                  .Transaction = transaction,
                                                  .ParamName = name,
                                                  .ParamValue = value,
                                                  .OrderTypes = criterion.OrderTypes(),
                                                  .SecRow = secRow});
}

TModalResult TValidationManager::ParameterValidationWarning(QObject* popupParent, TValidationWarningInfo info) const {
  bool toAll = false;
  info.Buttons = info.ProhibitBreach ? std::vector{mrClose} : std::vector{mrYes, mrNo};
  if (info.AllowAbort) {
    info.Buttons.push_back(mrAbort);
    info.pDontShowAgain = &toAll;
  }
  TModalResult answer = OnWarning ? OnWarning(popupParent, info) : mrNone;
  if (answer == mrNone) {
    answer = MessageDlg(qobject_cast<QWidget*>(popupParent), info.Reason, mtError, info.Buttons,
                        {.contentText = info.Description, .activeButton = mrNo, .dontShowAgain = info.pDontShowAgain});
  }
  if (answer == mrCancel || answer == mrClose) answer = mrNo;
  if (toAll && answer == mrYes) return mrYesToAll;
  return toAll && answer == mrNo ? mrNoToAll : answer;
}

TModalResult TValidationManager::ValidateTransaction(QObject* popupParent, const QString& name,
                                                     const TVynParams& params, TTransactionValidatorMode mode,
                                                     bool allowAbort) {
  TValidationRun run(*this, popupParent, name, params, allowAbort);
  for (const auto& validator : FindValidator(name)) {
    if (run.Result() == mrYes && validator->Modes.Has(mode)) validator->Validate(run);
  }
  return run.Result();
}

QString TValidationManager::GetPriceValidationParams(const TVynRecord* validationRow, const TVynRecord& secRow) const {
  return TCriterion("PRICE", validationRow, secRow).Text();
}

void TValidationManager::UpdateSecsValidationFlag(TVynRecord* secRow, TVynRecord* validationRow,
                                                  bool validationRowDeleted) {
  if (secRow) {
    validationRow = FindCriteria(secRow->GetDataN("SECBOARD"), secRow->GetDataN("SECCODE"), "PRICE");
  } else if (validationRow && Market() && SameText(validationRow->AsString("PARAMETER"), "PRICE")) {
    secRow = Market()->FindSecurity(validationRow->AsString("SECBOARD"), validationRow->AsString("SECCODE"));
    if (validationRowDeleted) validationRow = nullptr;
  }
  const TVynColumn* column = secRow ? secRow->Table()->Columns().Find("SYS_VALIDATION") : nullptr;
  if (!column) return;

  QString text = GetPriceValidationParams(validationRow, *secRow);
  if (!text.isEmpty()) text.prepend(TranslateQELConst(validationRow ? "ValidationInternal" : "ValidationExternal"));
  if (text == secRow->AsString(column)) return;
  WriteToRow(*secRow, [&] { secRow->SetDataC(column, text.isEmpty() ? Variant(Null) : Variant(text)); });
}

}  // namespace salvent
