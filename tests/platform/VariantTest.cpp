#include <gmock/gmock.h>

#include "platform/Clock.h"
#include "platform/Variant.h"
#include "tests/platform/support/Values.h"

namespace salvent {
namespace {

using TPair = std::pair<Variant, Variant>;

Variant At(int hour, int minute, int second, int millisecond = 0) {
  return Variant::Date(EncodeDate(2024, 3, 5) + EncodeTime(hour, minute, second, millisecond));
}

TEST(Variant, ArithmeticGivesTheWiderKind) {
  const TPair cases[] = {
      {Variant(2) + 3, 5},
      {Variant(2'000'000'000) + 2'000'000'000, std::int64_t{4'000'000'000}},
      {Variant(2) * 1.5, 3.0},
      {Variant(Currency{25'000}) * 0.5, Currency{12'500}},
      {Variant(TFixed(150, 2)) + 1, TFixed(25, 1)},
      {Variant(7) / 2, 3.5},
      {Variant(-7) % 3, -1},
      {VarIntDivide(TFixed(75, 1), 2), TFixed(3)},
      {Variant("1") + "2", "12"},
      {Variant("1") + 2, 3.0},
      {Variant(Null) + 1, Null},
      {-Variant(TFixed(150, 2)), TFixed(-150, 2)},
  };
  for (const auto& [actual, expected] : cases) EXPECT_THAT(actual, IsIdenticalTo(expected));

  EXPECT_THROW(Variant(MAX_INT64) + 1, EIntOverflow);
  EXPECT_THROW(Variant(1) / 0, EZeroDivide);
  EXPECT_THROW(Variant(1) % 0, EDivByZero);
  EXPECT_THROW(Variant(TFixed(1)) / 2, EVariantInvalidOpError);
}

TEST(Variant, OrdersValuesAcrossTypes) {
  const TPair ascending[] = {{{}, Null},
                             {Null, -5},
                             {"B", "a"},
                             {1, 1.5},
                             {TFixed(149, 2), 1.5},
                             {"9", 10},
                             {-1, ~std::uint64_t{}},
                             {false, true},
                             {MAX_INT64 - 1, MAX_INT64}};
  for (const auto& [less, greater] : ascending) {
    EXPECT_LT(less, greater);
    EXPECT_GT(greater, less);
  }
  EXPECT_EQ(Variant(QByteArray("\xDF")), Variant("Я"));
  EXPECT_TRUE(VarEqual(1, "1"));
  EXPECT_TRUE(VarEqual(Null, Null));
  EXPECT_FALSE(VarEqual(1, "abc"));
  EXPECT_FALSE(VarEqual(Null, 0));
}

TEST(Variant, ConvertsOrSaysWhyNot) {
  EXPECT_EQ(Variant(2.5).ToInt(), 2);
  EXPECT_EQ(Variant(TFixed(35, 1)).ToInt(), 4);
  EXPECT_EQ(Variant("9007199254740993").ToInt64(), 9007199254740993);
  EXPECT_EQ(Variant().ToString(), "");
  EXPECT_TRUE(Variant("true").ToBool());
  EXPECT_THAT(Variant(Currency{25'000}).ToFixed(), IsIdenticalTo(TFixed(25'000, 4)));

  EXPECT_EQ(ErrorOf([] { Variant(Null).ToString(); }),
            "EVariantTypeCastError: Could not convert variant of type (Null) into type (UnicodeString)");
  EXPECT_EQ(ErrorOf([] { Variant(true).ToFixed(); }), "EVariantTypeCastError: Invalid variant type conversion");
  EXPECT_THROW(Variant(Null).ToDouble(), EVariantTypeCastError);
  EXPECT_THROW(Variant("abc").ToInt(), EVariantTypeCastError);
  EXPECT_THROW(Variant(300).AsType(varByte), EVariantOverflowError);
  EXPECT_THROW(Variant(1e30).ToInt64(), EVariantOverflowError);
}

TEST(VariantText, IsTheSameUnderEveryLocale) {
  const TScopedLocale german("de_DE");
  const std::pair<Variant, QString> cases[] = {{0.1f, "0.1"},
                                               {1.0 / 3, "0.3333333333333333"},
                                               {1e-6, "1E-6"},
                                               {1e-5, "0.00001"},
                                               {Currency{15'000}, "1.5"},
                                               {TFixed(150, 2), "1.50"},
                                               {true, "1"},
                                               {Null, ""},
                                               {At(14, 7, 9, 500), "2024-03-05T14:07:09"},
                                               {At(0, 0, 0), "2024-03-05"},
                                               {Variant::Date(0.75), "18:00:00"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(VarToText(value), text);

  for (const char* text : {"1.50", "1,50"}) EXPECT_THAT(TextToVar(text).ToFixed(), IsIdenticalTo(TFixed(150, 2)));
}

TEST(VariantText, ReadsAsTheNarrowestTypeThatWritesItBack) {
  const TManualClock clock(At(12, 0, 0).ToDateTime());
  const std::pair<QString, Variant> cases[] = {{"", Null},
                                               {"42", 42},
                                               {"-12", -12},
                                               {"3000000000", 3e9},
                                               {"1.5", 1.5},
                                               {"2024-03-05", At(0, 0, 0)},
                                               {"2024.03.05 14:07:09", At(14, 7, 9)},
                                               {"%TODAY%", At(0, 0, 0)},
                                               {"%today% 09:30:00", At(9, 30, 0)},
                                               {"18:00:00", Variant::Date(0.75)}};
  for (const auto& [text, value] : cases) EXPECT_THAT(TextToVar(text), IsIdenticalTo(value));

  for (const char* text :
       {"007", "+5", "1.50", "1e5", "1,5", "7 ", "2024-03-05X", "2024-03-05T", "2024-02-30", "14:07"}) {
    EXPECT_THAT(TextToVar(text), IsIdenticalTo(text));
  }
}

}  // namespace
}  // namespace salvent
