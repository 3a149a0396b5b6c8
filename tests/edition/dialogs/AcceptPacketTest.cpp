#include <gmock/gmock.h>

#include "edition/dialogs/AcceptPacketDialog.h"
#include "market/members/UserFirmJunction.h"
#include "store/views/VynView.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/toolkit/helpers/Controls.h"

namespace test {
namespace {

using namespace salvent;
using namespace testing;

/// The users of this type enter the orders and deals that an administrator enters for their firm.
constexpr std::uint32_t MemberUserType = 0x200000;

constexpr char Northwick[] = "NRTH00100000";
constexpr char Harbour[] = "HRBR00200000";

/// Who opens the dialog, the main window's firm filter, and whether deals name clients.
struct Setting {
  bool administrator;
  /// Null while the filter is off.
  const char* filter;
  bool clientCodes;
};

/// The operator stands for an administrator, who enters deals for members; a trader enters them for the own firm.
struct AcceptPacket : TransactionTest {
  explicit AcceptPacket(const Setting& setting)
      : TransactionTest({.user = setting.administrator ? simulator::kOperator : simulator::kTrader}) {
    for (const char* table : {"USERS", "FIRMS"}) Session.Open(table);
    Junction.SetUserMask(MemberUserType);
    Junction.SetStore(&Session.Store);
    Shell->Administrator = setting.administrator;
    if (setting.filter) {
      Shell->Firm.SetValue(setting.filter);
      Shell->Firm.SetEnabled(true);
    }
    if (!setting.clientCodes) Session->Market()->Options.Exclude(kmoClientCode);
  }

  static TVynLookupCombo* Trader(TdlgAcceptPacket* dialog) { return Child<TVynLookupCombo>(dialog, "lcTrader"); }
  static TfrmTransElemTrdAccGroup* Accounts(TdlgAcceptPacket* dialog) {
    return Child<TfrmTransElemTrdAccGroup>(dialog, "frmTrdAcc");
  }
  static QStringList Traders(TdlgAcceptPacket* dialog) {
    QStringList users;
    for (const TVynRecord* row : Trader(dialog)->ListSource()->Records()) users << row->AsString("USERID");
    return users;
  }

  /// It outlives the dialogs, which the fixture frees first.
  TUserFirmJunction Junction;
};

/// What the dialog makes of a setting.
struct Case {
  const char* name;
  Setting setting;
  /// Whether the account is the firm's default one, which is then neither shown nor chosen.
  bool defaultAccount;
  /// The firm whose accounts are offered, or whose default account is taken.
  const char* accountFirm;
  QStringList traders;
  bool traderChoosable;
  /// The trader named by USERFIRMID; empty while none is chosen.
  const char* user;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

struct AcceptPacketSettings : AcceptPacket, WithParamInterface<Case> {
  AcceptPacketSettings() : AcceptPacket(GetParam().setting) {}
};

TEST_P(AcceptPacketSettings, ChooseTheTraderAndTheAccountOfTheAcceptingDeals) {
  const Case& c = GetParam();
  auto* dialog = OpenDialog<TdlgAcceptPacket>();
  // The firm's default account may still be loading.
  ASSERT_TRUE(RunUntil([&] { return !c.defaultAccount || Gathered(dialog).Find("ACCOUNT"); }));
  TfrmTransElemTrdAccGroup* accounts = Accounts(dialog);

  Picture(dialog, QString("accept-packet-") + c.name);
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
  EXPECT_EQ(accounts->Box()->title(), "Create accept orders using");
  EXPECT_EQ(OwnVisible(accounts->Lookup()), !c.defaultAccount);
  EXPECT_EQ(dialog->focusWidget(), c.defaultAccount ? accounts->ClientLookup() : accounts->Lookup());
  if (!c.defaultAccount) EXPECT_EQ(accounts->FirmID(), c.accountFirm);
  EXPECT_EQ(Traders(dialog), c.traders);
  EXPECT_EQ(OwnEnabled(Trader(dialog)), c.traderChoosable);
  EXPECT_EQ(dialog->UserID(), c.user);

  const TVynParams gathered = Gathered(dialog);
  EXPECT_EQ(VarToStr(gathered.Get("USERFIRMID")), c.user);
  const TVynParam* account = gathered.Find("ACCOUNT");
  if (c.defaultAccount) {
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(VarToStr(account->Value()), QString(c.accountFirm).left(7) + "CURR0");
    EXPECT_FALSE(account->Visible());
  } else {
    EXPECT_EQ(account ? account->Value() : Variant(), accounts->Lookup()->KeyValue());
  }
}

/// By their names.
const QStringList Members = {"RIVAL", "TRUSTEE", "TRADER"};

INSTANTIATE_TEST_SUITE_P(
    AcceptPacket, AcceptPacketSettings,
    Values(Case{"Trader", {false, nullptr, true}, false, Northwick, {"TRADER"}, false, "TRADER"},
           Case{"TraderWithoutClientCodes", {false, nullptr, false}, true, Northwick, {"TRADER"}, false, "TRADER"},
           Case{"TraderFilteringTheOwnFirm", {false, Northwick, false}, true, Northwick, {"TRADER"}, false, "TRADER"},
           Case{"Administrator", {true, nullptr, true}, false, "EXCH00000000", Members, true, ""},
           Case{"AdministratorWithoutClientCodes", {true, nullptr, false}, false, "EXCH00000000", Members, true, ""},
           Case{"AdministratorFilteringAFirm", {true, Harbour, true}, false, Harbour, {"RIVAL"}, true, "RIVAL"},
           Case{"AdministratorFilteringAFirmWithoutClientCodes",
                {true, Harbour, false},
                true,
                Harbour,
                {"RIVAL"},
                true,
                "RIVAL"}),
    [](const TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct AdministratorAcceptPacket : AcceptPacket {
  AdministratorAcceptPacket() : AcceptPacket({.administrator = true, .filter = nullptr, .clientCodes = true}) {}
};

TEST_F(AdministratorAcceptPacket, EntersTheDealsForTheTraderChosenOnTheAccountsOfItsFirm) {
  auto* dialog = OpenDialog<TdlgAcceptPacket>();
  EXPECT_FALSE(dialog->InputAccepted());
  EXPECT_EQ(Gathered(dialog).Find("USERFIRMID"), nullptr);

  Trader(dialog)->SetKeyValue("RIVAL");
  EXPECT_EQ(Gathered(dialog).Get("USERFIRMID"), Variant("RIVAL"));
  EXPECT_EQ(Accounts(dialog)->FirmID(), Harbour);
  // The firm's only account is chosen once it has come.
  ASSERT_TRUE(RunUntil([&] { return dialog->InputAccepted(); }));
  EXPECT_EQ(Gathered(dialog).Get("ACCOUNT"), Variant("HRBR002CURR0"));
}

TEST_F(AdministratorAcceptPacket, RefusesToOpenForAFirmWithoutAUserWhoAcceptsDeals) {
  // The exchange's own users are no member's.
  Shell->Firm.SetValue("EXCH00000000");
  Shell->Firm.SetEnabled(true);
  auto* dialog = salvent::OpenDialog<TdlgAcceptPacket>(DialogArgs());
  dialog->RestoreParams({});
  Modals.Answer(mrClose);

  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Negdeal can not be accepted"));
  EXPECT_THAT(Modals.LastText().toStdString(),
              HasSubstr("Perhaps, the corresponding firm has no special user that can accept negdeals."));
}

struct DefaultAccountAcceptPacket : AcceptPacket {
  DefaultAccountAcceptPacket() : AcceptPacket({.administrator = false, .filter = nullptr, .clientCodes = false}) {}
};

TEST_F(DefaultAccountAcceptPacket, SavesNothingWhileTheFirmsAccountIsLoading) {
  auto* dialog = salvent::OpenDialog<TdlgAcceptPacket>(DialogArgs());
  EXPECT_FALSE(dialog->InputAccepted());

  ASSERT_TRUE(RunUntil([&] { return dialog->InputAccepted(); }));
  EXPECT_EQ(Gathered(dialog).Get("ACCOUNT"), Variant(simulator::kTrader.account));
}

/// A user whose identifier holds a quote, which the filter of the trader list must take as it is.
struct QuotedUserAcceptPacket : TransactionTest {
  QuotedUserAcceptPacket()
      : TransactionTest({.user = {"O'HARA", "ohara", Northwick, "NRTH001CURR0"},
                         .exchange = {.extraData = "rows USERS STATUS=A TRADINGSTATUS=A CODMODESUBSCR=N CODMODE=N\n"
                                                   "  USERID PASSWORD USERNAME FIRMID USERTYPE FIRMTYPE\n"
                                                   "  O'HARA ohara \"Quoted trader\" NRTH00100000 0x200001 0x1\n"}}) {}
};

TEST_F(QuotedUserAcceptPacket, ListsOnlyTheOwnUser) {
  auto* dialog = OpenDialog<TdlgAcceptPacket>();
  auto* trader = Child<TVynLookupCombo>(dialog, "lcTrader");

  ASSERT_EQ(trader->ListSource()->Records().Count(), 1);
  EXPECT_EQ(trader->KeyValue(), Variant("O'HARA"));
  EXPECT_EQ(Gathered(dialog).Get("USERFIRMID"), Variant("O'HARA"));
}

}  // namespace
}  // namespace test
