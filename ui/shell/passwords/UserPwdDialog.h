#pragma once

#include "ui/controls/basic/PasswordEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/framework/BaseTEDialog.h"

class QCheckBox;
class QLabel;

namespace salvent {

/// An administrator sets the password of one of the engine's users. It stays open after a success, so that several
/// users can be served in a row, and keeps no password.
class TdlgUserPwd : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgUserPwd(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "OPR_USER_PASSWORD"; }

  void GatherParams(TVynParams& params) override;
  bool InputAccepted() const override;

protected:
  void FormCreate() override;
  void BeforeDestruction() override;
  void DisplayParams(TVynParams& params) override;
  void OkClick() override;

private:
  QLabel* Trader = Add<QLabel>("Trader", "Trader:");
  TVynLookupCombo* lcUser = Add<TVynLookupCombo>("lcUser");
  QLabel* Pwd = Add<QLabel>("Pwd", "Password:");
  TKelmaPasswordEdit* edPwd = Add<TKelmaPasswordEdit>("edPwd");
  QCheckBox* cbForcePwdChange = Add<QCheckBox>("cbForcePwdChange", "Force password change at next login");
};

}  // namespace salvent
