#pragma once

#include "simulator/exchange/Exchange.h"
#include "simulator/exchange/serving/SystemFront.h"
#include "simulator/gateway/Gateway.h"

namespace simulator {

/// A practice user of simulator/data/members.txt.
struct PracticeUser {
  const char* id;
  const char* password;
  const char* firm;
  /// The firm's default trading account.
  const char* account;
};

inline constexpr PracticeUser kTrader{"TRADER", "trader", "NRTH00100000", "NRTH001CURR0"};
inline constexpr PracticeUser kManager{"MANAGER", "manager", "NRTH00100000", "NRTH001CURR0"};
inline constexpr PracticeUser kFirmAdmin{"FIRMADMIN", "admin", "NRTH00100000", "NRTH001CURR0"};
/// A trader of another firm.
inline constexpr PracticeUser kRival{"RIVAL", "rival", "HRBR00200000", "HRBR002CURR0"};
/// A trader of the firm that Harbour Brokers clears for.
inline constexpr PracticeUser kTrustee{"TRUSTEE", "trustee", "LRCH00300000", "LRCH003CURR0"};
inline constexpr PracticeUser kOperator{"OPERATOR", "operator", "EXCH00000000", ""};
/// The clearing centre's administrator.
inline constexpr PracticeUser kClearer{"CLEARER", "clearer", "KLZ000100000", "KLZ0001CURR0"};
/// The clearing centre's treasury administrator, who may have an order or a deal skip the limits of its account.
inline constexpr PracticeUser kTreasurer{"TREASURER", "treasurer", "KLZ000100000", "KLZ0001CURR0"};
/// A sponsored client of the practice trader's firm, who trades under the practice trader within his restrictions.
inline constexpr PracticeUser kClient1{"CLIENT1", "client1", "NRTH00100000", "NRTH001CURR0"};

/// The exchange with a gateway for each of its systems. `Simulator simulator;` gives a test a still market with full
/// books, on free ports.
class Simulator : public Exchange {
public:
  /// The gateways take the same options, but for the port.
  explicit Simulator(ExchangeOptions options = {}, const GatewayOptions& gateways = {}, uint16_t clearingPort = 0,
                     uint16_t rfsPort = 0, uint16_t algoPort = 0);

  Gateway& Trading() { return trading_; }
  Gateway& Clearing() { return clearing_; }
  /// The request-for-stream system.
  Gateway& Rfs() { return rfs_; }
  /// The algorithmic trading system.
  Gateway& Algo() { return algo_; }

private:
  SystemFront tradingFront_{*this, System::Trading};
  SystemFront clearingFront_{*this, System::Clearing};
  SystemFront rfsFront_{*this, System::Rfs};
  SystemFront algoFront_{*this, System::Algo};
  Gateway trading_;
  Gateway clearing_;
  Gateway rfs_;
  Gateway algo_;
};

}  // namespace simulator
