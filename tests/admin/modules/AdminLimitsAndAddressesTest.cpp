#include "tests/admin/modules/AdminWindows.h"

namespace salvent {
namespace {

TEST_F(AdminWindows, TheLimitsWindowFollowsTheChosenFirmAndSettlementAccount) {
  LogOnAs(simulator::kOperator);
  TMasterPeer* firms = Main->Module<TBrokerRefs>().FirmMaster;
  ASSERT_TRUE(firms);
  TVynContextAction* bankAccs = Main->FindContextAction("BankAcc");
  ASSERT_TRUE(bankAccs);
  TMasterPeer& accounts = Main->RelationsManager().RegisterMaster(bankAccs, "BANKACCID");
  for (const auto& [master, detail] :
       {std::pair{firms, "BankaccFCLimits"}, std::pair{firms, "StopList"}, std::pair{&accounts, "BankaccFCLimits"}}) {
    const TDetailPeer* peer = master->Find(detail);
    ASSERT_TRUE(peer) << detail;
    EXPECT_EQ(peer->Method(), rkImplicit) << detail;
  }
  EXPECT_FALSE(accounts.Find("StopList"));
}

TEST_F(AdminWindows, LogAUserOffWhoseSessionThenEnds) {
  LogOnAs(simulator::kOperator);
  const auto rival = simulator::SystemFront(Simulator, simulator::System::Trading)
                         .LogOn({{{"USERID", simulator::kRival.id},
                                  {"PASSWORD", simulator::kRival.password},
                                  {"INTERFACE", "IFC_Trade9"}}});
  EXPECT_NO_THROW(rival->Execute("USER_HEARTBEAT", ""));
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", simulator::kRival.id}});

  ChooseFromRowMenu(users, "AdminUserLogoff");

  ASSERT_TRUE(WaitFor([&] { return Arrived("OPR_USER_LOGOFF"); }));
  EXPECT_EQ(Received("OPR_USER_LOGOFF").at("USERID"), simulator::kRival.id);
  EXPECT_THAT([&] { rival->Execute("USER_HEARTBEAT", ""); },
              ThrowsMessage<simulator::Refusal>(HasSubstr("logged off")));
}

TEST_F(AdminWindows, LogAUserOffFromTheWindowsOfAFirmsUsers) {
  LogOnAs(simulator::kOperator);
  const struct {
    const char *window, *action, *transaction;
  } cases[] = {{"FirmUsers", "AdminUserLogoff", "OPR_USER_LOGOFF"},
               {"RiskFirmUsers", "AdminRiskUserLogoff", "RISK_OPR_USER_LOGOFF"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.window);
    OpenAt("Firms", {{"FIRMID", Harbour}});
    TfrBaseBrowse* users = OpenAt(test.window, {{"USERID", simulator::kRival.id}});
    ASSERT_NE(users, nullptr);
    // Only the users of the firm chosen in the firms window.
    const TVynView* view = users->GetGridView();
    for (int row = 0; row < view->Records().Count(); ++row)
      EXPECT_EQ(view->Records()[row]->AsString("FIRMID"), Harbour);
    Picture(users, test.window);

    ScriptedPrompts prompts;
    ChooseFromRowMenu(users, test.action);

    ASSERT_TRUE(WaitFor([&] { return Arrived(test.transaction); }));
    EXPECT_EQ(Received(test.transaction).at("USERID"), simulator::kRival.id);
    // The exchange's answer, which the administrator reads before going on.
    ASSERT_TRUE(WaitFor([&] { return !prompts.Shown.empty(); }));
    EXPECT_EQ(prompts.Shown[0].message.toStdString(), "(100) User RIVAL logged off");
  }
}

TEST_F(AdminWindows, AFirmsWindowFollowsTheFirmChosenInTheFirmsWindow) {
  LogOnAs(simulator::kOperator);
  OpenAt("Firms", {{"FIRMID", Harbour}});
  TfrBaseBrowse* accounts = OpenAt("FirmTrdAcc", {{"TRDACCID", simulator::kRival.account}});
  ASSERT_NE(accounts, nullptr);
  const auto shownFirms = [&] {
    QSet<QString> shown;
    for (const TVynRecord* row : accounts->GetGridView()->Records()) shown.insert(row->AsString("FIRMID"));
    return shown;
  };
  EXPECT_EQ(shownFirms(), QSet<QString>{Harbour});

  // Back in the firms window, the next firm.
  OpenAt("Firms", {{"FIRMID", simulator::kTrader.firm}});
  EXPECT_TRUE(WaitFor([&] { return shownFirms() == QSet<QString>{simulator::kTrader.firm}; }))
      << shownFirms().values().join(' ').toStdString();
}

TEST_F(AdminWindows, AskTheQueriesOfASettlementAccountFromTheWindowOfOneFirmsAccounts) {
  LogOnAs(simulator::kOperator);
  Settings().Profile().ModalDialogs = false;
  OpenAt("Firms", {{"FIRMID", simulator::kTrader.firm}});
  TfrBaseBrowse* accounts = OpenAt("FirmBankAcc", {{"BANKACCID", "NRTH00100002"}});

  ChooseFromRowMenu(accounts, "DisplayUTL");

  TdlgDisplayUTL* dialog = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if ((dialog = qobject_cast<TdlgDisplayUTL*>(window)) && dialog->isVisible()) return true;
    }
    return false;
  }));
  EXPECT_EQ(Child<TVynLookupCombo>(dialog, "frmFirmBankAcc.lcFirm")->KeyValue().ToString(), simulator::kTrader.firm);
  const auto* account = Child<TVynLookupCombo>(dialog, "frmFirmBankAcc.lcBankAcc");
  EXPECT_TRUE(WaitFor([&] { return account->KeyValue().ToString() == "NRTH00100002"; }))
      << account->KeyValue().ToString().toStdString();
  dialog->close();
}

TEST_F(AdminWindows, AllowAUserANetworkAddressRangeAndShowIt) {
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", simulator::kRival.id}});

  Modals.Drive([&](TForm& dialog) {
    Modals.Drive([&](TForm& range) {
      auto* from = Child<QWidget>(&range, "edFrom");
      Press(Child<QWidget>(&range, "edTo"), "Return");
      EXPECT_TRUE(WaitForNote(from, "From is required"));
      EXPECT_TRUE(from->hasFocus());
      Fill(&range, "edFrom", "127.0.0.10");
      Fill(&range, "edTo", "127.0.0.20");
      Picture(&range, "user-address-range");
      EXPECT_THAT(ClippedTexts(range), IsEmpty());
      Click(&range, "Ok");
    });
    Click(&dialog, "Add");
    ASSERT_TRUE(WaitFor([&] { return Arrived("OPR_SET_IPADDR"); }));
    auto* grid = Child<TVynGrid>(&dialog, "IpAddr");
    ASSERT_TRUE(WaitFor([&] { return grid->RowCount() == 1; }));
    EXPECT_EQ(grid->RecordAt(0)->AsString("IPTO"), "127.0.0.20");
    Settle();
    Picture(&dialog, "user-addresses");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Press(&dialog, "Escape");
  });
  ChooseFromRowMenu(users, "AdminUserIpAddr");

  const simulator::TextRecord sent = Received("OPR_SET_IPADDR");
  EXPECT_EQ(sent.at("USERORFIRM"), "U");
  EXPECT_EQ(sent.at("USERFIRMID"), simulator::kRival.id);
  EXPECT_EQ(sent.at("ACTION"), "A");
  EXPECT_EQ(sent.at("NEWIPFROM"), "127.0.0.10");
  EXPECT_THAT(Simulator.Select("USER_IPADDR", {{"USERID", simulator::kRival.id}}), SizeIs(1));
}

/// Whose network addresses a dialog shows, in which language, and whether the profile lists firms and traders by name.
struct AddressOwnerCase {
  const char* name;
  const char* window;
  simulator::TextRecord row;
  const char* action;
  const char* language;
  bool names;
  /// The label and the firm or user beside it.
  QString label, shown;
  /// What the exchange receives as USERORFIRM and USERFIRMID.
  const char* kind;
  const char* id;
};

void PrintTo(const AddressOwnerCase& test, std::ostream* out) {
  *out << test.name;
}

struct AddressOwners : AdminWindows, WithParamInterface<AddressOwnerCase> {};

TEST_P(AddressOwners, AreShownAsTheProfileListsThemAndSentById) {
  const AddressOwnerCase& test = GetParam();
  Settings().Globals().Language = test.language;
  LogOnAs(simulator::kOperator);
  Settings().Profile().ShowCpFirmName = test.names;
  TfrBaseBrowse* window = OpenAt(test.window, test.row);

  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(TextOf(&dialog, "Id"), test.label);
    EXPECT_EQ(TextOf(&dialog, "edId"), test.shown);
    Modals.Drive([&](TForm& range) {
      Fill(&range, "edFrom", "127.0.0.40");
      Click(&range, "Ok");
    });
    Click(&dialog, "Add");
    // The dialog asks the exchange again for the addresses of the id, not of what it shows.
    auto* grid = Child<TVynGrid>(&dialog, "IpAddr");
    EXPECT_TRUE(WaitFor([&] {
      for (int row = 0; row < grid->RowCount(); ++row) {
        if (grid->RecordAt(row)->AsString("IPFROM") == "127.0.0.40") return true;
      }
      return false;
    }));
    Settle();
    Picture(&dialog, test.name);
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    if (test.language == QString("Russian")) EXPECT_EQ(EnglishTexts(dialog).join('\n').toStdString(), "");
    Press(&dialog, "Escape");
  });
  ChooseFromRowMenu(window, test.action);

  const simulator::TextRecord sent = Received("OPR_SET_IPADDR");
  EXPECT_EQ(sent.at("USERORFIRM"), test.kind);
  EXPECT_EQ(sent.at("USERFIRMID"), test.id);
}

const AddressOwnerCase AddressOwnerCases[] = {
    {.name = "user-addresses-by-name-russian",
     .window = "Users",
     .row = {{"USERID", simulator::kRival.id}},
     .action = "AdminUserIpAddr",
     .language = "Russian",
     .names = true,
     .label = "Трейдер:",
     .shown = "Трейдер Harbour",
     .kind = "U",
     .id = simulator::kRival.id},
    {.name = "user-addresses-by-id",
     .window = "Users",
     .row = {{"USERID", simulator::kRival.id}},
     .action = "AdminUserIpAddr",
     .language = "English",
     .names = false,
     .label = "Trader:",
     .shown = simulator::kRival.id,
     .kind = "U",
     .id = simulator::kRival.id},
    {.name = "firm-addresses-by-name",
     .window = "Firms",
     .row = {{"FIRMID", Harbour}},
     .action = "AdminFirmIpAddr",
     .language = "English",
     .names = true,
     .label = "Firm:",
     .shown = "Harbour Brokers",
     .kind = "F",
     .id = Harbour},
    {.name = "firm-addresses-by-id-russian",
     .window = "Firms",
     .row = {{"FIRMID", Harbour}},
     .action = "AdminFirmIpAddr",
     .language = "Russian",
     .names = false,
     .label = "Фирма:",
     .shown = Harbour,
     .kind = "F",
     .id = Harbour},
};

INSTANTIATE_TEST_SUITE_P(Each, AddressOwners, ValuesIn(AddressOwnerCases),
                         [](const TestParamInfo<AddressOwnerCase>& info) { return TestName(info.param.name); });

TEST_F(AdminWindows, OfferEachCommandOnceInTheAdminMenu) {
  LogOnAs(simulator::kOperator);
  QStringList offered;
  const std::function<void(const QMenu&)> walk = [&](const QMenu& menu) {
    for (QAction* item : menu.actions()) {
      if (!item->isVisible() || item->isSeparator()) continue;
      if (item->menu()) {
        walk(*item->menu());
      } else if (const auto* group = qobject_cast<const TVynMultiAction*>(item)) {
        for (const TVynActionItem& member : group->Items) offered << member.Action->objectName();
      } else {
        offered << item->objectName();
      }
    }
  };
  walk(Main->Menu("AdminMenu"));

  QStringList once = offered;
  once.removeDuplicates();
  EXPECT_EQ(offered.size(), once.size()) << offered.join(", ").toStdString();
  EXPECT_THAT(offered, IsSupersetOf({QString("AdminFirmIpAddr"), QString("AdminFirmLimitExt")}));
}

TEST_F(AdminWindows, OfferTheWindowsOfOneFirmToOperatorsAndTheExecutedTransfersToAll) {
  const auto offered = [&] {
    return VisibleItems(Main->Menu("TableMenu")) + VisibleItems(Main->Menu("ParticipantsMenu")) +
           VisibleItems(Main->Menu("ClearingMenu"));
  };
  LogOnAs(simulator::kOperator);
  EXPECT_THAT(offered(),
              IsSupersetOf({"Transfers", "FirmUsers", "FirmBankAcc", "FirmTrdAcc", "RiskFirmUsers", "RiskTrades"}));
  LogOff();
  LogOnAs(simulator::kManager);
  const QStringList manager = offered();
  EXPECT_THAT(manager, IsSupersetOf({"Transfers", "RiskTrades", "Users"}));
  for (const char* firmWindow : {"FirmUsers", "FirmBankAcc", "FirmTrdAcc", "RiskFirmUsers"})
    EXPECT_THAT(manager, Not(Contains(firmWindow)));
}

struct RussianAdminWindows : AdminWindows {};

TEST_F(RussianAdminWindows, ShowAUsersNetworkAddressesInRussian) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* users = OpenAt("Users", {{"USERID", simulator::kRival.id}});

  Modals.Drive([&](TForm& dialog) {
    Settle();
    EXPECT_EQ(EnglishTexts(dialog).join('\n').toStdString(), "");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Picture(&dialog, "user-addresses-russian");
    Press(&dialog, "Escape");
  });
  ChooseFromRowMenu(users, "AdminUserIpAddr");
}

TEST_F(RussianAdminWindows, ShowTheWindowsOfTransfersClearingTradesAndOneFirmInRussian) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kOperator);
  BookedDollarTransfer();
  BuyADollarLot();
  for (const char* code : {"Transfers", "RiskTrades", "FirmUsers", "FirmBankAcc", "FirmTrdAcc", "RiskFirmUsers"}) {
    SCOPED_TRACE(code);
    if (QString(code).startsWith("Firm") || QString(code) == "RiskFirmUsers")
      OpenAt("Firms", {{"FIRMID", simulator::kTrader.firm}});
    auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable(code));
    ASSERT_NE(window, nullptr);
    Settle();
    EXPECT_EQ(EnglishTexts(*window).join('\n').toStdString(), "");
    EXPECT_THAT(window->Caption().toStdString(), HasSubstr(Action(code).text().remove('&').toStdString()));
    Picture(window->Frame() ? static_cast<QWidget*>(window->Frame()) : window, QString(code) + "-russian");
  }
}

TEST_F(RussianAdminWindows, ShowALimitInTheFormOfEnglishInTheRussianMarks) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kOperator);
  TfrBaseBrowse* limits = OpenAt("BankaccFCLimits", {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}});
  QString shown;
  Modals.Drive([&](TForm& dialog) {
    Child<QWidget>(&dialog, "Cancel")->setFocus();
    Settle();
    shown = Child<TKelmaNumberEdit>(&dialog, "Limit.edExtLimit")->text();
    Press(&dialog, "Escape");
  });
  ChooseFromRowMenu(limits, "SetBankaccFCLimit1");
  EXPECT_EQ(shown, u"+1\u00A0000\u00A0000,00");
}

TEST_F(RussianAdminWindows, RefuseTheBreachOfALimitWithoutFullPrefundingInRussian) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kOperator);
  EXPECT_THAT(
      RefusalOfABrokenLimit("fullcovered-limit-breach-russian").toStdString(),
      HasSubstr("Плановая позиция расчётного кода «NRTH00100001» в USD равна 6\u00A0000\u00A0000,00, ниже "
                "лимита 6\u00A0500\u00A0000,00, который ей нельзя нарушать: задайте не больше 6\u00A0000\u00A0000,00 "
                "или разрешите плановым позициям превышать лимит"));
}

TEST_F(RussianAdminWindows, ShowThePartnersInRussian) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kTrader);
  Modals.Drive([&](TForm& dialog) {
    Choose(dialog, "frmBoard.lcBoard", "CNGD");
    ASSERT_TRUE(WaitFor([&] { return Child<TVynGrid>(&dialog, "grAvailable")->isEnabled(); }));
    Settle();
    EXPECT_EQ(EnglishTexts(dialog).join('\n').toStdString(), "");
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edAvailable")->placeholderText(), "Поиск...");
    EXPECT_EQ(Child<TVynGrid>(&dialog, "grSelection")->Columns()[1]->ActualCaption(), "Код фирмы");
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    Picture(&dialog, "partners-russian");
    Press(&dialog, "Escape");
  });
  Action("Partners").Execute();
}

TEST_F(RussianAdminWindows, ShowThePartnersWholeOnALaptopsScreenAt200Percent) {
  Settings().Globals().Language = "Russian";
  LogOnAs(simulator::kTrader);
  ShowPartnersOnAZoomedLaptop("partners-on-laptop-russian");
}

/// A limit of a trading account's holding of a security: the short-selling limits that the operator (1) and the firm's
/// manager (2) set, and the sell limit.
struct HoldingLimitCase {
  const char* name;
  const simulator::PracticeUser* user;
  const char* action;
  const char* limitEdit;
  const char* check;
  const char* transaction;
  /// The parameter that carries the limit, and the exchange's column that keeps it.
  const char* param;
  const char* column;
  bool staysOpen;
  /// The longest number, sign included, that the box takes: no more digits than the exchange's field holds.
  int maxLength;
  /// The box that lets the planned holding break the limit, where the exchange takes a limit above it only so.
  const char* allowBreach = nullptr;
  /// Whether picking an object without a holding empties the limit, rather than keep it for that object.
  bool emptiedWithoutHolding = false;
};

void PrintTo(const HoldingLimitCase& test, std::ostream* out) {
  *out << test.name;
}

/// Each dialog in English and in Russian.
struct HoldingLimits : AdminWindows, WithParamInterface<std::tuple<HoldingLimitCase, const char*>> {
  const HoldingLimitCase& Case() const { return std::get<0>(GetParam()); }
  bool Russian() const { return std::get<1>(GetParam()) == QString("Russian"); }
  QString PictureOf(const QString& name) const { return Russian() ? name + "-russian" : name; }

  /// Opens the dialog of the action and lets it be driven.
  void Open(const std::function<void(TForm&)>& drive) {
    Modals.Drive(drive);
    ASSERT_TRUE(Action(Case().action).isEnabled());
    Action(Case().action).trigger();
  }

  /// Picks the trading account, and the bond, the security that the dialog offers.
  void Pick(TForm& dialog, const QString& account) {
    if (Case().user == &simulator::kOperator) Choose(dialog, "frmTrdAcc.lcFirm", simulator::kTrader.firm);
    Choose(dialog, "frmTrdAcc.lcTrdAcc", account);
    Choose(dialog, "frmAsset.lcAsset", "OFZ1");
  }

  const TKelmaMessage& Holdings() const { return *Main->UlmarManager().FindTable("ACCOUNT_BALANCE"); }
};

TEST_P(HoldingLimits, AreSetAndShownWhenTheDialogOpensAgainOnTheSameHolding) {
  const HoldingLimitCase& test = Case();
  Settings().Globals().Language = std::get<1>(GetParam());
  LogOnAs(*test.user);
  Open([&](TForm& dialog) {
    Pick(dialog, "NRTH001CURR1");
    auto* limit = Child<TKelmaNumberEdit>(&dialog, test.limitEdit);
    EXPECT_FALSE(limit->Valid());
    // The limit stands below the holding that it is for, which shows its own limit when picked.
    const auto top = [&](const char* name) { return Child<QWidget>(&dialog, name)->mapTo(&dialog, QPoint()).y(); };
    EXPECT_GT(top(test.limitEdit), top("frmAsset.lcAsset"));
    EXPECT_GT(top("frmAsset.lcAsset"), top("frmTrdAcc.lcTrdAcc"));
    EXPECT_EQ(limit->MaxLength(), test.maxLength);
    Fill(&dialog, test.limitEdit, "250000");
    if (!Child<QCheckBox>(&dialog, test.check)->isChecked()) Click(&dialog, test.check);
    // The account plans to hold no bonds.
    if (test.allowBreach) Click(&dialog, test.allowBreach);
    if (Russian()) EXPECT_EQ(EnglishTexts(dialog).join('\n').toStdString(), "");
    // The confirmation gives the limit as a number of whole units, as the box takes it, and names the flag of its
    // check as the dialog's box does.
    Settings().Profile().ConfirmTransactions = true;
    const std::string checkLabel = Child<QCheckBox>(&dialog, test.check)->text().remove('&').toStdString();
    Modals.Drive([&](TForm& confirmation) {
      const auto* list = Child<QTreeWidget>(&confirmation, "ParamList");
      std::vector<std::string> labels, values;
      for (int row = 0; row < list->topLevelItemCount(); ++row) {
        labels.push_back(list->topLevelItem(row)->text(0).toStdString());
        values.push_back(list->topLevelItem(row)->text(1).toStdString());
      }
      EXPECT_THAT(values, Contains(Russian() ? "250\u00A0000" : "250,000"));
      EXPECT_THAT(labels, Contains(checkLabel));
      Click(&confirmation, "Ok");
    });
    Send(dialog, qPrintable(PictureOf(test.name)), test.transaction, test.staysOpen);
  });
  Settings().Profile().ConfirmTransactions = false;

  const simulator::TextRecord sent = Received(test.transaction);
  EXPECT_EQ(sent.at("FIRMID"), simulator::kTrader.firm);
  EXPECT_EQ(sent.at("TRDACCID"), "NRTH001CURR1");
  EXPECT_EQ(sent.at("SECCODE"), "OFZ1");
  EXPECT_EQ(sent.at(test.param), "250000");
  const auto held = Simulator.Select("HOLDING_LIMITS", {{"ACCOUNT", "NRTH001CURR1"}, {"SECCODE", "OFZ1"}});
  ASSERT_THAT(held, SizeIs(1));
  EXPECT_EQ(held[0].at(test.column), "250000");
  // Nothing keeps the holdings refreshed once the dialog has closed.
  EXPECT_FALSE(Holdings().HasObservers());

  Open([&](TForm& dialog) {
    Pick(dialog, "NRTH001CURR1");
    auto* edit = Child<TKelmaNumberEdit>(&dialog, test.limitEdit);
    EXPECT_TRUE(WaitFor([&] { return edit->Valid() && edit->AsInteger() == 250000; })) << edit->Text().toStdString();
    EXPECT_TRUE(Child<QCheckBox>(&dialog, test.check)->isChecked());
    EXPECT_TRUE(Holdings().HasObservers());
    Settle();
    Picture(&dialog, PictureOf(QString(test.name) + "-stored"));
    // A box unticked, and then a limit being typed, stay when the holding changes meanwhile.
    const auto changeHolding = [&](const char* sellLimit) {
      Simulator.Execute(simulator::kOperator.id, "SET_HOLD_LIMITS",
                        {{"FIRMID", simulator::kTrader.firm},
                         {"TRDACCID", "NRTH001CURR1"},
                         {"SECCODE", "OFZ1"},
                         {"QTYLIMITSELL", sellLimit},
                         {"LIMITSELLSET", "Y"}});
      EXPECT_TRUE(WaitFor([&] {
        return Shown("ACCOUNT_BALANCE", {simulator::kTrader.firm, "OFZ1", "NRTH001CURR1"}, "LIMITSELL") == sellLimit;
      }));
      Settle();
    };
    Click(&dialog, test.check);
    changeHolding("7");
    EXPECT_FALSE(Child<QCheckBox>(&dialog, test.check)->isChecked());
    EXPECT_EQ(edit->AsInteger(), 250000);
    Fill(edit, "300000");
    changeHolding("8");
    EXPECT_EQ(edit->AsInteger(), 300000);
    // The firm's own account holds no bonds and has no limit of them.
    Choose(dialog, "frmTrdAcc.lcTrdAcc", "NRTH001CURR0");
    if (test.emptiedWithoutHolding) {
      EXPECT_FALSE(edit->Valid()) << edit->Text().toStdString();
    } else {
      EXPECT_EQ(edit->AsInteger(), 300000);
    }
    EXPECT_FALSE(Child<QCheckBox>(&dialog, test.check)->isChecked());
    Press(&dialog, "Escape");
  });
  EXPECT_FALSE(Holdings().HasObservers());
}

const HoldingLimitCase HoldingLimitCases[] = {
    {"external-short-selling-limit", &simulator::kOperator, "SetHoldFCLimit1", "frmLimit.edExtLimit", "frmLimit.Check",
     "SET_HOLD_FCLIMIT1", "LIMIT1", "LIMIT1", true, 16},
    {"internal-short-selling-limit", &simulator::kManager, "SetHoldFCLimit2", "frmLimit.edLimit", "frmLimit.Check",
     "SET_HOLD_FCLIMIT2", "LIMIT2", "LIMIT2", false, 16},
    {"sell-limit", &simulator::kManager, "SetHoldLimits", "edLimit", "Check", "SET_HOLD_LIMITS", "QTYLIMITSELL",
     "LIMITSELL", false, 13, "AllowBreach", true},
};

INSTANTIATE_TEST_SUITE_P(Each, HoldingLimits, Combine(ValuesIn(HoldingLimitCases), Values("English", "Russian")),
                         NameInLanguage<HoldingLimitCase>);

TEST_F(AdminWindows, AManagersLimitDialogKeepsToHisFirmWhenOpenedOverAnotherFirmsRow) {
  LogOnAs(simulator::kManager);
  OpenAt("Firms", {{"FIRMID", Harbour}});
  Modals.Drive([&](TForm& dialog) {
    auto* firm = Child<TVynLookupCombo>(&dialog, "frmTrdAcc.lcFirm");
    EXPECT_TRUE(WaitFor([&] { return firm->KeyValue() == Variant(simulator::kTrader.firm); }))
        << VarToStr(firm->KeyValue()).toStdString();
    Press(&dialog, "Escape");
  });
  Action("SetHoldFCLimit2").trigger();
}

TEST_F(AdminWindows, ASoftSellLimitIsSetNoHigherThanThePlannedHoldingAsTheDialogThenShows) {
  LogOnAs(simulator::kManager);
  const auto pick = [](TForm& dialog) {
    Choose(dialog, "frmTrdAcc.lcTrdAcc", "NRTH001CURR1");
    Choose(dialog, "frmAsset.lcAsset", "OFZ1");
  };
  // The clients' account has never traded the bond, so it plans to hold none.
  Modals.Drive([&](TForm& dialog) {
    pick(dialog);
    Fill(&dialog, "edLimit", "10");
    Click(&dialog, "Check");
    Click(&dialog, "SoftLimit");
    Click(&dialog, "Ok");
    ASSERT_TRUE(WaitFor([&] { return Arrived("SET_HOLD_LIMITS"); }));
  });
  Action("SetHoldLimits").trigger();
  const auto sent = Simulator.Transactions("SET_HOLD_LIMITS");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.at("SOFTLIMITSELL"), "Y");
  EXPECT_THAT(sent[0].reply, HasSubstr("Sell limit set at the planned holding, 0"));

  Modals.Drive([&](TForm& dialog) {
    pick(dialog);
    auto* limit = Child<TKelmaNumberEdit>(&dialog, "edLimit");
    EXPECT_TRUE(WaitFor([&] { return limit->Valid() && limit->AsInteger() == 0; })) << limit->Text().toStdString();
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "Check")->isChecked());
    Press(&dialog, "Escape");
  });
  Action("SetHoldLimits").trigger();
}

TEST_F(AdminWindows, ASellLimitMayBeNegativeAndWithoutANumberOnlyItsFlagsGo) {
  LogOnAs(simulator::kManager);
  const auto send = [&](const std::function<void(TForm&)>& fill) {
    const std::size_t sent = Simulator.Transactions("SET_HOLD_LIMITS").size();
    Modals.Drive([&](TForm& dialog) {
      Choose(dialog, "frmTrdAcc.lcTrdAcc", "NRTH001CURR1");
      Choose(dialog, "frmAsset.lcAsset", "OFZ1");
      fill(dialog);
      Click(&dialog, "Ok");
      ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("SET_HOLD_LIMITS").size() > sent; }));
    });
    Action("SetHoldLimits").trigger();
    const auto all = Simulator.Transactions("SET_HOLD_LIMITS");
    EXPECT_TRUE(all.back().accepted) << all.back().reply;
    return all.back().params;
  };
  const auto stored = [&] {
    return Simulator.Select("HOLDING_LIMITS", {{"ACCOUNT", "NRTH001CURR1"}, {"SECCODE", "OFZ1"}}).at(0).at("LIMITSELL");
  };

  const simulator::TextRecord negative = send([](TForm& dialog) {
    Fill(&dialog, "edLimit", "-5");
    Click(&dialog, "Check");
  });
  EXPECT_EQ(negative.at("QTYLIMITSELL"), "-5");
  EXPECT_EQ(negative.at("LIMITSELLSET"), "Y");
  EXPECT_EQ(stored(), "-5");

  const simulator::TextRecord none = send([](TForm& dialog) {
    auto* limit = Child<TKelmaNumberEdit>(&dialog, "edLimit");
    EXPECT_TRUE(WaitFor([&] { return limit->Valid() && limit->AsInteger() == -5; })) << limit->Text().toStdString();
    Fill(limit, "");
    Click(&dialog, "Check");
    Click(&dialog, "AllowBreach");
  });
  EXPECT_EQ(none.at("QTYLIMITSELL"), "");
  EXPECT_EQ(none.at("LIMITSELLSET"), "N");
  EXPECT_EQ(none.at("SOFTLIMITSELL"), "N");
  EXPECT_EQ(none.at("ALLOWBREACHSELL"), "Y");
  EXPECT_EQ(stored(), "");

  // The largest limit that the exchange's field holds goes as typed; a digit more is refused in the box, which says
  // what it takes, rather than sent as a number that the exchange has no room for.
  const simulator::TextRecord largest = send([](TForm& dialog) {
    auto* limit = Child<TKelmaNumberEdit>(&dialog, "edLimit");
    Fill(limit, "999 999 999 9990");
    EXPECT_TRUE(limit->Refused());
    EXPECT_FALSE(Child<QWidget>(&dialog, "Ok")->isEnabled());
    EXPECT_EQ(limit->LimitsText().toStdString(), "Sell limit takes numbers from -99,999,999,999 to 999,999,999,999");
    // The box shows a "+" that goes no further, while the field holds the minus among its twelve places.
    Fill(limit, "-999 999 999 999");
    EXPECT_TRUE(limit->Refused());
    Fill(limit, "999 999 999 999");
    // The account plans to hold no bonds.
    for (const char* box : {"Check", "AllowBreach"}) {
      if (!Child<QCheckBox>(&dialog, box)->isChecked()) Click(&dialog, box);
    }
  });
  EXPECT_EQ(largest.at("QTYLIMITSELL"), "999999999999");
  EXPECT_EQ(largest.at("LIMITSELLSET"), "Y");
  EXPECT_EQ(stored(), "999999999999");
}

}  // namespace
}  // namespace salvent
