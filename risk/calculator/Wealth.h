#pragma once

#include <array>
#include <compare>
#include <map>
#include <utility>

#include <QString>

#include "platform/FlagSet.h"

namespace salvent {

struct TRMDomain;

enum class TCollateralType { wctRegular, wctTransfer, wctIncome, wctProfile };
using enum TCollateralType;
using TCollateralTypes = FlagSet<TCollateralType>;
inline constexpr auto AllCollateralTypes = TCollateralTypes::Range(wctRegular, wctProfile);

/// Which of a firm's holdings a calculation takes into account.
struct TRMHandlingParams {
  /// The kinds of collateral that count.
  TCollateralTypes CollateralTypes() const;

  bool IgnoreCollateral = false;
  bool SkipRiskTransfer = false;
  bool SkipIncomeTransfer = false;
  bool SkipProfileTransfer = false;
  bool MakeT0Collateral = false;  ///< What settles today counts as collateral.
  int DealsSinceDate = 0;         ///< The smallest settlement shift that counts.
  bool IgnoreOrders = false;      ///< For whoever feeds the open orders.
};
inline constexpr TRMHandlingParams DefaultHandlingParams;

/// What a firm holds on one bank account, as the engine reports it: collateral, and units that are due to settle.
class TRMWealth {
public:
  struct TEntryKey {
    auto operator<=>(const TEntryKey&) const = default;

    int Shift;
    char16_t PosType;
  };

  struct TAsset {
    double TotalDeposit(TCollateralTypes types) const;

    /// The units that settle in that many days or later; for the limit, without those held as stock.
    double TotalCurrent(int since, bool asForUTL) const;

    std::array<double, AllCollateralTypes.Count()> Deposit{};  ///< Both by TCollateralType.
    std::array<double, AllCollateralTypes.Count()> Planned{};
    std::map<TEntryKey, double> Entries;
  };

  /// By asset code.
  using TAccount = std::map<QString, TAsset>;

  struct TT0Position {
    double SettleBal = 0;
    double Planned = 0;
  };

  TRMWealth(QString firmId, QString number) : FirmID(std::move(firmId)), Number(std::move(number)) {}

  // Amounts of 0 create nothing.
  void AddDeposit(const QString& account, const QString& asset, double units, double planned, TCollateralType type);
  void AlterCurrent(const QString& account, const QString& asset, int shift, double units, QChar posType);

  const std::map<QString, TAccount>& Accounts() const { return fAccounts; }

  /// Empty for an unknown account.
  const TAccount& GetAccount(const QString& account) const;

  /// The planned collateral, and the balance once today's obligations have settled.
  TT0Position GetT0Position(const QString& account, const QString& asset, const TRMHandlingParams& params,
                            const TRMDomain& domain) const;

  /// The net holding of each asset over all accounts.
  std::map<QString, double> CollectNetto() const;

  const QString FirmID;
  const QString Number;

private:
  std::map<QString, TAccount> fAccounts;
};

}  // namespace salvent
