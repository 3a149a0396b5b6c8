#include "ui/transactions/validation/Criterion.h"

#include <algorithm>
#include <array>

#include "engine/QELConsts.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "store/tables/VynTable.h"
#include "ui/transactions/validation/ValueText.h"

namespace salvent {
namespace {

constexpr std::array sValidationTypes{"KELMAPARAM",  "WAPRICE", "PREVWAPRICE", "LAST", "MKTPRICE", "VALUE",
                                      "EXCHANGEVAL", "RANGE",   "MIN",         "MAX",  "BIDOFFER"};

/// The columns of the securities table that differ between markets.
struct TMarketColumns {
  const char* waPrice = "";
  const char* prevWaPrice = "";
  const char* exchangePercent = "";
};

TMarketColumns MarketColumns() {
  switch (GetFirstMarket(SupportedMarketTypes)) {
    case mktAnything:
    case mktNone: return {};
    case mktFO:
    case mktCommodity: return {"SETTLEPRICE", "PREVSETTLEPRICE", "PRICEMVTLIMIT"};
    case mktAuction: return {"WAPRICE", "PREVWAPRICE"};
    case mktClearing: return {"SETTLEPRICE", "PREVSETTLEPRICE", "PRICEMOVEMENT"};
    default: return {"WAPRICE", "PREVWAPRICE", "WARNPRICEPCT"};
  }
}

/// The first value that the row has in these columns, which needn't exist; otherwise Null.
Variant ValueOf(const TVynRecord& row, std::initializer_list<const char*> columns) {
  for (const char* name : columns) {
    const TVynColumn* column = row.Table()->Columns().Find(name);
    if (column && !row.GetIsNullC(column)) return row.GetDataC(column);
  }
  return Null;
}

std::optional<TFixed> ToBound(const Variant& value) {
  return value.IsNull() ? std::nullopt : std::optional(value.ToFixed());
}

TValidationType TypeWithoutOwnRow(const QString& parameter) {
  const bool exchangeChecks = !SupportedMarketTypes.HasAny({mktFO, mktCommodity, mktAuction});
  return exchangeChecks && SameText(parameter, "PRICE") ? tvtKelmaParam : tvtNoCheck;
}

}  // namespace

TValidationType ValidationTypeOf(const QString& name) {
  const auto found = std::ranges::find_if(sValidationTypes, [&](const char* type) { return SameText(name, type); });
  return static_cast<TValidationType>(found - sValidationTypes.begin());
}

QString TValidationBand::Text(int decimals) const {
  if (!Known || (!Min && !Max)) return TranslateQELConst("ValidationBadRange");
  if (!Min) return Format(TranslateQELConst("ValidationMax"), LowerValue(*Max, decimals));
  if (!Max) return Format(TranslateQELConst("ValidationMin"), UpperValue(*Min, decimals));
  return Format(TranslateQELConst("ValidationRange"), UpperValue(*Min, decimals), LowerValue(*Max, decimals));
}

TCriterion::TCriterion(const QString& parameter, const TVynRecord* ownRow, const TVynRecord& secRow)
    : fOwnRow(ownRow),
      fSecRow(secRow),
      fType(ownRow ? ValidationTypeOf(ownRow->AsString("VALIDATION")) : TypeWithoutOwnRow(parameter)) {}

QChar TCriterion::OwnFlag(const char* column, QChar fallback) const {
  const QChar flag = fOwnRow ? fOwnRow->AsChar(column, fallback) : fallback;
  return flag.isNull() ? fallback : flag;
}

TValidationType TCriterion::ReferenceType() const {
  if (fType != tvtKelmaParam) return fType;
  switch (fSecRow.AsChar("WARNPRICETYPE", QChar()).unicode()) {
    case u'C': return tvtWaPrice;
    case u'D': return tvtExchangeValue;
    case u'P': return tvtPrevWaPrice;
    default: return tvtNoCheck;
  }
}

Variant TCriterion::Reference(const Variant& bestQuote) const {
  const bool exchange = fType == tvtKelmaParam;
  const TMarketColumns market = MarketColumns();
  switch (ReferenceType()) {
    case tvtWaPrice:
      return exchange ? ValueOf(fSecRow, {"WAPRICE"}) : ValueOf(fSecRow, {market.waPrice, market.prevWaPrice});
    case tvtPrevWaPrice: return ValueOf(fSecRow, {exchange ? "PREVWAPRICE" : market.prevWaPrice});
    case tvtLast: return ValueOf(fSecRow, {"LAST", "PREVPRICE"});
    case tvtMktPrice: return ValueOf(fSecRow, {"MARKETPRICE"});
    case tvtValue: return ValueOf(*fOwnRow, {"VALUE"});
    case tvtExchangeValue: return ValueOf(fSecRow, {"WARNPRICE"});
    default: return bestQuote;
  }
}

Variant TCriterion::Percent() const {
  return fType == tvtKelmaParam ? ValueOf(fSecRow, {MarketColumns().exchangePercent}) : ValueOf(*fOwnRow, {"PERCENT"});
}

TValidationBand TCriterion::Band(const Variant& bestQuote) const {
  if (ReferenceType() == tvtNoCheck) return {};
  if (fType == tvtRange || fType == tvtMin || fType == tvtMax) {
    TValidationBand band;
    if (fType != tvtMax) band.Min = ToBound(ValueOf(*fOwnRow, {"MINIMUM"}));
    if (fType != tvtMin) band.Max = ToBound(ValueOf(*fOwnRow, {"MAXIMUM"}));
    band.Known = (fType == tvtMax || band.Min) && (fType == tvtMin || band.Max);
    return band;
  }
  const auto reference = ToBound(Reference(bestQuote));
  const auto percent = ToBound(Percent());
  if (!reference || !percent) return {.Known = false};
  const int decimals = fSecRow.Decimals() >= 0 ? fSecRow.Decimals() : std::max<int>(reference->Scale, 0);
  const TFixed delta = FixedAbs(FixedDivide(FixedCompact(*percent) * *reference, 100, decimals, rmDown));
  return {.Min = *reference - delta, .Max = *reference + delta};
}

QString TCriterion::Text() const {
  const auto around = [this](const QString& reference) {
    const auto percent = ToBound(Percent());
    return percent ? reference + Format(" ± %s%%", FormatValue(*percent, 2)) : TranslateQELConst("ValidationBadRange");
  };
  switch (ReferenceType()) {
    case tvtWaPrice: return around(TranslateQELConst("ValidationWA"));
    case tvtPrevWaPrice: return around(TranslateQELConst("ValidationPrevWA"));
    case tvtLast: return around(TranslateQELConst("ValidationLast"));
    case tvtMktPrice: return around(TranslateQELConst("ValidationMarket"));
    case tvtBidOffer: return around(TranslateQELConst("ValidationBidOffer"));
    case tvtValue:
    case tvtExchangeValue:
      if (const auto value = ToBound(Reference(Null))) {
        return around(Format(TranslateQELConst("ValidationValue"), FormatValue(*value, fSecRow.Decimals())));
      }
      return TranslateQELConst("ValidationBadRange");
    case tvtNoCheck: return fOwnRow ? TranslateQELConst("ValidationNoCheck") : QString();
    default: return Band().Text(fSecRow.Decimals());
  }
}

}  // namespace salvent
