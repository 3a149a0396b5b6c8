#pragma once

#include <QFile>

#include "store/VynData.h"

namespace salvent {

/// Picks the orders that may be dropped when the orders table is full: those that ended without trading, the oldest
/// first. With the switch "logreused" they go to the user's "PurgedOrders.csv".
class TPurgedOrders {
public:
  explicit TPurgedOrders(TVynTable& orders);

  /// Deletes up to `count` orders and returns how many. None goes that should be logged and can't be.
  int Purge(int count);
  /// The file that the purged orders went to; empty while none has been written.
  QString LogFileName() const { return fLog.isOpen() ? fLog.fileName() : QString(); }

private:
  bool OrderCanBePurged(const TVynRecord* row) const;
  bool Log(int count);

  const TVynColumn* cStatus;
  const TVynColumn* cBalance;
  const TVynColumn* cQuantity;
  const TVynColumn* cHidden;
  TVynViewPtr fOrdersToPurge;
  const bool fLogged;
  QFile fLog;
};

}  // namespace salvent
