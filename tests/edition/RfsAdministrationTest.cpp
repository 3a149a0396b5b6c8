#include <QAbstractButton>
#include <QTime>

#include <gmock/gmock.h>

#include "plugins/rfs/RfsModule.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/tables/browse/BaseBrowse.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

constexpr char Harbour[] = "HRBR00200000";

/// The exchange's operator, with the request-for-stream session on the practice exchange's system.
struct RfsAdministration : EditionTest {
  void SetUp() override {
    // An early hour, whose time of day as a number hhmmss has fewer than six digits.
    Simulator.StartClockAt(simulator::Clock::At(20270104, 3010));
    LogOnAsOperator();
  }

  void LogOnAsOperator() {
    EnableSession("RFS", Simulator.Rfs());
    LogOn(simulator::kOperator);
    Settings().Profile().ConfirmTransactions = false;
    Rfs = TmdlRFS::Instance();
    ASSERT_TRUE(Rfs);
    ASSERT_TRUE(WaitFor([&] { return Rfs->Client()->State() == kcsConnected && Rfs->Store(); }));
  }

  /// Opens the table window and focuses the row that has the values.
  TfrBaseBrowse* OpenAt(const QString& action, const QString& column, const QString& value) {
    auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable(action));
    return window && WaitFor([&] { return Focus({{column, value}}); }) ? window : nullptr;
  }

  /// Picks the row of the list whose key has the value.
  static void Choose(TForm& dialog, const QString& frame, const QString& key) {
    auto* list = Child<TVynLookupCombo>(&dialog, frame + ".lcList");
    ASSERT_TRUE(WaitFor([&] {
      list->SetKeyValue(key);
      return list->CurrentRow() != nullptr;
    })) << frame.toStdString();
  }

  /// Looks at the dialog, sends it with OK and closes it, since it stays open after a success: with the change made,
  /// its way out closes it rather than cancels anything.
  void Send(TForm& dialog, const char* picture, const std::string& transaction) {
    Settle();
    Picture(&dialog, picture);
    EXPECT_THAT(ClippedTexts(dialog), IsEmpty());
    ASSERT_TRUE(Child<QWidget>(&dialog, "Ok")->isEnabled());
    Click(&dialog, "Ok");
    ASSERT_TRUE(WaitFor([&] { return !Simulator.Transactions(transaction).empty(); })) << transaction;
    const auto* sending = dynamic_cast<const TdlgBaseTransaction*>(&dialog);
    ASSERT_TRUE(WaitFor([&] { return sending && !sending->Executing(); }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Child<QAbstractButton>(&dialog, "Cancel")->text(), "Close");
    Press(&dialog, "Escape");
  }

  /// The exchange's time of day, to the second.
  QTime ExchangeTime() { return TimeOfDay(Simulator.Select("RFS_SYSTIME").at(0).at("TIME")); }
  /// A time of day as the wire carries it, the number hhmmss.
  static QTime TimeOfDay(const std::string& hhmmss) {
    const int number = std::stoi(hhmmss);
    return QTime(number / 10000, number / 100 % 100, number % 100);
  }

  TmdlRFS* Rfs = nullptr;
};

TEST_F(RfsAdministration, TheFirmsWindowNamesTheTypeOfEachFirm) {
  for (const auto& [firm, type] : {std::pair{Harbour, "Member"}, std::pair{"EXCH00000000", "Exchange"}}) {
    TfrBaseBrowse* firms = OpenAt("RfsFirms", "FIRMID", firm);
    ASSERT_TRUE(firms) << firm;
    EXPECT_EQ(firms->GetCurrent()->Format("TYPE"), type);
  }
}

TEST_F(RfsAdministration, DenyAFirmAnInstrumentAndSeeItsPermissionsWindowFollow) {
  ASSERT_TRUE(OpenAt("RfsFirms", "FIRMID", Harbour));

  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Change Firm Permissions");
    EXPECT_EQ(Child<TVynLookupCombo>(&dialog, "frmFirm.lcList")->KeyValue().ToString(), Harbour);
    Choose(dialog, "frmSec", "EURRUB_TOM");
    Choose(dialog, "frmAccess", "N");
    Send(dialog, "rfs-firm-permissions", "FIRM_PERM");
  });
  Rfs->RfsSetFirmPerms->trigger();

  const simulator::TextRecord sent = Received("FIRM_PERM");
  EXPECT_EQ(sent.at("FIRMID"), Harbour);
  EXPECT_EQ(sent.at("SECCODE"), "EURRUB_TOM");
  EXPECT_EQ(sent.at("ACCESS"), "N");
  EXPECT_TRUE(WaitFor([&] {
    const TVynTable* perms = Rfs->Store()->Tables().Find("FIRM_PERMS");
    return perms && std::ranges::any_of(perms->Records(), [](const TVynRecord* row) {
             return row->AsString("FIRMID") == Harbour && row->AsString("SECCODE") == "EURRUB_TOM" &&
                    row->AsString("ACCESS") == "N";
           });
  }));
  EXPECT_THAT(
      [&] {
        Simulator.Execute(simulator::kRival.id, "RFS_AUCTION_START",
                          {{"SECBOARD", "RFSP"}, {"SECCODE", "EURRUB_TOM"}, {"DIRECTION", "B"}, {"QUANTITY", "1"}});
      },
      ThrowsMessage<simulator::Refusal>(HasSubstr("may not trade")));
}

TEST_F(RfsAdministration, SetAUsersAccessToAnInstrument) {
  ASSERT_TRUE(OpenAt("RfsUsers", "USERID", "RIVAL"));
  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Change RFS User Permissions");
    EXPECT_EQ(Child<TVynLookupCombo>(&dialog, "frmUser.lcList")->KeyValue().ToString(), "RIVAL");
    Choose(dialog, "frmSec", "GLDRUB_TOM");
    Choose(dialog, "frmAccess", "N");
    Send(dialog, "rfs-user-permissions", "USER_PERM");
  });
  Rfs->RfsSetUserPerms->trigger();

  const simulator::TextRecord sent = Received("USER_PERM");
  EXPECT_EQ(sent.at("USERID"), "RIVAL");
  EXPECT_EQ(sent.at("SECCODE"), "GLDRUB_TOM");
  EXPECT_TRUE(WaitFor([&] { return !Simulator.Select("RFS_USER_PERMS", {{"USERID", "RIVAL"}}).empty(); }));
}

TEST_F(RfsAdministration, ATimeEventForTheBoardNamesNoInstrumentAndNeedsItsEvent) {
  Modals.Drive([&](TForm& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "New RFS Time Event");
    Choose(dialog, "frmBoard", "RFSP");
    Choose(dialog, "frmEvent", "C");
    Send(dialog, "rfs-time-event", "TRDTIME_SET");
  });
  Main->UpdateActions();
  EXPECT_TRUE(Rfs->RfsTimeSet->isEnabled());
  EXPECT_TRUE(Rfs->RfsTimeSet->isVisible());
  const QTime opened = ExchangeTime();
  Rfs->RfsTimeSet->trigger();

  const simulator::TextRecord sent = Received("TRDTIME_SET");
  EXPECT_EQ(sent.at("BOARDID"), "RFSP");
  EXPECT_EQ(sent.count("SECCODE") ? sent.at("SECCODE") : "", "");
  EXPECT_EQ(sent.at("EVENTTYPE"), "C");
  // The event lies in the future: the clock of the trading system rounded up to the next minute.
  const QTime event = TimeOfDay(sent.at("TIME"));
  EXPECT_EQ(event.second(), 0) << sent.at("TIME");
  EXPECT_GT(event, opened) << sent.at("TIME");
  EXPECT_LE(event, ExchangeTime().addSecs(60)) << sent.at("TIME");
  EXPECT_EQ(Simulator.Select("RFS_TRADETIME", {{"EVENTTYPE", "C"}, {"STATUS", "A"}}).size(), 1u);
}

TEST_F(RfsAdministration, OfferARowOnlyTheSuspensionThatChangesIt) {
  struct Case {
    const char* window;
    const char* table;
    const char* column;
    QString value;
    TAction* suspend;
    TAction* unsuspend;
  };
  for (const Case& row :
       {Case{"RfsFirms", "RFS_FIRMS", "FIRMID", Harbour, Rfs->RfsFirmSusp, Rfs->RfsFirmUnsusp},
        Case{"RfsUsers", "RFS_USERS", "USERID", "RIVAL", Rfs->RfsUserSusp, Rfs->RfsUserUnsusp},
        Case{"RfsSecs", "RFS_SECURITIES", "SECCODE", "EURRUB_TOM", Rfs->RfsSecSusp, Rfs->RfsSecUnsusp}}) {
    SCOPED_TRACE(row.window);
    ASSERT_TRUE(OpenAt(row.window, row.column, row.value));
    // An active row can only be suspended.
    EXPECT_TRUE(row.suspend->isEnabled());
    EXPECT_FALSE(row.unsuspend->isEnabled());

    row.suspend->trigger();
    const simulator::TextRecord key{{row.column, row.value.toStdString()}};
    ASSERT_TRUE(WaitFor([&] { return Simulator.Select(row.table, key).at(0).at("STATUS") == "S"; }));
    // A suspended one only unsuspended, once its row says so.
    EXPECT_TRUE(WaitFor([&] {
      Main->UpdateActions();
      return row.unsuspend->isEnabled() && !row.suspend->isEnabled();
    }));
  }
}

TEST_F(RfsAdministration, TheLiquidityProviderQuestionNamesTheUserByCodeAndName) {
  Simulator.Execute("OPERATOR", "RFS_USER_PERM", {{"USERID", "RIVAL"}, {"SECCODE", "USDRUB_TOM"}, {"ACCESS", "N"}});
  ASSERT_TRUE(OpenAt("RfsUsers", "USERID", "RIVAL"));
  Settings().Profile().ConfirmTransactions = true;
  size_t sent = 0;
  const auto reset = [&] {
    Main->UpdateActions();
    Modals.Answer(mrYes);
    Rfs->RfsResetUserLP->trigger();
    EXPECT_TRUE(WaitFor([&] { return Simulator.Transactions("SET_LIQUIDITY_PROVIDER").size() > sent; }));
    ++sent;
    EXPECT_THAT(Modals.Texts().join(u'\n').toStdString(),
                HasSubstr("reset \"RIVAL\" (Harbour trader) user as liquidity provider?"));
    Modals.Clear();
  };
  // A row of his permissions, which doesn't hold his name, and one of the users.
  Main->UpdateActions();
  Rfs->RfsUserPerms->trigger();
  ASSERT_TRUE(WaitFor([&] { return Focus({{"SECCODE", "USDRUB_TOM"}}); }));
  reset();
  ASSERT_TRUE(OpenAt("RfsUsers", "USERID", "RIVAL"));
  reset();
}

TEST_F(RfsAdministration, WithdrawTheQuotesOfAUserOfAFirmAndOfTheWholeMarket) {
  const std::string auction = StartDollarAuction(simulator::kTrader, "300");
  const auto quote = [&](const simulator::PracticeUser& maker) {
    Simulator.Execute(maker.id, "RFS_QUOTE_PLACE",
                      {{"AUCTIONID", auction},
                       {"BUYSELL", " "},
                       {"BUYPRICE", "92"},
                       {"SELLPRICE", "93"},
                       {"ACCOUNT", maker.account}});
  };
  const auto standing = [&](const char* user) {
    return Simulator.Select("RFS_QUOTES", {{"USERID", user}, {"STATUS", "O"}}).size();
  };
  // The withdrawal that the operator has sent as the nth, once the exchange has it.
  const auto sent = [&](size_t nth) {
    EXPECT_TRUE(WaitFor([&] { return Simulator.Transactions("QUOTES_WD").size() >= nth; })) << nth;
    const auto all = Simulator.Transactions("QUOTES_WD");
    return all.size() >= nth ? all[nth - 1].params : simulator::TextRecord{};
  };
  quote(simulator::kRival);
  quote(simulator::kTrustee);

  ASSERT_TRUE(OpenAt("RfsUsers", "USERID", "RIVAL"));
  Rfs->RfsWdUserQuotes->trigger();
  EXPECT_EQ(sent(1)["USERID"], "RIVAL");
  ASSERT_TRUE(WaitFor([&] { return standing("RIVAL") == 0; }));
  EXPECT_EQ(standing("TRUSTEE"), 1u);

  ASSERT_TRUE(OpenAt("RfsFirms", "FIRMID", simulator::kTrustee.firm));
  Rfs->RfsWdFirmQuotes->trigger();
  EXPECT_EQ(sent(2)["FIRMID"], simulator::kTrustee.firm);
  ASSERT_TRUE(WaitFor([&] { return standing("TRUSTEE") == 0; }));

  // A quote's row stands for its maker's firm.
  quote(simulator::kRival);
  const std::string rivals = Simulator.Select("RFS_QUOTES", {{"USERID", "RIVAL"}, {"STATUS", "O"}}).at(0).at("QUOTENO");
  ASSERT_TRUE(OpenAt("RfsQuotes", "QUOTENO", QString::fromStdString(rivals)));
  Main->UpdateActions();
  ASSERT_TRUE(Rfs->RfsWdFirmQuotes->isEnabled());
  Rfs->RfsWdFirmQuotes->trigger();
  EXPECT_EQ(sent(3)["FIRMID"], simulator::kRival.firm);
  ASSERT_TRUE(WaitFor([&] { return standing("RIVAL") == 0; }));

  // The whole market's are withdrawn only once the operator has confirmed it, whatever his profile says.
  quote(simulator::kRival);
  quote(simulator::kTrustee);
  Modals.Answer(mrYes);
  Main->UpdateActions();
  ASSERT_TRUE(Rfs->RfsWdAllQuotes->isEnabled());
  Rfs->RfsWdAllQuotes->trigger();
  const simulator::TextRecord all = sent(4);
  EXPECT_THAT(Modals.Texts().join(u'\n').toStdString(), HasSubstr("WITHDRAW ALL RFS QUOTES ON THE MARKET"));
  for (const char* key : {"USERID", "FIRMID", "AUCTIONID"}) EXPECT_EQ(all.count(key) ? all.at(key) : "", "") << key;
  EXPECT_TRUE(WaitFor([&] { return standing("RIVAL") == 0 && standing("TRUSTEE") == 0; }));
}

/// The dialogs in each language of the terminal.
struct RfsAdministrationLanguages : RfsAdministration, WithParamInterface<const char*> {
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    RfsAdministration::SetUp();
  }

  /// Looks at the dialog that the action opens, and closes it.
  void Look(TAction* action, const char* picture, const QString& englishTitle, const QString& russianTitle) {
    Modals.Drive([&](TForm& dialog) {
      Settle();
      const bool russian = GetParam() == std::string("Russian");
      EXPECT_EQ(dialog.windowTitle(), russian ? russianTitle : englishTitle);
      EXPECT_EQ(Child<QAbstractButton>(&dialog, "Cancel")->text(), russian ? "Закрыть" : "Close");
      Picture(&dialog, QString("%1-%2").arg(picture, GetParam()));
      EXPECT_THAT(ClippedTexts(dialog) + CutHeaders(dialog), IsEmpty());
      Press(&dialog, "Escape");
    });
    Main->UpdateActions();
    action->trigger();
  }
};

TEST_P(RfsAdministrationLanguages, TheDialogsReadWhole) {
  ASSERT_TRUE(OpenAt("RfsUsers", "USERID", "RIVAL"));
  Look(Rfs->RfsSetUserPerms, "rfs-user-permissions", "Change RFS User Permissions",
       "Изменение полномочий участника RFS");
  ASSERT_TRUE(OpenAt("RfsFirms", "FIRMID", Harbour));
  Look(Rfs->RfsSetFirmPerms, "rfs-firm-permissions", "Change Firm Permissions", "Изменение полномочий фирмы RFS");
  Look(Rfs->RfsTimeSet, "rfs-time-event", "New RFS Time Event", "Определения события RFS");
}

INSTANTIATE_TEST_SUITE_P(Languages, RfsAdministrationLanguages, Values("English", "Russian"));

}  // namespace
}  // namespace salvent
