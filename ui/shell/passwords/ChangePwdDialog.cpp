#include "ui/shell/passwords/ChangePwdDialog.h"

#include <QLabel>
#include <QLineEdit>

#include "foundation/translation/Texts.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/framework/dialogs/TaskDialogs.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

constexpr TText PwdRepeat{"PwdRepeat", "New password cannot repeat your previous one"};
constexpr TText PwdMismatch{"PwdMismatch", "The entered passwords do not match. Enter the same password twice."};
constexpr TText PwdBadChars{"PwdBadChars", "New password cannot contain spaces or '=' and ';' symbols."};
constexpr TText PwdEmpty{"PwdEmpty", "Enter a password in \"%s\": the password cannot be empty."};

constexpr int MaxPasswordLength = 10;
constexpr int MaxNewPasswordLength = 8;

void Refuse(QWidget* popupParent, const QString& message) {
  MessageDlg(popupParent, message, mtWarning, {mrClose});
}

void Refuse(QWidget* popupParent, const TText& message) {
  Refuse(popupParent, message());
}

}  // namespace

bool CheckPasswordValidChars(QWidget* popupParent, const QString& password) {
  const bool valid = std::ranges::all_of(password, [](QChar c) { return c.unicode() >= 33 && c != u';' && c != u'='; });
  if (!valid) Refuse(popupParent, PwdBadChars);
  return valid;
}

bool CheckPasswordGiven(QWidget* popupParent, const QLabel* label, QLineEdit* edit) {
  if (!edit->text().isEmpty()) return true;
  QString field = label->text();
  if (field.endsWith(u':')) field.chop(1);
  Refuse(popupParent, PwdEmpty(field));
  edit->setFocus();
  return false;
}

TdlgChangePwd::TdlgChangePwd(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Change password");
  Ok->setText("OK");
  Cancel->setText("Cancel");
  TTextLimit::Set(edOld, MaxPasswordLength);
  TTextLimit::Set(edNew, MaxNewPasswordLength);
  TTextLimit::Set(edRepeat, MaxNewPasswordLength);
  SetContent(Column{Field(OldPwd, edOld), Field(NewPwd, edNew), Field(RepeatPwd, edRepeat)});
}

void TdlgChangePwd::FormCreate() {
  TdlgBaseTE::FormCreate();
  TransactionName = DefaultTransName();
  if (HasShellServices() && ShellServices().GUIBehaviour().Has(ibLimitPasswordLength)) {
    TTextLimit::Set(edOld, MaxNewPasswordLength);
  }
}

void TdlgChangePwd::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
  params.Put("CURRENTPW", edOld->text());
  params.Put("NEWPW", edNew->text());
}

void TdlgChangePwd::OkClick() {
  // Each refusal leaves the focus in the box to mend.
  const auto refuse = [this](QLineEdit* box, const TText& message) {
    Refuse(this, message);
    box->setFocus();
  };
  if (!CheckPasswordGiven(this, NewPwd, edNew)) return;
  if (edOld->text() == edNew->text()) return refuse(edNew, PwdRepeat);
  if (!CheckPasswordValidChars(this, edNew->text())) return edNew->setFocus();
  if (edNew->text() != edRepeat->text()) return refuse(edRepeat, PwdMismatch);
  TdlgBaseTE::OkClick();
}

}  // namespace salvent
