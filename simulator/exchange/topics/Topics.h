#pragma once

namespace simulator {

class Market;

// Each topic attaches its code to the tables and transactions of the data file of the same name.
void InstallMarket(Market& market);
void InstallMembers(Market& market);
void InstallMessages(Market& market);
void InstallOrders(Market& market);
void InstallPositions(Market& market);
void InstallWithdrawals(Market& market);

inline constexpr void (*kTopics[])(Market&) = {
    InstallMarket, InstallMembers, InstallMessages, InstallOrders, InstallPositions, InstallWithdrawals,
};

}  // namespace simulator
