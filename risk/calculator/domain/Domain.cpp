#include "risk/calculator/domain/Domain.h"

namespace salvent {

TRMGroup& TRMGroups::Add(const QString& name, double discount) {
  TRMGroup& group = fItems.try_emplace(name, TRMGroup{name}).first->second;
  group.Discount = discount * 0.01;
  return group;
}

TRMPool& TRMPools::Add(const QString& poolId, bool collateralForce, bool clearingCertificateIssuer) {
  TRMPool& pool = fItems.try_emplace(poolId, TRMPool{poolId}).first->second;
  pool.CollateralForce = collateralForce;
  pool.ClearingCertificateIssuer = clearingCertificateIssuer;
  return pool;
}

}  // namespace salvent
