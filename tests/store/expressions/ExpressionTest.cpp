#include <numbers>

#include <gmock/gmock.h>

#include "platform/Clock.h"
#include "store/criteria/VynParams.h"
#include "store/expressions/Expression.h"
#include "store/expressions/ExpressionLibrary.h"
#include "tests/platform/support/Values.h"

namespace salvent {
namespace {

constexpr TDateTime LeapDay = 45351;

struct TVariables : IExpressionProvider {
  std::optional<int> Contains(const QString& name) override {
    return Values.Find(name) ? std::optional(Values.IndexOf(name)) : std::nullopt;
  }
  Variant Evaluate(int index) override {
    ++Reads;
    return Reentered ? Reentered->Value() : Values[index].Value();
  }
  void Position(const TVynRecord*) override {}

  TVynParams Values{
      {"NIL", Null}, {"UNSET", {}}, {"PRICE", TFixed(1005, 3)}, {"BYTE", std::uint8_t{1}}, {"DATE", "mine"}, {"A.B", 4},
      {"ORDER", 5},  {"ЦЕНА", 6}};
  IExpressionEvaluator* Reentered = nullptr;
  int Reads = 0;
};

class Expression : public testing::Test {
protected:
  Variant Evaluate(const QString& text) { return ParseExpression(text, variables)->ValueAt(nullptr); }

  void ExpectValues(std::initializer_list<std::pair<const char*, Variant>> cases) {
    for (const auto& [text, value] : cases) EXPECT_THAT(Evaluate(text), IsIdenticalTo(value)) << text;
  }
  void ExpectErrors(std::initializer_list<std::pair<const char*, std::string>> cases) {
    for (const auto& [text, message] : cases) {
      EXPECT_EQ(ErrorOf([&] { Evaluate(text); }), "EExpressionError: " + message) << text;
    }
  }

  std::shared_ptr<TVariables> variables = std::make_shared<TVariables>();
  TManualClock clock{LeapDay + 0.5};
};

TEST_F(Expression, KeepsItsOwnPrecedence) {
  ExpectValues({{"1 + 2 * 3", 7},
                {"(1 + 2) * 3", 9},
                {"2 * 3 ^ 2", 18.0},
                {"1 + 2 | 4", 7},
                {"1 | 2 << 1", 5},
                {"2 ^ 3 ^ 2", 64.0},
                {"10 - 2 - 3", 5},
                {"-1 + 2", -3},
                {"+1 + 2", 3},
                {"1 - (-1)", 2},
                {"-1 < 0", true},
                {"True or False AND False", false},
                {"NOT True = False", true},
                {"(1 := 2) + 1", 3}});
}

TEST_F(Expression, ReadsLiteralsAndNames) {
  const TScopedLocale russian("ru_RU");
  ExpectValues({{"'It''s'#33", "It's!"},
                {"''''", "'"},
                {"1.5", 1.5},
                {"1E5", 1e5},
                {"2147483647", 2147483647},
                {"{29.02.2024}", Variant::Date(LeapDay)},
                {"{'29.02.2024 12:00'}", Variant::Date(LeapDay + 0.5)},
                {"\ta.b + order + цена\n", 15},
                {"[Date]", "mine"},
                {"Date", Variant::Date(LeapDay)},
                {"pi()", std::numbers::pi},
                {"Max(1 2)", 2}});
  EXPECT_EQ(ParseExpression(" \t"), nullptr);
}

TEST_F(Expression, SaysWhatIsWrongWithAText) {
  ExpectErrors({{"'a' 'b'", "Invalid expression:\r'a' 'b'"},
                {"1\t+ 1", "Invalid expression:\r1\t+ 1"},
                {"order := 1 + 1", "Invalid expression:\rorder := 1 + 1"},
                {"'abc", "Unterminated string literal"},
                {"#255", "Invalid character code in line:\r255"},
                {"1E-5", "Invalid number format \"1E\""},
                {"2147483648", "Invalid number format \"2147483648\""},
                {"1 - -1", "Illegal unary \"-\" usage"},
                {"Max(1,)", "Unsupported symbol \")\""},
                {"Max(,1)", "Missing argument for \"MAX\""},
                {"Max(1", "Missing closing bracket \")\""},
                {"[order", "Missing closing bracket \"]\""},
                {"{2024", "Missing closing bracket \"}\""},
                {"[1]", "Invalid bracket \"[\" usage"},
                {"Nope", "Unknown function or variable \"Nope\""},
                {"not", "Missing argument for \"not\""},
                {"1 +", "Missing argument for \"+\""},
                {"{abc}", "Invalid date/time format \"abc\""}});
}

TEST_F(Expression, RejectsAbsurdNestingButNotLength) {
  for (const QString opening : {"(", "!", "Abs(", "-("}) {
    EXPECT_THROW(Evaluate(opening.repeated(100'000) + "1"), EExpressionError);
  }
  EXPECT_EQ(Evaluate(QString("1+").repeated(50'000) + "0"), 50'000);
}

TEST_F(Expression, AppliesOperatorsByType) {
  ExpectValues({{"nil + 1", 1},
                {"'x' + nil", "x"},
                {"nil = 0", true},
                {"nil > 5", false},
                {"Null = Null", true},
                {"nil + byte", Null},
                {"unset + 1", {}},
                {"7 / 2", 3.5},
                {"(0 - 7) % 3", -1},
                {"6 XOR 3", 5},
                {"1 << 33", 2},
                {"(0 - 1) >> 28", 15},
                {"'a' < 'B'", false},
                {"price * 2", TFixed(2010, 3)},
                {"price / price", 1.0},
                {"Today + 1", Variant::Date(LeapDay + 1)},
                {"Now - Today", Variant::Date(0.5)}});
  ExpectErrors({{"order = 1 AND order = 2", "Illegal arguments for boolean operation"},
                {"nil OR True", "Illegal arguments for boolean operation"},
                {"byte | 1", "Illegal arguments for bitwize operation"},
                {"Today * 2", "Illegal arguments for date/time operation"},
                {"nil + Today", "Illegal arguments for date/time operation"}});
  EXPECT_THROW(Evaluate("1 / 0"), EZeroDivide);
}

TEST_F(Expression, CallsTheBuiltInFunctions) {
  ExpectValues({{"NOT(5)", -6},
                {"IIF(1 > 0, 'a', 1 / 0)", "a"},
                {"NVL(Null, 5, 1 / 0)", 5},
                {"NVL(unset, Null)", Null},
                {"Int(7)", std::int64_t{7}},
                {"Int(-2.7)", -2.0},
                {"Frac(-2.75)", -0.75},
                {"Abs(-3)", std::int64_t{3}},
                {"SQRT(16)", 4.0},
                {"Round(-2.5)", -3.0},
                {"Round(2.675, 2)", 2.67},
                {"Round(123.456, -1)", 120.0},
                {"Round(1250.0, -2)", 1200.0},
                {"Round(-1350.0, -2)", -1300.0},
                {"Round(125.0, -1)", 130.0},
                {"Round(-125.0, -1)", -130.0},
                {"Round(price * 1000 + 245, -2)", 1200.0},
                {"Round(price * 1000 + 345, -2)", 1300.0},
                {"Round(2500.0, -3)", 3000.0},
                {"Round(1250, -2)", std::int64_t{1250}},
                {"Round(price, 2)", 1.01},
                {"Min(3, 1, 1.0)", 1},
                {"Max(3, 5.5, 4)", 5.5},
                {"Proper('hELLO wORLD')", Variant::OleStr("Hello world")},
                {"Len(Trim(' ab '))", 2},
                {"Copy('abcdef', 2, 3)", "bcd"},
                {"Copy('abc', 0, 2)", "ab"},
                {"Copy('abc', 5)", ""},
                {"Delete('abcdef', 2, 3)", "aef"},
                {"Delete('abc', 0)", "abc"},
                {"Pos('c', 'abcabc')", 3},
                {"Str(True) + Str(Null) + Str(price)", "Y1.005"},
                {"FormatFloat('0.00', Pi)", "3.14"},
                {"FormatCurr('0.0000', 1 / 3)", "0.3333"},
                {"FormatDateTime('yyyy', Now)", "2024"},
                {"Month(Tomorrow)", std::uint16_t{3}},
                {"DMY(29, 2, 2024)", Variant::Date(LeapDay)},
                {"YMD(2024, 2, 28) = Yesterday", true}});
  ExpectErrors({{"Round(1.5, 1.0)", "Invalid arguments for function \"ROUND\""},
                {"Min()", "Invalid arguments for function \"MIN\""},
                {"Pi(1)", "Invalid arguments for function \"PI\""},
                {"Len(nil)", "Invalid arguments for function \"LEN\""}});
  EXPECT_THROW(Evaluate("DMY(29, 2, 2023)"), EConvertError);
  EXPECT_THROW(Evaluate("Ln(0)"), EInvalidOp);
}

TEST_F(Expression, AsksForAVariableOncePerPosition) {
  const auto tree = ParseExpression("Abs(order) + 1", variables);
  EXPECT_TRUE(tree->Contains("Order"));
  EXPECT_FALSE(tree->Contains("Abs"));

  tree->ValueAt(nullptr);
  tree->Value();
  EXPECT_EQ(variables->Reads, 1);

  variables->Reentered = tree.get();
  EXPECT_EQ(ErrorOf([&] { tree->ValueAt(nullptr); }), "EExpressionError: Circular reference for ORDER detected");
  variables->Reentered = nullptr;
  EXPECT_EQ(tree->Value(), 6);
}

TEST_F(Expression, UsesAnAppendedLibraryAndEvaluatesEachArgumentOnce) {
  int calls = 0;
  const auto count = [&](const TExpressionArguments&) { return ++calls; };
  const auto library = std::make_shared<TExpressionLibrary>(
      std::vector<TLibraryFunction>{{"Count", Takes({}), count}, {"Abs", Takes({}), count}});
  AppendLibrary(library);

  EXPECT_EQ(Evaluate("Abs(Abs(Abs(count)))"), 1);
  EXPECT_EQ(calls, 1);
  RemoveLibrary(*library);
}

}  // namespace
}  // namespace salvent
