#include <QMenu>

#include <gtest/gtest.h>

#include "admin/modules/AdministrationModule.h"
#include "admin/modules/FirmAdminModule.h"
#include "admin/modules/RiskParamsModule.h"
#include "admin/sma/SMALimitsModule.h"
#include "store/views/VynBookmarks.h"
#include "tests/edition/support/EditionTest.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/actions/MultiAction.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// Every action of the administration's and the risk parameters' tables, and the two of the shell that stand among
/// them.
QStringList AdministrationActions() {
  QStringList names = {"AdminFirmLimitExt", "AdminFirmIpAddr"};
  for (const auto& table :
       {TmdlAdministration::Table(), TmdlFirmAdmin::Table(), TmdlSMALimits::Table(), TmdlRiskParams::Table()}) {
    for (const TAdminAction& action : table) names << action.name;
  }
  return names;
}

/// The actions that a user can reach: the visible items of the main menu and its submenus, those of the groups that
/// stand there, and the visible row commands of the table windows that the menus open.
QSet<QString> Reachable(const QMenuBar& bar) {
  QSet<QString> reached;
  const auto rowMenuOf = [&](const TVynBrowseAction& browser) {
    if (!browser.Actions) return;
    for (const TVynActionItem& item : browser.Actions->Items) {
      if (item.Action && item.Action->isVisible()) reached << item.Action->objectName();
    }
  };
  const std::function<void(const QWidget&)> walk = [&](const QWidget& menu) {
    for (QAction* item : menu.actions()) {
      if (!item->isVisible() || item->isSeparator()) continue;
      if (item->menu()) {
        walk(*item->menu());
        continue;
      }
      reached << item->objectName();
      if (const auto* group = qobject_cast<const TVynMultiAction*>(item)) {
        for (const TVynActionItem& member : group->Items) {
          if (member.Action && member.Action->isVisible()) reached << member.Action->objectName();
        }
      }
      if (const auto* browser = qobject_cast<const TVynBrowseAction*>(item)) rowMenuOf(*browser);
    }
  };
  walk(bar);
  return reached;
}

/// A practice user and the administration actions that the role file, the actions' roles, his user type and the
/// market give him; every other action of the tables is absent for him.
struct RoleCase {
  const char* name;
  const simulator::PracticeUser* user;
  QStringList offered;
};

void PrintTo(const RoleCase& test, std::ostream* out) {
  *out << test.name;
}

struct AdminRoles : EditionTest, WithParamInterface<RoleCase> {};

TEST_P(AdminRoles, ReachEveryActionOfTheirRoleFromAMenuAndNoOther) {
  const RoleCase& test = GetParam();
  LogOn(*test.user);
  Main->UpdateActions();

  const QSet<QString> reached = Reachable(*Main->MainMenu);
  QStringList offered;
  for (const QString& name : AdministrationActions()) {
    if (reached.contains(name)) offered << name;
  }
  QStringList expected = test.offered;
  offered.sort();
  expected.sort();
  EXPECT_EQ(offered.join(' ').toStdString(), expected.join(' ').toStdString());
}

/// The technical administrator has every action of the exchange's administrators; the role file leaves partners to
/// the firms.
const QStringList Operator = {"SetBankaccFCLimit1",    "SetHoldFCLimit1",
                              "EnableSetLimit",        "SetHoldLimits",
                              "AdminBankAccSusp",      "AdminSecSusp",
                              "AdminSecBlock",         "AdminBoardSusp",
                              "AdminFirmSusp",         "AdminUserSusp",
                              "AdminFirmPerms",        "AdminUserPerms",
                              "AdminTrdAccSusp",       "AdminTrdAccOrderType",
                              "AdminFirmLimitExt",     "AdminOprLoadPosn",
                              "AdminUserPwd",          "AdminFirmIpAddr",
                              "AdminUserIpAddr",       "SetTrdAccCheckHoldings",
                              "CheckSingleLimit",      "AdminSecNormal",
                              "AdminSecClose",         "AdminCancelTrade",
                              "AdminCancelTransfer",   "AdminRiskUserLogoff",
                              "AdminUserLogoff",       "AdminForcePwdChange",
                              "SetBankAccRmCheck",     "ResetBankAccRmCheck",
                              "AdminSetDefaulter",     "AdminResetDefaulter",
                              "AdminAllowDefaultProc", "AdminDisableDefaultProc",
                              "UserTradeSuspend",      "UserTradeUnsuspend",
                              "UserTradeSusp",         "SMALimits",
                              "AdminFirmFullCovered",  "BankAccFullCovered",
                              "TrdAccFullCovered",     "SetRmCalcPercent",
                              "SetRmTrdAccPriceRange"};

/// The clearing administrator: no trade cancellation, logoff, user permissions or trading accounts, which the role
/// file gives the technical administrator, and no single limit switch, which his user type lacks.
const QStringList Clearer = {"SetBankaccFCLimit1",
                             "SetHoldFCLimit1",
                             "SetHoldLimits",
                             "AdminBankAccSusp",
                             "AdminSecSusp",
                             "AdminSecBlock",
                             "AdminBoardSusp",
                             "AdminFirmSusp",
                             "AdminUserSusp",
                             "AdminFirmPerms",
                             "AdminFirmLimitExt",
                             "AdminOprLoadPosn",
                             "AdminUserPwd",
                             "AdminFirmIpAddr",
                             "AdminUserIpAddr",
                             "SetTrdAccCheckHoldings",
                             "CheckSingleLimit",
                             "AdminSecNormal",
                             "AdminSecClose",
                             "AdminSetDefaulter",
                             "AdminResetDefaulter",
                             "AdminAllowDefaultProc",
                             "AdminDisableDefaultProc",
                             "UserTradeSuspend",
                             "UserTradeUnsuspend",
                             "UserTradeSusp",
                             "SMALimits",
                             "AdminFirmFullCovered",
                             "BankAccFullCovered",
                             "TrdAccFullCovered",
                             "SetRmCalcPercent",
                             "SetRmTrdAccPriceRange"};

/// The treasury administrator acts as the clearing administrator does, but his user type, which lets an order skip
/// the single limit, costs him the firms' limits, the holdings check and the defaulters.
const QStringList Treasurer = [] {
  QStringList actions = Clearer;
  for (const char* name : {"AdminFirmLimitExt", "AdminOprLoadPosn", "SetTrdAccCheckHoldings", "AdminSetDefaulter",
                           "AdminResetDefaulter", "AdminAllowDefaultProc", "AdminDisableDefaultProc"})
    actions.removeAll(name);
  return actions;
}();

/// A firm's manager sets the firm's internal limits, its own risk parameters and prohibitions, and suspends its users'
/// trading.
const QStringList Manager = {
    "SetBankaccFCLimit2", "SetHoldFCLimit2",      "SetHoldLimits",        "CheckSingleLimit", "UserTradeSuspend",
    "UserTradeUnsuspend", "SetFirmLimitInternal", "SetUserCashLimit",     "Partners",         "SMALimits",
    "BankAccFullCovered", "TrdAccFullCovered",    "SetRmCalcPercent",     "SetRmCollateral",  "SetRmCollateralPercent",
    "SetRmPriceRange",    "SetRmProductSpread",   "SetRmTrdAccPriceRange"};

/// The firm's administrator also logs its users off and changes their passwords.
const QStringList FirmAdmin =
    Manager + QStringList{"UserLogoff", "RiskUserLogoff", "SetUserPassword", "ForcePwdChange"};

const RoleCase RoleCases[] = {
    {"operator", &simulator::kOperator, Operator},
    {"clearer", &simulator::kClearer, Clearer},
    {"treasurer", &simulator::kTreasurer, Treasurer},
    {"manager", &simulator::kManager, Manager},
    {"firmadmin", &simulator::kFirmAdmin, FirmAdmin},
    // A trader changes none of his firm's limits, risk parameters or prohibitions, which the exchange refuses him.
    {"trader", &simulator::kTrader, {"CheckSingleLimit", "Partners"}},
};

INSTANTIATE_TEST_SUITE_P(Each, AdminRoles, ValuesIn(RoleCases),
                         [](const TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

/// A row of a table window and the administration actions that their update rules then enable and disable.
struct EnablingCase {
  const char* name;
  const simulator::PracticeUser* user;
  const char* window;
  std::map<QString, QString> row;
  QStringList enabled;
  QStringList disabled;
  /// A row that is marked before the chosen one is focused.
  std::map<QString, QString> marked = {};
};

void PrintTo(const EnablingCase& test, std::ostream* out) {
  *out << test.name;
}

struct AdminEnabling : EditionTest, WithParamInterface<EnablingCase> {};

TEST_P(AdminEnabling, FollowsTheWindowAndRowThatAreChosen) {
  const EnablingCase& test = GetParam();
  LogOn(*test.user);
  IVynBrowser* window = OpenTable(test.window);
  ASSERT_NE(window, nullptr);
  int marked = -1;
  if (!test.marked.empty()) {
    ASSERT_TRUE(WaitFor([&] { return Focus(test.marked); }));
    marked = window->GetFocused().y();
  }
  ASSERT_TRUE(WaitFor([&] { return Focus(test.row); }));
  // Focusing a row selects it alone: the other row is marked afterwards, as a click with Ctrl does.
  if (marked >= 0) {
    window->GetSelection()->Clear();
    window->GetSelection()->Append(marked);
  }
  Main->UpdateActions();

  for (const QString& name : test.enabled) EXPECT_TRUE(Action(name).isEnabled()) << name.toStdString();
  for (const QString& name : test.disabled) EXPECT_FALSE(Action(name).isEnabled()) << name.toStdString();
}

const EnablingCase EnablingCases[] = {
    {.name = "users",
     .user = &simulator::kOperator,
     .window = "Users",
     .row = {{"USERID", "RIVAL"}},
     .enabled = {"AdminUserSusp", "AdminUserPwd", "AdminUserIpAddr", "AdminUserLogoff", "AdminForcePwdChange",
                 "UserTradeSuspend"},
     // The user trades: there is nothing to unsuspend.
     .disabled = {"UserTradeUnsuspend", "AdminBoardSusp", "AdminFirmSusp", "AdminBankAccSusp", "AdminTrdAccSusp",
                  "AdminTrdAccOrderType", "AdminSecSusp", "AdminSecBlock", "SetBankAccRmCheck", "AdminSetDefaulter",
                  "CheckSingleLimit", "AdminFirmIpAddr", "AdminFirmLimitExt", "SetTrdAccCheckHoldings"}},
    {.name = "firms",
     .user = &simulator::kOperator,
     .window = "Firms",
     .row = {{"FIRMID", "HRBR00200000"}},
     .enabled = {"AdminFirmSusp", "AdminFirmIpAddr"},
     .disabled = {"AdminUserSusp", "AdminUserPwd", "UserTradeSuspend", "AdminBoardSusp"}},
    // The clearing centre is no firm of the market: its network addresses are not the administrators' to set.
    {.name = "clearingcentre",
     .user = &simulator::kOperator,
     .window = "Firms",
     .row = {{"FIRMID", "KLZ000100000"}},
     .enabled = {"AdminFirmSusp"},
     .disabled = {"AdminFirmIpAddr"}},
    {.name = "securities",
     .user = &simulator::kOperator,
     .window = "Secs",
     .row = {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}},
     .enabled = {"AdminSecSusp", "AdminSecBlock", "AdminSecNormal", "AdminSecClose"},
     .disabled = {"AdminBoardSusp", "AdminUserSusp"}},
    {.name = "boards",
     .user = &simulator::kOperator,
     .window = "Boards",
     .row = {{"BOARDID", "SDBP"}},
     .enabled = {"AdminBoardSusp"},
     .disabled = {"AdminSecSusp", "AdminFirmSusp"}},
    {.name = "tradingaccounts",
     .user = &simulator::kOperator,
     .window = "TrdAcc",
     .row = {{"TRDACCID", "LRCH003CURR0"}},
     .enabled = {"AdminTrdAccSusp", "AdminTrdAccOrderType", "SetTrdAccCheckHoldings"},
     .disabled = {"AdminBankAccSusp", "SetBankAccRmCheck"}},
    // The holdings check is for the accounts that another firm clears.
    {.name = "firstlevelaccount",
     .user = &simulator::kOperator,
     .window = "TrdAcc",
     .row = {{"TRDACCID", "HRBR002CURR0"}},
     .enabled = {"AdminTrdAccSusp"},
     .disabled = {"SetTrdAccCheckHoldings"}},
    // The grid counts the focused row as marked while no other is.
    {.name = "settlementaccount",
     .user = &simulator::kOperator,
     .window = "BankAcc",
     .row = {{"BANKACCID", "NRTH00100002"}},
     .enabled = {"AdminBankAccSusp", "CheckSingleLimit", "SetBankAccRmCheck", "ResetBankAccRmCheck",
                 "AdminSetDefaulter", "AdminResetDefaulter", "AdminAllowDefaultProc", "AdminDisableDefaultProc"},
     .disabled = {"AdminUserSusp", "AdminTrdAccSusp"}},
    // Every row command is off while the focused row is not among the marked ones.
    {.name = "focusbesidethemarkedaccounts",
     .user = &simulator::kOperator,
     .window = "BankAcc",
     .row = {{"BANKACCID", "NRTH00100002"}},
     .disabled = {"AdminBankAccSusp", "CheckSingleLimit", "SetBankAccRmCheck", "ResetBankAccRmCheck",
                  "AdminSetDefaulter", "AdminResetDefaulter", "AdminAllowDefaultProc", "AdminDisableDefaultProc"},
     .marked = {{"BANKACCID", "NRTH00100001"}}},
    {.name = "focusbesidethemarkedusers",
     .user = &simulator::kOperator,
     .window = "Users",
     .row = {{"USERID", "RIVAL"}},
     .disabled = {"AdminUserSusp", "UserTradeSuspend", "UserTradeUnsuspend"},
     .marked = {{"USERID", "TRUSTEE"}}},
    // The firm's limits by money are changed one at a time, not with the upper limit.
    {.name = "positions",
     .user = &simulator::kOperator,
     .window = "Positions",
     .row = {{"BANKACCID", "NRTH00100002"}, {"CURRCODE", "RUB"}, {"TAG", "CASH"}},
     .enabled = {"AdminFirmLimitExt"},
     .disabled = {"AdminOprLoadPosn", "AdminUserSusp", "AdminBankAccSusp"}},
    {.name = "firmusers",
     .user = &simulator::kFirmAdmin,
     .window = "Users",
     .row = {{"USERID", "TRADER"}},
     .enabled = {"UserLogoff", "SetUserPassword", "ForcePwdChange", "UserTradeSuspend"},
     .disabled = {"UserTradeUnsuspend", "SetFirmLimitInternal", "SetUserCashLimit", "CheckSingleLimit"}},
    {.name = "firmpositions",
     .user = &simulator::kFirmAdmin,
     .window = "Positions",
     .row = {{"BANKACCID", "NRTH00100002"}, {"CURRCODE", "RUB"}, {"TAG", "CASH"}},
     .enabled = {"SetFirmLimitInternal"},
     .disabled = {"UserLogoff", "SetUserPassword", "UserTradeSuspend", "SetUserCashLimit"}},
    {.name = "firmcashlimits",
     .user = &simulator::kFirmAdmin,
     .window = "UserCash",
     .row = {{"USERID", "TRADER"}},
     .enabled = {"SetUserCashLimit"},
     .disabled = {"SetFirmLimitInternal", "UserTradeSuspend"}},
};

INSTANTIATE_TEST_SUITE_P(Each, AdminEnabling, ValuesIn(EnablingCases),
                         [](const TestParamInfo<EnablingCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace salvent
