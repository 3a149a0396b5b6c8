#pragma once

#include <vector>

#include <QString>

#include "foundation/broadcast/Broadcast.h"

namespace salvent {

class TBroadcastBus;

/// Hears the application's life-cycle events. A listener leaves its bus when it is destroyed.
class IBroadcastListener {
public:
  IBroadcastListener() = default;
  virtual ~IBroadcastListener();
  Q_DISABLE_COPY_MOVE(IBroadcastListener)

  virtual void HandleBroadcast(TBroadcast& broadcast) = 0;
  /// Names the listener in error messages.
  virtual QString ListenerInfo() const = 0;

private:
  friend class TBroadcastBus;
  std::vector<TBroadcastBus*> fBuses;
};

/// What a module needs in order to join or leave the bus.
class IBroadcastManager {
public:
  virtual ~IBroadcastManager() = default;

  virtual void RegisterListener(IBroadcastListener& listener) = 0;
  virtual void WithdrawListener(IBroadcastListener& listener) = 0;
};

/// Delivers broadcasts to its listeners in the order of their registration, on the main thread.
/// Its last broadcast, sent when it is destroyed, is `irFormDestroy`.
class TBroadcastBus : public IBroadcastManager {
public:
  TBroadcastBus() = default;
  ~TBroadcastBus() override;
  Q_DISABLE_COPY_MOVE(TBroadcastBus)

  void RegisterListener(IBroadcastListener& listener) final;
  void WithdrawListener(IBroadcastListener& listener) final;

  /// A listener that throws is reported to the user and withdrawn; the others still hear the broadcast.
  void Broadcast(TBroadcast& broadcast);
  void Broadcast(TBroadcast&& broadcast) { Broadcast(broadcast); }
  void Broadcast(TBroadcastingReason reason) { Broadcast(TBroadcast(reason)); }

protected:
  virtual void ListenerRegistered(IBroadcastListener&) {}
  /// The listener may be in its destructor: only its address is of use.
  virtual void ListenerWithdrawn(const IBroadcastListener*) {}

private:
  /// The serial number tells a listener from a later one at the same address.
  struct TEntry {
    IBroadcastListener* listener;
    quint64 serial;
    bool operator==(const TEntry&) const = default;
  };

  bool IsRegistered(const TEntry& entry) const;

  std::vector<TEntry> fListeners;
  quint64 fNextSerial = 0;
};

}  // namespace salvent
