#include "ui/transactions/framework/BaseTransElem.h"

#include <algorithm>

#include "engine/model/KelmaIface.h"
#include "engine/tables/OrderMethods.h"
#include "engine/tables/SecuritiesTable.h"
#include "foundation/utils/MoneyFormat.h"
#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"

namespace salvent {

TdlgBaseTE* TfrmBaseTransElem::Dialog() const {
  if (auto* dialog = qobject_cast<TdlgBaseTE*>(TfrmBaseTransaction::Dialog())) return dialog;
  throw EInvalidOperation("Invalid class typecast");
}

void TfrmBaseTransElem::BoardChanged(TVynRecord*) {
  if (ValueSet) ValueSetChanged(TdlgBaseTE::ValueSetsUsed(), TValueSetTypes::Range(vstSecs, vstCpTrdAccs));
}

void TfrmBaseTransElem::ValueSetChanged(bool used, TValueSetTypes types) {
  if (!ValueSet || !types.Has(ValueSet->Id())) return;
  const bool restricted = used && (Enabled() || Settings().Datasets().ReadOnly());
  fRestrictingBoard = restricted ? std::optional(Dialog()->CurrentBoard()) : std::nullopt;
}

TValueList* TfrmBaseTransElem::ValueList() const {
  return ValueSet && fRestrictingBoard ? ValueSet->Values().GetList(*fRestrictingBoard) : nullptr;
}

bool TfrmBaseTransElem::ValueSetFilter(const TVynRecord* row) {
  const TValueList* list = ValueList();
  return !list || list->Contains(row->AsString(ValueSetColumn));
}

TPricePrecision TfrmBaseTransElem::GetPrecision(const TVynRecord* secRow) const {
  if (!secRow) return {};
  const TKelmaIface& market = *Dialog()->Market();
  const TSecuritiesTable& securities = *market.SecuritiesTable;
  const bool official = NeedOfficialMinStep();
  const int decimals = securities.Decimals(secRow);
  const bool pricesAreRates = HasOrderMethod(market.GetBoardOrderMethods(secRow), {RepoOrderMethodBit, 21, 36});
  return {.Precision = pricesAreRates ? securities.MinStepDecimals(secRow, official) : decimals,
          .Decimals = decimals,
          .MinStep = securities.MinStep(secRow, official)};
}

QString TfrmBaseTransElem::FormatPrices(const TVynRecord* secRow, std::span<const double> prices) const {
  if (prices.empty()) return {};
  const int precision = GetPrecision(secRow).Precision;
  const QString first = FormatDouble(prices[0], precision);
  if (prices.size() == 1) return first;
  const double bound = std::max(prices[1], 0.0);
  const QString second = FormatDouble(bound, precision);
  return prices[0] > bound ? second + " - " + first : first + " - " + second;
}

}  // namespace salvent
