#pragma once

#include <optional>

#include "simulator/exchange/model/Decimal.h"

namespace simulator {

class Market;
class Row;

/// The prices between which an order for the security must lie.
struct PriceLimits {
  Decimal lower;
  Decimal upper;
};
/// None for a swap, whose price is a rate, and for a security without a previous price.
std::optional<PriceLimits> PriceMoveLimits(const Row& security);

// Each topic attaches its code to the tables and transactions of the data file of the same name.
void InstallAdmin(Market& market);
void InstallAlgo(Market& market);
void InstallMarket(Market& market);
void InstallMembers(Market& market);
void InstallMessages(Market& market);
void InstallNegdeals(Market& market);
void InstallOrders(Market& market);
void InstallPositions(Market& market);
void InstallReports(Market& market);
void InstallRfs(Market& market);
void InstallWithdrawals(Market& market);

inline constexpr void (*kTopics[])(Market&) = {
    InstallAdmin,  InstallAlgo,      InstallMarket,  InstallMembers, InstallMessages,    InstallNegdeals,
    InstallOrders, InstallPositions, InstallReports, InstallRfs,     InstallWithdrawals,
};

}  // namespace simulator
