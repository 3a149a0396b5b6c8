#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/Controls.h"
#include "ui/toolkit/helpers/TextLimit.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/frames/TransElemAccountFrames.h"
#include "ui/transactions/frames/TransElemCpFirmFrame.h"
#include "ui/transactions/frames/TransElemFirmFrame.h"
#include "ui/transactions/frames/TransElemTrdAccGroupFrame.h"

namespace test {
namespace {

using namespace salvent;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr char OwnAccount[] = "NRTH001CURR0";
/// The account that serves the clients C1 and C2 only.
constexpr char ClientsAccount[] = "NRTH001CURR1";

QStringList Keys(const TVynLookupCombo* lookup) {
  QStringList keys;
  for (const TVynRecord* row : lookup->ListSource()->Records()) keys << row->AsString(lookup->KeyField());
  return keys;
}

struct AccountFrames : FrameTest {
  AccountFrames() {
    for (const char* table : {"FIRMS", "TRDACC", "CLIENTCODES", "TRDACC_CLIENTCODE"}) Session.Open(table);
  }

  /// The frame asks for the accounts of `firm`, which the exchange holds back, and is brought back to the user's own.
  void HoldBackTheAccountsOf(TfrmTransElemTrdAcc* frame, const QString& firm) {
    auto& gateway = Session.Simulator.Trading();
    const int opened = gateway.Count(simulator::Request::OpenTable);
    gateway.Inject(simulator::Fault::Stall().On(simulator::Request::OpenTable).Times(1));
    frame->SetFirmID(firm);
    // Resuming frees only a request that has arrived: one still on its way would stall for good.
    ASSERT_TRUE(gateway.WaitFor(simulator::Request::OpenTable, opened + 1));
    frame->SetFirmID("NRTH00100000");
  }

  /// Lets the held accounts come, and waits until the frame has seen them.
  bool LetTheAccountsOf(TfrmTransElemTrdAcc* frame, const QString& firm) {
    // A load asked for after the frame's ends after it.
    bool loaded = false;
    Session->LoadTable("TRDACC", TVynParams{{"FIRMID", firm}}, false, {frame, [&](TKelmaJob&) { loaded = true; }});
    Session.Simulator.Trading().Resume();
    return WaitFor([&] { return loaded; });
  }

  /// The user takes the second of his accounts, the clients', by keyboard.
  static void TakeTheClientsAccountByKeyboard(TfrmTransElemTrdAcc* frame) {
    frame->Lookup()->setFocus();
    Press(frame->Lookup(), "Down, Down");
    ASSERT_EQ(frame->Lookup()->KeyValue(), Variant(ClientsAccount));
  }
  /// The frame shows the clients' account and gives it to its dialog.
  void ExpectTheClientsAccount(TfrmTransElemTrdAcc* frame) {
    EXPECT_EQ(VarToStr(frame->Lookup()->KeyValue()), ClientsAccount);
    EXPECT_EQ(VarToStr(Gathered(Host).Get("ACCOUNT")), ClientsAccount);
  }
};

TEST_F(AccountFrames, OfferTheFirmsAccountsWithTheirBankAccounts) {
  auto* frame = OpenFrame<TfrmTransElemTrdAcc>();
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) == 2; }));
  // The only default is none, and there are two accounts.
  EXPECT_FALSE(frame->InputAccepted());

  frame->Lookup()->SetKeyValue(ClientsAccount);
  EXPECT_EQ(TextOf(frame, "edPosCode"), "NRTH00100002");
  EXPECT_EQ(Gathered(Host).Get("ACCOUNT"), Variant(ClientsAccount));
  EXPECT_TRUE(frame->InputAccepted());

  frame->SetFirmID("HRBR00200000");
  EXPECT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) == 0; }));
}

TEST_F(AccountFrames, KeepTheAccountThatTheUserChoseWhileAnotherFirmsAccountsLoaded) {
  auto* frame = OpenFrame<TfrmTransElemTrdAcc>();
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) == 2; }));
  ASSERT_NO_FATAL_FAILURE(HoldBackTheAccountsOf(frame, "HRBR00200000"));
  // Back to his own firm while the other's accounts load, the user takes the second of his accounts by keyboard.
  ASSERT_EQ(ListCount(frame->Lookup()), 2);
  ASSERT_NO_FATAL_FAILURE(TakeTheClientsAccountByKeyboard(frame));

  ASSERT_TRUE(LetTheAccountsOf(frame, "HRBR00200000"));
  ExpectTheClientsAccount(frame);
}

TEST_F(AccountFrames, KeepTheAccountThatTheUserChoseAfterTheDialogGaveOneWhileAnotherFirmsAccountsLoaded) {
  auto* frame = OpenFrame<TfrmTransElemTrdAcc>();
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) == 2; }));
  ASSERT_NO_FATAL_FAILURE(HoldBackTheAccountsOf(frame, "HRBR00200000"));
  // The dialog gives its own account, which waits for the load; the user then takes the other by keyboard.
  frame->SelectValue(OwnAccount);
  ASSERT_NO_FATAL_FAILURE(TakeTheClientsAccountByKeyboard(frame));

  ASSERT_TRUE(LetTheAccountsOf(frame, "HRBR00200000"));
  ExpectTheClientsAccount(frame);

  // One that the dialog gives after the user's pick, while accounts load again, is the later word, and stands.
  ASSERT_NO_FATAL_FAILURE(HoldBackTheAccountsOf(frame, "LRCH00300000"));
  frame->Lookup()->SetKeyValue(ClientsAccount);
  frame->SelectValue(OwnAccount);
  ASSERT_TRUE(LetTheAccountsOf(frame, "LRCH00300000"));
  EXPECT_EQ(VarToStr(frame->Lookup()->KeyValue()), OwnAccount);
}

TEST_F(AccountFrames, KeepTheAccountOfAnAmendedOrder) {
  auto* frame = OpenFrame<TfrmTransElemTrdAcc>({{"ACCOUNT", OwnAccount}}, dmAmend);
  EXPECT_EQ(frame->Lookup()->KeyValue(), Variant(OwnAccount));
  EXPECT_FALSE(frame->Lookup()->isEnabled());
}

TEST_F(AccountFrames, LinkTheClientAndTheAccountThatServesIt) {
  auto* frame = OpenFrame<TfrmTransElemTrdAccGroup>({{"ACCOUNT", OwnAccount}});
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->ClientLookup()) == 3; }));
  EXPECT_EQ(frame->BrokerRefsDefined(), lmTE);
  EXPECT_TRUE(frame->DedicatedClientCode());

  frame->Lookup()->SetKeyValue(ClientsAccount);
  EXPECT_THAT(Keys(frame->ClientLookup()), ElementsAre("C1", "C2"));

  frame->Lookup()->SetKeyValue(OwnAccount);
  Fill(frame->ClientLookup(), "C2");
  Settle();
  EXPECT_EQ(frame->Lookup()->KeyValue(), Variant(ClientsAccount));

  Fill(frame->ReferenceLookup(), "for tomorrow");
  const TVynParams gathered = Gathered(Host);
  EXPECT_EQ(gathered.Get("CLIENTCODE"), Variant("C2"));
  EXPECT_EQ(gathered.Get("BROKERREF"), Variant("for tomorrow"));
  EXPECT_EQ(gathered.Get("ACCOUNT"), Variant(ClientsAccount));
}

TEST_F(AccountFrames, KeepTheClientAndReferenceThatTheDialogGivesOnceTheAccountsClientsCome) {
  auto* frame = OpenFrame<TfrmTransElemTrdAccGroup>(
      {{"ACCOUNT", ClientsAccount}, {"CLIENTCODE", "C9"}, {"BROKERREF", "LN//HRBR00200000"}});
  // The accounts' clients narrow the list to those of the account, neither of which is the one given.
  ASSERT_TRUE(WaitFor([&] { return frame->BrokerRefsDefined() == lmTE && ListCount(frame->ClientLookup()) == 2; }));
  Settle();

  const TVynParams gathered = Gathered(Host);
  EXPECT_EQ(VarToStr(gathered.Get("CLIENTCODE")), "C9");
  EXPECT_EQ(VarToStr(gathered.Get("BROKERREF")), "LN//HRBR00200000");
}

TEST_F(AccountFrames, TakeTheAccountAndReferenceOfAClientFromTheUsersFile) {
  Settings().Profile().UseValueSets = true;
  TVynTable* references = Session.Store.Tables().GetTable("SYS_BROKERREFS");
  references->Records().Add({"", ClientsAccount, "K1", "R1"});
  references->Records().Add({"", ClientsAccount, "K1", "R2"});
  references->Records().Add({"DVNQ", OwnAccount, "K2", "R3"});
  auto* frame = OpenFrame<TfrmTransElemTrdAccGroup>({{"ACCOUNT", ClientsAccount}});
  ChooseSecurity(Host);
  EXPECT_EQ(frame->BrokerRefsDefined(), lmFile);
  EXPECT_THAT(Keys(frame->ClientLookup()), ElementsAre("K1"));

  Fill(frame->ClientLookup(), "K2");
  Settle();
  EXPECT_EQ(frame->Lookup()->KeyValue(), Variant(OwnAccount));
  EXPECT_EQ(frame->ReferenceLookup()->Text(), "R3");
}

TEST_F(AccountFrames, ListAClientCodeOfTwoFirmsOnce) {
  Session.Simulator.Put("CLIENTCODES", {{"CLIENTCODE", "C3"}, {"FIRMID", "HRBR00200000"}, {"STATUS", "A"}});
  auto* frame = OpenFrame<TfrmTransElemTrdAccGroup>();
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->ClientLookup()) >= 3; }));
  frame->Lookup()->SetKeyValue(OwnAccount);
  EXPECT_THAT(Keys(frame->ClientLookup()), ElementsAre("C1", "C2", "C3"));
}

TEST_F(AccountFrames, KeepAListedClientWhoseRowIsUpdated) {
  auto* frame = OpenFrame<TfrmTransElemTrdAccGroup>({{"ACCOUNT", OwnAccount}});
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->ClientLookup()) == 3; }));
  Session.Simulator.Put("CLIENTCODES", {{"CLIENTCODE", "C2"}, {"FIRMID", "NRTH00100000"}, {"DETAILS", "Larch plc"}});
  const TVynTable* clients = Session.Store.Tables().GetTable("CLIENTCODES");
  ASSERT_TRUE(
      WaitFor([&] { return clients->Records().Find({"C2", "NRTH00100000"})->AsString("DETAILS") == "Larch plc"; }));
  EXPECT_THAT(Keys(frame->ClientLookup()), ElementsAre("C1", "C2", "C3"));
}

TEST_F(AccountFrames, PackTheClientIntoTheReferenceForATransactionWithoutClients) {
  struct Case {
    const char* client;
    const char* reference;
    const char* packed;
  };
  // Blanks typed around the longest client code and the longest reference that it leaves cost none of their characters.
  for (const auto [client, reference, packed] : {Case{"C1", "R1", "C1/R1"},
                                                 {"", "A/B", "//A/B"},
                                                 {"", "", ""},
                                                 {" ABCDEFGHIJKL ", " ABCDEFG ", "ABCDEFGHIJKL/ABCDEFG"}}) {
    auto* frame = OpenFrame<TfrmTransElemTrdAccGroup>(
        {}, dmEnter, [](auto& host, auto&) { host.TransactionName = "USER_HEARTBEAT"; });
    Fill(frame->ClientLookup(), client);
    Fill(frame->ReferenceLookup(), reference);
    const TVynParams gathered = Gathered(Host);
    EXPECT_EQ(VarToStr(gathered.Get("BROKERREF")), packed) << client << reference;
    EXPECT_EQ(gathered.Find("BROKERREF")->Visible(), *packed != 0);
    EXPECT_FALSE(gathered.Find("CLIENTCODE"));

    TVynParams shown{{"BROKERREF", packed}};
    Host->RestoreParams(shown);
    EXPECT_EQ(frame->ClientLookup()->Text(), QString(client).trimmed());
    EXPECT_EQ(frame->ReferenceLookup()->Text(), QString(reference).trimmed());
    Host->Close();
  }
}

TEST_F(AccountFrames, LimitTheReferenceToWhatTheClientLeaves) {
  auto* frame = OpenFrame<TfrmTransElemTrdAccGroup>({}, dmEnter,
                                                    [](auto& host, auto&) { host.TransactionName = "USER_HEARTBEAT"; });
  Fill(frame->ClientLookup(), "ABCDEFGHIJKL");
  EXPECT_EQ(TTextLimit::Of(frame->ReferenceLookup()), 7);
  Fill(frame->ClientLookup(), "");
  EXPECT_EQ(TTextLimit::Of(frame->ReferenceLookup()), 14);
  Host->Close();

  Settings().Profile().SlashInBrokerRef = false;
  frame = OpenFrame<TfrmTransElemTrdAccGroup>();
  Fill(frame->ClientLookup(), "C1");
  EXPECT_EQ(TTextLimit::Of(frame->ReferenceLookup()), 20);
}

TEST_F(AccountFrames, SendTheClientThatTheAccountServes) {
  auto* frame = OpenFrame<TfrmTransElemTrdAccGroup>({{"ACCOUNT", ClientsAccount}});
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->ClientLookup()) == 2; }));
  Fill(frame->ClientLookup(), "C1");
  // The longest reference that the client leaves, typed with blanks around it, goes whole and without them.
  Fill(frame->ReferenceLookup(), " ABCDEFGHIJKLMNOPQ ");
  TVynParams order = Session.Order("B", 92, 1);
  for (const TVynParam& param : Gathered(Host)) order.Put(param.Name(), param.Value());
  const auto accepted = Session.Execute("ORDER", order);
  EXPECT_TRUE(accepted->Success) << accepted->ErrorMsg.toStdString();
  EXPECT_EQ(Session.Simulator.Transactions("ORDER").at(0).params.at("BROKERREF"), "ABCDEFGHIJKLMNOPQ");

  order.Put("CLIENTCODE", "C3");
  const auto refused = Session.Execute("ORDER", order);
  EXPECT_FALSE(refused->Success);
  EXPECT_TRUE(refused->ErrorMsg.contains("does not serve client 'C3'")) << refused->ErrorMsg.toStdString();
}

TEST_F(AccountFrames, OfferNoCentralCounterpartyAsAFirm) {
  auto* frame = OpenFrame<TfrmTransElemFirm>({{"FIRMID", "KLZ000100000"}});
  // The exchange is a firm too.
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) == 4; }));
  EXPECT_TRUE(frame->GetFirmID().isEmpty());
  EXPECT_FALSE(frame->InputAccepted());

  Host->RestoreParams({{"FIRMID", "UNKNOWN"}});
  EXPECT_EQ(frame->Lookup()->Text(), "");
  frame->SetFirmID("HRBR00200000");
  EXPECT_EQ(Gathered(Host).Get("FIRMID"), Variant("HRBR00200000"));
}

TEST_F(AccountFrames, NarrowTheFirmsToAClearingFirm) {
  auto* frame = OpenFrame<TfrmTransElemFirm>();
  frame->SetClearingFirmID("NRTH00100000");
  EXPECT_THAT(Keys(frame->Lookup()), ElementsAre("NRTH00100000"));
  frame->SetExcludeClearingFirm(true);
  EXPECT_TRUE(Keys(frame->Lookup()).isEmpty());
  frame->SetExcludeClearingFirm(false);
  frame->SetFirmID("NRTH00100000");
  // The only firm, already chosen, leaves nothing to choose; the transaction on the clearing firm carries it hidden.
  EXPECT_FALSE(frame->Lookup()->isEnabled());
  EXPECT_FALSE(Gathered(Host).Find("FIRMID")->Visible());
}

TEST_F(AccountFrames, OfferTheAccountsOfTheChosenFirm) {
  auto* frame = OpenFrame<TfrmTransElemFirmTrdAcc>();
  EXPECT_EQ(ListCount(frame->AccountLookup()), 0);
  EXPECT_FALSE(frame->InputAccepted());
  frame->TfrmTransElemFirm::SetFirmID("NRTH00100000");
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->AccountLookup()) == 2; }));
  frame->AccountLookup()->SetKeyValue(OwnAccount);
  const TVynParams gathered = Gathered(Host);
  EXPECT_EQ(gathered.Get("TRDACCID"), Variant(OwnAccount));
  EXPECT_EQ(gathered.Get("FIRMID"), Variant("NRTH00100000"));
}

TEST_F(AccountFrames, OfferTheCounterpartiesOfTheDialogsTypes) {
  auto* frame = OpenFrame<TfrmTransElemCpFirm>({{"CPFIRMID", "LRCH00300000"}}, dmEnter,
                                               [](auto&, auto& cpFirm) { cpFirm.SetFirmTypeMask(1); });
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) == 3; }));
  EXPECT_EQ(frame->Lookup()->KeyValue(), Variant("LRCH00300000"));
  EXPECT_EQ(Gathered(Host).Get("CPFIRMID"), Variant("LRCH00300000"));

  frame->SetFirmTypeMask(0x4000);
  EXPECT_THAT(Keys(frame->Lookup()), ElementsAre("KLZ000100000"));
  ChooseSecurity(Host, "USDRUB_TOM", "CNGD");
  // A negotiated-deal board that admits no central counterparty, though the exchange.
  EXPECT_EQ(frame->FirmTypeNotMask(), 0x4000u);
  EXPECT_EQ(ListCount(frame->Lookup()), 0);
  EXPECT_FALSE(frame->InputAccepted());
}

TEST_F(AccountFrames, OfferTheCounterpartysAccountsThatTheUserKeeps) {
  TVynTable* accounts = Session.Store.Tables().GetTable("SYS_CPTRDACC");
  accounts->Records().Add({"CNGD", "HRBR00200000", "HRBR002CURR0"});
  accounts->Records().Add({"", "LRCH00300000", "LRCH003CURR0"});
  accounts->Records().Add({"", "LRCH00300000", "LRCH003CURR9"});
  TfrmTransElemCpFirm* cpFirm = nullptr;
  TfrmTransElemCpTrdAcc* frame = nullptr;
  Host = OpenHost([&](auto& host) {
    cpFirm = host.template Add<TfrmTransElemCpFirm>("frmCpFirm");
    frame = host.template Add<TfrmTransElemCpTrdAcc>("frmCpTrdAcc");
  });
  EXPECT_FALSE(frame->InputAccepted());
  ChooseSecurity(Host, "USDRUB_TOM", "CNGD");
  ASSERT_TRUE(WaitFor([&] { return ListCount(cpFirm->Lookup()) > 0; }));

  cpFirm->Lookup()->SetKeyValue("HRBR00200000");
  EXPECT_EQ(frame->Lookup()->KeyValue(), Variant("HRBR002CURR0"));
  cpFirm->Lookup()->SetKeyValue("LRCH00300000");
  EXPECT_THAT(Keys(frame->Lookup()), ElementsAre("LRCH003CURR0", "LRCH003CURR9"));
  EXPECT_FALSE(frame->InputAccepted());
  Fill(frame->Lookup(), "LRCH003CURR7");
  EXPECT_EQ(Gathered(Host).Get("CPACCOUNT"), Variant("LRCH003CURR7"));
  // Blanks typed around the account are none of its characters, and a blank alone names no account.
  Fill(frame->Lookup(), " LRCH003CURR8 ");
  EXPECT_EQ(Gathered(Host).Get("CPACCOUNT"), Variant("LRCH003CURR8"));
  Fill(frame->Lookup(), " ");
  EXPECT_FALSE(frame->InputAccepted());
}

TEST_F(AccountFrames, SendOnlyTheBankAccountFieldsThatWereFilled) {
  auto* frame = OpenFrame<TfrmTransElemBankAccId>({{"TAG", "EQTV"}, {"BANKACCID", "NRTH00100001"}});
  EXPECT_EQ(TextOf(frame, "edTag"), "EQTV");
  Type(Child<QWidget>(frame, "edCurrCode"), "USDRUB");
  EXPECT_EQ(TextOf(frame, "edCurrCode"), "USDR");
  // A blank alone is no code, and blanks typed around the account are none of its characters.
  Fill(frame, "edCurrCode", " ");
  Fill(frame, "edBankAccId", " NRTH00100002 ");
  const TVynParams gathered = Gathered(Host);
  EXPECT_FALSE(gathered.Find("CURRCODE"));
  EXPECT_EQ(gathered.Get("BANKACCID"), Variant("NRTH00100002"));
}

TEST_F(AccountFrames, NameATraderOnlyWhenOneIsChosen) {
  auto* frame = OpenFrame<TfrmTransElemTrader>({{"USERID", "NOBODY"}});
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) > 0; }));
  EXPECT_FALSE(Gathered(Host).Find("USERID"));

  Host->RestoreParams({{"USERID", "MANAGER"}});
  Host->RestoreParams({});
  EXPECT_EQ(Gathered(Host).Get("USERID"), Variant("MANAGER"));
}

TEST_F(AccountFrames, RequireNoBareAccount) {
  auto* frame = OpenFrame<TfrmTransElemTrdAccJust>();
  ASSERT_TRUE(WaitFor([&] { return ListCount(frame->Lookup()) > 0; }));
  EXPECT_TRUE(frame->InputAccepted());
  EXPECT_FALSE(Gathered(Host).Find("ACCOUNT"));

  frame->SetTrdAccFilter("TRDACCID = 'NRTH001CURR1'");
  frame->DisplayDefaults(false);
  EXPECT_EQ(Gathered(Host).Get("ACCOUNT"), Variant(ClientsAccount));
}

}  // namespace
}  // namespace test
