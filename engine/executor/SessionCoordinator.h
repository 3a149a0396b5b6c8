#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "store/VynFwd.h"

namespace salvent {

class TQelClient;
class TQelExecutor;

/// Owns all sessions of the application, and applies the rules that span them. The first is the master: the trading
/// session, which leads all others. Any other principal leads only the sessions of its executor.
class TUlmarSessionCoordinator {
public:
  struct TUlmarSession {
    std::unique_ptr<TQelClient> Client;
    TVynStore* Store;
    int Delay = 0;  ///< Ticks of the session timer until it may connect again.
  };

  TUlmarSessionCoordinator();
  ~TUlmarSessionCoordinator();

  TQelClient& Add(std::unique_ptr<TQelClient> client, TVynStore& store);
  /// Makes one group of clients that were added; the first is its principal.
  void AddExecutor(const std::vector<TQelClient*>& clients, TQelClient* master);

  std::vector<TUlmarSession>& Sessions() { return fSessions; }
  std::vector<TQelClient*> Clients() const;
  /// By session id, ignoring case. `Find` gives null where `Get` throws.
  TQelClient* Find(const QString& id) const;
  TQelClient& Get(const QString& id) const;
  TQelClient& Master() const { return *fSessions.at(0).Client; }

  /// When a principal connects, the sessions that it leads start over.
  void Connecting(const TQelClient& client) const;
  /// Tells the sessions that the principal leads to end, and returns whether they all have.
  bool AllSlavesFinished(const TQelClient& client) const;

private:
  std::vector<TQelClient*> LedBy(const TQelClient& principal) const;

  std::vector<std::unique_ptr<TQelExecutor>> fExecutors;
  std::vector<TUlmarSession> fSessions;
};

}  // namespace salvent
