#include "admin/modules/FirmAdminModule.h"

#include "admin/dialogs/FirmLimitDialogs.h"
#include "admin/dialogs/FirmUserDialogs.h"
#include "admin/dialogs/PartnersDialog.h"
#include "foundation/translation/Texts.h"
#include "ui/shell/menus/MenuPlan.h"
#include "ui/transactions/framework/TransConfirmation.h"

namespace salvent {
namespace {

constexpr TText UserTradeSuspWd{"FirmAdmin", "UserTradeSuspWd", "Withdraw orders"};

constexpr TVynActionRoles TradeSuspenders = {apTechAdmin, apDavuzi, apClearingAdmin, apFirmManager};
const std::vector<TAdminBrowser> UserWindows = {{"Users"}, {"FirmUsers"}, {"RiskUsers"}, {"RiskFirmUsers"}};

}  // namespace

std::vector<TAdminAction> TmdlFirmAdmin::Table() {
  const TVynExecuteOptions dialog = {eoDialog};
  return {
      {.name = "UserLogoff",
       .caption = "Logoff User",
       .transaction = "USER_LOGOFF",
       .params = {{"USERID", "%USERID"}},
       .roles = {apFirmManager},
       .browsers = {{"Users"}, {"FirmUsers"}},
       .confirmation = "logoff user",
       .options = {eoForceConfirm},
       .rule = arBrowsers,
       .image = imgUserLogoff},
      {.name = "RiskUserLogoff",
       .caption = "Logoff User (clear. sys.)",
       .transaction = "RISK_USER_LOGOFF",
       .params = {{"USERID", "%USERID"}},
       .roles = {apFirmManager},
       .browsers = {{"RiskUsers"}, {"RiskFirmUsers"}},
       .confirmation = "logoff clearing system user",
       .options = {eoForceConfirm},
       .rule = arBrowsers,
       .image = imgUserLogoff},
      {.name = "SetUserPassword",
       .caption = "Change Password...",
       .transaction = "TdlgSetUserPassword",
       .params = {{"FIRMID", "%FIRMID"}, {"USERID", "%USERID"}},
       .roles = {apFirmManager},
       .browsers = UserWindows,
       .confirmation = "change user password",
       .options = dialog,
       .rule = arBrowsers},
      {.name = "UserTradeSuspend",
       .caption = "Suspend Trading...",
       .transaction = "USER_TRADE_SUSP",
       .params = {{"USERID", "%USERID"}},
       .roles = TradeSuspenders,
       .confirmation = "suspend %d %[user;users] trading",
       .options = {eoForceConfirm},
       .rule = arMarkedUsers,
       .image = imgNotSecure,
       // A suspended user may be suspended again, to withdraw the orders that he still has.
       .mass = true},
      {.name = "UserTradeUnsuspend",
       .caption = "Unsuspend Trading...",
       .transaction = "USER_TRADE_UNSUSP",
       .params = {{"USERID", "%USERID"}},
       .roles = TradeSuspenders,
       .confirmation = "unsuspend %d %[user;users] trading",
       .options = {eoForceConfirm},
       .rule = arMarkedUsers,
       .image = imgSecure,
       .change = {"TRADINGSTATUS", false},
       .mass = true},
      {.name = "UserTradeSusp",
       .caption = "Suspend/Unsuspend User Trading...",
       .transaction = "TdlgUserTradeSusp",
       .params = {{"USERID", "%USERID"}},
       .roles = {apTechAdmin, apDavuzi, apClearingAdmin},
       .confirmation = "user trading",
       .options = dialog,
       .presence = apMarketKnown},
      {.name = "ForcePwdChange",
       .caption = "Force Password Change",
       .transaction = "FORCE_USER_CHANGE_PASSWORD",
       .params = {{"USERID", "%USERID"}},
       .roles = {apFirmManager},
       .browsers = {{"Users"}, {"FirmUsers"}},
       .confirmation = "force user to change password at next login",
       .rule = arBrowsers},
      {.name = "SetFirmLimitInternal",
       .caption = "Change Internal Firm Limit...",
       .transaction = "TdlgTransSetFirmLimitInternal",
       .params = {{"CURRCODE", "%CURRCODE"},
                  {"TAG", "%TAG"},
                  {"BANKACCID", "%BANKACCID"},
                  {"LIMIT1", "%LIMIT1"},
                  {"LIMIT1SET", "%LIMIT1SET"},
                  {"LIMIT2", "%LIMIT2"},
                  {"LIMIT2SET", "%LIMIT2SET"},
                  {"FIRMID", "%FIRMID"}},
       .roles = {apFirmManager},
       .options = dialog,
       .rule = arPosition},
      {.name = "SetUserCashLimit",
       .caption = "Change User Cash Limit...",
       .transaction = "TdlgTransSetUserLimit",
       .params = {{"USERID", "%USERID"},
                  {"CURRCODE", "%CURRCODE"},
                  {"TAG", "%TAG"},
                  {"BANKACCID", "%BANKACCID"},
                  {"CASHLIMIT", "%CASHLIMIT"},
                  {"CHECKLIMIT", "%CHECKLIMIT"}},
       .roles = {apFirmManager},
       .browsers = {{"UserCash"}},
       .confirmation = "change user cash limit",
       .options = dialog,
       .rule = arBrowsers},
      {.name = "Partners",
       .caption = "Partners...",
       .transaction = "TdlgPartners",
       .params = {{.name = "SECBOARD", .items = {"%BOARDID", "%SECBOARD"}}},
       .options = dialog,
       .orderMethods = 524288,
       .category = "Tools"},
  };
}

std::vector<TAdminGroup> TmdlFirmAdmin::Groups() {
  return {{"UserLogoffGroup", "Logoff User", {"UserLogoff", "RiskUserLogoff"}, imgNone, true}};
}

TmdlFirmAdmin::TmdlFirmAdmin(TfmBaseMain& main) : TAdminModule(main, Table(), Groups()) {
  Browse("UserCash", {.caption = "Users' Cash Limits", .category = "Tables", .roles = {apFirmManager}},
         {.table = "USERCASH", .fields = "USERID,CURRCODE,TAG,BANKACCID,CASHLIMIT,CHECKLIMIT"});
  // The cash limit of a user is the currency market's.
  if (TVynContextAction* cash = FindContextAction(this, "SetUserCashLimit")) cash->SetMarket(mktCurrency);
}

bool TmdlFirmAdmin::ConfirmMass(const TVynExecuteAction& action, const QString& prompt, const QStringList& objects,
                                IVynContext& context, TVynParams& extra) {
  const bool suspend = action.Code() == "UserTradeSuspend";
  if (!suspend && action.Code() != "UserTradeUnsuspend") {
    return TAdminModule::ConfirmMass(action, prompt, objects, context, extra);
  }
  // The question names every marked user; the parameters of the current row would name one of them alone.
  bool withdraw = false;
  TConfirmOptions options{.objects = objects};
  if (suspend) {
    options.dontShow = &withdraw;
    options.dontShowText = UserTradeSuspWd();
  }
  if (ConfirmTransactionEx(nullptr, prompt, action.Transaction, {}, {cfForce}, options) != mrYes) return false;
  if (suspend) extra.Put("WITHDRAW", withdraw ? "Y" : "N");
  return true;
}

void RegisterFirmAdminDialogs() {
  RegisterClasses<TdlgSetUserPassword, TdlgUserTradeSusp, TdlgPartners>();
}

void PlanFirmAdmin(TMenuPlan& plan) {
  plan.Append("ParticipantsMenu", {"UserCash"});
  plan.InsertAfter("ClassicTableMenu", "Firms", {"UserCash"});
  plan.Append("AdminMenu", {"-", "UserTradeSusp", "UserTradeSuspend", "UserTradeUnsuspend"});
  plan.InsertAfter("ToolsMenu", "FilterByFirm", {"-", "Partners"});
  plan.Append("ActionMenu", {"-", "SetUserPassword", "ForcePwdChange", "UserLogoffGroup", "-", "UserTradeSuspend",
                             "UserTradeUnsuspend", "-", "SetFirmLimitInternal", "SetUserCashLimit"});
}

}  // namespace salvent
