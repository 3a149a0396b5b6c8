#pragma once

#include <memory>

#include <QPointer>

#include "platform/DateTime.h"

class QWidget;

namespace salvent {

class TUlmarManager;
class TVynParams;

/// Warns of an order for a security whose lot size has changed since the program was installed, until the user has
/// confirmed that change for good. The confirmations are kept in SYS_LOTSIZEHIST.
class TLotSizeHistory {
public:
  TLotSizeHistory();
  ~TLotSizeHistory();

  /// Starts over with the manager's main store.
  void Reset(TUlmarManager& manager);
  /// Whether the order may go on.
  bool CheckLotSize(QWidget* popupParent, const TVynParams& params);

  /// Changes before this day aren't asked about. It starts as the date of the program's file, or 0.
  TDateTime InstallDate;

private:
  struct TTables;

  /// Null when the interface lacks what the check needs.
  std::shared_ptr<TTables> Tables();

  QPointer<TUlmarManager> fManager;
  std::shared_ptr<TTables> fTables;
};

TLotSizeHistory& LotSizeHistory();

}  // namespace salvent
