#pragma once

#include <QPointer>
#include <QString>

#include "store/VynFwd.h"

namespace salvent {

class TDefaultAccount;
class TdlgBaseTE;
class TfrmTransElemFirm;
class TfrmTransElemTrdAcc;
class TVynParams;

/// Where an order's ACCOUNT comes from. Where orders name clients the user chooses the account in the dialog's
/// trading-account element; elsewhere the element goes, and the account is the default one of the order's firm.
///
/// The firm of the account is chosen in the dialog's firm element, sent as TRDACCFIRMID: the firm that the order is
/// entered for, or one that it clears for.
class TOrderAccount {
public:
  /// Whether the trading interface lets an order name a client.
  static bool ClientCodesInUse(const TdlgBaseTE& dialog);

  /// Before the elements are initialised: frees the account element where it has no use, and says so. The firm element
  /// starts with the user's own firm and those it clears for.
  [[nodiscard]] bool Prepare(TdlgBaseTE& dialog, TfrmTransElemTrdAcc* element, TfrmTransElemFirm* firm);
  /// After they are: follows the default account of the user's firm where the element is gone.
  void Start(TdlgBaseTE& dialog);
  /// The member that the order is entered for has changed to one of `firm`, empty for the user's own: the firm
  /// element offers that firm and those it clears for, and chooses that firm.
  void SetMemberFirm(const QString& firm);
  /// The account follows the firm chosen in the firm element, when `sender` is its combo.
  void FrameChanged(const QObject* sender);
  /// The firm of the account has changed; empty is the user's own.
  void SetFirmID(const QString& firm);
  /// False while the firm's accounts are loading.
  bool Ready() const;
  void GatherParams(TVynParams& params) const;
  /// Completes the account of an order sent with or without a dialog.
  static void BeforeExecute(TVynParams& params);
  /// Names the firm of the parameters' ACCOUNT, where they name none, for the firm element to choose: an order's row
  /// doesn't carry it.
  static void NameAccountFirm(TVynParams& params);

private:
  QPointer<TfrmTransElemTrdAcc> fElement;
  QPointer<TfrmTransElemFirm> fFirm;
  QPointer<TDefaultAccount> fDefault;
  QString fOwnFirm;
};

}  // namespace salvent
