#include "libvandrel/handles/ConnectionList.h"

#include <algorithm>
#include <utility>

namespace vandrel {

TLease::TLease(std::shared_ptr<TConnectionItem> item, TQELResult state, std::atomic<int>* lock)
    : Item(std::move(item)), State(state), fLock(lock) {
  if (fLock) ++*fLock;
}

TLease::~TLease() {
  if (fLock) --*fLock;
}

TConnectionList::~TConnectionList() {
  const std::lock_guard lock(fGuard);
  for (; !fList.empty(); fList.pop_back()) {
    if (fList.back()) fList.back()->Connection.SetProcessDetach();
  }
}

int TConnectionList::Add(std::shared_ptr<TConnectionItem> item) {
  const std::lock_guard lock(fGuard);
  const auto slot = std::find(fList.begin(), fList.end(), nullptr) - fList.begin();
  if (slot == std::ssize(fList)) fList.emplace_back();
  fList[slot] = std::move(item);
  return fOffset + static_cast<int>(slot);
}

TLease TConnectionList::Acquire(int handle, TLockType lockType) {
  using enum TLockType;
  const int64_t slot = int64_t{handle} - fOffset;
  const std::lock_guard lock(fGuard);
  if (slot < 0 || slot >= std::ssize(fList) || !fList[slot]) return {nullptr, QEL_INVALIDCONNECT};

  TConnectionItem& item = *fList[slot];
  const bool busy = (lockType == lockExclusive && item.ExclusiveLock > 0) ||
                    (lockType == lockDisconnect && (item.ExclusiveLock > 0 || item.SharedLock > 0));
  if (busy) return {fList[slot], QEL_BUSY};

  const TQELResult state = item.Connection.ConnectionState();
  if (lockType == lockDisconnect) return {std::move(fList[slot]), state};
  if (lockType == lockNone) return {fList[slot], state};
  return {fList[slot], state, lockType == lockShared ? &item.SharedLock : &item.ExclusiveLock};
}

TTransactionResult& TConnectionList::AllocTransactionResult() {
  const std::lock_guard lock(fGuard);
  return fTmpReplies[std::this_thread::get_id()];
}

}  // namespace vandrel
