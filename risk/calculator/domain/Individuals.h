#pragma once

#include <utility>

#include <QString>

#include "risk/calculator/domain/ObjectList.h"

namespace salvent {

/// What one account's terms for one asset change in the common ones.
struct TRMIndividual {
  /// The factor by which risk bands are widened.
  double KProduct() const { return KUser * KExch; }

  QString Account;
  QString Asset;
  double KExch = 1;
  double KUser = 1;
  bool IsCollateral = true;
  bool IsCollateralActive = false;  ///< IsCollateral holds over that of the asset.
  bool ZeroRtL = false;             ///< The price may fall to zero.
  double Spread = 0;                ///< A fraction; TRMIndividuals::Add takes it in percent.
  bool SpreadActive = false;
  double CollateralPercent = -1;  ///< Negative when not given.
};

/// By account and asset.
class TRMIndividuals : public TRMObjectList<std::pair<QString, QString>, TRMIndividual> {
public:
  /// Several rows may speak of one account and asset: of each term, the first that is given holds.
  void Add(TRMIndividual row);

  /// Twice the account's own spread for an asset or a group, when it has one.
  double GetSpreadRatio(const QString& account, const QString& title, double defaultRatio) const;
};

}  // namespace salvent
