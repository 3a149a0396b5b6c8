#pragma once

#include "ui/controls/basic/PasswordEdit.h"
#include "ui/transactions/framework/BaseTEDialog.h"

class QLabel;
class QLineEdit;

namespace salvent {

/// True when every character is visible and neither ";" nor "=": the engine splits its parameter lists at those. Shows
/// why over `popupParent` when not. An empty password passes.
bool CheckPasswordValidChars(QWidget* popupParent, const QString& password);
/// True when the edit holds a password. Shows over `popupParent` that the field which `label` names is empty, and puts
/// the focus in it, when not: the engine refuses an empty password.
bool CheckPasswordGiven(QWidget* popupParent, const QLabel* label, QLineEdit* edit);

/// The user changes their own password in the engine.
class TdlgChangePwd : public TdlgBaseTE {
  Q_OBJECT

public:
  explicit TdlgChangePwd(const TTransDialogArgs& args);

  static QString DefaultTransName() { return "CHANGE_PASSWORD"; }

  void GatherParams(TVynParams& params) override;

protected:
  void FormCreate() override;
  bool Confirm(const TVynParams&) override { return true; }
  void OkClick() override;

private:
  QLabel* OldPwd = Add<QLabel>("OldPwd", "Current password:");
  TKelmaPasswordEdit* edOld = Add<TKelmaPasswordEdit>("edOld");
  QLabel* NewPwd = Add<QLabel>("NewPwd", "New password:");
  TKelmaPasswordEdit* edNew = Add<TKelmaPasswordEdit>("edNew");
  QLabel* RepeatPwd = Add<QLabel>("RepeatPwd", "Repeat password:");
  TKelmaPasswordEdit* edRepeat = Add<TKelmaPasswordEdit>("edRepeat");
};

}  // namespace salvent
