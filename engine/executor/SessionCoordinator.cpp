#include "engine/executor/SessionCoordinator.h"

#include "engine/executor/QelExecutor.h"
#include "engine/session/QelClient.h"

namespace salvent {

TUlmarSessionCoordinator::TUlmarSessionCoordinator() = default;

/// The later interfaces refer to the earlier ones.
TUlmarSessionCoordinator::~TUlmarSessionCoordinator() {
  while (!fSessions.empty()) fSessions.pop_back();
}

TQelClient& TUlmarSessionCoordinator::Add(std::unique_ptr<TQelClient> client, TVynStore& store) {
  fSessions.push_back({std::move(client), &store});
  return *fSessions.back().Client;
}

void TUlmarSessionCoordinator::AddExecutor(const std::vector<TQelClient*>& clients, TQelClient* master) {
  fExecutors.push_back(std::make_unique<TQelExecutor>(*this, clients, master));
}

std::vector<TQelClient*> TUlmarSessionCoordinator::Clients() const {
  std::vector<TQelClient*> clients;
  for (const TUlmarSession& session : fSessions) clients.push_back(session.Client.get());
  return clients;
}

TQelClient* TUlmarSessionCoordinator::Find(const QString& id) const {
  for (const TUlmarSession& session : fSessions) {
    if (SameText(session.Client->ID(), id)) return session.Client.get();
  }
  return nullptr;
}

TQelClient& TUlmarSessionCoordinator::Get(const QString& id) const {
  TQelClient* client = Find(id);
  if (!client) throw Exception(Format("UlmarSessionCoordinator: session %s is not found", id));
  return *client;
}

void TUlmarSessionCoordinator::Connecting(const TQelClient& client) const {
  if (!client.IsPrincipal()) return;
  for (TQelClient* led : LedBy(client)) {
    led->ResetErrors(client.IsMaster());
    if (led->Market()) led->Market()->Reset();
  }
}

bool TUlmarSessionCoordinator::AllSlavesFinished(const TQelClient& client) const {
  bool finished = true;
  for (TQelClient* slave : LedBy(client)) {
    if (slave == &client || (!slave->ConnectAttempted() && slave->State() == kcsDisconnected)) continue;
    finished = false;
    if (slave->State() == kcsConnected && !slave->GoOffline()) slave->Disconnect(false);
  }
  return finished;
}

std::vector<TQelClient*> TUlmarSessionCoordinator::LedBy(const TQelClient& principal) const {
  return principal.IsMaster() ? Clients() : principal.Executor().Clients();
}

}  // namespace salvent
