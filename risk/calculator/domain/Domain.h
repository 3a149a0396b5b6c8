#pragma once

#include <set>
#include <utility>

#include <QString>

#include "risk/calculator/domain/Asset.h"

namespace salvent {

/// Assets, or groups of them, whose long and short risks partly offset each other.
struct TRMGroup {
  double DoubleDiscount() const { return 2 * Discount; }

  QString Group;
  double Discount = 0;  ///< A fraction.
  const TRMGroup* Parent = nullptr;
};

class TRMGroups : public TRMObjectList<QString, TRMGroup> {
public:
  /// Finds or creates the group. The discount is in percent.
  TRMGroup& Add(const QString& name, double discount);
};

/// The offset between two particular assets.
struct TRMProductSpread {
  double DoubleDiscount() const { return 2 * Discount; }

  double Discount = 0;  ///< A fraction.
};

/// By the ordered pair of assets.
class TRMProductSpreads : public TRMObjectList<std::pair<QString, QString>, TRMProductSpread> {
public:
  /// A pair that exists stays as it is.
  void Add(const QString& asset1, const QString& asset2, double discount) {
    fItems.try_emplace({asset1, asset2}, TRMProductSpread{discount});
  }
};

struct TRMBenchmark {
  QString ID;
  QString Asset;
  double Value = 0;
};

class TRMBenchmarks : public TRMObjectList<QString, TRMBenchmark> {
public:
  void Add(const QString& id, const QString& asset, double value) { fItems[id] = {id, asset, value}; }
};

/// A general-collateral pool.
struct TRMPool {
  QString PoolID;
  std::set<QString> Assets;
  bool CollateralForce = false;
  bool ClearingCertificateIssuer = false;
};

class TRMPools : public TRMObjectList<QString, TRMPool> {
public:
  /// Finds or creates the pool.
  TRMPool& Add(const QString& poolId, bool collateralForce, bool clearingCertificateIssuer);
};

/// The exchange's risk parameters, which all calculators of a provider share. It must outlive them.
struct TRMDomain {
  TRMDomain() = default;
  TRMDomain(const TRMDomain&) = delete;

  TRMAssets Assets;
  TRMBenchmarks Benchmarks;
  TRMPools Pools;
  TRMProductSpreads ProductSpreads;
  TRMGroups SpreadGroups;
};

}  // namespace salvent
