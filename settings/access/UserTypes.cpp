#include "settings/access/UserTypes.h"

#include <array>

#include "settings/Edition.h"

namespace salvent {
namespace {

struct TTypeMask {
  bool All(std::uint32_t mask) const { return (bits & mask) == mask; }
  bool Any(std::uint32_t mask) const { return (bits & mask) != 0; }

  std::uint32_t bits;
};

constexpr std::uint32_t CentralBankFirm = 0x80;

bool IsDerivatives(TVynMarketTypes markets) {
  return markets.HasAny({mktFO, mktCommodity});
}

/// On the deposit market, organisers of auctions carry the central bank's bit too.
bool IsAuctionOwner(TTypeMask firm) {
  return KnownMarketTypes.Has(mktDeposits) && !firm.All(0x1000);
}

TKelmaUserRole DerivativesRole(TTypeMask user) {
  if (user.All(0x4000)) return kurFoSuperUser;
  if (user.All(0x2100)) return kurDavuzi;
  if (user.All(0x40)) return kurFoMarketWatch;
  if (user.All(0x100000)) return kurFoRiskManager;
  if (user.All(0x10000)) return kurFirmManager;
  if (user.All(0x8000)) return kurTrader;
  return user.All(0x200) ? kurInvestor : kurUnknown;
}

TKelmaUserRole ClearingHouseRole(TTypeMask user, TTypeMask firm) {
  const bool centralBankTrader = firm.All(CentralBankFirm) && user.Any(0x08080003);
  if (KnownMarketTypes.Has(mktDeposits) || centralBankTrader) return kurUnknown;
  if (!user.Any(0x3000) || !user.Any(0x10800100)) return user.All(0x800000) ? kurClearingWatch : kurUnknown;
  if ((user.bits & 0x800100) == 0x100) return kurRiskAdmin;
  if ((user.bits & 0x10800000) == 0x10000000) return kurTreasuryAdmin;
  return user.All(0x40) ? kurClearingWatch : kurClearingAdmin;
}

TKelmaUserRole SupervisorRole(TTypeMask user, TTypeMask firm) {
  const std::uint32_t centralBankMask = KnownMarketTypes.Has(mktCurrency) ? 0x4200 : 0x6200;
  if (user.All(centralBankMask) && firm.All(CentralBankFirm))
    return IsAuctionOwner(firm) ? kurAuctionOwner : kurCentralBank;
  if (user.All(0x22C0)) return kurRegBridge;
  if (user.All(0x2240)) return kurRegDavuzi;
  return user.All(0x2000) ? kurFsfrInspector : kurUnknown;
}

TKelmaUserRole TradingRole(TTypeMask user, TTypeMask firm) {
  if (firm.All(0x4)) return kurCustodian;
  if (firm.All(0x20000)) return kurCorporate;
  if (firm.All(0x100)) return kurInvestor;
  if (user.All(0x8000000)) return kurFirmAdmin;
  if (user.All(0x3)) return kurFirmManager;
  return user.All(0x80001) ? kurGroupManager : kurTrader;
}

TKelmaUserRole NonTradingRole(TTypeMask user) {
  if (user.All(0x8)) return kurClearingManager;
  if (user.All(0x4)) return kurClearOperator;
  if (user.All(0x40000)) return kurTechCenter;
  return user.All(0x40) ? kurInvestor : kurUnknown;
}

TFirmKind DerivativesFirmKind(TTypeMask firm) {
  if (firm.bits == 0x800) return fkFoClearingHouse;
  if (firm.All(0x8)) return fkExchange;
  if (firm.All(0x1000)) return fkTechnicalCenter;
  if (firm.All(CentralBankFirm)) return fkCentralBank;
  if (firm.bits == 1) return fkFoWatcher;
  if (!firm.All(0x400)) return fkUnknown;
  if (!firm.All(0x10000000)) return fkFoMember;
  const bool clears = firm.All(0x40000000);
  if (firm.All(0x20000000)) return clears ? fkFoMemberICM : fkFoMemberITM;
  return clears ? fkFoMemberGCM : fkFoMemberGTM;
}

}  // namespace

TKelmaUserRole GetKelmaUserRole(TVynMarketTypes markets, std::uint32_t userType, std::uint32_t firmType) {
  const TTypeMask user{userType};
  const TTypeMask firm{firmType};
  if (IsDerivatives(markets)) return DerivativesRole(user);
  if (user.All(0x801200) || user.All(0x8000)) return kurTechAdmin;
  if (user.All(0x1200)) return kurDavuzi;
  if (const TKelmaUserRole role = ClearingHouseRole(user, firm); role != kurUnknown) return role;
  if (const TKelmaUserRole role = SupervisorRole(user, firm); role != kurUnknown) return role;
  return user.All(0x1) ? TradingRole(user, firm) : NonTradingRole(user);
}

QString KelmaRoleName(TKelmaUserRole role) {
  static constexpr std::array names{"Unknown",      "TechAdmin",    "Davuzi",       "ClearAdmin",  "RiskAdmin",
                                    "TreasurAdmin", "ClearWatch",   "RegBridge",    "RegDavuzi",   "CentralBank",
                                    "FsfrInspect",  "FirmManager",  "GroupManager", "Trader",      "Investor",
                                    "ClearManager", "TechCenter",   "Corporate",    "FirmAdmin",   "Custodian",
                                    "ClearOper",    "AuctionOwner", "SuperUser",    "RiskManager", "MarketWatch"};
  static_assert(names.size() == static_cast<std::size_t>(kurFoMarketWatch) + 1);
  return names[static_cast<std::size_t>(role)];
}

TFirmKind GetFirmKind(TVynMarketTypes markets, std::uint32_t firmType) {
  const TTypeMask firm{firmType};
  if (IsDerivatives(markets)) return DerivativesFirmKind(firm);
  if (firm.All(0x20000)) return fkCorporate;
  if (firm.All(0x8000)) return fkTechnicalCenter;
  if (firm.All(0x100)) return fkInvestor;
  if (firm.All(CentralBankFirm)) return IsAuctionOwner(firm) ? fkAuctionOwner : fkCentralBank;
  if (firm.All(0x8)) return fkExchange;
  if (!firm.All(0x1)) return fkUnknown;
  if (firm.All(0x200)) return fkFinInst;
  return markets.Has(mktAuction) && firm.All(0x2) ? fkAuctionOwner : fkMember;
}

}  // namespace salvent
