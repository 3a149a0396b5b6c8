#pragma once

#include <atomic>
#include <condition_variable>
#include <list>
#include <map>
#include <memory>
#include <mutex>

#include "simulator/gateway/Gateway.h"
#include "simulator/gateway/wire/Codec.h"

namespace simulator {

/// What the gateway remembers of a client from one of its links to the next.
struct Client {
  /// Held while a transaction runs, so that one resent on a new link waits for the first one's reply.
  std::mutex lock;
  /// Bridge mode: the last transaction.
  std::optional<int32_t> lastSequence;
  WireReply lastReply;
  /// Classic mode: the opened tables by handle.
  std::map<int32_t, Cursor> tables;
};

/// What the links of a gateway share with each other and with the test that steers it.
class GatewayState {
public:
  /// What is to become of a request that has just arrived.
  struct Admission {
    Fault fault;
    /// How often the gateway had been resumed by then.
    int resumptions = 0;
  };

  GatewayState(ITradingSystem& tradingSystem, GatewayOptions gatewayOptions);

  ITradingSystem& system;
  const GatewayOptions options;
  std::atomic<uint32_t> loggedOn = 0;
  /// Links cut after a relogon and before the reply to the request that followed it went out whole.
  std::atomic<int> brokenResends = 0;

  std::string ServerId() const;
  void BecomeAnotherServer();
  /// Creates the client when it is new.
  std::shared_ptr<Client> ClientOf(const std::string& key);
  bool Knows(const std::string& key) const;
  void Forget(const std::string& key);

  void Inject(Fault fault);
  void ClearFaults();
  Admission Admit(const ReceivedRequest& request);
  void Stall(const Admission& admission);
  void Resume();
  /// Ends all stalls, present and future.
  void Close();

  int Count(Request type) const;
  bool WaitFor(Request type, int count, std::chrono::milliseconds timeout) const;
  std::vector<ReceivedRequest> Requests() const;

private:
  int CountLocked(Request type) const;

  mutable std::mutex lock_;
  mutable std::condition_variable changed_;
  std::string serverId_;
  std::map<std::string, std::shared_ptr<Client>> clients_;
  std::list<Fault> faults_;
  int resumptions_ = 0;
  bool closed_ = false;
  std::map<Request, int> counts_;
  std::vector<ReceivedRequest> requests_;
};

}  // namespace simulator
