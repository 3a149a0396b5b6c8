#pragma once

#include <cstdint>

#include <QString>

#include "store/criteria/MarketType.h"

// What the bit masks that the engine reports at logon say about a user and the user's firm.
namespace salvent {

enum class TKelmaUserRole {
  kurUnknown,
  kurTechAdmin,
  kurDavuzi,
  kurClearingAdmin,
  kurRiskAdmin,
  kurTreasuryAdmin,
  kurClearingWatch,
  kurRegBridge,
  kurRegDavuzi,
  kurCentralBank,
  kurFsfrInspector,
  kurFirmManager,
  kurGroupManager,
  kurTrader,
  kurInvestor,
  kurClearingManager,
  kurTechCenter,
  kurCorporate,
  kurFirmAdmin,
  kurCustodian,
  kurClearOperator,
  kurAuctionOwner,
  kurFoSuperUser,
  kurFoRiskManager,
  kurFoMarketWatch,
};
using enum TKelmaUserRole;

enum class TFirmKind {
  fkUnknown,
  fkTechnicalCenter,
  fkInvestor,
  fkCentralBank,
  fkExchange,
  fkMember,
  fkCorporate,
  fkFinInst,
  fkAuctionOwner,
  fkFoMember,
  fkFoMemberICM,
  fkFoMemberGCM,
  fkFoMemberITM,
  fkFoMemberGTM,
  fkFoWatcher,
  fkFoClearingHouse,
};
using enum TFirmKind;

TKelmaUserRole GetKelmaUserRole(TVynMarketTypes markets, std::uint32_t userType, std::uint32_t firmType);

/// The role's id in the role file.
QString KelmaRoleName(TKelmaUserRole role);

TFirmKind GetFirmKind(TVynMarketTypes markets, std::uint32_t firmType);

}  // namespace salvent
