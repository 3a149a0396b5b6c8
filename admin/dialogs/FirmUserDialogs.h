#pragma once

#include <QCheckBox>

#include "admin/dialogs/SuspUnsuspDialogs.h"
#include "admin/frames/TransElemIdFrame.h"
#include "ui/shell/passwords/UserPwdDialog.h"

// What a firm's administrator does for the firm's users.
namespace salvent {

/// A firm's administrator sets the password of one of the firm's users, and the dialog closes.
class TdlgSetUserPassword : public TdlgUserPwd {
  Q_OBJECT

public:
  explicit TdlgSetUserPassword(const TTransDialogArgs& args) : TdlgUserPwd(args) {}

  static QString DefaultTransName() { return "SET_USER_PASSWORD"; }

protected:
  void FormCreate() override;
};

/// Suspends or unsuspends one user's trading, withdrawing the user's orders if asked.
class TdlgUserTradeSusp : public TdlgBaseTESuspUnsusp {
  Q_OBJECT

public:
  explicit TdlgUserTradeSusp(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "USER_TRADE_SUSP"; }

  void GatherParams(TVynParams& params) override;

protected:
  void DisplayParams(TVynParams& params) override;
  void SuspUnsuspChange() override;

private:
  TfrmTransElemId* frmId = Add<TfrmTransElemId>("frmId");
  QCheckBox* WdOrders = Add<QCheckBox>("WdOrders", "Withdraw orders");
};

}  // namespace salvent
