#include <QTest>

#include "tests/admin/modules/AdminWindows.h"

namespace salvent {
namespace {

TEST_F(AdminWindows, SuspendAFirmWhoseOrdersTheExchangeThenRefuses) {
  LogOnAs(simulator::kOperator);
  // The scope's firm list follows the choice of names over ids, not that of counterparties shown by name.
  Settings().Profile().ShowCpFirmName = false;
  Settings().Profile().NamesInsteadOfIds = true;
  TfrBaseBrowse* firms = OpenAt("Firms", {{"FIRMID", Harbour}});

  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Suspend/Unsuspend Firm");
    EXPECT_EQ(Child<QTabBar>(&dialog, "SuspUnsusp")->currentIndex(), 0);
    EXPECT_EQ(Child<TVynLookupCombo>(&dialog, "frmSec.lcId")->Text(), "Harbour Brokers");
    Click(&dialog, "WdOrders");
    Send(dialog, "firm-suspension", "OPR_FIRM_SUSP");
  });
  ChooseFromRowMenu(firms, "AdminFirmSusp");

  const simulator::TextRecord sent = Received("OPR_FIRM_SUSP");
  EXPECT_EQ(sent.at("FIRMID"), Harbour);
  EXPECT_EQ(sent.at("WITHDRAW"), "Y");
  EXPECT_TRUE(WaitFor([&] { return Shown("FIRMS", {Harbour}, "STATUS") == "S"; }));
  EXPECT_THAT([&] { Simulator.Execute(simulator::kRival.id, "ORDER", DollarOrder()); },
              ThrowsMessage<simulator::Refusal>(HasSubstr("suspended")));

  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(Child<QTabBar>(&dialog, "SuspUnsusp")->currentIndex(), 1) << "the firm is suspended";
    Press(&dialog, "Ctrl+Tab");
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "WdOrders")->isVisible());
    Press(&dialog, "Ctrl+Tab");
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "WdOrders")->isVisible());
    Send(dialog, "firm-unsuspension", "OPR_FIRM_UNSUSP");
  });
  ChooseFromRowMenu(firms, "AdminFirmSusp");
  EXPECT_EQ(Received("OPR_FIRM_UNSUSP").count("WITHDRAW"), 0);
  EXPECT_TRUE(WaitFor([&] { return Shown("FIRMS", {Harbour}, "STATUS") == "A"; }));
  EXPECT_NO_THROW(Simulator.Execute(simulator::kRival.id, "ORDER", DollarOrder()));
}

TEST_F(AdminWindows, GrantAFirmAPermissionAndReadItBack) {
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* permissions = OpenAt("FirmPerms", {{"FIRMID", Harbour}});

  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Change Firm Permissions");
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "Perm3")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "Perm5")->isEnabled());
    Click(&dialog, "Perm6");
    Send(dialog, "firm-permissions", "OPR_FIRM_PERMS");
  });
  ChooseFromRowMenu(permissions, "AdminFirmPerms");

  // Seventeen positions, bit 0 last: viewing prices, the book and the firm, trading, and now reports.
  EXPECT_EQ(Received("OPR_FIRM_PERMS").at("PERMISSION"), "00000000001001111");
  EXPECT_TRUE(WaitFor([&] { return Shown("FIRM_PERMS", {Harbour, "", "", "", "", ""}, "PERMSCODE") == "79"; }));
  // The windows name bits where the interface gives their names.
  const struct {
    const char* table;
    std::vector<Variant> key;
    const char* column;
    const char* names;
  } named[] = {
      {"FIRM_PERMS", {Harbour, "", "", "", "", ""}, "PERMSCODE", "Prices, Order book, Trading, Firm's data, Reports"},
      {"FIRMS", {"KLZ000100000"}, "TYPE", "Central counterparty"},
      {"USERS", {simulator::kFirmAdmin.id}, "USERTYPE", "Trader, Firm manager, Firm administrator"},
      {"TRDACC", {"NRTH001CURR1", "NRTH00100000"}, "TRDACCORDERTYPE", "Buy, Sell, Weighted average price"},
      {"BOARDS", {"CNGD"}, "ORDERMETHODS", "Negotiated deals, Partners, Quotes taken in part"},
      {"BOARDS", {"DVNQ"}, "ORDERMETHODS2", "Book or cancel"},
  };
  for (const auto& [table, key, column, names] : named) {
    const TVynTable* rows = Main->MainStore().Tables().Find(table);
    const TVynRecord* row = rows ? rows->Records().Find(key) : nullptr;
    ASSERT_NE(row, nullptr) << table;
    EXPECT_EQ(row->Format(rows->Columns().Find(column)), names) << table;
  }
  // The change replaces the firm's row, which the window shows once.
  int rows = 0;
  for (const TVynRecord* row : permissions->GetGridView()->Records()) rows += row->AsString("FIRMID") == Harbour;
  EXPECT_EQ(rows, 1);
}

TEST_F(AdminWindows, ARowOfPermissionsThatHoldsASuspensionShowsThePermissionsThatItWasGiven) {
  // Harbour Brokers may read reports too, beside the four permissions that the practice firms start with; Harbour's
  // trader has no row of his own, and so the permissions that the dialog takes when it knows nothing else.
  Simulator.Execute(simulator::kOperator.id, "OPR_FIRM_PERMS", {{"FIRMID", Harbour}, {"PERMISSION", "1001111"}});
  Simulator.Execute(simulator::kOperator.id, "OPR_FIRM_SUSP", {{"FIRMID", Harbour}, {"BOARDID", "DVNQ"}});
  Simulator.Execute(simulator::kOperator.id, "OPR_USER_SUSP", {{"USERID", simulator::kRival.id}, {"BOARDID", "DVNQ"}});
  LogOnAs(simulator::kOperator);
  const struct {
    const char* window;
    const char* owner;
    std::string id;
    const char* action;
    const char* ticked;
  } cases[] = {
      {"FirmPerms", "FIRMID", Harbour, "AdminFirmPerms", "Perm0 Perm1 Perm2 Perm3 Perm6"},
      {"UserPerms", "USERID", simulator::kRival.id, "AdminUserPerms", "Perm0 Perm1 Perm2 Perm3"},
  };
  for (const auto& [window, owner, id, action, ticked] : cases) {
    TfrBaseBrowse* permissions = OpenAt(window, {{owner, id}, {"BOARDID", "DVNQ"}});
    QStringList shown;
    Modals.Drive([&](TForm& dialog) {
      // The dialog reads the row of the board again as the user chooses it.
      Choose(dialog, "frmSec.lcBoard", "CNGD");
      Choose(dialog, "frmSec.lcBoard", "DVNQ");
      for (const QCheckBox* box : dialog.findChildren<QCheckBox*>(QRegularExpression("^Perm\\d+$")))
        if (box->isChecked()) shown << box->objectName();
      Click(&dialog, "Cancel");
    });
    ChooseFromRowMenu(permissions, action);
    shown.sort();
    EXPECT_EQ(shown.join(' ').toStdString(), ticked) << window;
  }
}

TEST_F(AdminWindows, TheSuspensionDialogOfAFirmOrUserThatIsSuspendedOpensOnUnsuspend) {
  Simulator.Execute(simulator::kOperator.id, "OPR_FIRM_SUSP", {{"FIRMID", Harbour}});
  Simulator.Execute(simulator::kOperator.id, "OPR_USER_SUSP", {{"USERID", simulator::kTrader.id}});
  LogOnAs(simulator::kOperator);
  const struct {
    const char* window;
    const char* key;
    std::string id;
    const char* action;
    const char* opensOn;
  } cases[] = {
      {"Firms", "FIRMID", Harbour, "AdminFirmSusp", "Unsuspend"},
      {"Users", "USERID", simulator::kTrader.id, "AdminUserSusp", "Unsuspend"},
      {"Users", "USERID", simulator::kRival.id, "AdminUserSusp", "Suspend"},
  };
  for (const auto& [window, key, id, action, opensOn] : cases) {
    TfrBaseBrowse* rows = OpenAt(window, {{key, id}});
    QString ok;
    Modals.Drive([&](TForm& dialog) {
      ok = TextOf(&dialog, "Ok");
      Click(&dialog, "Cancel");
    });
    ChooseFromRowMenu(rows, action);
    EXPECT_EQ(ok.toStdString(), opensOn) << id;
  }
}

TEST_F(AdminWindows, TurnTheSingleLimitCheckOffForTheChosenAccount) {
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* accounts = OpenAt("BankAcc", {{"BANKACCID", "NRTH00100002"}});

  ConfirmFromRowMenu(accounts, "SetBankAccRmCheck", "turn OFF single limit check for 1 ");

  ASSERT_TRUE(WaitFor([&] { return Arrived("OPR_SET_BANKACC_RMCHECK"); }));
  const simulator::TextRecord sent = Received("OPR_SET_BANKACC_RMCHECK");
  EXPECT_EQ(sent.at("BANKACCID"), "NRTH00100002");
  EXPECT_EQ(sent.at("ALLOWUTSLBREACH"), "Y");
  EXPECT_TRUE(WaitFor([&] { return Shown("BANKACC", {"NRTH00100002"}, "ALLOWUTSLBREACH") == "Y"; }));
}

TEST_F(AdminWindows, CheckTheCollateralOfAnAccountAndWithdrawTheOrdersThatItNoLongerCovers) {
  LogOnAs(simulator::kOperator);
  BidForDollars(simulator::kTrader, "90", "2");
  const auto active = [&] {
    return Simulator.Select("ORDERS", {{"BANKACCID", "NRTH00100001"}, {"STATUS", "O"}}).size();
  };
  ASSERT_EQ(active(), 1);
  TfrBaseBrowse* accounts = OpenAt("BankAcc", {{"BANKACCID", "NRTH00100001"}});
  // The question reads whole, and the account follows it on a line of its own.
  const auto check = [&] {
    ConfirmFromRowMenu(accounts, "CheckSingleLimit",
                       "active orders will be cancelled. Continue with the following parameters?\n\nNRTH00100001 ");
  };

  // The account's currencies cover its order: nothing is withdrawn.
  check();
  ASSERT_TRUE(WaitFor([&] { return Arrived("CHECK_SINGLE_LIMIT"); }));
  EXPECT_THAT(Simulator.Transactions("CHECK_SINGLE_LIMIT")[0].reply, HasSubstr("sufficient"));
  EXPECT_EQ(active(), 1);

  // Once the least that the single limit may fall to is above what the account holds, the order goes.
  RaiseTheSingleLimitsFloor(simulator::kTrader.firm, "NRTH00100001");
  check();
  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("CHECK_SINGLE_LIMIT").size() == 2; }));
  EXPECT_THAT(Simulator.Transactions("CHECK_SINGLE_LIMIT")[1].reply, HasSubstr("1 order withdrawn"));
  EXPECT_EQ(active(), 0);
  const auto orders = Simulator.Select("ORDERS", {{"BANKACCID", "NRTH00100001"}});
  ASSERT_THAT(orders, SizeIs(1));
  Action("Orders").trigger();
  const Variant number = NumberKey(orders[0].at("ORDERNO"));
  EXPECT_TRUE(WaitFor([&] { return Shown("ORDERS", {number}, "STATUS") == "W"; }))
      << Shown("ORDERS", {number}, "STATUS").toStdString();
}

TEST_F(AdminWindows, CancelATradeWhoseSidesThenHoldWhatTheyHeldBefore) {
  LogOnAs(simulator::kOperator);
  const simulator::TextRecord dollars = {
      {"FIRMID", simulator::kTrader.firm}, {"CURRCODE", "USD"}, {"BANKACCID", "NRTH00100001"}, {"POSNGROUP", "D"}};
  // The dollars that the trades of the day have brought, none at first.
  const auto held = [&] {
    const std::string moved = Simulator.Select("POSITIONS", dollars).at(0).at("NETOBL");
    return moved.empty() ? std::string("0") : moved;
  };
  // Another trade stays as it was, beside the cancelled one.
  const std::string kept = BuyADollarLot();
  ASSERT_FALSE(kept.empty());
  const std::string before = held();
  const std::string number = BuyADollarLot();
  ASSERT_FALSE(number.empty());
  ASSERT_NE(held(), before);
  TfrBaseBrowse* trades = OpenAt("Trades", {{"TRADENO", number}});

  ASSERT_NO_FATAL_FAILURE(CancelFromRowMenu(trades, "AdminCancelTrade", number));
  EXPECT_EQ(held(), before);
  EXPECT_TRUE(WaitFor([&] { return Shown("TRADES", {NumberKey(number), "B"}, "CANCELLED") == "Y"; }));
  EXPECT_EQ(Shown("TRADES", {NumberKey(kept), "B"}, "CANCELLED"), "N") << "a trade that stands says so too";
  // Both sides say so in the window, in a column of their own and in the grey of a cancelled trade.
  EXPECT_TRUE(trades->Grid->Columns().Find("CANCELLED") || trades->Grid->Columns().Find("CANCELLED.TEXT"));
  const auto backsOfSides = [&] {
    std::set<QRgb> backs;
    const TVynView& view = *trades->GetGridView();
    // Away from the highlight of the focused row.
    for (int row = 0; row < view.Records().Count(); ++row) {
      if (view.Records()[row]->AsString("TRADENO") == QString::fromStdString(kept)) trades->Grid->FocusRow(row);
    }
    for (int row = 0; row < view.Records().Count(); ++row) {
      if (view.Records()[row]->AsString("TRADENO") != QString::fromStdString(number)) continue;
      const QImage picture = trades->Grid->viewport()->grab().toImage();
      const QRect cell = trades->Grid->GetActualCellBounds({1, row});
      backs.insert(picture.pixel(QPoint(cell.right() - 2, cell.center().y()) * picture.devicePixelRatio()));
    }
    return backs;
  };
  EXPECT_TRUE(WaitFor([&] { return backsOfSides() == std::set<QRgb>{0xFFE4E6EB}; }));
  // and struck through: a line crosses the cell's number, longer than any stroke of a digit.
  const auto longestStroke = [&](const QString& tradeNo) {
    const TVynView& view = *trades->GetGridView();
    int longest = 0;
    for (int row = 0; row < view.Records().Count(); ++row) {
      if (view.Records()[row]->AsString("TRADENO") != tradeNo) continue;
      const QImage picture = trades->Grid->viewport()->grab().toImage();
      const qreal ratio = picture.devicePixelRatio();
      const QRect cell = trades->Grid->GetActualCellBounds({0, row});
      const QRgb back = picture.pixel(QPoint(cell.left() + 1, cell.top() + 1) * ratio);
      for (int y = qRound(cell.top() * ratio); y < qRound((cell.bottom() + 1) * ratio); ++y) {
        int run = 0;
        for (int x = qRound(cell.left() * ratio); x < qRound((cell.right() + 1) * ratio); ++x) {
          run = picture.pixel(x, y) == back ? 0 : run + 1;
          longest = std::max(longest, run);
        }
      }
    }
    return longest;
  };
  const qreal textWidth = trades->Grid->fontMetrics().horizontalAdvance(QString::fromStdString(number));
  EXPECT_GT(longestStroke(QString::fromStdString(number)), 0.6 * textWidth * trades->Grid->devicePixelRatioF());
  EXPECT_THAT([&] { Simulator.Execute(simulator::kOperator.id, "OPR_CANCEL_TRADE", {{"TRADENO", number}}); },
              ThrowsMessage<simulator::Refusal>(HasSubstr("already cancelled")));
}

TEST_F(AdminWindows, CancelATransferWhoseValueThenMovesBack) {
  LogOnAs(simulator::kOperator);
  const auto dollars = [&](const char* bankAcc) {
    return Simulator.Select("POSITIONS", {{"BANKACCID", bankAcc}, {"TAG", "CASH"}, {"CURRCODE", "USD"}})
        .at(0)
        .at("CURRENTPOS");
  };
  const std::string before = dollars("NRTH00100001");
  const std::string number = BookedDollarTransfer();
  ASSERT_FALSE(number.empty());
  ASSERT_NE(dollars("NRTH00100001"), before);
  TfrBaseBrowse* transfers = OpenAt("Transfers", {{"TRADENO", number}, {"CANCELLED", "N"}});
  Picture(transfers, "executed-transfers");

  ASSERT_NO_FATAL_FAILURE(CancelFromRowMenu(transfers, "AdminCancelTransfer", number));
  EXPECT_EQ(dollars("NRTH00100001"), before);
  EXPECT_TRUE(WaitFor([&] { return Shown("TRANSFERS", {NumberKey(number)}, "CANCELLED") == "Y"; }));
  EXPECT_EQ(transfers->GetCurrent()->AsString("CANCELLED"), "Y");
  // Cancelling a trade is the trades windows' command, a transfer's the transfers window's.
  EXPECT_TRUE(WaitFor([&] {
    Main->UpdateActions();
    return Action("AdminCancelTransfer").isEnabled();
  }));
  EXPECT_FALSE(Action("AdminCancelTrade").isEnabled());
}

TEST_F(AdminWindows, CancelATradeFromTheClearingSystemsTrades) {
  LogOnAs(simulator::kOperator);
  const std::string number = BuyADollarLot();
  ASSERT_FALSE(number.empty());
  TfrBaseBrowse* trades = OpenAt("RiskTrades", {{"TRADENO", number}, {"BUYSELL", "B"}});

  ASSERT_NO_FATAL_FAILURE(CancelFromRowMenu(trades, "AdminCancelTrade", number));
  EXPECT_TRUE(WaitFor([&] { return Shown("RISK_TRADES", {NumberKey(number), "B"}, "CANCELLED") == "Y"; }));
}

TEST_F(AdminWindows, ChangeTheLimitWithoutFullPrefundingOfAnAccount) {
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* limits = OpenAt("BankaccFCLimits", {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}});
  EXPECT_EQ(Shown("BANKACC_FULLCOVERED_LIMITS", {"NRTH00100000", "NRTH00100001", "USD"}, "MAXLIMIT"), "1000000");

  Modals.Drive([&](TForm& dialog) {
    AwaitTheRows(dialog);
    auto* edit = Child<TKelmaNumberEdit>(&dialog, "Limit.edExtLimit");
    EXPECT_EQ(edit->AsFixed(), TFixed(1000000));
    // Out of the box's editing, as in Russian.
    Child<QWidget>(&dialog, "Cancel")->setFocus();
    Settle();
    EXPECT_EQ(edit->text(), "+1,000,000.00");
    Fill(edit, "2500000");
    Send(dialog, "fullcovered-limit", "SET_BANKACC_FCLIMIT1");
  });
  ChooseFromRowMenu(limits, "SetBankaccFCLimit1");

  EXPECT_EQ(Received("SET_BANKACC_FCLIMIT1").at("LIMIT1"), "2500000");
  EXPECT_TRUE(WaitFor([&] {
    return Shown("BANKACC_FULLCOVERED_LIMITS", {"NRTH00100000", "NRTH00100001", "USD"}, "MAXLIMIT") == "2500000";
  }));
}

TEST_F(AdminWindows, KeepWhetherALimitWithoutFullPrefundingMayBeBrokenAndRefuseItsBreachWhereItMayNot) {
  LogOnAs(simulator::kOperator);
  EXPECT_THAT(
      RefusalOfABrokenLimit("fullcovered-limit-breach").toStdString(),
      HasSubstr("The planned USD of settlement account 'NRTH00100001' is 6,000,000.00, below the limit of "
                "6,500,000.00, which it may not break: set at most 6,000,000.00, or let the planned positions break "
                "the limit"));

  // A limit that the planned position holds to is taken without the breach allowed, and shows so again.
  TfrBaseBrowse* limits = OpenAt("BankaccFCLimits", {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}});
  Modals.Drive([&](TForm& dialog) {
    AwaitTheRows(dialog);
    Click(&dialog, "Limit.AllowBreach");
    Fill(&dialog, "Limit.edExtLimit", "1500000");
    Send(dialog, "fullcovered-limit-unbroken", "SET_BANKACC_FCLIMIT1");
  });
  ChooseFromRowMenu(limits, "SetBankaccFCLimit1");
  const auto sent = Simulator.Transactions("SET_BANKACC_FCLIMIT1");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(sent.back().accepted) << sent.back().reply;
  EXPECT_EQ(sent.back().params.at("ALLOWBREACH"), "N");
  ASSERT_TRUE(WaitFor([&] {
    return Shown("BANKACC_FULLCOVERED_LIMITS", {"NRTH00100000", "NRTH00100001", "USD"}, "ALLOWBREACH") == "N";
  }));
  Modals.Drive([&](TForm& dialog) {
    AwaitTheRows(dialog);
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "Limit.AllowBreach")->isChecked());
    Press(&dialog, "Escape");
  });
  ChooseFromRowMenu(limits, "SetBankaccFCLimit1");
}

TEST_F(AdminWindows, KeepALimitTypedBeforeTheAccountHasComeIn) {
  // Neither the session's load of the accounts nor the dialog's own brings them: they come once the limit is typed.
  Simulator.Withhold("BANKACC");
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* limits = OpenAt("BankaccFCLimits", {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}});

  Modals.Drive([&](TForm& dialog) {
    auto* account = Child<TVynLookupCombo>(&dialog, "frmBankAcc.lcBankAcc");
    EXPECT_EQ(account->CurrentRow(), nullptr);
    Fill(&dialog, "Limit.edExtLimit", "2500000");
    Simulator.Release("BANKACC");
    Main->UlmarManager().LoadTable("BANKACC");
    EXPECT_TRUE(WaitFor([&] { return account->CurrentRow() != nullptr; }));
    Send(dialog, "fullcovered-limit-late-account", "SET_BANKACC_FCLIMIT1");
  });
  ChooseFromRowMenu(limits, "SetBankaccFCLimit1");

  const simulator::TextRecord sent = Received("SET_BANKACC_FCLIMIT1");
  EXPECT_EQ(sent.at("BANKACCID"), "NRTH00100001");
  EXPECT_EQ(sent.at("LIMIT1"), "2500000");
}

TEST_F(AdminWindows, SuspendTheTradingOfAFirmsUserAndWithdrawHisOrders) {
  LogOnAs(simulator::kFirmAdmin);
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", "TRADER"}});
  // A user who trades can only be suspended.
  EXPECT_TRUE(RowMenuItemEnabled(users, "Suspend Trading..."));
  EXPECT_FALSE(RowMenuItemEnabled(users, "Unsuspend Trading..."));

  Modals.Drive([&](TForm& confirmation) {
    // The question names the user, by code and name.
    EXPECT_THAT(VisibleTexts(&confirmation).join('\n').toStdString(), HasSubstr("suspend 1 user trading?\n\nTRADER ("));
    Click(&confirmation, "DontShow");
    Click(&confirmation, "Ok");
  });
  ChooseFromRowMenu(users, "UserTradeSuspend");

  ASSERT_TRUE(WaitFor([&] { return Arrived("USER_TRADE_SUSP"); }));
  const simulator::TextRecord sent = Received("USER_TRADE_SUSP");
  EXPECT_EQ(sent.at("USERID"), "TRADER");
  EXPECT_EQ(sent.at("WITHDRAW"), "Y");
  EXPECT_TRUE(WaitFor([&] { return Shown("USERS", {"TRADER"}, "TRADINGSTATUS") == "S"; }));

  // A suspended one may be suspended again, the box of withdrawal cleared as every time.
  Main->UpdateActions();
  EXPECT_TRUE(RowMenuItemEnabled(users, "Unsuspend Trading..."));
  Modals.Drive([&](TForm& confirmation) {
    EXPECT_FALSE(Child<QCheckBox>(&confirmation, "DontShow")->isChecked());
    Click(&confirmation, "Ok");
  });
  ChooseFromRowMenu(users, "UserTradeSuspend");
  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("USER_TRADE_SUSP").size() == 2; }));
  EXPECT_EQ(Simulator.Transactions("USER_TRADE_SUSP")[1].params.at("WITHDRAW"), "N");

  // Among marked users, the one who trades can still be suspended.
  const TVynViewRecords& rows = users->GetGridView()->Records();
  for (int row = 0; row < rows.Count(); ++row) {
    if (const QString user = rows[row]->AsString("USERID"); user == "MANAGER" || user == "TRADER")
      users->GetSelection()->Append(rows[row]);
  }
  ASSERT_EQ(users->GetSelection()->Count(), 2);
  EXPECT_TRUE(RowMenuItemEnabled(users, "Suspend Trading..."));
  EXPECT_TRUE(RowMenuItemEnabled(users, "Unsuspend Trading..."));

  // The question names both users, and no parameters of the current row that would name one of them alone.
  const QString asked = AskedBy(users, "UserTradeUnsuspend");
  EXPECT_THAT(asked.toStdString(), AllOf(HasSubstr("unsuspend 2 users trading?\n\n"), HasSubstr("\nTRADER ("),
                                         HasSubstr("\nMANAGER ("), Not(HasSubstr("parameters"))));
}

// The question ends on the word for the user in Russian, where his name then follows.
TEST_F(AdminWindows, NameTheUserWhoMustChangeHisPasswordRightAfterTheWordUserInRussian) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kFirmAdmin);
  Settings().Profile().ConfirmTransactions = true;
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", "TRADER"}});

  EXPECT_THAT(AskedBy(users, "ForcePwdChange").toStdString(),
              HasSubstr("потребовать смены пароля при следующем входе пользователя TRADER ("));
}

TEST_F(AdminWindows, ListOnlyTheUsersOfItsOwnFirmToAFirmsAdministratorAndOfferOnlyThemANewPassword) {
  LogOnAs(simulator::kFirmAdmin);
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", "MANAGER"}});
  ASSERT_NE(users, nullptr);
  const auto firmsOf = [](const TVynView* view) {
    QStringList firms;
    for (int row = 0; view && row < view->Records().Count(); ++row) firms << view->Records()[row]->AsString("FIRMID");
    return firms;
  };
  const QStringList northwick(5, simulator::kFirmAdmin.firm);
  EXPECT_EQ(firmsOf(users->GetGridView()), northwick);

  QStringList offered;
  Modals.Drive([&](TForm& dialog) {
    Settle();
    offered = firmsOf(Child<TVynLookupCombo>(&dialog, "lcUser")->ListSource());
    Click(&dialog, "Cancel");
  });
  ChooseFromRowMenu(users, "SetUserPassword");
  EXPECT_EQ(offered, northwick);
}

}  // namespace
}  // namespace salvent

namespace salvent {
namespace {

/// The partners dialog on the negotiated deals board, where the practice firms name their partners.
TdlgPartners& OnTheDealsBoard(TForm& form) {
  auto& dialog = dynamic_cast<TdlgPartners&>(form);
  Choose(dialog, "frmBoard.lcBoard", "CNGD");
  return dialog;
}

TEST_F(AdminWindows, NameAPartnerOnABoardOfPartnersAndShowWhoNamedTheFirm) {
  LogOnAs(simulator::kTrader);
  Modals.Drive([&](TForm& form) {
    TdlgPartners& dialog = OnTheDealsBoard(form);
    auto* available = Child<TVynGrid>(&dialog, "grAvailable");
    auto* selected = Child<TVynGrid>(&dialog, "grSelection");
    const auto rowOf = [](const TVynGrid* grid, const QString& firm) {
      const TVynView* view = grid->View();
      for (int row = 0; view && row < view->Records().Count(); ++row) {
        if (view->Records()[row]->AsString("FIRMID") == firm) return row;
      }
      return -1;
    };
    ASSERT_TRUE(WaitFor([&] { return rowOf(available, "LRCH00300000") >= 0 && available->isEnabled(); }));
    EXPECT_LT(rowOf(available, simulator::kTrader.firm), 0);
    // The second column holds the firms' identifiers, and says so beside their names.
    for (TVynGrid* grid : {available, selected}) {
      const TVynGridColumns columns = grid->Columns();
      ASSERT_EQ(columns.Count(), 2);
      EXPECT_EQ(columns[0]->ActualCaption(), "Name");
      EXPECT_EQ(columns[1]->ActualCaption(), "Firm code");
    }
    // Harbour Brokers has named the trader's firm.
    EXPECT_TRUE(dialog.AmPartnerOf("HRBR00200000"));
    EXPECT_FALSE(dialog.IsMyPartner("HRBR00200000"));

    available->FocusRow(rowOf(available, "LRCH00300000"));
    Settle();
    Picture(&dialog, "partners");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    // A point of the list below its firms, as painted.
    const auto below = [&] {
      QWidget* shown = available->viewport();
      return shown->grab().toImage().pixel(
          (QPointF(shown->width() / 2, shown->height() - 4) * shown->devicePixelRatioF()).toPoint());
    };
    const QRgb unveiled = below();
    Click(&dialog, "Append");
    // While the move goes and the relations are read again, the dialog is locked, the lists too, and a double click
    // on the firm meanwhile sends it no second time; the firms stay as legible as before.
    for (const char* control : {"grAvailable", "grSelection", "edAvailable", "frmBoard.lcBoard", "Remove"}) {
      EXPECT_FALSE(Child<QWidget>(&dialog, control)->isEnabled()) << control;
    }
    EXPECT_EQ(below(), unveiled);
    Picture(&dialog, "partners-moving");
    QTest::mouseDClick(available->viewport(), Qt::LeftButton, {},
                       available->GetActualCellBounds({1, rowOf(available, "LRCH00300000")}).center());
    EXPECT_TRUE(WaitFor([&] { return rowOf(selected, "LRCH00300000") >= 0; }));
    EXPECT_LT(rowOf(available, "LRCH00300000"), 0);

    // Taken back, the firm returns to the left once the exchange's relations say so.
    ASSERT_TRUE(WaitFor([&] { return selected->isEnabled() && dialog.IsMyPartner("LRCH00300000"); }));
    selected->FocusRow(rowOf(selected, "LRCH00300000"));
    Settle();
    ASSERT_TRUE(WaitFor([&] { return Child<QWidget>(&dialog, "Remove")->isEnabled(); }));
    Click(&dialog, "Remove");
    EXPECT_TRUE(WaitFor([&] { return rowOf(available, "LRCH00300000") >= 0; }));
    EXPECT_LT(rowOf(selected, "LRCH00300000"), 0);
    EXPECT_FALSE(dialog.IsMyPartner("LRCH00300000"));
    Press(&dialog, "Escape");
  });
  Action("Partners").Execute();

  EXPECT_EQ(Simulator.Transactions("SET_FIRMRELATION").size(), 1u);
  for (const char* transaction : {"SET_FIRMRELATION", "DEL_FIRMRELATION"}) {
    const simulator::TextRecord sent = Received(transaction);
    EXPECT_EQ(sent.at("FIRMID"), simulator::kTrader.firm) << transaction;
    EXPECT_EQ(sent.at("CPFIRMID"), "LRCH00300000") << transaction;
    EXPECT_EQ(sent.at("BOARDID"), "CNGD") << transaction;
    EXPECT_EQ(sent.at("RELTYPE"), "P") << transaction;
  }
  EXPECT_THAT(Simulator.Select("FIRM_RELATIONS", {{"CPFIRMID", "LRCH00300000"}, {"STATUS", "A"}}), IsEmpty());
}

// Opened from no row that names a board, the dialog takes the one board on which partners are named.
TEST_F(AdminWindows, NamePartnersOnTheOnlyBoardOfPartnersWithoutChoosingIt) {
  LogOnAs(simulator::kTrader);
  Modals.Drive([&](TForm& form) {
    auto& dialog = dynamic_cast<TdlgPartners&>(form);
    const auto* boards = Child<TVynLookupCombo>(&dialog, "frmBoard.lcBoard");
    EXPECT_EQ(boards->ListSource()->Records().Count(), 1);
    EXPECT_EQ(VarToStr(boards->KeyValue()), "CNGD");
    EXPECT_TRUE(WaitFor([&] { return Child<TVynGrid>(&dialog, "grAvailable")->isEnabled(); }));
    Press(&dialog, "Escape");
  });
  Action("Partners").Execute();
}

TEST_F(AdminWindows, ShowThePartnersWholeOnALaptopsScreenAt200Percent) {
  LogOnAs(simulator::kTrader);
  ShowPartnersOnAZoomedLaptop("partners-on-laptop");
}

TEST_F(AdminWindows, NameNoPartnerButTheOneMarked) {
  LogOnAs(simulator::kTrader);
  Modals.Drive([&](TForm& form) {
    TdlgPartners& dialog = OnTheDealsBoard(form);
    auto* available = Child<TVynGrid>(&dialog, "grAvailable");
    auto* selected = Child<TVynGrid>(&dialog, "grSelection");
    auto* append = Child<QWidget>(&dialog, "Append");
    ASSERT_TRUE(WaitFor([&] { return available->RowCount() >= 2 && available->isEnabled(); }));
    // The grid holds a focus, which it doesn't show while the button has the input focus, on a row that nobody marked.
    Settle();
    EXPECT_FALSE(append->isEnabled());
    Click(append);
    Settle();
    EXPECT_THAT(Simulator.Transactions("SET_FIRMRELATION"), IsEmpty());

    const TVynRecord* chosen = available->RecordAt(1);
    ASSERT_TRUE(chosen);
    const QString firm = chosen->AsString("FIRMID");
    available->FocusRow(1);
    ASSERT_TRUE(WaitFor([&] { return append->isEnabled(); }));
    Click(append);
    // The firm named moves across, and the focus stays on the row that took its place, unmarked.
    ASSERT_TRUE(WaitFor(
        [&] { return selected->View()->Records().Count() > 0 && selected->isEnabled() && dialog.IsMyPartner(firm); }));
    ASSERT_TRUE(available->FocusedRow());
    Settle();
    EXPECT_FALSE(append->isEnabled());
    Click(append);
    Settle();
    Press(&dialog, "Escape");
  });
  Action("Partners").Execute();

  std::vector<std::string> named;
  for (const auto& sent : Simulator.Transactions("SET_FIRMRELATION")) named.push_back(sent.params.at("CPFIRMID"));
  EXPECT_THAT(named, SizeIs(1));
}

}  // namespace
}  // namespace salvent
