#include "risk/calculator/domain/Individuals.h"

namespace salvent {

void TRMIndividuals::Add(TRMIndividual row) {
  row.Spread *= 0.01;
  TRMIndividual& item = fItems.try_emplace({row.Account, row.Asset}, row).first->second;
  if (item.KExch == 1 && item.KUser == 1) {
    item.KExch = row.KExch;
    item.KUser = row.KUser;
  }
  if (!item.IsCollateralActive) {
    item.IsCollateral = row.IsCollateral;
    item.IsCollateralActive = row.IsCollateralActive;
  }
  if (!item.SpreadActive) {
    item.Spread = row.Spread;
    item.SpreadActive = row.SpreadActive;
  }
  item.ZeroRtL |= row.ZeroRtL;
  if (item.CollateralPercent < 0) item.CollateralPercent = row.CollateralPercent;
}

double TRMIndividuals::GetSpreadRatio(const QString& account, const QString& title, double defaultRatio) const {
  const TRMIndividual* own = Find({account, title});
  return own && own->SpreadActive ? 2 * own->Spread : defaultRatio;
}

}  // namespace salvent
