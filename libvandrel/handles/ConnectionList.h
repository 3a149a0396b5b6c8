#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libvandrel/connection/Connection.h"
#include "libvandrel/handles/TransactionResult.h"

namespace vandrel {

enum class TLockType {
  lockNone,        ///< Always granted.
  lockShared,      ///< Always granted; keeps a disconnect off.
  lockExclusive,   ///< Granted to one call at a time; keeps a disconnect off.
  lockDisconnect,  ///< Granted when no call holds the connection; ends the handle.
};

/// A connection with the memory that calls on it have handed out, and the counters of the calls that hold it.
struct TConnectionItem {
  TConnection Connection;

  TTransactionResult TransResult;
  std::string SnapshotBuffer;
  TCookieList SnapshotCookie;
  std::vector<TQELSnapTable> SnapshotTables;  ///< Points into SnapshotCookie.
  TConnCertInfo MyCert;
  TConnCertInfo ServerCert;

  std::atomic<int> SharedLock = 0;
  std::atomic<int> ExclusiveLock = 0;
};

/// One call's hold on a connection. It keeps the connection alive even when the lock was refused.
class TLease {
public:
  TLease(std::shared_ptr<TConnectionItem> item, TQELResult state, std::atomic<int>* lock = nullptr);
  TLease(const TLease&) = delete;
  TLease& operator=(const TLease&) = delete;
  ~TLease();

  /// Null for QEL_INVALIDCONNECT. With QEL_BUSY only the connection's log and texts may be used.
  const std::shared_ptr<TConnectionItem> Item;

  /// QEL_INVALIDCONNECT, QEL_BUSY, or the state of the connection.
  const TQELResult State;

private:
  std::atomic<int>* fLock;
};

/// The open connections by handle. No call waits for another: a conflict is reported at once.
class TConnectionList {
public:
  /// Handles begin at the offset.
  explicit TConnectionList(int offset) : fOffset(offset) {}
  ~TConnectionList();

  /// Takes the lowest free handle.
  int Add(std::shared_ptr<TConnectionItem> item);
  TLease Acquire(int handle, TLockType lockType);

  /// The calling thread's own list, for a connect that has failed.
  TTransactionResult& AllocTransactionResult();

private:
  const int fOffset;
  std::mutex fGuard;
  std::vector<std::shared_ptr<TConnectionItem>> fList;

  /// Not thread_local: a destructor pending in some thread would keep the library from unloading.
  std::map<std::thread::id, TTransactionResult> fTmpReplies;
};

}  // namespace vandrel
