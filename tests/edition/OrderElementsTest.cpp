#include <QCheckBox>

#include <gmock/gmock.h>

#include "edition/dialogs/OrderDialog.h"
#include "edition/dialogs/elements/TransElemSecCFrame.h"
#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaIface.h"
#include "market/accounts/DefaultAccount.h"
#include "market/members/TransElemMemberFrame.h"
#include "market/settings/CXSettings.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "settings/valuesets/ValueSet.h"
#include "settings/valuesets/ValueSets.h"
#include "store/tables/VynTable.h"
#include "store/views/VynBookmarks.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemPriceBaseFrame.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A user in front of the dollar's instrument.
struct OrderElements : EditionTest {
  void Open(const simulator::PracticeUser& user) {
    LogOn(user);
    Action("Secs").Execute();
    ASSERT_TRUE(WaitFor([this] { return FocusDollar() && Action("OrderFromMenu").isEnabled(); }));
  }

  bool FocusDollar() {
    IVynBrowser* browser = Main->GetActiveBrowser();
    TVynView* view = browser ? browser->GetGridView() : nullptr;
    for (int row = 0; view && row < view->Records().Count(); ++row) {
      const TVynRecord* record = view->Records()[row];
      if (record->AsString("SECBOARD") != "DVNQ" || record->AsString("SECCODE") != "USDRUB_TOM") continue;
      browser->SetFocused({0, row});
      Main->UpdateActions();
      return true;
    }
    return false;
  }

  /// Has the clearing centre net Harbour Brokers.
  void NetRival() {
    Modals.Drive([&](TForm& form) {
      Child<TVynLookupCombo>(&form, "lcFirms")->SetKeyValue(simulator::kRival.firm);
      Click(&form, "TurnOn");
    });
    Action("LiqNetting").Execute();
  }

  /// Opens the order dialog with F2 and hands it to `drive`, then gives the answers to the questions that follow.
  void WithDialog(const std::function<void(TForm&)>& drive, std::initializer_list<TModalResult> answers = {}) {
    Modals.Drive(drive);
    for (const TModalResult answer : answers) Modals.Answer(answer);
    Press(Main->focusWidget(), "F2");
  }

  /// Has the exchange take a buy order of two lots at 90 from the user, with `more` of its parameters.
  void PlaceOrderAs(const simulator::PracticeUser& user, simulator::TextRecord more) {
    more.insert({{"BUYSELL", "B"},
                 {"MKTLIMIT", "L"},
                 {"SECBOARD", "DVNQ"},
                 {"SECCODE", "USDRUB_TOM"},
                 {"PRICE", "90"},
                 {"QUANTITY", "2"}});
    Simulator.Execute(user.id, "ORDER", more);
  }

  /// Waits until the orders window shows an active order whose `column` is `value`, focuses it, and the command is
  /// enabled on it.
  bool FocusOrder(const QString& column, const QString& value, const char* command) {
    return WaitFor([&] {
      IVynBrowser* browser = Main->GetActiveBrowser();
      TVynView* view = browser ? browser->GetGridView() : nullptr;
      for (int row = 0; view && row < view->Records().Count(); ++row) {
        const TVynRecord* order = view->Records()[row];
        if (order->AsString(column) != value || order->AsString("STATUS") != "O") continue;
        browser->SetFocused({0, row});
        Main->UpdateActions();
        return Action(command).isEnabled();
      }
      return false;
    });
  }

  static std::vector<Variant> Listed(const TVynLookupCombo* combo) {
    std::vector<Variant> keys;
    for (const TVynRecord* row : combo->ListSource()->Records()) keys.push_back(row->GetDataN(combo->KeyField()));
    return keys;
  }

  /// Chooses the member and waits until the firm element offers it and the firms it clears for, each side's account
  /// element the member's accounts.
  static void ChooseMember(TForm& form, const simulator::PracticeUser& user, const QStringList& sides = {""}) {
    auto* member = form.findChild<TfrmTransElemMember*>();
    ASSERT_TRUE(WaitFor([&] { return ListCount(member->FirmLookup()) == 3; }));
    member->FirmLookup()->SetKeyValue(user.firm);
    ASSERT_TRUE(WaitFor([&] {
      return member->UserID() == user.id && std::ranges::all_of(sides, [&](const QString& side) {
               const auto* firm = Child<TVynLookupCombo>(&form, "frmTrdAccFirm" + side + ".lcFirm");
               return VarToStr(firm->KeyValue()) == user.firm && ListCount(firm) == 2 &&
                      Listed(Child<TVynLookupCombo>(&form, "frmTrdAcc" + side + ".lcTrdAcc")) ==
                          std::vector<Variant>{user.account};
             });
    }));
  }
};

/// A firm that Harbour Brokers clears for, and its account.
constexpr const char* kLarchfield = "LRCH00300000";
constexpr const char* kLarchfieldAccount = "LRCH003CURR0";

TEST_F(OrderElements, LetAnOperatorEnterAnOrderForAMembersPreferredUser) {
  Open(simulator::kOperator);
  std::vector<Variant> firms;
  QString user;
  TVynParams sent;
  bool accepted = true;
  WithDialog([&](TForm& form) {
    auto& dialog = dynamic_cast<TdlgTransOrder&>(form);
    auto* member = form.findChild<TfrmTransElemMember*>();
    ASSERT_TRUE(member && OwnVisible(member));
    ASSERT_TRUE(WaitFor([&] { return ListCount(member->FirmLookup()) == 3; }));
    firms = Listed(member->FirmLookup());
    accepted = member->InputAccepted();
    member->FirmLookup()->SetKeyValue(simulator::kRival.firm);
    ASSERT_TRUE(WaitFor([&] { return member->UserID() == simulator::kRival.id; }));
    user = TextOf(&form, "frmMember.txUser");
    dialog.GatherParams(sent);
    Click(&form, "Cancel");
  });

  // Central counterparties and the exchange have no user to act for.
  EXPECT_THAT(firms, UnorderedElementsAre(simulator::kRival.firm, simulator::kTrader.firm, "LRCH00300000"));
  EXPECT_FALSE(accepted) << "no member chosen yet";
  EXPECT_EQ(user, "Harbour trader (RIVAL)");
  EXPECT_EQ(VarToStr(sent.Get("USERFIRMID")), simulator::kRival.id);
}

TEST_F(OrderElements, OfferAnOperatorTheAccountsOfTheMemberOrOfAFirmThatItClearsFor) {
  Open(simulator::kOperator);
  std::vector<Variant> firms, accounts;
  bool memberAccountKept = true, sendable = true;
  WithDialog(
      [&](TForm& form) {
        ChooseMember(form, simulator::kRival);
        auto* firm = Child<TVynLookupCombo>(&form, "frmTrdAccFirm.lcFirm");
        auto* account = Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc");
        account->SetKeyValue(simulator::kRival.account);
        firms = Listed(firm);
        EXPECT_TRUE(firm->isEnabled());
        firm->SetKeyValue(kLarchfield);
        memberAccountKept = ListHolds(account, simulator::kRival.account);
        dynamic_cast<TdlgBaseTE&>(form).UpdateActions();
        sendable = Child<QWidget>(&form, "Ok")->isEnabled();
        EXPECT_TRUE(WaitFor([&] { return Listed(account) == std::vector<Variant>{kLarchfieldAccount}; }));
        accounts = Listed(account);
        account->SetKeyValue(kLarchfieldAccount);
        Fill(form.findChild<TfrmTransElemPriceBase*>()->PriceEdit(), "92");
        Fill(&form, "frmQty.edQty", "1");
        Picture(&form, "order-operator");
        Click(&form, "Ok");
      },
      {mrYes});

  ASSERT_TRUE(WaitFor([this] { return !Simulator.Select("ORDERS", {{"ACCOUNT", kLarchfieldAccount}}).empty(); }));
  EXPECT_THAT(firms, UnorderedElementsAre(simulator::kRival.firm, kLarchfield));
  EXPECT_THAT(accounts, ElementsAre(kLarchfieldAccount));
  const auto sent = Simulator.Transactions("OPR_ORDER").at(0).params;
  EXPECT_EQ(sent.at("USERFIRMID"), simulator::kRival.id);
  EXPECT_EQ(sent.at("TRDACCFIRMID"), kLarchfield);
  EXPECT_EQ(sent.at("ACCOUNT"), kLarchfieldAccount);
  EXPECT_FALSE(memberAccountKept) << "the member's accounts went with the firm change";
  EXPECT_FALSE(sendable) << "no account of the chosen firm yet";

  // The exchange refuses an account that is not one of the firm named with it.
  QString refusal;
  Main->ExecuteNoUI("OPR_ORDER",
                    {{"USERFIRMID", simulator::kRival.id},
                     {"TRDACCFIRMID", kLarchfield},
                     {"ACCOUNT", simulator::kRival.account},
                     {"SECBOARD", "DVNQ"},
                     {"SECCODE", "USDRUB_TOM"},
                     {"BUYSELL", "B"},
                     {"PRICE", 92.0},
                     {"QUANTITY", 1}},
                    {Main.Get(), [&](TKelmaJob& job) { refusal = job.Success ? "accepted" : job.ErrorMsg; }});
  ASSERT_TRUE(WaitFor([&] { return !refusal.isEmpty(); }));
  EXPECT_THAT(refusal.toStdString(), HasSubstr("Firm LRCH00300000 has no trading account 'HRBR002CURR0'"));
}

TEST_F(OrderElements, LetEachSideOfATwoSidedOrderTakeTheAccountOfItsOwnFirm) {
  Open(simulator::kOperator);
  CXProfile().DualOrderDialogs = true;
  std::vector<Variant> buyAccounts, sellAccounts;
  WithDialog([&](TForm& form) {
    ChooseMember(form, simulator::kRival, {"Buy", "Sell"});
    Child<TVynLookupCombo>(&form, "frmTrdAccFirmBuy.lcFirm")->SetKeyValue(kLarchfield);
    auto* buy = Child<TVynLookupCombo>(&form, "frmTrdAccBuy.lcTrdAcc");
    EXPECT_TRUE(WaitFor([&] { return Listed(buy) == std::vector<Variant>{kLarchfieldAccount}; }));
    buyAccounts = Listed(buy);
    sellAccounts = Listed(Child<TVynLookupCombo>(&form, "frmTrdAccSell.lcTrdAcc"));
    Picture(&form, "dual-operator");
    Click(&form, "Cancel");
  });

  EXPECT_THAT(buyAccounts, ElementsAre(kLarchfieldAccount));
  EXPECT_THAT(sellAccounts, ElementsAre(simulator::kRival.account));
}

TEST_F(OrderElements, OfferOnlyTheClientsThatTheChosenAccountServesFromTheSessionsFirstOrderOn) {
  Open(simulator::kTrader);
  std::vector<std::string> clients;
  WithDialog([&](TForm& form) {
    auto* account = Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc");
    auto* client = Child<TVynLookupCombo>(&form, "frmTrdAcc.lcClient");
    ASSERT_TRUE(WaitFor([&] { return ListCount(account) == 2; }));
    account->SetKeyValue("NRTH001CURR1");
    // The accounts' clients come in after the dialog opened.
    EXPECT_TRUE(WaitFor([&] { return ListCount(client) == 2; }));
    for (const Variant& key : Listed(client)) clients.push_back(VarToStr(key).toStdString());
    Press(&form, "Escape");
  });

  EXPECT_THAT(clients, ElementsAre("C1", "C2"));
}

TEST_F(OrderElements, OfferASponsoredClientOnlyTheAccountsThatHisRestrictionsLetHimTradeFrom) {
  Open(simulator::kClient1);
  std::vector<std::string> accounts;
  WithDialog([&](TForm& form) {
    auto* account = Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc");
    EXPECT_TRUE(WaitFor([&] { return ListCount(account) > 0; }));
    for (const Variant& key : Listed(account)) accounts.push_back(VarToStr(key).toStdString());
    Press(&form, "Escape");
  });

  // The firm's own account alone, not the clients' one, which the exchange would refuse.
  EXPECT_THAT(accounts, ElementsAre(simulator::kClient1.account));
}

TEST_F(OrderElements, PickTheAccountsOnlyReferenceInTheSessionsFirstOrderAsInTheLaterOnes) {
  Open(simulator::kTrader);
  // The user's own references, which the accounts' clients narrow while his value sets are off.
  Settings().Profile().UseValueSets = false;
  Main->MainStore().Tables().GetTable("SYS_BROKERREFS")->Records().Add({"", "NRTH001CURR1", "", "R1"});
  for (const char* order : {"first", "second"}) {
    QString reference;
    Modals.Drive([&](TForm& form) {
      // The accounts' clients come in after the first dialog opened on the account.
      EXPECT_TRUE(WaitFor([&] { return ListCount(Child<TVynLookupCombo>(&form, "frmTrdAcc.lcClient")) == 2; }));
      reference = Child<TVynLookupCombo>(&form, "frmTrdAcc.lcBrokerRef")->Text();
      Press(&form, "Escape");
    });
    Main->ShowDialog(&ClassOf<TdlgTransOrder>(),
                     {{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}, {"ACCOUNT", "NRTH001CURR1"}});
    EXPECT_EQ(reference, "R1") << order;
  }
}

TEST_F(OrderElements, ChooseTheDefaultAccountAgainOnceTheUserWhomTheFirmLoggedOffIsBack) {
  Open(simulator::kTrader);
  Main->ValueSets().GetSet(vstTrdAccs)->Defaults().SetDefault("DVNQ", simulator::kTrader.account);
  Main->ValueSets().Changed();
  const auto chosen = [&] {
    QString account;
    WithDialog([&](TForm& form) {
      auto* accounts = Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc");
      (void)WaitFor([&] { return !VarToStr(accounts->KeyValue()).isEmpty(); });
      account = VarToStr(accounts->KeyValue());
      Press(&form, "Escape");
    });
    return account;
  };
  const QString first = chosen();

  // The terminal tells that the server is unavailable; the user lets its windows go and logs on again. The error of a
  // request that the logoff cut short may come first, as the exchange's reply and the broken link race.
  std::function<void(TForm&)> letWindowsGo = [&](TForm& shown) {
    auto* keep = shown.findChild<QCheckBox*>();
    if (keep && keep->text() == "Would you like to save windows opened so far?") {
      keep->setChecked(false);
    } else {
      Modals.Drive(letWindowsGo);
    }
    Press(&shown, "Escape");
  };
  Modals.Drive(letWindowsGo);
  Simulator.Execute(simulator::kFirmAdmin.id, "USER_LOGOFF", {{"USERID", simulator::kTrader.id}});
  ASSERT_TRUE(WaitFor([this] { return Main->MainStore().Tables().Count() == 0; }));
  Open(simulator::kTrader);

  EXPECT_EQ(first, simulator::kTrader.account);
  EXPECT_EQ(chosen(), first);
}

TEST_F(OrderElements, SendTheFirmsDefaultAccountWhereOrdersNameNoClient) {
  Open(simulator::kRival);
  Main->UlmarManager().Market()->Options.Exclude(kmoClientCode);
  bool accountChoosable = true, clientRefOffered = false;
  WithDialog(
      [&](TForm& form) {
        accountChoosable = form.findChild<QWidget*>("frmTrdAcc") != nullptr;
        clientRefOffered = form.findChild<QWidget*>("frmClientRef") != nullptr;
        Fill(form.findChild<TfrmTransElemPriceBase*>()->PriceEdit(), "92");
        Fill(&form, "frmQty.edQty", "1");
        // The firm's accounts load first.
        ASSERT_TRUE(WaitFor([&] {
          dynamic_cast<TdlgBaseTE&>(form).UpdateActions();
          return Child<QWidget>(&form, "Ok")->isEnabled();
        }));
        Click(&form, "Ok");
      },
      {mrYes});

  ASSERT_TRUE(WaitFor([this] { return Simulator.Transactions("ORDER").size() == 1; }));
  EXPECT_FALSE(accountChoosable);
  EXPECT_TRUE(clientRefOffered) << "the broker's reference names the client";
  EXPECT_EQ(Simulator.Transactions("ORDER")[0].params.at("ACCOUNT"), simulator::kRival.account);
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), Not(HasSubstr(simulator::kRival.account)))
      << "the account is not the user's to confirm";
}

TEST_F(OrderElements, AskAnOperatorBeforeCopyingAnOrderOfAUserWhoDoesntEnterTheFirmsOrders) {
  PlaceOrderAs(simulator::kManager, {{"ACCOUNT", simulator::kManager.account}});
  Open(simulator::kOperator);
  Action("Orders").Execute();
  ASSERT_TRUE(FocusOrder("USERID", simulator::kManager.id, "CopyOrder"));

  Modals.Answer(mrAbort);
  Action("CopyOrder").trigger();
  const QString question = Modals.LastText();
  Modals.Answer(mrYes);
  QString firm, user;
  Modals.Drive([&](TForm& form) {
    auto* member = form.findChild<TfrmTransElemMember*>();
    (void)WaitFor([&] { return !member->UserID().isEmpty(); });
    firm = member->FirmID();
    user = member->UserID();
    Click(&form, "Cancel");
  });
  ShowActive(Main.Get());
  ASSERT_TRUE(WaitFor([this] {
    Main->UpdateActions();
    return Action("CopyOrder").isEnabled();
  }));
  Action("CopyOrder").Execute();

  EXPECT_THAT(question.toStdString(), HasSubstr("user MANAGER different from special firm user TRADER"));
  EXPECT_THAT(Modals.Texts(), Contains(question).Times(2)) << "asked again, and no dialog after the first refusal";
  EXPECT_EQ(firm, simulator::kTrader.firm);
  EXPECT_EQ(user, simulator::kTrader.id) << "the copy is entered for the firm's own user";
}

/// The trader and the firm's manager have each an order standing; the user's orders window is open.
struct ColleaguesOrders : OrderElements, testing::WithParamInterface<const simulator::PracticeUser*> {
  void SetUp() override {
    PlaceOrderAs(simulator::kManager, {{"ACCOUNT", simulator::kManager.account}});
    PlaceOrderAs(simulator::kTrader, {{"ACCOUNT", simulator::kTrader.account}});
    Open(*GetParam());
    Action("Orders").Execute();
  }
  /// The order commands that the row menu offers on the user's order.
  QStringList Offered(const char* user) {
    QStringList commands;
    if (!FocusOrder("USERID", user, "CopyOrder")) return commands;
    for (const char* command : {"CopyOrder", "EditOrder", "WdOrders"}) {
      if (Action(command).isEnabled()) commands << command;
    }
    return commands;
  }
  /// Marks the orders of the active window that are chosen, the last of them focused.
  void Mark(const std::function<bool(const TVynRecord&)>& chosen) {
    IVynBrowser* orders = Main->GetActiveBrowser();
    const TVynViewRecords& rows = orders->GetGridView()->Records();
    std::vector<TVynRecord*> marked;
    for (int row = 0; row < rows.Count(); ++row) {
      if (!chosen(*rows[row])) continue;
      orders->SetFocused({0, row});
      marked.push_back(rows[row]);
    }
    orders->GetSelection()->Clear();
    for (TVynRecord* row : marked) orders->GetSelection()->Append(row);
    Main->UpdateActions();
  }
  /// The manager places one more order, so that the window shows three.
  void PlaceAnotherOfTheManagers() {
    PlaceOrderAs(simulator::kManager, {{"ACCOUNT", simulator::kManager.account}, {"PRICE", "89"}});
    ASSERT_TRUE(WaitFor([&] { return Main->GetActiveBrowser()->GetGridView()->Records().Count() == 3; }));
  }
  static constexpr char NoteOfTwo[] =
      "2 of the marked orders are not yours and will stay: only the firm's managers and "
      "administrators withdraw other traders' orders.";
};

TEST_P(ColleaguesOrders, AreTheManagersToChangeOrWithdrawWhereATraderChangesOrWithdrawsHisOwnAlone) {
  const QStringList all = {"CopyOrder", "EditOrder", "WdOrders"};
  const simulator::PracticeUser& user = *GetParam();
  const simulator::PracticeUser& colleague = &user == &simulator::kTrader ? simulator::kManager : simulator::kTrader;
  EXPECT_EQ(Offered(user.id), all);
  EXPECT_EQ(Offered(colleague.id), &user == &simulator::kManager ? all : QStringList({"CopyOrder"}));
  if (&user != &simulator::kManager) return;

  Modals.Answer(mrYes);
  Action("WdOrders").Execute();
  EXPECT_TRUE(
      WaitFor([&] { return Simulator.Select("ORDERS", {{"USERID", colleague.id}}).at(0).at("STATUS") == "W"; }));
}

TEST_P(ColleaguesOrders, AreASponsoredClientsMasterToWithdrawThoughNotToChangeInHisOwnName) {
  PlaceOrderAs(simulator::kClient1, {{"ACCOUNT", simulator::kClient1.account}});
  const bool manager = GetParam() == &simulator::kManager;
  EXPECT_EQ(Offered(simulator::kClient1.id),
            manager ? QStringList({"CopyOrder", "EditOrder", "WdOrders"}) : QStringList({"CopyOrder", "WdOrders"}));

  Modals.Answer(mrYes);
  Action("WdOrders").Execute();
  EXPECT_TRUE(WaitFor(
      [&] { return Simulator.Select("ORDERS", {{"USERID", simulator::kClient1.id}}).at(0).at("STATUS") == "W"; }));
}

TEST_P(ColleaguesOrders, WithdrawTheMarkedOrdersThatTheUserMayAndSayHowManyOfAColleaguesStay) {
  const simulator::PracticeUser& user = *GetParam();
  const bool manager = &user == &simulator::kManager;
  PlaceAnotherOfTheManagers();

  Mark([](const TVynRecord& order) { return order.AsString("USERID") == simulator::kManager.id; });
  EXPECT_EQ(Action("WdOrdersPkt").isEnabled(), manager) << "a trader marked none of his own";
  EXPECT_EQ(Action("WdOrdersPkt").TellRefusal(), !manager);
  if (!manager) {
    EXPECT_EQ(Main->findChild<QLabel*>("StatusText")->text().toStdString(),
              "None of the marked orders is yours: only the firm's managers and administrators withdraw other "
              "traders' orders.");
  }

  Mark([](const TVynRecord&) { return true; });
  ASSERT_TRUE(Action("WdOrdersPkt").isEnabled());
  Modals.Drive([&](TForm& confirmation) {
    EXPECT_THAT(ClippedTexts(confirmation), IsEmpty());
    Picture(&confirmation, "withdraw-marked-orders-of-" + QString(user.id).toLower());
    Click(&confirmation, "Ok");
  });
  Modals.Drive([](TForm&) {});
  Modals.Answer(mrClose);
  Action("WdOrdersPkt").Execute();

  const size_t mine = manager ? 3 : 1;
  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("WD_ORDER").size() == mine; }));
  for (const auto& sent : Simulator.Transactions("WD_ORDER")) {
    EXPECT_TRUE(manager || Simulator.Select("ORDERS", {{"ORDERNO", sent.params.at("ORDERNO")}}).at(0).at("USERID") ==
                               simulator::kTrader.id);
  }
  const std::string texts = Modals.Texts().join('\n').toStdString();
  EXPECT_THAT(texts, HasSubstr("withdraw multiple orders (" + std::to_string(mine) + ")"));
  if (manager) {
    EXPECT_THAT(texts, Not(HasSubstr("not yours")));
  } else {
    EXPECT_THAT(texts, HasSubstr(NoteOfTwo));
  }
}

TEST_P(ColleaguesOrders, TellWithTheOutcomeHowManyOfTheMarkedOrdersStayWhereNoQuestionIsAsked) {
  const bool manager = GetParam() == &simulator::kManager;
  Settings().Profile().ConfirmTransactions = false;
  PlaceAnotherOfTheManagers();
  Mark([](const TVynRecord&) { return true; });
  ASSERT_TRUE(Action("WdOrdersPkt").isEnabled());
  Modals.Drive([](TForm&) {});
  Modals.Drive([&](TForm& outcome) {
    EXPECT_THAT(ClippedTexts(outcome), IsEmpty());
    Picture(&outcome, "withdraw-marked-orders-unasked-of-" + QString(GetParam()->id).toLower());
    ClickButtonWithResult(outcome, mrClose);
  });
  Action("WdOrdersPkt").Execute();

  ASSERT_TRUE(WaitFor([&] { return Simulator.Transactions("WD_ORDER").size() == (manager ? 3 : 1); }));
  const std::string outcome = Modals.LastText().toStdString();
  if (manager) {
    EXPECT_THAT(outcome, Not(HasSubstr("not yours")));
  } else {
    EXPECT_THAT(outcome, HasSubstr(NoteOfTwo));
  }
}

INSTANTIATE_TEST_SUITE_P(Users, ColleaguesOrders, testing::Values(&simulator::kTrader, &simulator::kManager),
                         [](const auto& info) { return std::string(info.param->id); });

TEST_F(OrderElements, CopyOrChangeAnOrderOnTheAccountOfAFirmThatTheUsersFirmClearsFor) {
  PlaceOrderAs(simulator::kRival, {{"TRDACCFIRMID", kLarchfield}, {"ACCOUNT", kLarchfieldAccount}});
  Open(simulator::kRival);
  Action("Orders").Execute();

  for (const char* command : {"CopyOrder", "EditOrder"}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(FocusOrder("ACCOUNT", kLarchfieldAccount, command));
    QString firm, account;
    Modals.Drive([&](TForm& form) {
      auto* accounts = Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc");
      (void)WaitFor([&] { return !VarToStr(accounts->KeyValue()).isEmpty(); });
      firm = VarToStr(Child<TVynLookupCombo>(&form, "frmTrdAccFirm.lcFirm")->KeyValue());
      account = VarToStr(accounts->KeyValue());
      Click(&form, "Ok");
    });
    Modals.Answer(mrYes);
    const std::size_t sent = Simulator.Transactions("ORDER").size();
    Action(command).Execute();
    // A change withdraws the order first, and opens the dialog once that is done.
    const bool entered = WaitFor([&] { return Simulator.Transactions("ORDER").size() == sent + 1; });

    EXPECT_EQ(firm.toStdString(), kLarchfield);
    EXPECT_EQ(account.toStdString(), kLarchfieldAccount);
    ASSERT_TRUE(entered);
    const auto order = Simulator.Transactions("ORDER").back().params;
    EXPECT_EQ(order.at("TRDACCFIRMID"), kLarchfield);
    EXPECT_EQ(order.at("ACCOUNT"), kLarchfieldAccount);
    ShowActive(Main.Get());
  }
}

TEST_F(OrderElements, FindTheDefaultAccountOfAFirmWhoseAccountsTheStoreLacks) {
  Open(simulator::kOperator);
  TUlmarManager& manager = Main->UlmarManager();
  TVynTable* accounts = manager.Store().Tables().Find("TRDACC");
  ASSERT_NE(accounts, nullptr);
  accounts->DiscardRecords();

  QObject owner;
  TDefaultAccount account(&owner, manager, true);
  account.SetFirmID(simulator::kRival.firm);
  const bool waited = !account.IsReady();
  // The firm changes while the first load is on its way: the last one wins, whichever load completes first.
  account.SetFirmID("LRCH00300000");
  ASSERT_TRUE(WaitFor([&] {
    return account.IsReady() && !account.GetAccount().isEmpty() &&
           !DefaultAccountOf(*accounts, simulator::kRival.firm).isEmpty();
  }));

  EXPECT_TRUE(waited) << "the accounts were asked for";
  EXPECT_EQ(account.GetAccount(), "LRCH003CURR0");
  TVynParams order{{"USERFIRMID", simulator::kRival.id}};
  EnsureAccount(order);
  EXPECT_EQ(VarToStr(order.Get("ACCOUNT")), simulator::kRival.account) << "the member's own, from the loaded rows";
}

TEST_F(OrderElements, FillTheQuantityWithTheLargestThatTheLimitAllows) {
  Open(simulator::kTrader);
  QStringList buttons;
  bool memberShown = true;
  QString maximum, filled;
  WithDialog([&](TForm& form) {
    memberShown = OwnVisible(form.findChild<TfrmTransElemMember*>());
    for (const char* name : {"QtyButton", "QtyButton2", "QtyButton3", "QtyButton4", "QtyButton5", "QtyButton6"})
      buttons << TextOf(&form, QString("frmQty.") + name);
    Child<TVynLookupCombo>(&form, "frmTrdAcc.lcTrdAcc")->SetKeyValue(simulator::kTrader.account);
    Fill(form.findChild<TfrmTransElemPriceBase*>()->PriceEdit(), "92");
    auto* calculate = Child<QWidget>(&form, "frmQty.CalcMaxQty");
    EXPECT_TRUE(WaitFor([&] { return calculate->isEnabled(); }));
    Click(calculate);
    auto* result = Child<QLabel>(&form, "frmQty.MaxQty");
    EXPECT_TRUE(WaitFor([&] { return result->isVisible() && result->text().front().isDigit(); }));
    maximum = result->text();
    Click(result);
    filled = TextOf(&form, "frmQty.edQty");
    Picture(&form, "order-maximum");
    Fill(form.findChild<TfrmTransElemPriceBase*>()->PriceEdit(), "93");
    EXPECT_FALSE(result->isVisible()) << "a changed price makes the figure stale";
    Click(&form, "Cancel");
  });

  EXPECT_FALSE(memberShown) << "a trader enters orders for its own firm";
  EXPECT_THAT(buttons, ElementsAre("1K", "10K", "50K", "100K", "500K", "1M"));
  EXPECT_THAT(maximum.toStdString(), MatchesRegex("[0-9,]+"));
  EXPECT_EQ(filled.remove(','), QString(maximum).remove(','));
}

TEST_F(OrderElements, ChooseTheInstrumentByItsPairAndSettlementAndReopenThatWay) {
  Open(simulator::kTrader);
  std::vector<Variant> pairs, settlements;
  QString chosen;
  WithDialog([&](TForm& form) {
    auto* element = form.findChild<TfrmTransElemSecC*>();
    Click(&form, "frmSec.ToggleMode");
    EXPECT_TRUE(OwnVisible(element->PairLookup()) && !OwnVisible(element->SecLookup()));
    EXPECT_EQ(VarToStr(element->PairLookup()->KeyValue()), "USDRUB") << "the pair of the focused instrument";
    pairs = Listed(element->PairLookup());
    element->PairLookup()->SetKeyValue("EURRUB");
    settlements = Listed(element->CodeLookup());
    element->CodeLookup()->SetKeyValue("TOD");
    chosen = dynamic_cast<TdlgBaseTE&>(form).CurrentSec();
    Click(&form, "Cancel");
  });
  bool reopenedInPairs = false;
  WithDialog([&](TForm& form) {
    reopenedInPairs = OwnVisible(form.findChild<TfrmTransElemSecC*>()->PairLookup());
    Click(&form, "Cancel");
  });

  // Swaps are not this dialog's, and the pairs are each listed once, in order.
  EXPECT_THAT(pairs, ElementsAre("CHFRUB", "CNYRUB", "EURRUB", "EURUSD", "GBPRUB", "JPYRUB", "USDRUB"));
  EXPECT_THAT(settlements, ElementsAre("TOD", "TOM"));
  EXPECT_EQ(chosen, "EURRUB_TOD");
  EXPECT_TRUE(reopenedInPairs);
}

TEST_F(OrderElements, LetTheClearingCentreNetAMemberUntilSwitchedOff) {
  Open(simulator::kClearer);
  std::vector<Variant> offered;
  QString named;
  Modals.Drive([&](TForm& form) {
    auto* firms = Child<TVynLookupCombo>(&form, "lcFirms");
    EXPECT_FALSE(Child<QWidget>(&form, "TurnOn")->isEnabled()) << "no member chosen";
    offered = Listed(firms);
    firms->SetKeyValue(simulator::kRival.firm);
    named = TextOf(&form, "FirmName");
    Click(&form, "TurnOn");
  });
  Action("LiqNetting").Execute();
  const QString caption = Main->windowTitle();
  bool offOffered = false;
  Modals.Drive([&](TForm& form) {
    offOffered = OwnVisible(Child<QWidget>(&form, "TurnOff")) && !OwnVisible(Child<QWidget>(&form, "TurnOn"));
    Click(&form, "TurnOff");
  });
  Action("LiqNetting").Execute();

  EXPECT_THAT(offered,
              UnorderedElementsAre(simulator::kTrader.firm, simulator::kRival.firm, "LRCH00300000", "EXCH00000000"))
      << "the central counterparty is never netted";
  EXPECT_EQ(named, "Harbour Brokers") << "the combo shows the id only";
  EXPECT_THAT(caption.toStdString(), HasSubstr("[Liquidation Netting. HRBR00200000 Harbour Brokers]"));
  EXPECT_TRUE(offOffered);
  EXPECT_THAT(Main->windowTitle().toStdString(), Not(HasSubstr("Liquidation")));
}

TEST_F(OrderElements, EnterTheClearingCentresNettingOrderOnItsOwnAccountAndShowItInTheOrders) {
  Open(simulator::kClearer);
  NetRival();
  QString commission, limitAfter, member;
  WithDialog(
      [&](TForm& form) {
        member = Child<TVynLookupCombo>(&form, "frmMember.lcFirm")->placeholderText();
        Fill(form.findChild<TfrmTransElemPriceBase*>()->PriceEdit(), "92");
        Fill(&form, "frmQty.edQty", "1");
        // What the order costs the central counterparty's account, as for a member's.
        std::tie(commission, limitAfter) = CalculatedCommission(form);
        Picture(&form, "order-netting");
        Click(&form, "Ok");
      },
      {mrYes});

  const simulator::TextRecord netting = {{"ACCOUNT", "KLZ0001CURR0"}};
  ASSERT_TRUE(WaitFor([&] { return !Simulator.Select("ORDERS", netting).empty(); }));
  const auto sent = Simulator.Transactions("OPR_ORDER").at(0).params;
  EXPECT_EQ(sent.at("USERFIRMID"), simulator::kClearer.firm);
  // The exchange keeps the reference behind the client code, of which a netting order has none.
  EXPECT_EQ(sent.at("BROKERREF"), "/LN//HRBR00200000");
  EXPECT_EQ(sent.at("CLIENTCODE"), "");
  const auto order = Simulator.Select("ORDERS", netting).at(0);
  EXPECT_EQ(order.at("USERID"), simulator::kClearer.id);
  EXPECT_EQ(order.at("FIRMID"), simulator::kClearer.firm);
  EXPECT_EQ(order.at("STATUS"), "O");
  Action("Orders").Execute();
  ASSERT_TRUE(FocusOrder("ORDERNO", QString::fromStdString(order.at("ORDERNO")), "WdOrders"));
  Picture(dynamic_cast<QWidget*>(Main->GetActiveBrowser()), "orders-netting");
  QString comments;
  Modals.Drive([&](TForm& form) {
    comments = TextOf(&form, "edBrokerRef");
    Picture(&form, "order-info-netting");
    Click(&form, "Close");
  });
  Action("OrderInfo").trigger();
  EXPECT_EQ(comments, "/LN//HRBR00200000");
  EXPECT_EQ(member, simulator::kClearer.firm) << "no member is chosen";
  EXPECT_EQ(commission, "9.20");
  EXPECT_THAT(limitAfter.toStdString(), StartsWith("2,8"));
}

}  // namespace
}  // namespace salvent
