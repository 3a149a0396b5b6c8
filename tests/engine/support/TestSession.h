#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QObject>

#include "engine/UlmarManager.h"
#include "settings/valuesets/ValueSets.h"
#include "simulator/exchange/Simulator.h"
#include "tests/settings/support/ScopedSettings.h"

namespace salvent {

/// Runs the event loop until the condition holds; false when that takes too long.
[[nodiscard]] bool RunUntil(const std::function<bool()>& condition);

/// What a logon to the simulator needs. The library neither sets the clock nor writes a log.
QStringList SimulatorConnectParams(simulator::Simulator& market, const simulator::PracticeUser& user);

struct TSessionOptions {
  simulator::PracticeUser user = simulator::kTrader;
  simulator::ExchangeOptions exchange = {};
  simulator::GatewayOptions gateways = {};
  bool clearing = false;  ///< Connects the clearing session too.
  bool logOn = true;
};

/// `TestSession session;` is a trader who is logged on to a still market of his own through the real client library,
/// with fresh settings, every board chosen, and SECURITIES loaded. Tables are refreshed five times a second. The
/// market opens at noon of a working Monday whatever the hour or date the test runs at, unless `exchange.start` says
/// otherwise.
/// The helpers throw when they fail, or wait in vain.
class TestSession : public QObject {
public:
  explicit TestSession(TSessionOptions options = {});
  ~TestSession() override;

  TUlmarManager& Manager() const { return *fManager; }
  TUlmarManager* operator->() const { return fManager.get(); }

  /// Only connects, with `Params`, and returns the job whether it has succeeded or not.
  TKelmaJobPtr Connect(bool useCache = false);
  /// Connects and loads what the main window would.
  void LogOn(bool useCache = false);
  void ConnectClearing();
  void LogOff();
  /// Ends the sessions as the end of the program would.
  void DestroyManager() { fManager.reset(); }

  /// Loads a table and keeps it refreshed.
  TVynTable& Open(const QString& table, TParamsRef params = {});
  /// These two wait for the job and return it, whether it has succeeded or not.
  std::shared_ptr<TKelmaLoadTableJob> Load(const QString& table, TParamsRef params = {},
                                           TTableLoadType loadType = tltLoad);
  std::shared_ptr<TKelmaExecuteJob> Execute(const QString& transaction, TParamsRef params,
                                            TKelmaJobFlags flags = kjfEmergentRefresh);
  /// The parameters of the user's limit order on the main board.
  TVynParams Order(const QString& buySell, double price, int lots, const QString& secCode = "USDRUB_TOM") const;
  /// The row of SECURITIES.
  TVynRecord* Security(const QString& secCode = "USDRUB_TOM", const QString& board = "DVNQ") const;

  const simulator::PracticeUser User;
  ScopedSettings TestSettings;
  simulator::Simulator Simulator;
  TVynStore Store{"TE"};
  TValueSets ValueSets;
  QStringList Params;
  /// The finished jobs of the principal session that had no completion of their own, refreshes aside.
  std::vector<TKelmaJobPtr> Jobs;

private:
  TKelmaJobPtr Await(const std::function<void(TKelmaJobDoneEvent)>& request);
  TKelmaJobPtr AwaitUnclaimed(TKelmaJobType type, const std::function<void()>& request);
  void ChooseAllBoards();

  std::unique_ptr<TUlmarManager> fManager;
};

}  // namespace salvent
