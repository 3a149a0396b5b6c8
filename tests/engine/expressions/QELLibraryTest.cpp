#include <gmock/gmock.h>

#include "engine/expressions/QELLibrary.h"
#include "tests/engine/support/TestSession.h"
#include "tests/platform/support/Values.h"

namespace salvent {
namespace {

struct EngineFunctions : testing::Test {
  EngineFunctions() {
    Library->SetStore(&Session.Store);
    AppendLibrary(Library);
  }
  ~EngineFunctions() override { RemoveLibrary(*Library); }

  static Variant Value(const QString& text, const TVynRecord* row = nullptr) {
    return ParseExpression(text)->ValueAt(row);
  }

  TestSession Session;
  std::shared_ptr<TQELLibrary> Library = std::make_shared<TQELLibrary>(Session.Manager());
};

TEST_F(EngineFunctions, ConvertValues) {
  const std::vector<std::pair<QString, Variant>> cases{
      {"ToValuePct(105, 100)", 5},   {"ToValuePct(1, 3)", -66.67},
      {"ToValuePct('a', 1)", Null},  {"ToValue(7, 2)", 5},
      {"ToValue(7, 0)", Null},       {"StrToIntDef('-42', 5)", -42},
      {"StrToIntDef('42x', 5)", 5},  {"ToFixed(12345, 2)", TFixed(12345, 2)},
      {"ToYesNo(1 = 1)", "Y"},       {"FirmTypeToStr('1')", Null},
      {"DateDiff(SystemDate())", 0}, {"SecondsBetween(1.5, 1.25)", 21600},
      {"DaysBetween(1.5, 4.25)", 2}, {"TeDate()", FormatDateTime("yyyymmdd", Session->SystemDateTime())},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Value(text), expected) << text.toStdString();
  for (const char* text : {"TeDate(1)", "UserTypeToStr(1)", "Lookup(1, 'A', 'B')"}) {
    EXPECT_THROW(Value(text), EExpressionError) << text;
  }
}

TEST_F(EngineFunctions, ReadOtherRows) {
  const TVynRecord* row = Session.Security("EURRUB_TOM");
  const std::vector<std::pair<QString, Variant>> cases{
      {"Lookup('SECBOARD', 'BOARDS', 'BOARDNAME')", "Order book"},
      {"Lookup('BOARDID', 'BOARDS', 'BOARDNAME', 'SDBP')", "Large lots"},
      {"Lookup('BOARDNAME', 'BOARDS', 'BOARDID', 'Large lots')", "SDBP"},
      {"Lookup('BOARDID', 'BOARDS', 'BOARDNAME', 'NONE')", Null},
      {"LookupSecs('FACEUNIT')", "EUR"},
      {"GetIfExists('LOTSIZE')", 1000},
      {"GetIfExists('NOTHING')", Null},
      {"Exists('NOTHING')", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(Value(text, row), expected) << text.toStdString();
  EXPECT_EQ(Value("LookupSecs('FACEUNIT')", Session.Security()), Variant("USD"));
  EXPECT_TRUE(Value("Lookup('SECBOARD', 'BOARDS', 'BOARDNAME')").IsNull());
  EXPECT_THROW(Value("Lookup('A', 'NOTABLE', 'B', 1, 2)", row), Exception);
}

}  // namespace
}  // namespace salvent
