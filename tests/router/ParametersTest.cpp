#include <gmock/gmock.h>

#include "libcorvel/core/Dialect.h"
#include "libkavr/core/Dialect.h"
#include "libkavr/core/Parameters.h"
#include "router/ConnException.h"
#include "router/log/Secrets.h"
#include "router/logon/Scramble.h"
#include "tests/router/support/RouterFixture.h"

namespace router {
namespace {

const WallTime kNow = test::SimulatedHost().WallClock();

std::pair<int, std::string> FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ConnException& failure) {
    return {failure.errcode(), failure.what()};
  }
  return {};
}

TEST(ConnectionString, IsRefusedWithEachLibrarysCodeAndTheSameText) {
  const std::tuple<const char*, int, int, std::string> cases[] = {
      {"password", 1901, 20, "LEXICAL: Incorrect line 'password'\n"},
      {"server= ", 1901, 20, "LEXICAL: Incorrect line 'server='\n"},
      {"server= =b", 1902, 21, "LEXICAL: Parameter or value is omitted 'server= =b'\n"},
      {"=b", 1902, 21, "LEXICAL: Parameter or value is omitted '=b'\n"},
      {"timeout=2\nTimeout=3", 1903, 22, "LEXICAL: Parameter 'timeout' has been set previously\n"},
      {"timeout=-1", -1, -1, "LEXICAL: Parameter 'timeout' value '-1' should be unsigned int\n"},
      {"timeout=4294967297", -1, -1, "CONSTRAIN: Parameter 'timeout' value '4294967297' should be in range [1;300]"},
      {"cryptmode=2", -1, -1, "LEXICAL: Parameter 'cryptmode' value '2' should be boolean (0 or 1)\n"},
      {"useperfcounter=yes", -1, -1, "LEXICAL: Parameter 'useperfcounter' value 'yes' should be boolean\n"},
      {"zz=1\ntimeout=x\nbufsize=9999\naa=1", -1, -1,
       "LEXICAL: Unknown parameter 'aa'\nCONSTRAIN: Parameter 'bufsize' value '9999' should be in range [10000;60000]"},
      {"password=12345678901", 1910, 26, "PARSE_PARAM_LOGON: Too long password it should be at maximum 8 symbols\n"},
  };
  for (const auto& [text, kavrCode, corvelCode, message] : cases) {
    EXPECT_EQ(FailureOf([&] { kavr::InitFromString(text, kNow); }), std::pair(kavrCode, message));
    EXPECT_EQ(FailureOf([&] { corvel::PxoParseConnectionString(text, kNow); }), std::pair(corvelCode, message));
  }
}

TEST(ConnectionString, HasEachLibrarysOwnKeysDefaultsAndSemicolon) {
  const char* text =
      " TimeOut = 20s \r\n#x\n;server=a=b\nbufsize=0\nloglevel=0\ncryptmode=FALSE\npassword=abc\n"
      "jumbosize=8\ndontaddglobalbcast=1";
  const auto [classic, classicWarnings] = kavr::InitFromString(text, kNow);
  EXPECT_EQ(std::tie(classic.timeout, classic.bufsize, classic.loglevel), std::tuple(20, 60000, 0));
  EXPECT_EQ(classic.credentials.password, "abc       ");
  EXPECT_EQ(std::tie(classic.server, classic.jumbosize, classic.bcasttoallifaces), std::tuple("", 0, true));
  EXPECT_EQ(classicWarnings, "LEXICAL: Unknown parameter 'jumbosize'\n");

  const auto [newer, newerWarnings] = corvel::PxoParseConnectionString(text, kNow);
  EXPECT_EQ(std::tie(newer.server, newer.jumbosize, newer.bcasttoallifaces), std::tuple("a", 8, false));
  EXPECT_EQ(newerWarnings, "LEXICAL: Unknown parameter 'dontaddglobalbcast'\n");
}

TEST(Scramble, IsDesCryptSaltedByTheClock) {
  EXPECT_EQ(Scramble("secret    ", kNow), "EYcWKN1dzs8yQ");
  char out[14] = "untouched";
  EXPECT_FALSE(ScrambleInto("secret  ignored", out, 13, kNow));
  EXPECT_STREQ(out, "untouched");
  EXPECT_TRUE(ScrambleInto("secret  ignored", out, 14, kNow));
  EXPECT_STREQ(out, "EYcWKN1dzs8yQ");
}

TEST(LogonString, KeepsItsRules) {
  const std::pair<Credentials, std::string> cases[] = {
      {{"1234567890123", "0123456789"}, "UserID must be less than 12 symbols"},
      {{"U", "short"}, "Passowrd must be 10 or 13 symbols"},
      {{"U", "0123456789", "", "1.2.3.4"}, "Clientcode must be set when using ClientIP parameter"},
      {{"U", "0123456789", "CODE"}, "Clientcode must be 8 symbols"},
      {{"U", "0123456789", "CLIENT01", "1234567890123456"}, "ClientIP must be less than 15 symbols"},
      {{"U", "0123456789", "CLIENT01", "1.2.3.4"}, "ClientIP can be used only with scrambled passwords"},
  };
  for (const auto& [credentials, rule] : cases) {
    EXPECT_EQ(FailureOf([&] { BuildLogonString(credentials, Attempt::First, kavr::kDialect); }), std::pair(1015, rule));
  }
  EXPECT_EQ(BuildLogonString({"U", "0123456789abc", "CLIENT01", "1.2.3.4"}, Attempt::Reconnect, kavr::kDialect),
            "U           0123456789abcCLIENT011.2.3.4        R");
}

TEST(LogonString, IsSplitByItsLength) {
  const auto rebuilt = [](std::string_view logon, bool cryptmode) {
    const auto credentials = SplitClassicLogon(logon, cryptmode, kNow);
    return credentials ? BuildLogonString(*credentials, Attempt::First, kavr::kDialect) : "refused";
  };
  EXPECT_EQ(rebuilt("USER        secret    CLIENT01?", false), "USER        secret    CLIENT01C");
  EXPECT_EQ(rebuilt("USER        secret    CLIENT011.2.3.4        ", true),
            "USER        EYcWKN1dzs8yQCLIENT011.2.3.4        C");
  EXPECT_EQ(rebuilt("USER        0123456789abcCLIENT01", true), "USER        0123456789abcCLIENT01C");
  EXPECT_EQ(rebuilt("USER        0123456789abCLIENT01", true), "refused");
}

TEST(Secrets, AreMaskedEvenInMalformedText) {
  EXPECT_EQ(MaskConnectionString("a=1\n PassWord = x;y=z\n#password old\npassword=", kavr::kDialect),
            "a=1\n PassWord = *****\n#password ***\npassword=");
  EXPECT_EQ(MaskConnectionString("password=abc;a=1", corvel::kDialect), "password=***;a=1");
  EXPECT_EQ(MaskClassicLogon("USER        secret    CLIENT01"), "USER        **********CLIENT01");
  EXPECT_EQ(MaskClassicLogon("USER        secret"), "USER        ******");
}

}  // namespace
}  // namespace router
