#include "foundation/broadcast/BroadcastBus.h"

#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace salvent {

IBroadcastListener::~IBroadcastListener() {
  while (!fBuses.empty()) fBuses.back()->WithdrawListener(*this);
}

TBroadcastBus::~TBroadcastBus() {
  Broadcast(irFormDestroy);
  for (const TEntry& entry : fListeners) std::erase(entry.listener->fBuses, this);
}

void TBroadcastBus::RegisterListener(IBroadcastListener& listener) {
  if (std::ranges::count(listener.fBuses, this) > 0) return;
  fListeners.push_back({&listener, fNextSerial++});
  listener.fBuses.push_back(this);
  ListenerRegistered(listener);
}

void TBroadcastBus::WithdrawListener(IBroadcastListener& listener) {
  if (std::erase(listener.fBuses, this) == 0) return;
  std::erase_if(fListeners, [&](const TEntry& entry) { return entry.listener == &listener; });
  ListenerWithdrawn(&listener);
}

void TBroadcastBus::Broadcast(TBroadcast& broadcast) {
  std::vector<TEntry> failed;
  // Walks a copy, since a handler may register, withdraw or destroy listeners.
  for (const TEntry& entry : std::vector(fListeners)) {
    if (!IsRegistered(entry)) continue;
    try {
      entry.listener->HandleBroadcast(broadcast);
    } catch (const std::exception& error) {
      const QString info = IsRegistered(entry) ? entry.listener->ListenerInfo() : QString();
      failed.push_back(entry);
      HandleException(Exception(Format("%s(%s): %s", info, ReasonName(broadcast.Reason()), ExceptionMessage(error))));
    }
  }
  for (const TEntry& entry : failed) {
    if (IsRegistered(entry)) WithdrawListener(*entry.listener);
  }
}

bool TBroadcastBus::IsRegistered(const TEntry& entry) const {
  return std::ranges::find(fListeners, entry) != fListeners.end();
}

}  // namespace salvent
