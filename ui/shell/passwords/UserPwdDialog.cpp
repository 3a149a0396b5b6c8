#include "ui/shell/passwords/UserPwdDialog.h"

#include <QCheckBox>
#include <QLabel>

#include "engine/UlmarManager.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/tables/VynTable.h"
#include "ui/desktop/shell/ShellServices.h"
#include "ui/shell/passwords/ChangePwdDialog.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace salvent {
namespace {

constexpr int MaxPasswordLength = 10;
constexpr int LimitedPasswordLength = 8;

}  // namespace

TdlgUserPwd::TdlgUserPwd(const TTransDialogArgs& args) : TdlgBaseTE(args) {
  SetCaption("Change Password");
  Ok->setText("OK");
  lcUser->SetKeyField("USERID");
  lcUser->SetStyle(lcsDropDownList);
  lcUser->SetSortable(true);
  lcUser->AutoDropDownCount = true;
  TTextLimit::Set(edPwd, MaxPasswordLength);
  SetContent(Column{Field(Trader, Width(lcUser, 36)), Field(Pwd, edPwd), cbForcePwdChange});
}

void TdlgUserPwd::FormCreate() {
  if (!HasTransactionField("CHANGEPWDLOGON")) cbForcePwdChange->hide();
  if (HasShellServices() && ShellServices().GUIBehaviour().Has(ibLimitPasswordLength)) {
    TTextLimit::Set(edPwd, LimitedPasswordLength);
  }
  TdlgBaseTE::FormCreate();
  CloseOnSuccess = false;
  SaveLastUsedParams = false;
}

void TdlgUserPwd::BeforeDestruction() {
  TdlgBaseTE::BeforeDestruction();
  FreeVynLookup(lcUser);
}

void TdlgUserPwd::DisplayParams(TVynParams& params) {
  TdlgBaseTE::DisplayParams(params);
  TVynTable& users = *Manager()->NeedVynTable("USERS");
  const bool names = Settings().Profile().ShowCpFirmName;
  TVynViewPtr view = users.Select(names ? "FIRMID.TEXT,USERNAME" : "FIRMID,USERID");
  Manager()->LoadTableAndRefresh("USERS", {}, false, view.get());
  lcUser->SetListFields(names ? "USERNAME;USERID;FIRMID.TEXT;FIRMID" : "USERID;USERNAME;FIRMID;FIRMID.TEXT");
  lcUser->SetListSource(std::move(view));
  lcUser->SetKeyValue(params.Get("USERID"));
}

bool TdlgUserPwd::InputAccepted() const {
  return TdlgBaseTE::InputAccepted() && !VarToStr(lcUser->KeyValue()).isEmpty();
}

void TdlgUserPwd::GatherParams(TVynParams& params) {
  TdlgBaseTE::GatherParams(params);
  params.Put("USERID", lcUser->KeyValue());
  params.Put("NEWPW", edPwd->text());
  params.Put("CHANGEPWDLOGON", cbForcePwdChange->isChecked() ? "Y" : "N");
}

void TdlgUserPwd::OkClick() {
  if (!CheckPasswordGiven(this, Pwd, edPwd)) return;
  if (!CheckPasswordValidChars(this, edPwd->text())) return edPwd->setFocus();
  TdlgBaseTE::OkClick();
}

}  // namespace salvent
