#include <algorithm>
#include <cctype>
#include <set>
#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "simulator/exchange/Market.h"
#include "simulator/exchange/Simulator.h"
#include "simulator/exchange/serving/FieldText.h"
#include "simulator/exchange/serving/Structure.h"
#include "simulator/gateway/wire/Bytes.h"
#include "tests/simulator/exchange/support/ExchangeRows.h"

namespace simulator {
namespace {

using namespace std::string_literals;
using testing::Each;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::Pair;
using testing::SizeIs;
using testing::StartsWith;
using testing::ThrowsMessage;

constexpr const char* kSampleData = R"(
table SAMPLE "Sample" updateable
  ID   int(2) key "Id"
  NOTE char(3)    secret
  SECBOARD
  SECCODE
  PRICE
  SUM  fixed(6,2) "Sum" "The sum"
  BITS bits(4)    "Bits"
rows SAMPLE SECBOARD=DVNQ SECCODE=EURUSD_SPT
  ID NOTE PRICE SUM  BITS
  7  abc  1.25  -3.1 0x5
transaction RANGES "Ranges"
  USERID
  FROM int(2) repeated default=1 "From"
  TO   decimal(4) repeated "To"
  LAST TYesNo "Last"
)";

/// A row's field numbers and data.
using WireRow = std::pair<std::string, std::string>;

std::vector<WireRow> Split(const Rows& rows) {
  ByteReader reader(rows.bytes);
  std::vector<WireRow> split;
  for (int i = 0; i < rows.count; ++i) {
    const size_t fields = reader.Byte();
    const size_t size = reader.Int();
    const std::string numbers(reader.Take(fields));
    split.emplace_back(numbers, reader.Take(size));
  }
  return split;
}

struct Serving : testing::Test {
  std::unique_ptr<ISession> LogOn(const PracticeUser& user, System system = System::Trading,
                                  const std::string& interface = "", const std::string& language = "") {
    const std::string named = !interface.empty() ? interface : InterfaceName(system);
    // The request-for-stream and algo systems take a logon with an empty password.
    const std::string password = HasOwnInterface(system) ? "" : user.password;
    return SystemFront(exchange, system)
        .LogOn({{{"USERID", user.id}, {"PASSWORD", password}, {"INTERFACE", named}, {"LANGUAGE", language}}});
  }

  static std::vector<WireRow> Load(ISession& session, const std::string& table, const std::string& params = "") {
    Cursor cursor = session.Open(table, params);
    return Split(session.Read(cursor, true));
  }

  Exchange exchange{{.emptyBooks = true, .loadSecurities = 100, .pageBytes = 15000, .extraData = kSampleData}};
  std::unique_ptr<ISession> trader = LogOn(kTrader);
};

const std::string kBuyOrder =
    "NRTH001CURR0"
    "BLS P"
    "DVNQUSDRUB_TOM  "
    "000925025"
    "0000000010"
    "0000000000";

TEST_F(Serving, EndsTheSessionsOfAUserWhomAnAdministratorLogsOff) {
  const auto clearing = LogOn(kTrader, System::Clearing);
  const auto other = LogOn(kRival);
  exchange.Execute(kOperator.id, "OPR_USER_LOGOFF", {{"USERID", kTrader.id}});

  for (ISession* session : {trader.get(), clearing.get()}) {
    EXPECT_THROW(session->Execute("USER_HEARTBEAT", ""), Refusal);
    EXPECT_THROW(Load(*session, "USERS"), Refusal);
  }
  EXPECT_NO_THROW(Load(*other, "USERS"));
  // Logging on again opens a session that stands.
  EXPECT_NO_THROW(Load(*LogOn(kTrader), "USERS"));
}

TEST_F(Serving, TheLogonNamesTheFirmAndFollowsAChangedPassword) {
  EXPECT_THAT(trader->Greeting(), HasSubstr("\0FI=NRTH00100000;LN=E;UT=2097153;FT=1;"s));
  trader->Execute("CHANGE_PASSWORD", "trader    secret    ");
  EXPECT_THROW(LogOn(kTrader), Refusal);
  EXPECT_NO_THROW(LogOn({kTrader.id, "secret"}, System::Clearing));
  for (const WireRow& user : Load(*trader, "USERS")) EXPECT_THAT(user.second, Not(HasSubstr("secret")));
}

TEST_F(Serving, LoadsOnlyTheInterfaceOfTheSystem) {
  const auto refusal = [&](System system, const std::string& interface) -> std::optional<Status> {
    try {
      LogOn(kTrader, system, interface);
      return {};
    } catch (const Refusal& refused) {
      return refused.StatusOr(Status::Ok);
    }
  };
  EXPECT_EQ(refusal(System::Trading, "IFC_Nothing"), Status::InterfaceNotLoaded);
  EXPECT_EQ(refusal(System::Trading, "IFC_Trade9R"), Status::InterfaceNotLoaded);
  EXPECT_EQ(refusal(System::Clearing, "IFC_Trade9"), Status::InterfaceNotLoaded);
  EXPECT_EQ(refusal(System::Trading, ","), Status::InterfaceNotLoaded);
  EXPECT_EQ(refusal(System::Trading, "ifc_trade9"), std::nullopt);
  EXPECT_EQ(refusal(System::Trading, "IFC_Trade10,IFC_Trade9"), std::nullopt) << "the first that it has";
  EXPECT_EQ(refusal(System::Clearing, "IFC_Trade9R"), std::nullopt);
  // A classic client names no interface: its version, subject and language are all that it sends.
  const LogonParams classic{{{"USERID", kTrader.id}, {"PASSWORD", kTrader.password}, {"LANGUAGE", "Russian"}}, true};
  EXPECT_NO_THROW(SystemFront(exchange, System::Trading).LogOn(classic));
  EXPECT_THROW(SystemFront(exchange, System::Trading).LogOn({classic.values}), Refusal)
      << "a bridge logon must name it";
}

TEST_F(Serving, RefusesACookieOfAnotherTable) {
  Cursor sample = trader->Open("SAMPLE", "");
  Cursor users = trader->Open("USERS", "");
  ASSERT_NE(sample.table, users.table);
  std::swap(sample.cookie, users.cookie);
  EXPECT_THROW(trader->Read(sample, false), Refusal);
  EXPECT_THROW(trader->Read(users, false), Refusal);
  std::swap(sample.cookie, users.cookie);
  EXPECT_THAT(Split(trader->Read(sample, false)), SizeIs(1));
}

TEST_F(Serving, RefusesTheRowsOfATableThatATestFailsOnceOrWithholdsUntilItsRelease) {
  exchange.Fail("SAMPLE", 2);
  EXPECT_THAT(Load(*trader, "SAMPLE"), SizeIs(1));
  EXPECT_THAT([&] { Load(*trader, "SAMPLE"); }, ThrowsMessage<Refusal>(HasSubstr("as the test asked")));
  EXPECT_THAT(Load(*trader, "SAMPLE"), SizeIs(1));

  exchange.Withhold("SAMPLE");
  // Another client, and a refresh as well as a load.
  const std::unique_ptr<ISession> rival = LogOn(kRival);
  EXPECT_THROW(Load(*rival, "SAMPLE"), Refusal);
  Cursor cursor = trader->Open("SAMPLE", "");
  for (int i = 0; i < 3; ++i) EXPECT_THROW(trader->Read(cursor, false), Refusal);
  // Releasing one name leaves the others as they were.
  exchange.Withhold("USERS");
  exchange.Release("SAMPLE");
  EXPECT_THAT(Split(trader->Read(cursor, false)), SizeIs(1));
  EXPECT_THROW(Load(*trader, "USERS"), Refusal);
}

TEST_F(Serving, DescribesATableAndATransaction) {
  const std::string structure = trader->Structure(3);
  EXPECT_THAT(structure, HasSubstr("\6\0\0\0SAMPLE"
                                   "\6\0\0\0Sample"
                                   "\6\0\0\0Sample"
                                   "\0\0\0\0"
                                   "\1\0\0\0"
                                   "\0\0\0\0"
                                   "\6\0\0\0"
                                   "\2\0\0\0ID"
                                   "\2\0\0\0Id"
                                   "\2\0\0\0Id"
                                   "\2\0\0\0"
                                   "\1\0\0\0"
                                   "\0\0\0\0"
                                   "\1\0\0\0"
                                   "\0\0\0\0"s));
  EXPECT_THAT(structure, HasSubstr("\3\0\0\0SUM"
                                   "\3\0\0\0Sum"
                                   "\7\0\0\0The sum"
                                   "\6\0\0\0"
                                   "\2\0\0\0"
                                   "\2\0\0\0"s));
  EXPECT_THAT(structure, HasSubstr("\4\0\0\0From"
                                   "\2\0\0\0"
                                   "\1\0\0\0"
                                   "\0\0\0\0"
                                   "\x08\0\0\0"
                                   "\0\0\0\0"
                                   "\1\0\0\0"
                                   "1"s));
}

TEST_F(Serving, DescribesTheInterfaceInTheLanguageOfTheLogon) {
  // "Lots" and "Direction" in code page 1251; the sample table has no words, and stays English.
  const std::string lots = "\x08\0\0\0QUANTITY\4\0\0\0\xCB\xEE\xF2\xFB"s;
  const std::string direction = "\x0b\0\0\0\xCD\xE0\xEF\xF0\xE0\xE2\xEB\xE5\xED\xE8\xE5"s;
  for (const std::string language : {"Russian", " russian "}) {
    const std::string structure = LogOn(kTrader, System::Trading, "", language)->Structure(3);
    EXPECT_THAT(structure, HasSubstr(lots));
    EXPECT_THAT(structure, HasSubstr(direction));
    EXPECT_THAT(structure, HasSubstr("\6\0\0\0Sample"));
  }
  for (const std::string language : {"", "English", "Ukrainian"}) {
    const std::string structure = LogOn(kTrader, System::Trading, "", language)->Structure(3);
    EXPECT_THAT(structure, HasSubstr("\x08\0\0\0QUANTITY\4\0\0\0Lots"s));
    EXPECT_THAT(structure, Not(HasSubstr(direction)));
  }
  EXPECT_THAT(LogOn({kTrader.id, ""}, System::Rfs, "IFC_RFSCUR", "Russian")->Structure(3), HasSubstr(direction));
}

TEST_F(Serving, WordsTheValuesOfAnEnumerationToAgreeWithItsNoun) {
  // "Активна" for an order and "Активен" for an auction, in code page 1251; in English both are "Active".
  const std::string order = "\1\0\0\0O\7\0\0\0\xC0\xEA\xF2\xE8\xE2\xED\xE0"s;
  const std::string auction = "\1\0\0\0A\7\0\0\0\xC0\xEA\xF2\xE8\xE2\xE5\xED"s;
  const std::string russian = LogOn({kTrader.id, ""}, System::Rfs, "IFC_RFSCUR", "Russian")->Structure(3);
  EXPECT_THAT(russian, HasSubstr(order));
  EXPECT_THAT(russian, HasSubstr(auction));
  EXPECT_THAT(LogOn(kTrader, System::Trading, "", "English")->Structure(3), HasSubstr("\1\0\0\0A\6\0\0\0Active"s));
  // An order is "Снята" when withdrawn, and a report "Снят".
  const std::string trading = LogOn(kTrader, System::Trading, "", "Russian")->Structure(3);
  EXPECT_THAT(trading, HasSubstr("\x0c\0\0\0WITHDRAWTIME\5\0\0\0\xD1\xED\xFF\xF2\xE0"s));
  EXPECT_THAT(trading, HasSubstr("\x0c\0\0\0WITHDRAWTIME\4\0\0\0\xD1\xED\xFF\xF2"s));
  // A limit order is "Лимитная" as the order dialog says, not the "Лимит" of the limits.
  EXPECT_THAT(LogOn(kTrader, System::Trading, "", "Russian")->Structure(3),
              HasSubstr("\1\0\0\0L\x08\0\0\0\xCB\xE8\xEC\xE8\xF2\xED\xE0\xFF"s));
}

TEST_F(Serving, NamesTheSidesOfATransferAsAssignmentAndWithdrawalNotAsBuyAndSell) {
  const std::string english = LogOn(kTrader, System::Trading, "", "English")->Structure(3);
  EXPECT_THAT(english, HasSubstr("\1\0\0\0B\x0a\0\0\0Assignment"s));
  EXPECT_THAT(english, HasSubstr("\1\0\0\0S\x0a\0\0\0Withdrawal"s));
  // "Списание" in code page 1251.
  EXPECT_THAT(LogOn(kTrader, System::Trading, "", "Russian")->Structure(3),
              HasSubstr("\1\0\0\0S\x08\0\0\0\xD1\xEF\xE8\xF1\xE0\xED\xE8\xE5"s));
}

TEST_F(Serving, NamesTheCurrenciesAndInstrumentsInTheLanguageOfTheLogon) {
  const auto names = [&](System system, const std::string& table, const std::string& language) {
    const auto session = system == System::Rfs ? LogOn({kTrader.id, ""}, system, "IFC_RFSCUR", language)
                                               : LogOn(kTrader, system, "", language);
    std::string all;
    for (const auto& [fields, data] : Load(*session, table)) all += data;
    return all;
  };
  // "Доллар США" and "Доллар США / рубль, завтра" in code page 1251; the short name is the code in both, and the Latin
  // name stays English.
  const std::string dollar = "\xC4\xEE\xEB\xEB\xE0\xF0 \xD1\xD8\xC0";
  const std::string tomorrow = dollar + " / \xF0\xF3\xE1\xEB\xFC, \xE7\xE0\xE2\xF2\xF0\xE0";
  EXPECT_THAT(names(System::Trading, "CURRENCY", "Russian"), HasSubstr(dollar));
  EXPECT_THAT(names(System::Trading, "CURRENCY", "English"), HasSubstr("US dollar"));
  for (const auto& [system, table] : {std::pair{System::Trading, "SECURITIES"}, std::pair{System::Rfs, "SECURITIES"}}) {
    const std::string russian = names(system, table, "Russian");
    EXPECT_THAT(russian, HasSubstr(tomorrow));
    EXPECT_THAT(russian, HasSubstr("USDRUB_TOM"));
    EXPECT_THAT(names(system, table, "English"), HasSubstr("US dollar / rouble, tomorrow"));
  }
}

TEST_F(Serving, TheClearingSystemServesItsOwnTablesAndTheMirroredOnes) {
  const auto clearing = LogOn(kTrader, System::Clearing);
  EXPECT_THAT(trader->Structure(3), HasSubstr("RISK_BANKACC"));
  EXPECT_THAT(Load(*clearing, "BANKACC"), SizeIs(2));
  EXPECT_THAT(Load(*clearing, "RESYSTIME"), SizeIs(1));
  EXPECT_THROW(clearing->Open("ORDERS", ""), Refusal);
  EXPECT_THROW(trader->Open("RESYSTIME", ""), Refusal);
}

TEST_F(Serving, SendsANewRowWholeAndThenOnlyItsKeyAndChanges) {
  Cursor cursor = trader->Open("SAMPLE", "");
  EXPECT_THAT(Split(trader->Read(cursor, false)), ElementsAre(WireRow("", "07DVNQEURUSD_SPT  000125000-003101010")));

  exchange.Put("SAMPLE", {{"ID", "7"}, {"NOTE", "new"}});
  EXPECT_THAT(Split(trader->Read(cursor, false)), IsEmpty());
  exchange.Put("SAMPLE", {{"ID", "7"}, {"SUM", ""}});
  EXPECT_THAT(Split(trader->Read(cursor, false)), ElementsAre(WireRow("\0\4"s, "07      ")));
}

TEST_F(Serving, RefreshesOnlyTheRowsChangedSinceInTheOrderOfTheRows) {
  for (int id = 1; id < 99; ++id) exchange.Put("SAMPLE", {{"ID", std::to_string(id)}, {"SUM", "1"}});
  Cursor cursor = trader->Open("SAMPLE", "");
  EXPECT_THAT(Split(trader->Read(cursor, false)), SizeIs(98));

  exchange.Put("SAMPLE", {{"ID", "90"}, {"SUM", ""}});
  exchange.Put("SAMPLE", {{"ID", "50"}, {"BITS", "0x3"}});
  exchange.Put("SAMPLE", {{"ID", "3"}, {"SUM", ""}});
  exchange.Put("SAMPLE", {{"ID", "90"}, {"SUM", "1"}});
  exchange.Put("SAMPLE", {{"ID", "99"}});
  exchange.Put("SAMPLE", {{"ID", "20"}, {"SUM", "1"}});
  EXPECT_THAT(Split(trader->Read(cursor, false)),
              ElementsAre(WireRow("\0\4"s, "03      "), Pair("\0\5"s, StartsWith("50")),
                          Pair("\0\4"s, StartsWith("90")), Pair(""s, StartsWith("99"))));
  EXPECT_THAT(Split(trader->Read(cursor, false)), IsEmpty());
}

TEST_F(Serving, PagesALongTableWithoutLosingRowsThatChangeMeanwhile) {
  Cursor cursor = trader->Open("SECURITIES", "");
  const Rows first = trader->Read(cursor, false);
  EXPECT_GE(first.bytes.size(), 15000u);
  exchange.ChangeLoadRows(100);

  size_t whole = first.count;
  std::set<std::string> withPrice;
  for (Rows rows; (rows = trader->Read(cursor, false)).count > 0;) {
    for (const auto& [numbers, data] : Split(rows)) {
      whole += numbers.empty();
      if (data.starts_with("LOAD")) withPrice.insert(data.substr(0, 16));
    }
  }
  EXPECT_EQ(whole, exchange.Select("SECURITIES").size());
  EXPECT_THAT(withPrice, SizeIs(100));
}

TEST_F(Serving, SendsABookWholeWhenItChangesAndAnnouncesAnEmptyOne) {
  const WireRow empty("\0\1"s, "DVNQUSDRUB_TOM  ");
  Cursor cursor = trader->Open("EXT_ORDERBOOK", "DVNQUSDRUB_TOM  ");
  EXPECT_THAT(Split(trader->Read(cursor, false)), ElementsAre(empty));

  trader->Execute("ORDER", kBuyOrder);
  EXPECT_THAT(Split(trader->Read(cursor, false)),
              ElementsAre(WireRow("", "DVNQUSDRUB_TOM  B0009250250000000010000001")));
  EXPECT_THAT(Split(trader->Read(cursor, false)), IsEmpty());

  trader->Execute("WD_ORDERS", "");
  EXPECT_THAT(Split(trader->Read(cursor, false)), ElementsAre(empty));
  EXPECT_THAT([&] { Load(*trader, "EXT_ORDERBOOK", "DVNQGONE"); },
              ThrowsMessage<Refusal>(EndsWith("(305) Unknown security GONE on board DVNQ")));
}

TEST_F(Serving, ShowsAUserOnlyWhatIsTheirsOnTheChosenBoards) {
  trader->Execute("ORDER", kBuyOrder);
  trader->Execute("MESSAGE_SEND", "URIVAL                       Hello");
  EXPECT_THAT(Load(*LogOn(kRival), "ORDERS"), IsEmpty());
  EXPECT_THAT(Load(*LogOn(kOperator), "ORDERS"), SizeIs(1));
  EXPECT_THAT(Load(*LogOn(kOperator), "ORDERS", kRival.firm), IsEmpty());
  EXPECT_EQ(Load(*LogOn(kRival), "BCMESSAGES").size(), Load(*LogOn(kManager), "BCMESSAGES").size() + 1);

  trader->SelectBoards("SDBP,GONE");
  EXPECT_THAT(Load(*trader, "SECURITIES"), SizeIs(1));
}

/// The firms whose rows of the table the user is served.
std::set<std::string> FirmsSeen(Exchange& exchange, const PracticeUser& user, const char* table) {
  const auto market = exchange.Lock();
  const Table& rows = (*market)[table];
  const Call call{market->User(user.id), {}};
  std::set<std::string> firms;
  for (const Row& row : rows.Rows()) {
    if (market->Shows(rows.Definition(), row, call)) firms.insert(row["FIRMID"].Text());
  }
  return firms;
}

TEST_F(Serving, ServesAFirmsUsersTheUsersAndAccountsOfTheFirmsItActsForAndTheOperatorsEveryFirms) {
  const std::set<std::string> northwick{kTrader.firm}, larchfield{kTrustee.firm}, harbour{kRival.firm, kTrustee.firm};
  // The clearing centre holds the account on which it nets its members.
  const std::set<std::string> accountHolders{kTrader.firm, kRival.firm, kTrustee.firm, kClearer.firm};
  const std::set<std::string> every{kTrader.firm, kRival.firm, kTrustee.firm, kOperator.firm, kClearer.firm};
  // The clearing centre has no users of the request-for-stream and algo systems.
  const std::set<std::string> traders{kTrader.firm, kRival.firm, kTrustee.firm, kOperator.firm};
  const struct {
    const PracticeUser& user;
    std::set<std::string> users;
    std::set<std::string> accounts;
    std::set<std::string> algoUsers;
  } cases[] = {
      {kTrader, northwick, northwick, northwick},    {kManager, northwick, northwick, northwick},
      {kFirmAdmin, northwick, northwick, northwick}, {kClient1, northwick, northwick, northwick},
      {kRival, harbour, harbour, harbour},           {kTrustee, larchfield, larchfield, larchfield},
      {kOperator, every, accountHolders, traders},   {kClearer, every, accountHolders, traders},
  };
  for (const auto& seen : cases) {
    SCOPED_TRACE(seen.user.id);
    EXPECT_EQ(FirmsSeen(exchange, seen.user, "USERS"), seen.users);
    EXPECT_EQ(FirmsSeen(exchange, seen.user, "TRDACC"), seen.accounts);
    EXPECT_EQ(FirmsSeen(exchange, seen.user, "BANKACC"), seen.accounts);
    EXPECT_EQ(FirmsSeen(exchange, seen.user, "ALGO_USERS"), seen.algoUsers);
    // Every member names the others as counterparties, and the auctions and quotes of the request-for-stream system
    // name the users of every firm.
    EXPECT_EQ(FirmsSeen(exchange, seen.user, "FIRMS"), every);
    EXPECT_EQ(FirmsSeen(exchange, seen.user, "RFS_USERS"), traders);
  }
  // The wire serves the same, the clearing system's copy too.
  EXPECT_THAT(Load(*LogOn(kFirmAdmin), "USERS"), SizeIs(5));
  EXPECT_THAT(Load(*LogOn(kFirmAdmin, System::Clearing), "RISK_USERS"), SizeIs(5));
  EXPECT_THAT(Load(*LogOn(kTrader, System::Algo), "USERS"), SizeIs(2));
}

TEST_F(Serving, TellsWhoseMoneyEachTradingAccountTradesApartFromWhichIsTheFirmsDefault) {
  EXPECT_THAT(Show(exchange, "TRDACC", {"TRDACCID", "TYPE", "TRDACCTYPE"}, {{"FIRMID", kTrader.firm}}),
              ElementsAre("NRTH001CURR0 D M", "NRTH001CURR1 A K"));
  // Each account is of a kind that TRDACCTYPES describes, and an own one exactly where the terminal takes its type
  // for one (C, M or R), in both systems that hold accounts.
  for (const char* table : {"TRDACC", "RFS_TRDACC"}) {
    for (const TextRecord& account : exchange.Select(table)) {
      SCOPED_TRACE(account.at("TRDACCID"));
      const auto kinds = exchange.Select("TRDACCTYPES", {{"TRDACCTYPE", account.at("TRDACCTYPE")}});
      ASSERT_THAT(kinds, SizeIs(1));
      const bool own = std::string("CMR").find(account.at("TRDACCTYPE")) != std::string::npos;
      EXPECT_EQ(kinds.at(0).at("OWN"), own ? "Y" : "N");
      EXPECT_EQ(kinds.at(0).at("CLIENT"), own ? "N" : "Y");
    }
  }
}

TEST_F(Serving, LetsAFirmsAdministratorSetThePasswordsOfItsOwnUsersAndTheOperatorsAnyones) {
  const TextRecord rivals{{"USERID", kRival.id}, {"NEWPW", "harbour7"}};
  EXPECT_THAT([&] { exchange.Execute(kFirmAdmin.id, "SET_USER_PASSWORD", rivals); },
              ThrowsMessage<Refusal>(HasSubstr("Only the firm's administrator may do this for RIVAL")));
  EXPECT_THAT([&] { exchange.Execute(kFirmAdmin.id, "OPR_USER_PASSWORD", rivals); },
              ThrowsMessage<Refusal>(HasSubstr("Only an administrator may set another user's password")));
  EXPECT_NO_THROW(exchange.Execute(kFirmAdmin.id, "SET_USER_PASSWORD", {{"USERID", kTrader.id}, {"NEWPW", "north7"}}));
  EXPECT_NO_THROW(exchange.Execute(kClearer.id, "OPR_USER_PASSWORD", rivals));
  EXPECT_NO_THROW(LogOn({kRival.id, "harbour7"}));
}

TEST_F(Serving, TellsAtTheLogonUnderANumberOfItsOwnThatAPasswordToBeChangedHasExpired) {
  const auto greeting = [&](const PracticeUser& user, const std::string& language = "") {
    const std::string text = LogOn(user, System::Trading, "", language)->Greeting();
    return text.substr(0, text.find('\0'));
  };
  EXPECT_EQ(greeting(kTrader), "(206) Logon OK (firm: NRTH00100000)");

  exchange.Execute(kFirmAdmin.id, "SET_USER_PASSWORD",
                   {{"USERID", kTrader.id}, {"NEWPW", "north7"}, {"CHANGEPWDLOGON", "Y"}});
  const PracticeUser renewed{kTrader.id, "north7", kTrader.firm, kTrader.account};
  const std::string text = LogOn(renewed)->Greeting();
  EXPECT_THAT(text, HasSubstr(";EXP=0\0"s));
  EXPECT_EQ(greeting(renewed), "(206) Logon OK (firm: NRTH00100000). (118) Your password has expired: change it now");
  EXPECT_THAT(greeting(renewed, "Russian"), HasSubstr(ToCodePage1251("(118) Срок действия пароля истёк")));
}

TEST_F(Serving, CountsTheDaysLeftToAPasswordInTheFormsOfTheUsersLanguage) {
  const struct {
    int days;
    const char* english;
    const char* russian;
  } cases[] = {{1, "1 day", "1 день"},     {2, "2 days", "2 дня"},     {5, "5 days", "5 дней"},
               {11, "11 days", "11 дней"}, {21, "21 days", "21 день"}, {24, "24 days", "24 дня"}};
  for (const auto& [days, english, russian] : cases) {
    exchange.Put("USERS", {{"USERID", kTrader.id}, {"PASSWORDDAYS", std::to_string(days)}});
    for (const auto& [language, said] :
         {std::pair{"", "(119) Your password expires in "s + english},
          {"Russian", ToCodePage1251("(119) Срок действия пароля истекает через "s + russian)}}) {
      const std::string text = LogOn(kTrader, System::Trading, "", language)->Greeting();
      EXPECT_THAT(text.substr(0, text.find('\0')), EndsWith(said)) << days << language;
    }
  }
}

TEST_F(Serving, RecordsTransactionsWithTheirDecodedParameters) {
  trader->Execute("RANGES",
                  "RIVAL       "
                  "0101.5"
                  "02-2.5"
                  "Y");
  EXPECT_THROW(trader->Execute("RANGES",
                               "RIVAL       "
                               "0x01.5"
                               "Y"),
               Refusal);
  EXPECT_THROW(trader->Execute("ORDER", kBuyOrder + std::string(40, 'x')), Refusal);

  const auto received = exchange.Transactions("RANGES");
  ASSERT_THAT(received, SizeIs(2));
  EXPECT_EQ(received[0].params, (TextRecord{{"USERID", "RIVAL"}, {"LAST", "Y"}}));
  EXPECT_THAT(received[0].repeats,
              ElementsAre(TextRecord{{"FROM", "1"}, {"TO", "1.5"}}, TextRecord{{"FROM", "2"}, {"TO", "-2.5"}}));
  EXPECT_FALSE(received[1].accepted);
}

TEST_F(Serving, RefusesATimeOfDayThatNoClockShows) {
  const auto operatorSession = LogOn(kOperator);
  for (const char* time : {"240000", "126000", "120060", "1200"}) {
    SCOPED_TRACE(time);
    EXPECT_THAT([&] { operatorSession->Execute("OPR_TIME_SET", std::string(time) + "  4"); },
                ThrowsMessage<Refusal>(HasSubstr("(303) Invalid value '" + std::string(time) + "' for TIME")));
  }
  operatorSession->Execute("OPR_TIME_SET", "2359594");
  EXPECT_THAT(exchange.Select("TRADETIME", {{"TIME", "235959"}, {"TYPE", "4"}}), SizeIs(1));
}

TEST_F(Serving, DeletesOnlyATimeEventStillToCome) {
  const TextRecord opening = {{"TIME", "000001"}, {"TYPE", "4"}, {"MARKETID", "CURR"}};
  EXPECT_THAT([&] { exchange.Execute(kOperator.id, "OPR_TIME_RESET", opening); },
              ThrowsMessage<Refusal>(
                  HasSubstr("(304) The event has already taken place: only an event still to come can be deleted")));
  EXPECT_EQ(exchange.Execute(kOperator.id, "OPR_TIME_RESET", {{"TIME", "235959"}, {"TYPE", "G"}, {"MARKETID", "CURR"}}),
            "(100) Time event deleted");
}

TEST_F(Serving, KeepsAnAddressRangeOfDottedNumbersInOrderAndTheOldOneWhereAChangeIsRefused) {
  const TextRecord firm = {{"USERFIRMID", kTrader.firm}, {"USERORFIRM", "F"}};
  const TextRecord change = With(firm, {{"ACTION", "M"}, {"OLDIPFROM", "127.0.0.1"}, {"OLDIPTO", "127.0.0.255"}});
  const std::pair<TextRecord, const char*> refused[] = {
      {With(change, {{"NEWIPFROM", "127.0.0.256"}}), "(303) Invalid value '127.0.0.256' for NEWIPFROM"},
      {With(change, {{"NEWIPFROM", "127.0.0.9"}, {"NEWIPTO", "127.0.0.8"}}),
       "(303) The range's last address 127.0.0.8 comes before its first 127.0.0.9"},
      {With(change, {{"NEWIPFROM", "127.0.0.9"}, {"NEWIPTO", "localhost"}}),
       "(303) Invalid value 'localhost' for NEWIPTO"},
      {With(change, {{"NEWIPFROM", "127.0.0.9"}, {"USERORFIRM", "X"}}), "(303) Invalid value 'X' for USERORFIRM"},
  };
  for (const auto& [params, refusal] : refused) {
    EXPECT_THAT([&] { exchange.Execute(kOperator.id, "OPR_SET_IPADDR", params); },
                ThrowsMessage<Refusal>(HasSubstr(refusal)));
  }
  exchange.Execute(kOperator.id, "OPR_SET_IPADDR",
                   With(change, {{"NEWIPFROM", "127.0.0.9"}, {"NEWIPTO", "127.0.0.9"}}));
  EXPECT_THAT(Show(exchange, "FIRM_IPADDR", {"IPFROM", "IPTO", "DELETED"}, {{"FIRMID", kTrader.firm}}),
              ElementsAre("127.0.0.1 127.0.0.255 Y", "127.0.0.9 127.0.0.9 N"));
}

TEST_F(Serving, SaysItsRepliesInTheLanguageOfTheLogon) {
  const auto russian = LogOn(kTrader, System::Trading, "", "Russian");
  EXPECT_EQ(russian->Greeting().substr(0, russian->Greeting().find('\0')),
            "(206) " + ToCodePage1251("Вход выполнен (фирма: NRTH00100000)"));

  // The code in brackets, the numbers and the parameters behind the text stay as they are.
  const std::string accepted = russian->Execute("ORDER", kBuyOrder);
  EXPECT_THAT(accepted, StartsWith("(101) " + ToCodePage1251("Заявка на покупку №\u00A0")));
  EXPECT_THAT(accepted, HasSubstr(ToCodePage1251(" принята") + "\0ORDERNO="s));
  const auto refusal = [](ISession& session, const std::string& order) {
    try {
      session.Execute("ORDER", order);
    } catch (const Refusal& refusal) {
      return refusal.Text();
    }
    return std::string("accepted");
  };
  const std::string cheap = kBuyOrder.substr(0, 33) + "000000100" + kBuyOrder.substr(42);
  const std::string english = refusal(*trader, cheap);
  const std::string outside = "ERROR: (307) The price is outside the limits ";
  ASSERT_THAT(english, StartsWith(outside));
  // A client knows a refusal by its first word, which the exchange says in the language too, and the limits have the
  // Russian decimal comma.
  std::string limits = english.substr(outside.size());
  std::ranges::replace(limits, '.', ',');
  EXPECT_EQ(refusal(*russian, cheap), ToCodePage1251("ОШИБКА: (307) Цена вне допустимых границ ") + limits);
  EXPECT_EQ(refusal(*russian, kBuyOrder.substr(0, 17) + "DVNQXXXXXX_TOM  " + kBuyOrder.substr(33)),
            ToCodePage1251("ОШИБКА: (305) Неизвестный инструмент XXXXXX_TOM в режиме DVNQ"));

  EXPECT_THAT([&] { LogOn({kTrader.id, "wrong"}, System::Trading, "", "Russian"); },
              ThrowsMessage<Refusal>(ToCodePage1251("ОШИБКА: (301) Неверный пользователь или пароль")));
  // A row that the exchange wrote, as its replies are said.
  std::string messages;
  for (const auto& [fields, data] : Load(*russian, "BCMESSAGES")) messages += data;
  EXPECT_THAT(messages, HasSubstr(ToCodePage1251("Добро пожаловать на учебный рынок.")));
}

TEST_F(Serving, SpeaksTheLanguageThatTheSessionChangesTo) {
  const std::string unknown = kBuyOrder.substr(0, 17) + "DVNQXXXXXX_TOM  " + kBuyOrder.substr(33);
  EXPECT_THAT([&] { trader->Execute("CHANGE_LANGUAGE", "X"); },
              ThrowsMessage<Refusal>("ERROR: (303) Unknown language 'X'"));
  EXPECT_EQ(trader->Execute("CHANGE_LANGUAGE", "R"), ToCodePage1251("(100) Язык изменён"));
  EXPECT_THAT([&] { trader->Execute("ORDER", unknown); },
              ThrowsMessage<Refusal>(ToCodePage1251("ОШИБКА: (305) Неизвестный инструмент XXXXXX_TOM в режиме DVNQ")));
  EXPECT_EQ(trader->Execute("CHANGE_LANGUAGE", "e"), "(100) Language changed");
  EXPECT_THAT([&] { trader->Execute("ORDER", unknown); }, ThrowsMessage<Refusal>(StartsWith("ERROR: (305) Unknown")));
}

TEST(FieldText, RefusesToWriteANumberTooLongForItsFieldRatherThanWrapItsDigits) {
  const Field value{.name = "REPO2VALUE", .type = FieldType::Fixed, .size = 16, .decimals = 2};
  EXPECT_EQ(EncodeField(value, Value(-Decimal(1)), 0), "-000000000000100");
  EXPECT_THAT([&] { EncodeField(value, Value(*Decimal::Parse("184467440737095515.16")), 0); },
              ThrowsMessage<std::length_error>(HasSubstr("too long for REPO2VALUE")));
}

TEST(DataFiles, EveryPhraseOfTheExchangeHasItsRussian) {
  Exchange exchange({});
  const Schema& schema = exchange.Lock()->Interface();
  std::vector<std::string> missing;
  for (const std::string& pattern : Phrase::Patterns()) {
    if (!schema.Translated("Russian", pattern)) missing.push_back(pattern);
  }
  ASSERT_THAT(Phrase::Patterns(), SizeIs(testing::Gt(200)));
  EXPECT_THAT(missing, IsEmpty()) << "simulator/data/russian.txt lacks their Russian";
}

TEST(DataFiles, TheRussianPhrasesQuoteInGuillemetsWhatTheEnglishQuoteInStraightQuotes) {
  Exchange exchange({});
  const Schema& schema = exchange.Lock()->Interface();
  std::vector<std::string> straight;
  int quoted = 0;
  for (const std::string& pattern : Phrase::Patterns()) {
    const std::string* russian = schema.Translated("Russian", pattern);
    if (!russian) continue;
    for (std::size_t at = pattern.find("'{"); at != std::string::npos; at = pattern.find("'{", at + 1)) {
      const std::string argument = pattern.substr(at + 1, pattern.find('}', at) - at);
      ++quoted;
      if (russian->find(ToCodePage1251("«" + argument + "»")) == std::string::npos) straight.push_back(pattern);
    }
    if (russian->find('\'') != std::string::npos) straight.push_back(pattern);
  }
  ASSERT_GT(quoted, 30);
  EXPECT_THAT(straight, IsEmpty()) << "their Russian in simulator/data/russian.txt";
  EXPECT_EQ(schema.Say("Russian", "Unknown firm '{1}'"_said("ACME00000000")),
            ToCodePage1251("Неизвестная фирма «ACME00000000»"));
}

TEST(DataFiles, SaysAPhraseAndReadsBackATextMadeOfOne) {
  Exchange exchange({});
  const Schema& schema = exchange.Lock()->Interface();
  // The Russian takes the arguments in its own order.
  EXPECT_EQ(schema.Say("Russian", "The price limit is more than {1}% away from the market price {2}"_said(2, "92.5")),
            ToCodePage1251("Предельная цена отстоит от рыночной цены 92.5 более чем на 2%"));
  EXPECT_EQ(schema.Say("English", "{1} withdrawn"_said("Negotiated deal #{1}"_said(7))),
            "Negotiated deal #7 withdrawn");
  // An amount is grouped in the marks of the language; a number that identifies never is.
  const Phrase transfer = "Transfer #{1}: {2}"_said(
      1234567, "{1} {2} from {3} to {4}{5}"_said(Phrase::Amount(1000000), "RUB", "A1", "B2",
                                                 ", of {1} asked"_said(Phrase::Amount("1234567.5"))));
  EXPECT_EQ(schema.Say("English", transfer), "Transfer #1234567: 1,000,000 RUB from A1 to B2, of 1,234,567.5 asked");
  EXPECT_EQ(schema.Say("Russian", transfer),
            ToCodePage1251(
                "Перевод №\u00A01234567: 1\u00A0000\u00A0000 RUB с A1 на B2 из запрошенных 1\u00A0234\u00A0567,5"));

  struct Case {
    std::string english;
    std::string russian;
  };
  // A word that follows a count takes the form for it, the count's digits grouped or not.
  for (const auto& [lots, english, russian] :
       std::vector<std::tuple<int, std::string, std::string>>{{1, "1 lot", "1 лот"},
                                                              {2, "2 lots", "2 лота"},
                                                              {11, "11 lots", "11 лотов"},
                                                              {1001, "1,001 lots", "1\u00A0001 лот"},
                                                              {1002, "1,002 lots", "1\u00A0002 лота"}}) {
    const Phrase quantity = "its quantity is {1} {1:lot;lots}"_said(Phrase::Amount(lots));
    EXPECT_EQ(schema.Say("English", quantity), "its quantity is " + english);
    EXPECT_EQ(schema.Say("Russian", quantity), ToCodePage1251("в ней количество " + russian));
  }
  for (const auto& [english, russian] : std::vector<Case>{
           // The pattern with more words of its own reads it before "{1} withdrawn".
           {"Order #5 withdrawn", "Заявка №\u00A05 снята"},
           {"Negotiated deal #7 withdrawn", "Адресная заявка №\u00A07 снята"},
           {"Transferred 100 USD from A1 to B2, of 200 asked", "Переведено 100 USD с A1 на B2 из запрошенных 200"},
           {"The price is outside the limits 78.6 - 106.4", "Цена вне допустимых границ 78,6 - 106,4"},
           {"Transferred 1,000,000 USD from A1 to B2", "Переведено 1\u00A0000\u00A0000 USD с A1 на B2"},
           {"Order #5000031 withdrawn", "Заявка №\u00A05000031 снята"},
           // A count reads back with its word in either form, which the language then gives for it.
           {"The order exceeds the limit of 1,001 lots in USDRUB_TOM: give fewer lots, or ask the firm's administrator "
            "to raise the limit",
            "Заявка превышает ограничение в 1\u00A0001 лот по USDRUB_TOM: уменьшите количество лотов или попросите "
            "администратора фирмы повысить ограничение"},
           {"The order exceeds the limit of 1 lot in USDRUB_TOM: give fewer lots, or ask the firm's administrator to "
            "raise the limit",
            "Заявка превышает ограничение в 1 лот по USDRUB_TOM: уменьшите количество лотов или попросите "
            "администратора фирмы повысить ограничение"},
           {"The order exceeds the limit of 3 lots in USDRUB_TOM: give fewer lots, or ask the firm's administrator to "
            "raise the limit",
            "Заявка превышает ограничение в 3 лота по USDRUB_TOM: уменьшите количество лотов или попросите "
            "администратора фирмы повысить ограничение"},
           {"A note of a user's own", "A note of a user's own"},
       }) {
    EXPECT_EQ(schema.SayMade("Russian", english), ToCodePage1251(russian)) << english;
    EXPECT_EQ(schema.SayMade("English", english), english);
  }
}

TEST(DataFiles, EveryTextOfTheInterfaceHasItsRussian) {
  // With the board that the load mode adds, whose name the code gives.
  Exchange exchange({.loadSecurities = 1});
  const Schema& schema = exchange.Lock()->Interface();
  std::vector<std::string> missing;
  for (const std::string& text : schema.Texts()) {
    if (!schema.Knows("Russian", text)) missing.push_back(text);
  }
  // The names that the exchange keeps in each language, and the texts of rows that it says as it says its replies.
  // A text in words, which a field that is neither would serve in English, is a description too unless the field
  // holds the own names of people and firms, or the Latin name that stays English in every language.
  const std::set<std::string> ownNames = {"STOPLIST.DETAILS", "CLIENTCODES.DETAILS", "SECURITIES.LATNAME",
                                          "RFS_SECURITIES.LATNAME", "ALGO_SECURITIES.LATNAME"};
  std::vector<std::string> unsaid;
  std::vector<std::string> tooLong;
  const auto market = exchange.Lock();
  for (const Message& table : schema.Tables()) {
    for (size_t i = 0; i < table.outputs.size(); ++i) {
      const Field& field = table.outputs[i];
      const std::string name = table.name + "." + field.name;
      const bool words = field.type == FieldType::Char && !field.secret && !ownNames.contains(name);
      for (const Row& row : (*market)[table.name].Rows()) {
        const std::string text = row.At(i).Text();
        if (field.said || field.phrased) {
          const std::string said = field.said ? schema.Say("Russian", text) : schema.SayMade("Russian", text);
          const bool known = field.said ? schema.Knows("Russian", text) : said != text;
          if (!text.empty() && !known) missing.push_back(text);
          if (said.size() > field.size) tooLong.push_back(name + ": " + text);
        } else if (words && std::ranges::any_of(text, [](unsigned char c) { return std::islower(c); })) {
          unsaid.push_back(name + ": " + text);
        }
      }
    }
  }
  ASSERT_THAT(schema.Texts(), SizeIs(testing::Gt(500)));
  EXPECT_THAT(missing, IsEmpty()) << "simulator/data/russian.txt lacks their Russian";
  EXPECT_THAT(unsaid, IsEmpty()) << "the fields serve these texts in English to every logon: mark them said";
  EXPECT_THAT(tooLong, IsEmpty()) << "their Russian is longer than the field";
}

// A terminal labels a column, and each parameter of a transaction's confirmation, by its field's caption; one without
// any would show its bare name, as "STATUS", in every language.
TEST(DataFiles, EveryFieldOfTheInterfaceHasACaption) {
  Exchange exchange;
  const Schema& schema = exchange.Lock()->Interface();
  std::vector<std::string> bare;
  for (const auto* messages : {&schema.Tables(), &schema.Transactions()}) {
    for (const Message& message : *messages) {
      for (const auto* fields : {&message.inputs, &message.outputs}) {
        for (const Field& field : *fields) {
          if (!field.secret && field.caption.empty()) bare.push_back(message.name + "." + field.name);
        }
      }
    }
  }
  EXPECT_THAT(bare, IsEmpty());
}

TEST(DataFiles, AValueOfARowsLineIsEmptyAsADashAsItIsInTheRows) {
  Exchange exchange({.emptyBooks = true});
  // Each seeded row of a table whose key a dash leaves empty is replaced, not joined by a second row.
  exchange.Execute(kOperator.id, "OPR_FIRM_PERMS", {{"FIRMID", kRival.firm}, {"PERMISSION", "1001111"}});
  exchange.Execute(kOperator.id, "OPR_USER_PERMS", {{"USERID", kManager.id}, {"PERMISSION", "1011"}});
  exchange.Execute(kOperator.id, "RFS_TRDTIME_SET", {{"TIME", "000000"}, {"BOARDID", "RFSP"}, {"EVENTTYPE", "O"}});
  EXPECT_THAT(Show(exchange, "FIRM_PERMS", {"PERMSCODE", "SECCODE"}, {{"FIRMID", kRival.firm}}), ElementsAre("79 "));
  EXPECT_THAT(Show(exchange, "USER_PERMS", {"PERMSCODE"}, {{"USERID", kManager.id}}), ElementsAre("11"));
  EXPECT_THAT(Show(exchange, "RFS_TRADETIME", {"TIME", "EVENTTYPE", "SECCODE"}), ElementsAre("0 O "));
  EXPECT_THAT(Show(exchange, "ALGO_TRADETIME", {"SECCODE"}), Each(""));
}

TEST(DataFiles, AnErrorNamesItsLine) {
  EXPECT_THAT([] { Exchange({.extraData = "table T\n  A int(2)\n  B nonsense"}); },
              ThrowsMessage<std::exception>(HasSubstr("extra data:3")));
  EXPECT_THAT([] { Exchange({.extraData = "rows CURRENCY\n  CURRCODE QUANTITY\n  ZZZ many"}); },
              ThrowsMessage<std::exception>(HasSubstr("extra data:3")));
  EXPECT_THAT([] { Exchange({.extraData = "words Russian\n  \"Bid\" \"\xD0\xA1\""}); },
              ThrowsMessage<std::exception>(HasSubstr("extra data:2: said twice")));
  EXPECT_THAT([] { Exchange({.extraData = "words Russian\n  \"Sample\" \"\xE2\x9C\x93\""}); },
              ThrowsMessage<std::exception>(HasSubstr("extra data:2: code page 1251 has no character")));
  EXPECT_THAT([] { Exchange({.extraData = "phrases Russian\n  \"Lot {1} of {2}\" \"\xD0\xA1 {1}\""}); },
              ThrowsMessage<std::exception>(HasSubstr("extra data:2: the placeholders differ")));
}

}  // namespace
}  // namespace simulator
