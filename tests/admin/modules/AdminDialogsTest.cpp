#include <optional>

#include <QAbstractButton>

#include "tests/admin/modules/AdminWindows.h"

namespace salvent {
namespace {

/// An action of a row, the dialog that it opens, what the exchange then receives and what the windows then show.
struct DialogCase {
  const char* name;
  const simulator::PracticeUser* user;
  const char* window;
  simulator::TextRecord row;
  const char* action;
  /// What the user does in the dialog before OK.
  std::function<void(TForm&)> fill;
  const char* transaction;
  simulator::TextRecord sent;
  /// The table, the key of its row, the column and the value that it then shows.
  const char* table;
  std::vector<Variant> key;
  const char* column;
  const char* shown;
  bool staysOpen = true;
  /// The action stands in a menu of the main window, not in the row menu.
  bool fromMenu = false;
  /// What the exchange then holds beyond its tables.
  std::function<void(simulator::Simulator&)> holds = {};
  /// The profile lists firms and traders by id rather than by name.
  bool byId = false;
};

void PrintTo(const DialogCase& test, std::ostream* out) {
  *out << test.name;
}

/// The dialog of each case, in English or in Russian: its texts show whole either way.
struct AdminDialogs : AdminWindows, WithParamInterface<std::tuple<DialogCase, const char*>> {};

TEST_P(AdminDialogs, SendTheirTransactionAndShowWhatTheExchangeThenHolds) {
  const auto& [test, language] = GetParam();
  Settings().Globals().Language = language;
  LogOnAs(*test.user);
  Settings().Profile().ShowCpFirmName = !test.byId;
  Settings().Profile().NamesInsteadOfIds = !test.byId;
  TfrBaseBrowse* window = OpenAt(test.window, test.row);

  const QString picture = language == QString("Russian") ? QString(test.name) + "-russian" : QString(test.name);
  Modals.Drive([&](TForm& dialog) {
    AwaitTheRows(dialog);
    if (test.fill) test.fill(dialog);
    Settle();
    if (language == QString("Russian")) EXPECT_EQ(EnglishTexts(dialog).join('\n').toStdString(), "");
    Send(dialog, qPrintable(picture), test.transaction, test.staysOpen);
  });
  if (test.fromMenu) {
    ASSERT_TRUE(Action(test.action).isEnabled());
    Action(test.action).trigger();
  } else {
    ChooseFromRowMenu(window, test.action);
  }

  const simulator::TextRecord sent = Received(test.transaction);
  for (const auto& [name, value] : test.sent) EXPECT_EQ(sent.count(name) ? sent.at(name) : "(none)", value) << name;
  EXPECT_TRUE(WaitFor([&] { return Shown(test.table, test.key, test.column) == test.shown; }))
      << Shown(test.table, test.key, test.column).toStdString();
  if (test.holds) test.holds(Simulator);
}

/// The user logs on to the trading system with the new password and no longer with the old one.
std::function<void(simulator::Simulator&)> PasswordChanged(const simulator::PracticeUser& user,
                                                           const std::string& password) {
  return [&user, password](simulator::Simulator& exchange) {
    const auto logOn = [&](const std::string& with) {
      return simulator::SystemFront(exchange, simulator::System::Trading)
          .LogOn({{{"USERID", user.id}, {"PASSWORD", with}, {"INTERFACE", "IFC_Trade9"}}});
    };
    EXPECT_NO_THROW(logOn(password));
    EXPECT_THROW(logOn(user.password), simulator::Refusal);
  };
}

/// The exchange refuses the trader's order for a lot of tomorrow's dollars on the account, with that answer.
std::function<void(simulator::Simulator&)> Refuses(const char* account, const char* side, const char* answer,
                                                   const simulator::PracticeUser& trader = simulator::kTrader) {
  return [=, &trader](simulator::Simulator& exchange) {
    const simulator::TextRecord order = {{"BUYSELL", side},         {"MKTLIMIT", "L"}, {"SECBOARD", "DVNQ"},
                                         {"SECCODE", "USDRUB_TOM"}, {"PRICE", "90"},   {"QUANTITY", "1"},
                                         {"ACCOUNT", account}};
    EXPECT_THAT([&] { exchange.Execute(trader.id, "ORDER", order); },
                ThrowsMessage<simulator::Refusal>(HasSubstr(answer)));
  };
}

const DialogCase DialogCases[] = {
    {.name = "board-suspension",
     .user = &simulator::kOperator,
     .window = "Boards",
     .row = {{"BOARDID", "SDBP"}},
     .action = "AdminBoardSusp",
     .transaction = "OPR_BOARD_SUSP",
     .sent = {{"BOARDID", "SDBP"}},
     .table = "BOARDS",
     .key = {"SDBP"},
     .column = "STATUS",
     .shown = "S"},
    {.name = "security-suspension",
     .user = &simulator::kOperator,
     .window = "Secs",
     .row = {{"SECBOARD", "DVNQ"}, {"SECCODE", "EURRUB_TOM"}},
     .action = "AdminSecSusp",
     .fill = [](TForm& dialog) { Choose(dialog, "frmSec.lcSec", "EURRUB_TOM"); },
     .transaction = "OPR_SEC_SUSP",
     .sent = {{"SECCODE", "EURRUB_TOM"}},
     .table = "SECURITIES",
     .key = {"DVNQ", "EURRUB_TOM"},
     .column = "STATUS",
     .shown = "S"},
    // Only the ticked operations stay allowed: buying and at the weighted average price.
    {.name = "order-types",
     .user = &simulator::kOperator,
     .window = "TrdAcc",
     .row = {{"TRDACCID", "NRTH001CURR1"}},
     .action = "AdminTrdAccOrderType",
     .fill =
         [](TForm& dialog) {
           EXPECT_TRUE(Child<QCheckBox>(&dialog, "Sell")->isChecked());
           Click(&dialog, "Sell");
         },
     .transaction = "OPR_TRDACC_ORDERTYPE",
     .sent = {{"ORDERTYPE", "0000000000000101"}},
     .table = "TRDACC",
     .key = {"NRTH001CURR1", "NRTH00100000"},
     .column = "TRDACCORDERTYPE",
     .shown = "5",
     .holds = Refuses("NRTH001CURR1", "S", "(309) Trading account 'NRTH001CURR1' may not sell")},
    {.name = "bankacc-suspension",
     .user = &simulator::kOperator,
     .window = "BankAcc",
     .row = {{"BANKACCID", "HRBR00200001"}},
     .action = "AdminBankAccSusp",
     .transaction = "OPR_BANKACC_SUSP",
     .sent = {{"BANKACCID", "HRBR00200001"}},
     .table = "BANKACC",
     .key = {"HRBR00200001"},
     .column = "STATUS",
     .shown = "S",
     .staysOpen = false},
    {.name = "trdacc-suspension",
     .user = &simulator::kOperator,
     .window = "TrdAcc",
     .row = {{"TRDACCID", "HRBR002CURR0"}},
     .action = "AdminTrdAccSusp",
     .transaction = "OPR_TRDACC_SUSP",
     .sent = {{"FIRMID", "HRBR00200000"}, {"TRDACCID", "HRBR002CURR0"}},
     .table = "TRDACC",
     .key = {"HRBR002CURR0", "HRBR00200000"},
     .column = "STATUS",
     .shown = "S"},
    {.name = "user-suspension",
     .user = &simulator::kOperator,
     .window = "Users",
     .row = {{"USERID", "RIVAL"}},
     .action = "AdminUserSusp",
     .transaction = "OPR_USER_SUSP",
     .sent = {{"USERID", "RIVAL"}, {"WITHDRAW", "N"}},
     .table = "USERS",
     .key = {"RIVAL"},
     .column = "STATUS",
     .shown = "S"},
    {.name = "user-password",
     .user = &simulator::kOperator,
     .window = "Users",
     .row = {{"USERID", "RIVAL"}},
     .action = "AdminUserPwd",
     .fill = [](TForm& dialog) { Fill(&dialog, "edPwd", "harbour7"); },
     .transaction = "OPR_USER_PASSWORD",
     .sent = {{"USERID", "RIVAL"}, {"NEWPW", "harbour7"}},
     .table = "USERS",
     .key = {"RIVAL"},
     .column = "USERID",
     .shown = "RIVAL",
     .holds = PasswordChanged(simulator::kRival, "harbour7")},
    {.name = "user-permissions",
     .user = &simulator::kOperator,
     .window = "UserPerms",
     .row = {{"USERID", "MANAGER"}},
     .action = "AdminUserPerms",
     .fill = [](TForm& dialog) { Click(&dialog, "Perm2"); },
     .transaction = "OPR_USER_PERMS",
     .sent = {{"USERID", "MANAGER"}, {"PERMISSION", "00000000000001011"}},
     .table = "USER_PERMS",
     .key = {"MANAGER", "", "", "", "", ""},
     .column = "PERMSCODE",
     .shown = "11",
     .holds = Refuses("NRTH001CURR0", "B", "(304) MANAGER may not trade USDRUB_TOM", simulator::kManager)},
    // A security on its board goes as one code, which the exchange keeps whole.
    {.name = "security-permissions",
     .user = &simulator::kOperator,
     .window = "FirmPerms",
     .row = {{"FIRMID", "NRTH00100000"}},
     .action = "AdminFirmPerms",
     .fill =
         [](TForm& dialog) {
           Choose(dialog, "frmSec.lcBoard", "DVNQ");
           Choose(dialog, "frmSec.lcSec", "USDRUB_TOM");
           Click(&dialog, "Perm2");
         },
     .transaction = "OPR_FIRM_PERMS",
     .sent = {{"SECUNIQ", "0DVNQUSDRUB_TOM"}, {"BOARDID", ""}, {"PERMISSION", "00000000000001011"}},
     .table = "FIRM_PERMS",
     .key = {"NRTH00100000", "", "", "", "", "0DVNQUSDRUB_TOM"},
     .column = "PERMSCODE",
     .shown = "11",
     .holds = Refuses("NRTH001CURR0", "B", "(304) Firm NRTH00100000 may not trade USDRUB_TOM")},
    {.name = "holdings-check",
     .user = &simulator::kOperator,
     .window = "TrdAcc",
     .row = {{"TRDACCID", "LRCH003CURR0"}},
     .action = "SetTrdAccCheckHoldings",
     .fill = [](TForm& dialog) { Click(&dialog, "CheckHoldings"); },
     .transaction = "SET_TRDACC_CHECK_HOLDINGS",
     .sent = {{"TRDACCID", "LRCH003CURR0"}, {"CHECK_HOLDINGS", "Y"}},
     .table = "TRDACC",
     .key = {"LRCH003CURR0", "LRCH00300000"},
     .column = "CHECK_HOLDINGS",
     .shown = "Y"},
    {.name = "firm-user-password",
     .user = &simulator::kFirmAdmin,
     .window = "Users",
     .row = {{"USERID", "MANAGER"}},
     .action = "SetUserPassword",
     .fill = [](TForm& dialog) { Fill(&dialog, "edPwd", "north42"); },
     .transaction = "SET_USER_PASSWORD",
     .sent = {{"USERID", "MANAGER"}, {"NEWPW", "north42"}},
     .table = "USERS",
     .key = {"MANAGER"},
     .column = "USERID",
     .shown = "MANAGER",
     .staysOpen = false,
     .holds = PasswordChanged(simulator::kManager, "north42")},
    {.name = "user-cash-limit",
     .user = &simulator::kFirmAdmin,
     .window = "UserCash",
     .row = {{"USERID", "TRADER"}},
     .action = "SetUserCashLimit",
     .fill = [](TForm& dialog) { Fill(&dialog, "frmLimit.edLimit", "12000000"); },
     .transaction = "USERCASHLIMIT",
     .sent = {{"USERID", "TRADER"}, {"CASHLIMIT", "12000000"}, {"BANKACCID", "NRTH00100001"}},
     .table = "USERCASH",
     .key = {"TRADER", "RUB", "CASH", "NRTH00100001"},
     .column = "CASHLIMIT",
     .shown = "12000000",
     .staysOpen = false},
    {.name = "internal-firm-limit",
     .user = &simulator::kFirmAdmin,
     .window = "Positions",
     .row = {{"BANKACCID", "NRTH00100002"}, {"CURRCODE", "RUB"}, {"TAG", "CASH"}},
     .action = "SetFirmLimitInternal",
     .fill =
         [](TForm& dialog) {
           Fill(&dialog, "Limit.edLimit", "70000000");
           Click(&dialog, "Limit.Check");
         },
     .transaction = "SET_LIMIT2",
     .sent = {{"FIRMID", "NRTH00100000"}, {"LIMIT2", "70000000"}, {"LIMIT2SET", "Y"}},
     .table = "POSITIONS",
     .key = {"NRTH00100000", "RUB", "CASH", "NRTH00100002"},
     .column = "LIMIT2",
     .shown = "70000000",
     .staysOpen = false},
    {.name = "set-limits-disabling",
     .user = &simulator::kOperator,
     .window = "Users",
     .row = {{"USERID", "MANAGER"}},
     .action = "EnableSetLimit",
     .transaction = "OPR_ENABLE_SET_LIMIT",
     .sent = {{"USERID", "MANAGER"}, {"YESNO", "N"}},
     .table = "USERS",
     .key = {"MANAGER"},
     .column = "SETLIMITS",
     .shown = "N",
     .fromMenu = true,
     .holds =
         [](simulator::Simulator& exchange) {
           const simulator::TextRecord limit = {{"FIRMID", "NRTH00100000"},    {"CURRCODE", "RUB"}, {"TAG", "CASH"},
                                                {"BANKACCID", "NRTH00100002"}, {"LIMIT2", "1000"},  {"LIMIT2SET", "Y"}};
           EXPECT_THAT([&] { exchange.Execute(simulator::kManager.id, "SET_LIMIT2", limit); },
                       ThrowsMessage<simulator::Refusal>(HasSubstr("(304) MANAGER may not change money limits")));
         }},
    {.name = "firm-suspension",
     .user = &simulator::kOperator,
     .window = "Firms",
     .row = {{"FIRMID", Harbour}},
     .action = "AdminFirmSusp",
     .transaction = "OPR_FIRM_SUSP",
     .sent = {{"FIRMID", Harbour}},
     .table = "FIRMS",
     .key = {Harbour},
     .column = "STATUS",
     .shown = "S"},
    // A suspension on a board is held in the firm's row of permissions for the board, and holds there only.
    {.name = "board-firm-suspension",
     .user = &simulator::kOperator,
     .window = "FirmPerms",
     .row = {{"FIRMID", "NRTH00100000"}},
     .action = "AdminFirmSusp",
     .fill = [](TForm& dialog) { Choose(dialog, "frmSec.lcBoard", "DVNQ"); },
     .transaction = "OPR_FIRM_SUSP",
     .sent = {{"FIRMID", "NRTH00100000"}, {"BOARDID", "DVNQ"}},
     .table = "FIRM_PERMS",
     .key = {"NRTH00100000", "DVNQ", "", "", "", ""},
     .column = "STATUS",
     .shown = "S",
     .holds =
         [](simulator::Simulator& exchange) {
           Refuses("NRTH001CURR0", "B", "(304) Firm NRTH00100000 is suspended")(exchange);
           const simulator::TextRecord deal = {
               {"BUYSELL", "B"},     {"SECBOARD", "CNGD"},         {"SECCODE", "USDRUB_TOM"},  {"PRICE", "92.5"},
               {"QUANTITY", "1000"}, {"CPFIRMID", "HRBR00200000"}, {"ACCOUNT", "NRTH001CURR0"}};
           EXPECT_THAT(exchange.Execute(simulator::kTrader.id, "NEGDEAL", deal),
                       HasSubstr("(103) Buy negotiated deal"));
         }},
    {.name = "security-block",
     .user = &simulator::kOperator,
     .window = "Secs",
     .row = {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}},
     .action = "AdminSecBlock",
     .fill =
         [](TForm& dialog) {
           EXPECT_EQ(Child<TVynLookupCombo>(&dialog, "lcSec")->KeyValue(), Variant("USDRUB_TOM"));
           Click(&dialog, "BlockTrading");
         },
     .transaction = "OPR_SEC_STATUS",
     .sent = {{"SECCODE", "USDRUB_TOM"}, {"STATUS", "N"}},
     .table = "SECURITIES",
     .key = {"DVNQ", "USDRUB_TOM"},
     .column = "STATUS",
     .shown = "N",
     .holds =
         [](simulator::Simulator& exchange) {
           EXPECT_THAT([&] { exchange.Execute(simulator::kRival.id, "ORDER", DollarOrder()); },
                       ThrowsMessage<simulator::Refusal>(HasSubstr("suspended")));
         }},
    {.name = "external-fullcovered-limit",
     .user = &simulator::kOperator,
     .window = "BankaccFCLimits",
     .row = {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}},
     .action = "SetBankaccFCLimit1",
     .fill =
         [](TForm& dialog) {
           EXPECT_EQ(dialog.focusWidget(), Child<QWidget>(&dialog, "Limit.edExtLimit"));
           Fill(&dialog, "Limit.edExtLimit", "2500000");
         },
     .transaction = "SET_BANKACC_FCLIMIT1",
     .sent = {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}, {"LIMIT1", "2500000"}},
     .table = "BANKACC_FULLCOVERED_LIMITS",
     .key = {"NRTH00100000", "NRTH00100001", "USD"},
     .column = "LIMIT1",
     .shown = "2500000"},
    {.name = "internal-fullcovered-limit",
     .user = &simulator::kFirmAdmin,
     .window = "BankaccFCLimits",
     .row = {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}},
     .action = "SetBankaccFCLimit2",
     .fill =
         [](TForm& dialog) {
           EXPECT_EQ(dialog.focusWidget(), Child<QWidget>(&dialog, "Limit.edLimit"));
           Fill(&dialog, "Limit.edLimit", "1500000");
           if (!Child<QCheckBox>(&dialog, "Limit.Check")->isChecked()) Click(&dialog, "Limit.Check");
         },
     .transaction = "SET_BANKACC_FCLIMIT2",
     .sent = {{"BANKACCID", "NRTH00100001"}, {"LIMIT2", "1500000"}, {"LIMIT2SET", "Y"}},
     .table = "BANKACC_FULLCOVERED_LIMITS",
     .key = {"NRTH00100000", "NRTH00100001", "USD"},
     .column = "LIMIT2",
     .shown = "1500000",
     .staysOpen = false},
    {.name = "external-firm-limit",
     .user = &simulator::kOperator,
     .window = "Positions",
     .row = {{"BANKACCID", "HRBR00200001"}, {"CURRCODE", "RUB"}, {"TAG", "CASH"}},
     .action = "AdminFirmLimitExt",
     .fill =
         [](TForm& dialog) {
           EXPECT_EQ(TextOf(&dialog, "edFirm"), "Harbour Brokers");
           // The limit beside the external one is the internal limit, in either language.
           EXPECT_THAT(TextOf(&dialog, "Limit.Limit"), AnyOf(Eq("Internal limit:"), Eq("Внутренний лимит:")));
           Fill(&dialog, "Limit.edExtLimit", "250000000");
         },
     .transaction = "SET_LIMIT1",
     .sent = {{"FIRMID", Harbour}, {"BANKACCID", "HRBR00200001"}, {"LIMIT1", "250000000"}},
     .table = "POSITIONS",
     .key = {Harbour, "RUB", "CASH", "HRBR00200001"},
     .column = "LIMIT1",
     .shown = "250000000",
     .fromMenu = true},
    {.name = "external-firm-limit-by-id",
     .user = &simulator::kOperator,
     .window = "Positions",
     .row = {{"BANKACCID", "HRBR00200001"}, {"CURRCODE", "USD"}},
     .action = "AdminFirmLimitExt",
     .fill =
         [](TForm& dialog) {
           EXPECT_EQ(TextOf(&dialog, "edFirm"), Harbour);
           Fill(&dialog, "Limit.edExtLimit", "1200000");
         },
     .transaction = "SET_LIMIT1",
     .sent = {{"FIRMID", Harbour}, {"CURRCODE", "USD"}, {"LIMIT1", "1200000"}},
     .table = "POSITIONS",
     .key = {Harbour, "USD", "CASH", "HRBR00200001"},
     .column = "LIMIT1",
     .shown = "1200000",
     .fromMenu = true,
     .byId = true},
    {.name = "user-trading-suspension",
     .user = &simulator::kOperator,
     .window = "Users",
     .row = {{"USERID", "TRUSTEE"}},
     .action = "UserTradeSusp",
     .transaction = "USER_TRADE_SUSP",
     .sent = {{"USERID", "TRUSTEE"}, {"WITHDRAW", "N"}},
     .table = "USERS",
     .key = {"TRUSTEE"},
     .column = "TRADINGSTATUS",
     .shown = "S",
     .fromMenu = true},
};

INSTANTIATE_TEST_SUITE_P(Each, AdminDialogs, Combine(ValuesIn(DialogCases), Values("English", "Russian")),
                         NameInLanguage<DialogCase>);

/// The dialog of each case that the row menu opens, reached with the keys alone in Russian, whose row menus give every
/// item a letter of its own.
struct AdminDialogsByKeys : AdminWindows, WithParamInterface<DialogCase> {};

TEST_P(AdminDialogsByKeys, OpenOnTheLetterInABoxAndGiveTheFocusBackToTheRowOnEscape) {
  const DialogCase& test = GetParam();
  Settings().Globals().Language = "Russian";
  LogOnAs(*test.user);
  TfrBaseBrowse* window = OpenAt(test.window, test.row);
  ASSERT_NE(window, nullptr);
  ShowActive(window->window());
  window->Grid->setFocus();
  const QPoint row = window->GetFocused();

  Press(window->Grid, "Menu");
  auto* menu = window->findChild<QMenu*>("RowMenu");
  ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); }));
  const QList<QAction*> items = menu->actions();
  const auto item = std::ranges::find(items, QString(test.action), &QAction::objectName);
  ASSERT_NE(item, items.end());
  ASSERT_TRUE(WaitFor([&] {
    RunActionCycle();
    return (*item)->isEnabled();
  }));
  const QString caption = (*item)->text();
  const qsizetype mark = caption.indexOf(u'&');
  ASSERT_GE(mark, 0) << caption.toStdString();

  bool opened = false;
  Modals.Drive([&](TForm& dialog) {
    opened = true;
    AwaitTheRows(dialog);
    // The user types at once, in the box that the dialog is about, and Escape leaves it. A dialog that has given the
    // focus to nothing is closed all the same, or the menu would wait for it.
    QWidget* focused = dialog.focusWidget();
    EXPECT_TRUE(focused && focused->isEnabled() && !qobject_cast<QAbstractButton*>(focused))
        << (focused ? focused->objectName().toStdString() : "no focus");
    Press(focused ? focused : &dialog, "Escape");
  });
  Press(menu, caption.mid(mark + 1, 1).toLower());
  EXPECT_TRUE(WaitFor([&] { return opened; }));
  EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() == window->Grid; }));
  EXPECT_EQ(window->GetFocused(), row);
}

/// The cases whose dialog stands in the row menu.
std::vector<DialogCase> RowMenuDialogCases() {
  std::vector<DialogCase> cases;
  std::ranges::copy_if(DialogCases, std::back_inserter(cases), [](const DialogCase& test) { return !test.fromMenu; });
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Each, AdminDialogsByKeys, ValuesIn(RowMenuDialogCases()),
                         [](const TestParamInfo<DialogCase>& info) { return TestName(info.param.name); });

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

/// A row command that sends its transaction after a confirmation, what the exchange then receives and what it then
/// holds.
struct CommandCase {
  const char* name;
  const simulator::PracticeUser* user;
  const char* window;
  simulator::TextRecord row;
  const char* action;
  const char* transaction;
  simulator::TextRecord sent;
  std::function<void(simulator::Simulator&, const AdminWindows&)> holds;
  /// The command asks even when the user lets transactions go unconfirmed.
  bool asks = true;
  /// What the exchange has done before the user logs on.
  std::function<void(simulator::Simulator&)> before = {};
};

void PrintTo(const CommandCase& test, std::ostream* out) {
  *out << test.name;
}

struct RowCommands : AdminWindows, WithParamInterface<CommandCase> {};

TEST_P(RowCommands, SendTheirTransactionForTheChosenRow) {
  const CommandCase& test = GetParam();
  if (test.before) test.before(Simulator);
  LogOnAs(*test.user);
  TfrBaseBrowse* window = OpenAt(test.window, test.row);

  if (test.asks) {
    Modals.Drive([&](TForm& confirmation) {
      if (confirmation.findChild<QWidget*>("DoubleCheck")) Click(&confirmation, "DoubleCheck");
      Click(&confirmation, "Ok");
    });
  }
  ChooseFromRowMenu(window, test.action);

  ASSERT_TRUE(WaitFor([&] { return Arrived(test.transaction); }));
  const simulator::TextRecord sent = Received(test.transaction);
  for (const auto& [name, value] : test.sent) EXPECT_EQ(sent.count(name) ? sent.at(name) : "(none)", value) << name;
  test.holds(Simulator, *this);
}

void LoggedTraderOff(simulator::Simulator& exchange, const AdminWindows&) {
  EXPECT_THAT(exchange.Transactions("USER_LOGOFF")[0].reply, HasSubstr("TRADER logged off"));
}

const CommandCase CommandCases[] = {
    {.name = "firm-user-logoff",
     .user = &simulator::kFirmAdmin,
     .window = "Users",
     .row = {{"USERID", "TRADER"}},
     .action = "UserLogoff",
     .transaction = "USER_LOGOFF",
     .sent = {{"USERID", "TRADER"}},
     .holds = LoggedTraderOff},
    // The clearing system takes the firm's own logoff under the trading system's name.
    {.name = "firm-user-clearing-logoff",
     .user = &simulator::kFirmAdmin,
     .window = "RiskUsers",
     .row = {{"USERID", "TRADER"}},
     .action = "RiskUserLogoff",
     .transaction = "USER_LOGOFF",
     .sent = {{"USERID", "TRADER"}},
     .holds = LoggedTraderOff},
    {.name = "forced-password-change",
     .user = &simulator::kFirmAdmin,
     .window = "Users",
     .row = {{"USERID", "TRADER"}},
     .action = "ForcePwdChange",
     .transaction = "FORCE_USER_CHANGE_PASSWORD",
     .sent = {{"USERID", "TRADER"}},
     .holds =
         [](simulator::Simulator& exchange, const AdminWindows&) {
           EXPECT_EQ(exchange.Select("USERS", {{"USERID", "TRADER"}}).at(0).at("PASSWORDDAYS"), "0");
         },
     .asks = false},
    {.name = "trading-unsuspension",
     .user = &simulator::kFirmAdmin,
     .window = "Users",
     .row = {{"USERID", "TRADER"}},
     .action = "UserTradeUnsuspend",
     .transaction = "USER_TRADE_UNSUSP",
     .sent = {{"USERID", "TRADER"}, {"WITHDRAW", "(none)"}},
     .holds =
         [](simulator::Simulator&, const AdminWindows& test) {
           EXPECT_TRUE(WaitFor([&] { return test.Shown("USERS", {"TRADER"}, "TRADINGSTATUS") == "A"; }));
         },
     .before =
         [](simulator::Simulator& exchange) {
           exchange.Execute(simulator::kFirmAdmin.id, "USER_TRADE_SUSP", {{"USERID", "TRADER"}, {"WITHDRAW", "N"}});
         }},
    {.name = "default-procedure",
     .user = &simulator::kOperator,
     .window = "BankAcc",
     .row = {{"BANKACCID", "HRBR00200001"}},
     .action = "AdminSetDefaulter",
     .transaction = "OPR_SET_BANKACCMODE",
     .sent = {{"BANKACCID", "HRBR00200001"}, {"MODE", "1"}, {"BANKACCFLAG", "S"}},
     .holds =
         [](simulator::Simulator&, const AdminWindows& test) {
           EXPECT_TRUE(WaitFor([&] { return test.Shown("BANKACC", {"HRBR00200001"}, "DEFAULTER") == "Y"; }));
         }},
    {.name = "closed-session",
     .user = &simulator::kOperator,
     .window = "Secs",
     .row = {{"SECBOARD", "DVNQ"}, {"SECCODE", "EURRUB_TOM"}},
     .action = "AdminSecClose",
     .transaction = "OPR_SEC_CLOSE",
     .sent = {{"SECBOARD", "DVNQ"}, {"SECCODE", "EURRUB_TOM"}},
     .holds =
         [](simulator::Simulator&, const AdminWindows& test) {
           EXPECT_TRUE(WaitFor([&] { return test.Shown("SECURITIES", {"DVNQ", "EURRUB_TOM"}, "STATUS") == "S"; }));
         },
     .asks = false},
};

INSTANTIATE_TEST_SUITE_P(Each, RowCommands, ValuesIn(CommandCases),
                         [](const TestParamInfo<CommandCase>& info) { return TestName(info.param.name); });

/// The operator's and the firm administrator's password dialogs offer to have the user change his password at his next
/// logon in the same words: in Russian a demand made of the user, not a change of one's own password.
struct ForcedPasswordChange : AdminWindows,
                              WithParamInterface<std::pair<const simulator::PracticeUser*, const char*>> {};

TEST_P(ForcedPasswordChange, ReadsAsADemandMadeOfTheUser) {
  const auto& [user, action] = GetParam();
  Settings().Globals().Language = "Russian";
  LogOnAs(*user);
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", "MANAGER"}});
  std::optional<QString> offered;
  Modals.Drive([&](TForm& dialog) {
    const auto* box = Child<QCheckBox>(&dialog, "cbForcePwdChange");
    if (box->isVisible()) offered = box->text();
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(users, action);
  ASSERT_TRUE(offered) << action << " offers no forced change";
  EXPECT_EQ(offered->toStdString(), "Потребовать смены пароля при следующем входе") << action;
}

INSTANTIATE_TEST_SUITE_P(OperatorAndFirmAdministrator, ForcedPasswordChange,
                         Values(std::pair{&simulator::kOperator, "AdminUserPwd"},
                                std::pair{&simulator::kFirmAdmin, "SetUserPassword"}),
                         [](const auto& info) { return std::string(info.param.first->id); });

/// The operator who ticks the holdings check of a trading account is asked to confirm it in the words of the box that
/// he ticked, which are the exchange's own words for the account's flag, and finds the dialog under the same name.
TEST_F(AdminWindows, TheHoldingsCheckIsConfirmedInTheWordsOfItsBoxInRussian) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kOperator);
  Settings().Profile().ConfirmTransactions = true;
  TfrBaseBrowse* accounts = OpenAt("TrdAcc", {{"TRDACCID", "LRCH003CURR0"}});
  QString box;
  QString caption;
  QStringList confirmation;
  Modals.Drive([&](TForm& dialog) {
    AwaitTheRows(dialog);
    caption = dialog.windowTitle();
    auto* check = Child<QCheckBox>(&dialog, "CheckHoldings");
    box = check->text().remove('&');
    Click(check);
    Modals.Drive([&](TForm& asked) {
      confirmation = VisibleTexts(&asked);
      Click(&asked, "Cancel");
    });
    Click(&dialog, "Ok");
    Press(&dialog, "Escape");
  });
  ChooseFromRowMenu(accounts, "SetTrdAccCheckHoldings");
  Settings().Profile().ConfirmTransactions = false;
  ASSERT_FALSE(confirmation.isEmpty());
  EXPECT_TRUE(confirmation.join('\n').contains(box, Qt::CaseInsensitive))
      << box.toStdString() << " in " << confirmation.join('\n').toStdString();
  EXPECT_TRUE(Action("SetTrdAccCheckHoldings").text().remove('&').startsWith(caption)) << caption.toStdString();
}

}  // namespace
}  // namespace salvent
