#pragma once

#include <map>
#include <memory>

#include "settings/valuesets/ValueSets.h"
#include "simulator/exchange/Simulator.h"
#include "tests/engine/support/TestInterface.h"

namespace salvent {

/// The simulated exchange's interface under the shipped overlays, in the store "TE", fed by plain calls: no library,
/// no network, no thread. It starts with the reference tables and the securities, and with every board chosen.
/// The test needs `ScopedSettings`.
class PracticeInterface : public TestHost {
public:
  explicit PracticeInterface(simulator::ExchangeOptions options = {}, TValueSets* valueSets = nullptr,
                             const simulator::PracticeUser& user = simulator::kTrader);

  /// Opens the table, or refreshes it when it was loaded before with these parameters.
  TVynTable* Load(const QString& table, const TVynParams* params = nullptr);
  /// Sends a transaction and returns its reply. Throws `simulator::Refusal`.
  QString Execute(const QString& transaction, const TVynParams& params);
  TVynRecord* Security(const QString& code, const QString& board = "DVNQ") const {
    return Iface.FindSecurity(board, code);
  }

  simulator::Exchange Exchange;

private:
  struct TOpening {
    simulator::Cursor Cursor;
    std::int64_t Handle;
  };

  simulator::SystemFront fFront{Exchange, simulator::System::Trading};
  std::unique_ptr<simulator::ISession> fSession;
  std::map<QString, TOpening> fOpenings;
};

}  // namespace salvent
