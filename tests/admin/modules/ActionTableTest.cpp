#include <map>

#include <gtest/gtest.h>

#include "admin/modules/AdministrationModule.h"
#include "admin/modules/FirmAdminModule.h"
#include "admin/sma/SMALimitsModule.h"
#include "platform/Format.h"

namespace salvent {
namespace {

using namespace testing;

/// What an administration action must be: its roles, its windows ("*" when it needs a row), its options, what it
/// sends and the update rule that enables it.
struct Expected {
  TVynActionRoles roles;
  QString browsers;
  TVynExecuteOptions options;
  QString transaction;
  TAdminRule rule = arAnywhere;
};

constexpr TVynActionRoles Ops = {apTechAdmin, apDavuzi, apClearingAdmin};
constexpr TVynActionRoles Clear = {apTechAdmin, apClearingAdmin};
constexpr TVynActionRoles Log = {apTechAdmin, apDavuzi, apRegDavuzi};
constexpr TVynActionRoles Pwd = {apTechAdmin, apDavuzi, apClearingAdmin, apRegDavuzi};
constexpr TVynActionRoles Manager = {apFirmManager};
const TVynExecuteOptions Dialog = {eoDialog};
const TVynExecuteOptions Twice = {eoForceConfirm, eoDoubleConfirm};
const TVynExecuteOptions TwiceHidden = {eoForceConfirm, eoHideParams, eoDoubleConfirm};
const QString Users = "Users*,FirmUsers*,RiskUsers*,RiskFirmUsers*";

const std::map<QString, Expected> Administration = {
    {"SetBankaccFCLimit1", {Ops, "", Dialog, "TdlgTransSetBankaccFCLimit1"}},
    {"SetBankaccFCLimit2", {Manager, "", Dialog, "TdlgTransSetBankaccFCLimit2"}},
    {"SetHoldFCLimit1", {Ops, "", Dialog, "TdlgTransSetHoldFCLimit1"}},
    {"SetHoldFCLimit2", {Manager, "", Dialog, "TdlgTransSetHoldFCLimit2"}},
    {"EnableSetLimit", {{apTechAdmin}, "", Dialog, "TdlgTransEnableSetLimit"}},
    {"SetHoldLimits", {{apTechAdmin, apDavuzi, apClearingAdmin, apFirmManager}, "", Dialog, "TdlgTransSetHoldLimits"}},
    {"AdminBankAccSusp", {Clear, "BankAcc*,FirmBankAcc*", Dialog, "TdlgBankAccSusp", arBrowsers}},
    {"AdminSecSusp", {Ops, "", Dialog, "TdlgSecSusp", arSecurity}},
    {"AdminSecBlock", {Ops, "", Dialog, "TdlgSecBlock", arSecurity}},
    {"AdminBoardSusp", {Ops, "Boards*", Dialog, "TdlgBoardSusp", arBrowsers}},
    {"AdminFirmSusp", {Ops, "Firms*,RiskFirms*,FirmPerms*,Permissions*", Dialog, "TdlgFirmUserSusp", arBrowsers}},
    {"AdminUserSusp",
     {Ops, "FirmUsers*,UserPerms*,Users*,RiskUsers*,RiskFirmUsers*", Dialog, "TdlgFirmUserSusp", arBrowsers}},
    {"AdminFirmPerms", {Ops, "FirmPerms,Permissions", Dialog, "TdlgFirmUserPerms", arBrowsers}},
    {"AdminUserPerms", {Ops, "UserPerms", Dialog, "TdlgFirmUserPerms", arBrowsers}},
    {"AdminTrdAccSusp", {Clear, "TrdAcc*,FirmTrdAcc*", Dialog, "TdlgTrdAccSusp", arBrowsers}},
    {"AdminTrdAccOrderType", {Clear, "TrdAcc*,FirmTrdAcc*", Dialog, "TdlgTrdAccOrderType", arBrowsers}},
    {"AdminOprLoadPosn", {Ops, "", Dialog, "TdlgTransOprLoadPosn", arUpperLimit}},
    {"AdminUserPwd", {Pwd, Users, Dialog, "TdlgUserPwd", arBrowsers}},
    {"AdminUserIpAddr", {Pwd, Users, Dialog, "TdlgIpAddr", arBrowsers}},
    {"SetTrdAccCheckHoldings",
     {{apTechAdmin, apClearingAdmin, apClearingManager}, "", Dialog, "TdlgTransTrdAccCheckHoldings", arSecondLevel}},
    {"CheckSingleLimit", {{}, "BankAcc*,FirmBankAcc*", Twice, "CHECK_SINGLE_LIMIT", arBrowsers}},
    {"AdminSecNormal", {Ops, "", {}, "OPR_SEC_NORMAL", arSecurity}},
    {"AdminSecClose", {Ops, "", {}, "OPR_SEC_CLOSE", arSecurity}},
    {"AdminCancelTrade", {{apTechAdmin}, "Trades*,SecTrades*,RiskTrades*", Twice, "OPR_CANCEL_TRADE", arBrowsers}},
    {"AdminCancelTransfer", {{apTechAdmin}, "Transfers*", Twice, "OPR_CANCEL_TRADE", arBrowsers}},
    {"AdminRiskUserLogoff", {Log, "RiskUsers*,RiskFirmUsers*", {}, "RISK_OPR_USER_LOGOFF", arBrowsers}},
    {"AdminUserLogoff", {Log, "Users*,FirmUsers*", {}, "OPR_USER_LOGOFF", arBrowsers}},
    {"AdminForcePwdChange", {Log, "Users*,FirmUsers*", {}, "FORCE_USER_CHANGE_PASSWORD", arBrowsers}},
    {"SetBankAccRmCheck", {Clear, "", TwiceHidden, "OPR_SET_BANKACC_RMCHECK", arMarkedOrCurrent}},
    {"ResetBankAccRmCheck", {Clear, "", {eoHideParams}, "OPR_SET_BANKACC_RMCHECK", arMarkedOrCurrent}},
    {"AdminSetDefaulter", {Clear, "", TwiceHidden, "OPR_SET_BANKACCMODE", arMarked}},
    {"AdminResetDefaulter", {Clear, "", {eoHideParams}, "OPR_SET_BANKACCMODE", arMarked}},
    {"AdminSetEarlySettle", {Clear, "", {}, "OPR_SET_BANKACCMODE", arMarked}},
    {"AdminResetEarlySettle", {Clear, "", {}, "OPR_SET_BANKACCMODE", arMarked}},
    {"AdminSetTradingClose", {Clear, "", {}, "OPR_SET_BANKACCMODE", arMarked}},
    {"AdminResetTradingClose", {Clear, "", {}, "OPR_SET_BANKACCMODE", arMarked}},
    {"AdminAllowDefaultProc", {{}, "", TwiceHidden, "OPR_SET_BANKACC_RMCHECK", arMarked}},
    {"AdminDisableDefaultProc", {{}, "", {eoHideParams}, "OPR_SET_BANKACC_RMCHECK", arMarked}},
};

const std::map<QString, Expected> FirmAdministration = {
    {"UserLogoff", {Manager, "Users*,FirmUsers*", {eoForceConfirm}, "USER_LOGOFF", arBrowsers}},
    {"RiskUserLogoff", {Manager, "RiskUsers*,RiskFirmUsers*", {eoForceConfirm}, "RISK_USER_LOGOFF", arBrowsers}},
    {"SetUserPassword", {Manager, Users, Dialog, "TdlgSetUserPassword", arBrowsers}},
    {"UserTradeSuspend",
     {{apTechAdmin, apDavuzi, apClearingAdmin, apFirmManager}, "", {eoForceConfirm}, "USER_TRADE_SUSP", arMarkedUsers}},
    {"UserTradeUnsuspend",
     {{apTechAdmin, apDavuzi, apClearingAdmin, apFirmManager},
      "",
      {eoForceConfirm},
      "USER_TRADE_UNSUSP",
      arMarkedUsers}},
    {"UserTradeSusp", {Ops, "", Dialog, "TdlgUserTradeSusp"}},
    {"ForcePwdChange", {Manager, "Users*,FirmUsers*", {}, "FORCE_USER_CHANGE_PASSWORD", arBrowsers}},
    {"SetFirmLimitInternal", {Manager, "", Dialog, "TdlgTransSetFirmLimitInternal", arPosition}},
    {"SetUserCashLimit", {Manager, "UserCash*", Dialog, "TdlgTransSetUserLimit", arBrowsers}},
    {"Partners", {{}, "", Dialog, "TdlgPartners"}},
};

QString BrowsersOf(const TAdminAction& action) {
  QStringList codes;
  for (const TAdminBrowser& browser : action.browsers)
    codes << QString(browser.code) + (browser.requireRecord ? "*" : "");
  return codes.join(',');
}

void ExpectTable(const std::vector<TAdminAction>& table, const std::map<QString, Expected>& expected) {
  std::map<QString, int> seen;
  for (const TAdminAction& action : table) {
    const QString name = action.name;
    ++seen[name];
    const auto wanted = expected.find(name);
    ASSERT_NE(wanted, expected.end()) << name.toStdString();
    EXPECT_EQ(action.roles, wanted->second.roles) << name.toStdString();
    EXPECT_EQ(BrowsersOf(action), wanted->second.browsers) << name.toStdString();
    EXPECT_EQ(action.options, wanted->second.options) << name.toStdString();
    EXPECT_EQ(QString(action.transaction), wanted->second.transaction) << name.toStdString();
    EXPECT_EQ(action.rule, wanted->second.rule) << name.toStdString();
    // A mass action is sent for the marked rows.
    EXPECT_EQ(action.mass, action.rule == arMarkedOrCurrent || action.rule == arMarked || action.rule == arMarkedUsers)
        << name.toStdString();
  }
  EXPECT_EQ(seen.size(), expected.size());
  for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name.toStdString();
}

TEST(AdminActions, StandWhereTheirRolesAndWindowsPutThem) {
  ExpectTable(TmdlAdministration::Table(), Administration);
  ExpectTable(TmdlFirmAdmin::Table(), FirmAdministration);
  // The role file names the roles of the editor of sponsored users' limits; the dialog limits what each may edit.
  ExpectTable(TmdlSMALimits::Table(), {{"SMALimits", {{}, "", Dialog, "TdlgTransSMALimits"}}});
}

TEST(AdminActions, AreThereOnlyForTheUserTypesThatServeThem) {
  const auto presenceOf = [](const std::vector<TAdminAction>& table, const QString& name) {
    const auto found = std::ranges::find(table, name, [](const TAdminAction& action) { return QString(action.name); });
    return found == table.end() ? apNever : found->presence;
  };
  const auto table = TmdlAdministration::Table();
  EXPECT_EQ(presenceOf(table, "SetBankAccRmCheck"), apUserType100);
  EXPECT_EQ(presenceOf(table, "ResetBankAccRmCheck"), apUserType100);
  EXPECT_EQ(presenceOf(table, "SetTrdAccCheckHoldings"), apUserType800008);
  for (const char* name :
       {"AdminSetDefaulter", "AdminResetDefaulter", "AdminAllowDefaultProc", "AdminDisableDefaultProc"})
    EXPECT_EQ(presenceOf(table, name), apUserType800100) << name;
  for (const char* name :
       {"AdminSetEarlySettle", "AdminResetEarlySettle", "AdminSetTradingClose", "AdminResetTradingClose"})
    EXPECT_EQ(presenceOf(table, name), apNever) << name;
  EXPECT_EQ(presenceOf(table, "AdminOprLoadPosn"), apFirmLimits);
  EXPECT_EQ(presenceOf(TmdlFirmAdmin::Table(), "UserTradeSusp"), apMarketKnown);
}

}  // namespace
}  // namespace salvent
