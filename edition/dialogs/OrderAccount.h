#pragma once

#include <QPointer>

#include "store/VynFwd.h"

namespace salvent {

class TDefaultAccount;
class TdlgBaseTE;
class TfrmTransElemTrdAcc;
class TVynParams;

/// Where an order's ACCOUNT comes from. Where orders name clients the user chooses the account in the dialog's
/// trading-account element; elsewhere the element goes, and the account is the default one of the order's firm.
class TOrderAccount {
public:
  /// Whether the trading interface lets an order name a client.
  static bool ClientCodesInUse(const TdlgBaseTE& dialog);

  /// Before the elements are initialised: frees the account element where it has no use, and says so.
  [[nodiscard]] bool Prepare(TdlgBaseTE& dialog, TfrmTransElemTrdAcc* element);
  /// After they are: follows the default account of the user's firm where the element is gone.
  void Start(TdlgBaseTE& dialog);
  /// The firm of the order has changed; empty is the user's own.
  void SetFirmID(const QString& firm);
  /// False while the firm's accounts are loading.
  bool Ready() const;
  void GatherParams(TVynParams& params) const;
  /// Completes the account of an order sent with or without a dialog.
  static void BeforeExecute(TVynParams& params);

private:
  QPointer<TfrmTransElemTrdAcc> fElement;
  QPointer<TDefaultAccount> fDefault;
};

}  // namespace salvent
