#include "admin/modules/AdministrationModule.h"

#include "admin/dialogs/FirmLimitDialogs.h"
#include "admin/dialogs/FullCoveredLimitDialogs.h"
#include "admin/dialogs/PermissionsDialog.h"
#include "admin/dialogs/SuspUnsuspDialogs.h"
#include "risk/positions/PositionTables.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/desktop/modules/Broadcasts.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/shell/actions/ActionHost.h"
#include "ui/shell/menus/MenuPlan.h"

namespace salvent {
namespace {

constexpr TVynActionRoles Operators = {apTechAdmin, apDavuzi, apClearingAdmin};
constexpr TVynActionRoles UserAdministrators = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi};
constexpr TVynActionRoles Loggers = {apTechAdmin, apDavuzi, apRegDavuzi};
constexpr TVynActionRoles ClearingOperators = {apTechAdmin, apClearingAdmin};

const std::vector<TAdminBrowser> BankAccWindows = {{"BankAcc"}, {"FirmBankAcc"}};
const std::vector<TAdminBrowser> TrdAccWindows = {{"TrdAcc"}, {"FirmTrdAcc"}};
const std::vector<TAdminBrowser> UserWindows = {{"Users"}, {"FirmUsers"}, {"RiskUsers"}, {"RiskFirmUsers"}};

std::vector<TParamInfo> ScopeOf(const char* owner) {
  return {{owner, QString("%") + owner},
          {"MARKETID", "%MARKETID"},
          {"BOARDID", "%BOARDID"},
          {"INSTRID", "%INSTRID"},
          {"SECCODE", "%SECCODE"}};
}

std::vector<TParamInfo> PermissionsOf(const char* owner) {
  std::vector<TParamInfo> params = ScopeOf(owner);
  params.push_back({"PERMS", "%PERMSCODE"});
  return params;
}

std::vector<TParamInfo> FullCoveredLimitParams() {
  return {{"BANKACCID", "%BANKACCID"}, {"ASSET", "%ASSET"},   {"LIMIT1SET", "%LIMIT1SET"},    {"LIMIT1", "%LIMIT1"},
          {"LIMIT2SET", "%LIMIT2SET"}, {"LIMIT2", "%LIMIT2"}, {"ALLOWBREACH", "%ALLOWBREACH"}};
}

std::vector<TParamInfo> HoldingLimitParams() {
  return {{"FIRMID", "%FIRMID"},       {"TRDACCID", "%ACCOUNT"}, {"SECCODE", "%SECCODE"},    {"LIMIT1", "%LIMIT1"},
          {"LIMIT1SET", "%LIMIT1SET"}, {"LIMIT2", "%LIMIT2"},    {"LIMIT2SET", "%LIMIT2SET"}};
}

std::vector<TParamInfo> BankAccMode(const char* mode, const char* flag) {
  return {{"BANKACCID", "%BANKACCID"}, {"MODE", mode}, {"BANKACCFLAG", flag}};
}

}  // namespace

std::vector<TAdminAction> TmdlAdministration::Table() {
  const TVynExecuteOptions dialog = {eoDialog};
  const TVynExecuteOptions asked = {eoForceConfirm, eoDoubleConfirm};
  const TVynExecuteOptions askedHidden = {eoForceConfirm, eoHideParams, eoDoubleConfirm};
  return {
      {.name = "SetBankaccFCLimit1",
       .caption = "Change External ${Bankacc} Account Limit...",
       .transaction = "TdlgTransSetBankaccFCLimit1",
       .params = FullCoveredLimitParams(),
       .roles = Operators,
       .confirmation = "change external ${bankacc} account limit",
       .options = dialog},
      {.name = "SetBankaccFCLimit2",
       .caption = "Change Internal ${Bankacc} Account Limit...",
       .transaction = "TdlgTransSetBankaccFCLimit2",
       .params = FullCoveredLimitParams(),
       .roles = {apFirmManager},
       .confirmation = "change internal ${bankacc} account limit",
       .options = dialog},
      {.name = "SetHoldFCLimit1",
       .caption = "Change External Short Selling Limit...",
       .transaction = "TdlgTransSetHoldFCLimit1",
       .params = HoldingLimitParams(),
       .roles = Operators,
       .confirmation = "change external short selling limit",
       .options = dialog},
      {.name = "SetHoldFCLimit2",
       .caption = "Change Internal Short Selling Limit...",
       .transaction = "TdlgTransSetHoldFCLimit2",
       .params = HoldingLimitParams(),
       .roles = {apFirmManager},
       .confirmation = "change internal short selling limit",
       .options = dialog},
      {.name = "EnableSetLimit",
       .caption = "Disable/Enable Set Money Limit Operations...",
       .transaction = "TdlgTransEnableSetLimit",
       .params = {{"USERID", "%USERID"}},
       .roles = {apTechAdmin},
       .confirmation = "changing external firm limit by money",
       .options = dialog},
      {.name = "SetBankAccRmCheck",
       .caption = "Turn OFF Single Limit Check...",
       .transaction = "OPR_SET_BANKACC_RMCHECK",
       .params = {{"BANKACCID", "%BANKACCID"}, {"ALLOWUTSLBREACH", "Y"}},
       .roles = ClearingOperators,
       .confirmation = "turn OFF single limit check for %d %[${bankacc} account;${bankacc} accounts]",
       .options = askedHidden,
       .rule = arMarkedOrCurrent,
       .presence = apUserType100,
       .mass = true},
      {.name = "ResetBankAccRmCheck",
       .caption = "Turn ON Single Limit Check",
       .transaction = "OPR_SET_BANKACC_RMCHECK",
       .params = {{"BANKACCID", "%BANKACCID"}, {"ALLOWUTSLBREACH", "N"}},
       .roles = ClearingOperators,
       .confirmation = "turn ON single limit check for %d %[${bankacc} account;${bankacc} accounts]",
       .options = {eoHideParams},
       .rule = arMarkedOrCurrent,
       .presence = apUserType100,
       .mass = true},
      {.name = "CheckSingleLimit",
       .caption = "Check Collateral Sufficiency...",
       .transaction = "CHECK_SINGLE_LIMIT",
       .params = {{"BANKACCID", "%BANKACCID"}},
       .browsers = BankAccWindows,
       .confirmation = "check the collateral sufficiency for the ${bankacc} account? In case of insufficient "
                       "collateral, active orders will be cancelled. Continue",
       .options = asked,
       .rule = arBrowsers,
       .helpContext = 21140},
      {.name = "SetHoldLimits",
       .caption = "Change External Limit by Securities...",
       .transaction = "TdlgTransSetHoldLimits",
       .params =
           {{"FIRMID", "%FIRMID"}, {"TRDACCID", "%ACCOUNT"}, {"SECCODE", "%SECCODE"}, {"QTYLIMITSELL", "%LIMITSELL"}},
       .roles = {apTechAdmin, apDavuzi, apClearingAdmin, apFirmManager},
       .confirmation = "change external sell limit by securities",
       .options = dialog},
      {.name = "AdminBankAccSusp",
       .caption = "Suspend/Unsuspend...",
       .transaction = "TdlgBankAccSusp",
       .params = {{"BANKACCID", "%BANKACCID"}, {.name = "STATUS", .value = "%STATUS", .options = {}, .visible = false}},
       .roles = ClearingOperators,
       .browsers = BankAccWindows,
       .confirmation = "${bankacc} account",
       .options = dialog,
       .rule = arBrowsers,
       .image = imgSuspend},
      {.name = "AdminSecSusp",
       .caption = "Suspend/Unsuspend...",
       .transaction = "TdlgSecSusp",
       .params = {{"SECCODE", "%SECCODE"}},
       .roles = Operators,
       .confirmation = "security",
       .options = dialog,
       .rule = arSecurity,
       .image = imgSuspend},
      {.name = "AdminSecBlock",
       .caption = "Block/Unblock for Trading...",
       .transaction = "TdlgSecBlock",
       .params = {{"SECCODE", "%SECCODE"}},
       .roles = Operators,
       .confirmation = "security for trading",
       .options = dialog,
       .rule = arSecurity},
      {.name = "AdminSecNormal",
       .caption = "Open Trading Session",
       .transaction = "OPR_SEC_NORMAL",
       .params = {{"SECBOARD", "%SECBOARD"}, {"SECCODE", "%SECCODE"}},
       .roles = Operators,
       .confirmation = "open trading session",
       .rule = arSecurity,
       .image = imgOpenSession},
      {.name = "AdminSecClose",
       .caption = "Close Trading Session",
       .transaction = "OPR_SEC_CLOSE",
       .params = {{"SECBOARD", "%SECBOARD"}, {"SECCODE", "%SECCODE"}},
       .roles = Operators,
       .confirmation = "close trading session",
       .rule = arSecurity,
       .image = imgCloseSession},
      {.name = "AdminCancelTrade",
       .caption = "Cancel Trade",
       .transaction = "OPR_CANCEL_TRADE",
       .params = {{"TRADENO", "%TRADENO"}},
       .roles = {apTechAdmin},
       .browsers = {{"Trades"}, {"SecTrades"}, {"RiskTrades"}},
       .confirmation = "cancel trade",
       .options = asked,
       .rule = arBrowsers,
       .image = imgWithdraw},
      {.name = "AdminCancelTransfer",
       .caption = "Cancel Transfer",
       .transaction = "OPR_CANCEL_TRADE",
       .params = {{"TRADENO", "%TRADENO"}},
       .roles = {apTechAdmin},
       .browsers = {{"Transfers"}},
       .confirmation = "cancel transfer",
       .options = asked,
       .rule = arBrowsers,
       .image = imgWithdraw},
      {.name = "AdminRiskUserLogoff",
       .caption = "Logoff User (clear. sys.)",
       .transaction = "RISK_OPR_USER_LOGOFF",
       .params = {{"USERID", "%USERID"}},
       .roles = Loggers,
       .browsers = {{"RiskUsers"}, {"RiskFirmUsers"}},
       .confirmation = "logoff clearing system user",
       .rule = arBrowsers,
       .image = imgUserLogoff},
      {.name = "AdminBoardSusp",
       .caption = "Suspend/Unsuspend...",
       .transaction = "TdlgBoardSusp",
       .params = {{"BOARDID", "%BOARDID"}},
       .roles = Operators,
       .browsers = {{"Boards"}},
       .confirmation = "board",
       .options = dialog,
       .rule = arBrowsers,
       .image = imgSuspend},
      {.name = "AdminFirmSusp",
       .caption = "Suspend/Unsuspend...",
       .transaction = "TdlgFirmUserSusp",
       .params = ScopeOf("FIRMID"),
       .roles = Operators,
       .browsers = {{"Firms"}, {"RiskFirms"}, {"FirmPerms"}, {"Permissions"}},
       .confirmation = "firm",
       .options = dialog,
       .rule = arBrowsers,
       .image = imgSuspend},
      {.name = "AdminUserSusp",
       .caption = "Suspend/Unsuspend...",
       .transaction = "TdlgFirmUserSusp",
       .params = ScopeOf("USERID"),
       .roles = Operators,
       .browsers = {{"FirmUsers"}, {"UserPerms"}, {"Users"}, {"RiskUsers"}, {"RiskFirmUsers"}},
       .confirmation = "user",
       .options = dialog,
       .rule = arBrowsers,
       .image = imgSuspend},
      {.name = "AdminFirmPerms",
       .caption = "Change Permissions...",
       .transaction = "TdlgFirmUserPerms",
       .params = PermissionsOf("FIRMID"),
       .roles = Operators,
       .browsers = {{"FirmPerms", false}, {"Permissions", false}},
       .confirmation = "change firm permissions",
       .options = dialog,
       .rule = arBrowsers,
       .image = imgPermissions},
      {.name = "AdminUserPerms",
       .caption = "Change Permissions...",
       .transaction = "TdlgFirmUserPerms",
       .params = PermissionsOf("USERID"),
       .roles = Operators,
       .browsers = {{"UserPerms", false}},
       .confirmation = "change user permissions",
       .options = dialog,
       .rule = arBrowsers,
       .image = imgPermissions},
      {.name = "AdminTrdAccSusp",
       .caption = "Suspend/Unsuspend...",
       .transaction = "TdlgTrdAccSusp",
       .params = {{"FIRMID", "%FIRMID"}, {"TRDACCID", "%TRDACCID"}},
       .roles = ClearingOperators,
       .browsers = TrdAccWindows,
       .confirmation = "firm trading account",
       .options = dialog,
       .rule = arBrowsers,
       .image = imgSuspend},
      {.name = "AdminTrdAccOrderType",
       .caption = "Trading Account Order Types...",
       .transaction = "TdlgTrdAccOrderType",
       .params = {{"FIRMID", "%FIRMID"}, {"TRDACCID", "%TRDACCID"}, {"ORDERTYPE", "%TRDACCORDERTYPE"}},
       .roles = ClearingOperators,
       .browsers = TrdAccWindows,
       .confirmation = "change trading account order type",
       .options = dialog,
       .rule = arBrowsers,
       .image = imgPermissions},
      {.name = "AdminOprLoadPosn",
       .caption = "Change Firm Limits...",
       .transaction = "TdlgTransOprLoadPosn",
       .params = {{"CURRCODE", "%CURRCODE"},
                  {"TAG", "%TAG"},
                  {"BANKACCID", "%BANKACCID"},
                  {"LIMIT1", "%LIMIT1"},
                  {"LIMIT1SET", "%LIMIT1SET"},
                  {"UPPERLIMIT", "%UPPERLIMIT"},
                  {"UPPERLIMITSET", "%UPPERLIMITSET"},
                  {"FIRMID", "%FIRMID"}},
       .roles = Operators,
       .options = dialog,
       .rule = arUpperLimit,
       .presence = apFirmLimits},
      {.name = "AdminUserPwd",
       .caption = "Change Password...",
       .transaction = "TdlgUserPwd",
       .params = {{"FIRMID", "%FIRMID"}, {"USERID", "%USERID"}},
       .roles = UserAdministrators,
       .browsers = UserWindows,
       .confirmation = "change user password",
       .options = dialog,
       .rule = arBrowsers},
      {.name = "AdminUserLogoff",
       .caption = "Logoff User",
       .transaction = "OPR_USER_LOGOFF",
       .params = {{"USERID", "%USERID"}},
       .roles = Loggers,
       .browsers = {{"Users"}, {"FirmUsers"}},
       .confirmation = "logoff user",
       .rule = arBrowsers,
       .image = imgUserLogoff},
      {.name = "AdminUserIpAddr",
       .caption = "Network Addresses...",
       .transaction = "TdlgIpAddr",
       .params = {{"USERID", "%USERID"}},
       .roles = UserAdministrators,
       .browsers = UserWindows,
       .confirmation = "delete ip-address range",
       .options = dialog,
       .rule = arBrowsers},
      {.name = "AdminForcePwdChange",
       .caption = "Force Password Change",
       .transaction = "FORCE_USER_CHANGE_PASSWORD",
       .params = {{"USERID", "%USERID"}},
       .roles = Loggers,
       .browsers = {{"Users"}, {"FirmUsers"}},
       .confirmation = "force user to change password at next login",
       .rule = arBrowsers},
      {.name = "SetTrdAccCheckHoldings",
       .caption = "Holdings Check for Trading Account...",
       .transaction = "TdlgTransTrdAccCheckHoldings",
       .params = {{"FIRMID", "%FIRMID"}, {"TRDACCID", "%TRDACCID"}, {"CHECK_HOLDINGS", "%CHECK_HOLDINGS"}},
       .roles = {apTechAdmin, apClearingAdmin, apClearingManager},
       .confirmation = "change 'check holdings for trading account' flag",
       .options = dialog,
       .rule = arSecondLevel,
       .presence = apUserType800008},
      {.name = "AdminSetDefaulter",
       .caption = "Set into Default Proc",
       .transaction = "OPR_SET_BANKACCMODE",
       .params = BankAccMode("1", "S"),
       .roles = ClearingOperators,
       .confirmation = "begin additional session for %d %[${bankacc} account;${bankacc} accounts]",
       .options = askedHidden,
       .rule = arMarked,
       .presence = apUserType800100,
       .mass = true},
      {.name = "AdminResetDefaulter",
       .caption = "Return from Default Proc",
       .transaction = "OPR_SET_BANKACCMODE",
       .params = BankAccMode("1", "R"),
       .roles = ClearingOperators,
       .confirmation = "cancel additional session for %d %[${bankacc} account;${bankacc} accounts]",
       .options = {eoHideParams},
       .rule = arMarked,
       .presence = apUserType800100,
       .mass = true},
      {.name = "AdminSetEarlySettle",
       .caption = "Enable Early Settlement",
       .transaction = "OPR_SET_BANKACCMODE",
       .params = BankAccMode("2", "S"),
       .roles = ClearingOperators,
       .confirmation = "enable early settle for %d %[${bankacc} account;${bankacc} accounts]",
       .rule = arMarked,
       .presence = apNever,
       .mass = true},
      {.name = "AdminResetEarlySettle",
       .caption = "Disable Early Settlement",
       .transaction = "OPR_SET_BANKACCMODE",
       .params = BankAccMode("2", "R"),
       .roles = ClearingOperators,
       .confirmation = "disable early settle for %d %[${bankacc} account;${bankacc} accounts]",
       .rule = arMarked,
       .presence = apNever,
       .mass = true},
      {.name = "AdminSetTradingClose",
       .caption = "Suspend Trading",
       .transaction = "OPR_SET_BANKACCMODE",
       .params = BankAccMode("4", "S"),
       .roles = ClearingOperators,
       .confirmation = "suspend trading for %d %[${bankacc} account;${bankacc} accounts]",
       .rule = arMarked,
       .presence = apNever,
       .mass = true},
      {.name = "AdminResetTradingClose",
       .caption = "Resume Trading",
       .transaction = "OPR_SET_BANKACCMODE",
       .params = BankAccMode("4", "R"),
       .roles = ClearingOperators,
       .confirmation = "resume trading for %d %[${bankacc} account;${bankacc} accounts]",
       .rule = arMarked,
       .presence = apNever,
       .mass = true},
      {.name = "AdminAllowDefaultProc",
       .caption = "Allow Default Management Operations...",
       .transaction = "OPR_SET_BANKACC_RMCHECK",
       .params = {{"BANKACCID", "%BANKACCID"}, {"ALLOWDEFAULTPROC", "Y"}},
       .confirmation = "allow default management operations for %d %[${bankacc} account;${bankacc} accounts]",
       .options = askedHidden,
       .rule = arMarked,
       .presence = apUserType800100,
       .mass = true},
      {.name = "AdminDisableDefaultProc",
       .caption = "Disable Default Management Operations",
       .transaction = "OPR_SET_BANKACC_RMCHECK",
       .params = {{"BANKACCID", "%BANKACCID"}, {"ALLOWDEFAULTPROC", "N"}},
       .confirmation = "disable default management operations for %d %[${bankacc} account;${bankacc} accounts]",
       .options = {eoHideParams},
       .rule = arMarked,
       .presence = apUserType800100,
       .mass = true},
  };
}

std::vector<TAdminGroup> TmdlAdministration::Groups() {
  return {
      {"AdminCancelGroup",
       "Cancel Trade",
       {"AdminCancelTrade", "AdminCancelTransfer"},
       imgWithdraw,
       false,
       "AdminCancelTrade"},
      {"AdminSuspGroup",
       "Suspend/Unsuspend...",
       {"AdminBoardSusp", "AdminSecSusp", "AdminFirmSusp", "AdminUserSusp", "AdminTrdAccSusp", "AdminBankAccSusp"},
       imgSuspend},
      {"AdminPermsGroup",
       "Change Permissions...",
       {"AdminFirmPerms", "AdminUserPerms", "AdminTrdAccOrderType"},
       imgPermissions},
      {"AdminIpAddrGroup", "Network Addresses...", {"AdminUserIpAddr"}},
      {"AdminUserLogoffGroup", "Logoff User", {"AdminUserLogoff", "AdminRiskUserLogoff"}, imgNone, true},
      {"AdminFirmLimitGroup", "Set Firm Limit...", {"AdminOprLoadPosn"}, imgNone, true},
  };
}

TmdlAdministration::TmdlAdministration(TfmBaseMain& main) : TAdminModule(main, Table(), Groups()) {
  Browse("BankaccFCLimits",
         {.caption = "Trading Without Full Pre-funding Limits for ${Bankacc} Account",
          .category = "Tables",
          .image = imgMoney,
          .helpContext = 10980,
          .roles = {apTechAdmin, apDavuzi, apClearingAdmin, apFirmManager}},
         {.table = "BANKACC_FULLCOVERED_LIMITS",
          .fields = "FIRMID,BANKACCID,ASSET,EFFLIMIT1,EFFLIMIT2,MAXLIMIT",
          .actions = ctxBankaccFCLimits});
  Browse("StopList", {.caption = "Stop List of Clients", .category = "Tables", .helpContext = 21130},
         {.table = "STOPLIST", .fields = "FIRMID,DETAILS,SUBDETAILS"});
  Browse("FirmPerms", {.caption = "Firm Permissions", .category = "Tables", .roles = Operators},
         {.table = "FIRM_PERMS", .fields = "FIRMID,MARKETID,BOARDID,INSTRID,SECCODE,SECUNIQ,PERMSCODE,STATUS"});
  Browse("UserPerms", {.caption = "User Permissions", .category = "Tables", .roles = Operators},
         {.table = "USER_PERMS", .fields = "USERID,MARKETID,BOARDID,INSTRID,SECCODE,SECUNIQ,PERMSCODE,STATUS"});
}

void TmdlAdministration::FormCreate() {
  TAdminModule::FormCreate();
  ctxBankaccFCLimits->Items = {{FindContextAction(this, "SetBankaccFCLimit1"), aoDefault},
                               {FindContextAction(this, "SetBankaccFCLimit2"), aoDefault}};
  // The firms' limits by money of the shell stand beside the administration's in the limits group.
  if (auto* group = qobject_cast<TVynMultiAction*>(Main.FindAction("AdminFirmLimitGroup")))
    group->Items.insert(group->Items.begin(), TVynActionItem(Main.FindAction("AdminFirmLimitExt")));
  if (auto* group = qobject_cast<TVynMultiAction*>(Main.FindAction("AdminIpAddrGroup")))
    group->Items.insert(group->Items.begin(), TVynActionItem(Main.FindAction("AdminFirmIpAddr")));
}

void TmdlAdministration::OnKelmaStoreCreate(TVynStore& store) {
  TBankaccFCLimitsTable(store).CalculateLimits();
}

void TmdlAdministration::InitializeDataHandlers(TUlmarManager& manager, TVynStore& store) {
  TAdminModule::InitializeDataHandlers(manager, store);
  TActionHost& host = Main.Module<TActionHost>();
  for (const char* browse : {"BankaccFCLimits", "StopList", "FirmPerms", "UserPerms"})
    host.CheckActionPresence(FindContextAction(this, browse));
  if (auto* limits = qobject_cast<TVynContextAction*>(Main.FindAction("AdminFirmLimitExt")))
    host.CheckActionPresence(limits, Present(apFirmLimits, *limits));
}

void TmdlAdministration::HandleBroadcast(TBroadcast& broadcast) {
  TAdminModule::HandleBroadcast(broadcast);
  if (broadcast.Reason() == irRegisterRelations) RegisterRelations(broadcast.As<TRegisterRelationsBroadcast>());
}

void TmdlAdministration::RegisterRelations(const TRegisterRelationsBroadcast& relations) {
  TVynContextAction* limits = FindContextAction(this, "BankaccFCLimits");
  if (TMasterPeer* firms = relations.FirmMaster) {
    for (const char* detail : {"BankaccFCLimits", "StopList"})
      firms->Add(FindContextAction(this, detail), "FIRMID", rkImplicit, TVynParamOptions{poStorable, poFirmId});
  }
  if (TVynContextAction* bankAccs = Main.FindContextAction("BankAcc")) {
    relations.RelationsManager.RegisterMaster(bankAccs, "BANKACCID").Add(limits, "BANKACCID", rkImplicit, poStorable);
  }
}

void RegisterAdministrationDialogs() {
  RegisterClasses<TdlgTransSetBankaccFCLimit1, TdlgTransSetBankaccFCLimit2, TdlgTransSetHoldFCLimit1,
                  TdlgTransSetHoldFCLimit2, TdlgTransSetHoldLimits, TdlgTransEnableSetLimit>();
  RegisterClasses<TdlgBankAccSusp, TdlgSecSusp, TdlgSecBlock, TdlgBoardSusp, TdlgFirmUserSusp, TdlgFirmUserPerms>();
  RegisterClasses<TdlgTrdAccOrderType, TdlgTrdAccSusp, TdlgTransOprLoadPosn, TdlgTransTrdAccCheckHoldings>();
  RegisterClasses<TdlgTransSetFirmLimitInternal, TdlgTransSetUserLimit>();
  RegisterNonModalDialogs<TdlgTransEnableSetLimit>();
}

void PlanAdministration(TMenuPlan& plan) {
  plan.Append("ParticipantsMenu", {"-", "FirmPerms", "UserPerms", "StopList"});
  plan.Append("ClearingMenu", {"-", "BankaccFCLimits"});
  plan.InsertAfter("ClassicTableMenu", "RiskFirms", {"FirmPerms", "UserPerms", "StopList", "BankaccFCLimits"});
  // The groups of addresses and of firm limits stand for the shell's own commands.
  plan.Remove("AdminMenu", {"AdminFirmIpAddr", "AdminFirmLimitExt"});
  plan.Append("AdminMenu",
              {"-", "AdminSuspGroup", "AdminSecBlock", "AdminSecNormal", "AdminSecClose", "-", "AdminPermsGroup",
               "EnableSetLimit", "AdminLimitsMenu", "AdminAccountsMenu", "-", "AdminUserPwd", "AdminForcePwdChange",
               "AdminUserLogoffGroup", "AdminIpAddrGroup", "-", "AdminCancelGroup"});
  plan.Add({"AdminLimitsMenu",
            "&Limits",
            {"AdminFirmLimitGroup", "-", "SetBankaccFCLimit1", "SetHoldFCLimit1", "SetHoldLimits", "-",
             "SetTrdAccCheckHoldings"}});
  plan.Add({"AdminAccountsMenu",
            "${Bankacc} &Accounts",
            {"CheckSingleLimit", "-", "SetBankAccRmCheck", "ResetBankAccRmCheck", "-", "AdminSetDefaulter",
             "AdminResetDefaulter", "AdminAllowDefaultProc", "AdminDisableDefaultProc", "-", "AdminSetEarlySettle",
             "AdminResetEarlySettle", "AdminSetTradingClose", "AdminResetTradingClose"}});
  plan.Append("ActionMenu", {"-", "SetBankaccFCLimit2", "SetHoldFCLimit2", "SetHoldLimits", "SetTrdAccCheckHoldings"});
}

}  // namespace salvent
