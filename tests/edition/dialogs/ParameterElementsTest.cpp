#include <QCheckBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "edition/dialogs/elements/TransElemCcpTradeTypeFrame.h"
#include "edition/dialogs/elements/TransElemClientRefFrame.h"
#include "edition/dialogs/elements/TransElemCpUserAliasFrame.h"
#include "edition/dialogs/elements/TransElemCuFirmFrame.h"
#include "edition/dialogs/elements/TransElemIDSwitcherFrame.h"
#include "edition/orders/OrderPacketFrame.h"
#include "market/elements/TransElemRmCheckFrames.h"
#include "market/members/TransElemMemberFrame.h"
#include "market/members/UserFirmJunction.h"
#include "market/rules/Boards.h"
#include "settings/access/AccessManager.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/toolkit/helpers/TextLimit.h"

namespace test {
namespace {

using namespace salvent;

/// The user type that may relax the risk checks.
constexpr std::uint32_t RmCheckUserType = 0x10000000;

struct ParameterElements : FrameTest {
  explicit ParameterElements(TSessionOptions options = {}) : FrameTest(std::move(options)) {}
};

TEST_F(ParameterElements, SplitABrokersReferenceIntoClientAndReference) {
  struct Case {
    const char* shown;
    const char* client;
    const char* reference;
  };
  for (const Case& c : {Case{"C1/first", "C1", "first"}, Case{"ABCDEFGHIJKLMN/rest", "ABCDEFGHIJKL", "rest"},
                        Case{"no slash", "", ""}, Case{"/", "", ""}, Case{"/only", "", "only"}}) {
    SCOPED_TRACE(c.shown);
    auto* frame = OpenFrame<TfrmTransElemClientRef>({{"BROKERREF", c.shown}});
    EXPECT_EQ(TextOf(frame, "edClient"), c.client);
    EXPECT_EQ(TextOf(frame, "edReference"), c.reference);
    Host->Release();
  }
}

TEST_F(ParameterElements, JoinClientAndReferenceInTwentyCharacters) {
  auto* frame = OpenFrame<TfrmTransElemClientRef>();
  EXPECT_EQ(Gathered(Host).Find("BROKERREF"), nullptr);

  Fill(frame, "edReference", "REFERENCE-XY");
  Fill(frame, "edClient", "CLIENT-CODE1");
  // A client code of 12 leaves the reference 7 characters.
  EXPECT_EQ(TextOf(frame, "edReference"), "REFEREN");
  EXPECT_EQ(Gathered(Host).Get("BROKERREF"), Variant("CLIENT-CODE1/REFEREN"));

  Fill(frame, "edClient", " C7 ");
  EXPECT_EQ(TTextLimit::Of(Child<QLineEdit>(frame, "edReference")), 14);
  Fill(frame, "edReference", "a reference 14");
  EXPECT_EQ(Gathered(Host).Get("BROKERREF"), Variant("C7/a reference 14"));

  // Blanks typed around a reference are none of the characters that the client code leaves it.
  Fill(frame, "edReference", " REFERENCE-XY ");
  Fill(frame, "edClient", "CLIENT-CODE1");
  EXPECT_EQ(TextOf(frame, "edReference"), "REFEREN");
}

TEST_F(ParameterElements, SendAnAddresseeAliasOnlyWhereOneIsEntered) {
  auto* frame = OpenFrame<TfrmTransElemCpUserAlias>({{"CPUSERALIAS", "DESK2"}});
  EXPECT_EQ(TextOf(frame, "edCpUserAlias"), "DESK2");
  Fill(frame, "edCpUserAlias", "   ");
  EXPECT_EQ(Gathered(Host).Find("CPUSERALIAS"), nullptr);
  Host->Release();

  frame = OpenFrame<TfrmTransElemCpUserAlias>({{"CPUSERALIAS", "DESK2"}}, dmAccept);
  EXPECT_FALSE(frame->isEnabled());
  EXPECT_EQ(TextOf(frame, "edCpUserAlias"), "");
  EXPECT_FALSE(frame->Supported());
}

TEST_F(ParameterElements, OfferTheRiskCheckToUsersWhoseTypeAllowsIt) {
  auto* frame = OpenFrame<TfrmTransElemRmCheck>();
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(Gathered(Host).Find("RMCHECKFLAGS"), nullptr);
  Host->Release();

  AccessManager().SetupUserRole(AccessManager().UserType() | RmCheckUserType, 1, {});
  for (const TDialogMode mode : {dmPacket, dmAmend}) {
    EXPECT_FALSE(OpenFrame<TfrmTransElemRmCheck>({}, mode)->isVisible());
    Host->Release();
  }
  frame = OpenFrame<TfrmTransElemRmCheck>({{"RMCHECKFLAGS", "U"}});
  ASSERT_TRUE(frame->isVisible());
  // Every display starts with all the checks on.
  EXPECT_EQ(Gathered(Host).Get("RMCHECKFLAGS"), Variant(" "));
  frame->CheckBox()->setChecked(true);
  EXPECT_EQ(Gathered(Host).Get("RMCHECKFLAGS"), Variant("U"));
  Host->Release();

  frame = OpenFrame<TfrmTransElemRmCheck>({}, dmEdit);
  frame->TransactionName = "WD_ORDER";
  frame->InitializeControls();
  EXPECT_FALSE(frame->isVisible());
}

TEST_F(ParameterElements, EnterAChangedOrderAgainWithoutTheSingleLimitCheck) {
  AccessManager().SetupUserRole(AccessManager().UserType() | RmCheckUserType, 1, {});
  auto* frame = OpenFrame<TfrmTransElemRmCheck>({}, dmEdit);
  ASSERT_TRUE(frame->isVisible());
  Host->SetCopyOfParams(TVynParams{{"ORDERNO", 7}});
  Host->RestoreParams({{"ORDERNO", 7}, {"PRICE", 92}});

  ASSERT_NE(Host->OriginalParams(), nullptr);
  EXPECT_EQ(Host->OriginalParams()->Get("RMCHECKFLAGS"), Variant("U"));
}

TEST_F(ParameterElements, LetATransferSkipOneKindOfLimitCheckAtATime) {
  auto* frame = OpenFrame<TfrmTransElemRmCheckTransfer>({{"RMCHECKFLAGS", "C"}});
  auto* singleLimit = Child<QCheckBox>(frame, "DontCheckSL");
  auto* all = Child<QCheckBox>(frame, "DontCheckAll");
  EXPECT_FALSE(singleLimit->isChecked());
  EXPECT_TRUE(all->isChecked());

  Click(singleLimit);
  EXPECT_FALSE(all->isChecked());
  TVynParams gathered = Gathered(Host);
  EXPECT_EQ(gathered.Get("RMCHECKFLAGS"), Variant("U"));
  ASSERT_NE(gathered.Find("TRANSFERTYPE"), nullptr);
  EXPECT_FALSE(gathered.Find("TRANSFERTYPE")->Visible());

  Click(all);
  EXPECT_FALSE(singleLimit->isChecked());
  EXPECT_EQ(Gathered(Host).Get("RMCHECKFLAGS"), Variant("C"));
  Click(all);
  EXPECT_EQ(Gathered(Host).Get("RMCHECKFLAGS"), Variant(" "));

  frame->SetFrameEnabled(false);
  frame->UpdateEnabledState();
  EXPECT_FALSE(all->isChecked() || singleLimit->isChecked());
}

TEST_F(ParameterElements, LeaveTheTradeTypeBlankForUsersWhoMayNotChooseIt) {
  Session.Open("CCPTRADETYPES");
  auto* frame = OpenFrame<TfrmTransElemCcpTradeType>({{"CCPTRADETYPE", "M"}});
  ASSERT_TRUE(frame->Supported());
  EXPECT_FALSE(frame->Lookup()->isEnabled());
  ASSERT_NE(frame->Lookup()->CurrentRow(), nullptr);
  EXPECT_EQ(frame->Lookup()->CurrentRow()->AsString("SHORTDESCRIPTION"), "Ordinary");
  EXPECT_EQ(Gathered(Host).Find("CCPTRADETYPE"), nullptr);
  EXPECT_TRUE(frame->InputAccepted());
}

TEST_F(ParameterElements, ShowTheBlankTradeTypeOnceItsTableHasLoaded) {
  // The element asks for the table itself, and its rows come after the dialog is shown.
  auto* frame = OpenFrame<TfrmTransElemCcpTradeType>();
  ASSERT_TRUE(frame->Supported());
  ASSERT_TRUE(RunUntil([&] { return frame->Lookup()->CurrentRow() != nullptr; }));
  EXPECT_EQ(frame->Lookup()->CurrentRow()->AsString("SHORTDESCRIPTION"), "Ordinary");
  EXPECT_EQ(frame->Lookup()->Text(), "Ordinary");
}

TEST_F(ParameterElements, SplitTheClientCodeOutOfAnOlderPacketFilesReference) {
  TVynTable* packet = Session.Store.Tables().Find("SYS_PKT_ORDER");
  ASSERT_NE(packet, nullptr);
  const TVynColumn* client = packet->Columns().Find("CLIENTCODE");
  const TVynColumn* reference = packet->Columns().Find("BROKERREF");
  ASSERT_TRUE(client && reference);
  struct Case {
    const char* loaded;
    const char* client;
    const char* reference;
  };
  for (const Case& c :
       {Case{"CLIENT/REF1", "CLIENT", "REF1"}, Case{"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL", ""},
        Case{"ABCDEFGHIJKLMN/12345", "ABCDEFGHIJKL", "12345"}, Case{"ABC/0123456789ABCDEF", "ABC", "0123456789ABCD"}}) {
    std::vector<Variant> values(packet->Columns().Count());
    values[reference->Index()] = c.loaded;
    TVynRecord* row = packet->Insert(values);
    SplitBrokerRef(*row, *client, *reference);
    EXPECT_EQ(row->AsString(client), c.client) << c.loaded;
    EXPECT_EQ(row->AsString(reference), c.reference) << c.loaded;
  }
}

/// An administrator, who enters deals for members.
struct MemberElements : ParameterElements {
  MemberElements() {
    for (const char* table : {"USERS", "FIRMS"}) Session.Open(table);
    Junction.SetStore(&Session.Store);
    Shell->Administrator = true;
  }

  /// It outlives the dialogs, which the fixture frees first.
  TUserFirmJunction Junction;
};

TEST_F(MemberElements, SwapTheMemberAndTheCounterpartyWhileADealIsEntered) {
  TfrmTransElemMember* member = nullptr;
  TfrmTransElemCpFirm* counterparty = nullptr;
  TfrmTransElemIDSwitcher* switcher = nullptr;
  const auto open = [&](TDialogMode mode) {
    Host = OpenHost(
        [&](auto& host) {
          member = host.template Add<TfrmTransElemMember>("frmMember");
          counterparty = host.template Add<TfrmTransElemCpFirm>("frmCpFirm");
          switcher = host.template Add<TfrmTransElemIDSwitcher>("frmIDSwitcher");
        },
        {}, mode);
  };
  open(dmEdit);
  EXPECT_FALSE(switcher->isVisible());
  Host->Release();

  open(dmEnter);
  ASSERT_TRUE(switcher->isVisible());
  member->FirmLookup()->SetKeyValue("NRTH00100000");
  counterparty->Lookup()->SetKeyValue("HRBR00200000");
  switcher->UpdateEnabledState();
  ASSERT_TRUE(switcher->isEnabled());
  switcher->SwitchIDClick();
  EXPECT_EQ(member->FirmID(), "HRBR00200000");
  EXPECT_EQ(counterparty->Lookup()->KeyValue(), Variant("NRTH00100000"));
}

struct CounterpartyElement : ParameterElements {
  /// Boards of deals with the central counterparty.
  CounterpartyElement()
      : ParameterElements({.exchange = {.extraData = "rows BOARDS STATUS=A MARKETID=CURR\n"
                                                     "  BOARDID BOARDNAME ORDERMETHODS ORDERMETHODS2\n"
                                                     "  OTCT    OTC       0x40004      0\n"
                                                     "  ACBT    Auction   0x40004      0\n"
                                                     "  AUCB    Auction   0x40004      0\n"}}) {
    Session.Open("FIRMS");
  }

  QStringList Firms(TfrmTransElemCuFirm* frame) {
    QStringList firms;
    for (const TVynRecord* row : frame->Lookup()->ListSource()->Records()) firms << row->AsString("FIRMID");
    return firms;
  }

  TfrmTransElemCuFirm* OpenOn(const QString& board) {
    auto* frame = OpenFrame<TfrmTransElemCuFirm>();
    ChooseSecurity(Host, "USDRUB_TOM", board);
    return frame;
  }
};

TEST_F(CounterpartyElement, IsTheCentralCounterpartyOverTheCounter) {
  auto* frame = OpenOn("OTCT");
  EXPECT_EQ(Firms(frame), QStringList{CentralCounterpartyFirmID});
  EXPECT_EQ(frame->Lookup()->KeyValue(), Variant(CentralCounterpartyFirmID));
  EXPECT_FALSE(frame->Lookup()->isEnabled());
  Host->Release();

  // An administrator, or a dialog whose counterparty is optional, chooses freely.
  Shell->Administrator = true;
  frame = OpenOn("OTCT");
  EXPECT_GT(Firms(frame).size(), 1);
  EXPECT_TRUE(frame->Lookup()->isEnabled());
}

TEST_F(CounterpartyElement, IsTheCentralBankOnItsAuctions) {
  EXPECT_EQ(OpenOn("ACBT")->Lookup()->Text(), "");
  EXPECT_EQ(ActualCentralBankFirmID("ACBT"), CentralBankPseudoID);
  Host->Release();
  auto* frame = OpenOn("AUCB");
  // The practice market has no central bank, so nothing can be chosen there.
  EXPECT_TRUE(Firms(frame).isEmpty());
  EXPECT_FALSE(frame->Lookup()->isEnabled());
  Host->Release();

  frame = OpenOn("DVNQ");
  EXPECT_TRUE(frame->Lookup()->isEnabled());
  EXPECT_GT(Firms(frame).size(), 1);
}

TEST_F(CounterpartyElement, OffersAnAcceptedDealToAll) {
  TVynParams params{{"SECBOARD", "CNGD"}, {"CPFIRMID", ""}};
  EnsureCounterPartyFirm(params, "CPFIRMID", false, 0);
  EXPECT_EQ(params.Get("CPFIRMID"), Variant(AllFirmsPseudoID));

  for (const auto& [board, methods, expected] :
       {std::tuple{"CNGD", 0x40004, AllFirmsPseudoID}, std::tuple{"CNGD", 0x4, QString(CentralCounterpartyFirmID)},
        std::tuple{"OTCT", 0x40004, QString(CentralCounterpartyFirmID)}}) {
    TVynParams deal{{"SECBOARD", board}, {"CPFIRMID", CentralCounterpartyFirmID}};
    EnsureCounterPartyFirm(deal, "CPFIRMID", false, methods);
    EXPECT_EQ(deal.Get("CPFIRMID"), Variant(expected)) << board << " " << methods;
  }
}

}  // namespace
}  // namespace test
