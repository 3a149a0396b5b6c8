#include <cmath>
#include <random>

#include <gmock/gmock.h>

#include "platform/Fixed.h"
#include "tests/platform/support/Values.h"

namespace salvent {
namespace {

__extension__ using TWide = __int128;

auto Is(std::int64_t value, int scale) {
  return IsIdenticalTo(TFixed(value, scale));
}

/// Rounds by choosing between the floor and the ceiling, unlike the code under test.
TWide ReferenceQuotient(TWide a, TWide b, TFixedRoundingMode mode) {
  if (b < 0) return ReferenceQuotient(-a, -b, mode);
  const TWide above = (a % b + b) % b;
  const TWide floor = (a - above) / b;
  if (above == 0) return floor;
  const TWide inward = a < 0 ? floor + 1 : floor;
  const TWide outward = a < 0 ? floor : floor + 1;
  if (mode >= rmHalfDown && 2 * above != b) return 2 * above < b ? floor : floor + 1;
  if (mode == rmHalfEven) return floor % 2 == 0 ? floor : floor + 1;
  if (mode == rmCeiling || mode == rmFloor) return mode == rmFloor ? floor : floor + 1;
  return mode == rmDown || mode == rmHalfDown ? inward : outward;
}

TWide Shifted(TWide value, int digits) {
  return digits > 0 ? value * Factors[digits] : value;
}

bool Fits(TWide value) {
  return value >= MIN_INT64 && value <= MAX_INT64;
}

TEST(Fixed, AgreesWithWideArithmeticOnRandomOperands) {
  std::mt19937_64 random(1);
  const auto operand = [&] {
    return TFixed(static_cast<std::int64_t>(random()) >> (5 + random() % 58), static_cast<int>(random() % 7));
  };
  for (int i = 0; i < 50'000; ++i) {
    const TFixed a = operand();
    const TFixed b = operand();
    const auto mode = static_cast<TFixedRoundingMode>(1 + random() % 7);
    const int scale = static_cast<int>(random() % 7);
    const TWide left = Shifted(a.Value, 6 - a.Scale);
    const TWide right = Shifted(b.Value, 6 - b.Scale);

    ASSERT_EQ(FixedCompareValue(a, b), (left > right) - (left < right));
    if (Fits(left * 2) && Fits(right * 2)) {
      ASSERT_EQ(a + b, TFixed(left + right, 6));
      ASSERT_EQ(a - b, TFixed(left - right, 6));
    }
    const TWide product = TWide{a.Value} * b.Value;
    if (const int excess = a.Scale + b.Scale - scale; Fits(product) && excess >= 0) {
      ASSERT_THAT(FixedMultiply(a, b, scale, mode), Is(ReferenceQuotient(product, Factors[excess], mode), scale));
    }
    if (FixedIsZero(b)) continue;
    const int shift = scale + b.Scale - a.Scale;
    const TWide quotient = ReferenceQuotient(Shifted(a.Value, shift), Shifted(b.Value, -shift), mode);
    if (Fits(quotient)) {
      ASSERT_THAT(FixedDivide(a, b, scale, mode), Is(quotient, scale));
    } else {
      ASSERT_THROW(FixedDivide(a, b, scale, mode), EIntOverflow);
    }
  }
}

TEST(Fixed, GivesEachResultItsOwnScale) {
  EXPECT_THAT(TFixed(150, 2) + TFixed(100, 2), Is(250, 2));
  EXPECT_THAT(TFixed(150, 2) + 1, Is(25, 1));
  EXPECT_THAT(TFixed(0, 5) + 1, Is(1, 0));
  EXPECT_THAT(TFixed(150, 2) * 2, Is(300, 2));
  EXPECT_THAT(FixedCompact(1500, NoMinimumScale), Is(15, -2));
  EXPECT_THAT(FixedCompact({0, 3}, 2), Is(0, 2));
  EXPECT_THAT(FixedMultiply({15, 1}, {15, 1}, 3, rmHalfUp, false), Is(225, 2));
  EXPECT_THAT(FixedMultiply({15, 1}, {15, 1}, 3, rmHalfUp, true), Is(2250, 3));
  EXPECT_THAT(FixedDivByInt({5, 1}, 100), Is(5, 3));
  EXPECT_THAT(FixedDivByInt(1, 3), Is(333333333333333, 15));
}

TEST(Fixed, MultipliesOperandsWhoseExactProductOverflows) {
  EXPECT_THAT(FixedMultiply({123456789012345678, 8}, {987654321, 6}, 2, rmHalfUp), Is(121932631124829, 2));
}

TEST(Fixed, RoundsAHalfToTheEvenWholeQuotient) {
  EXPECT_THAT(FixedDivide(7, 2, 0, rmHalfEven), Is(4, 0));
  EXPECT_THAT(FixedDivide(5, 2, 0, rmHalfEven), Is(2, 0));
  EXPECT_EQ(FixedRound({25, 1}), 2);
  EXPECT_EQ(FixedRound({35, 1}), 4);
}

TEST(Fixed, ConvertsToAndFromOtherNumbers) {
  EXPECT_THAT(ToFixed(1500.0), Is(15, -2));
  EXPECT_THAT(ToFixed(-0.1), Is(-1, 1));
  EXPECT_THAT(ToFixed(0.125, 2), Is(12, 2));
  EXPECT_EQ(FixedToInt64({-19, 1}), -1);
  EXPECT_EQ(FixedToInt64({15, -2}), 1500);
  EXPECT_EQ(FixedToCurrency({123456, 5}).Units, 12345);
  EXPECT_EQ(FixedToDouble({12345678, 4}), 1234.5678);
}

TEST(Fixed, ReportsWhatItCannotCompute) {
  EXPECT_EQ(ErrorOf([] { TFixed(1, 20) + 1; }), "EIntOverflow: 20 is not a valid fixed scale");
  EXPECT_EQ(ErrorOf([] { -TFixed(MIN_INT64); }), "EIntOverflow: Integer overflow");
  EXPECT_EQ(ErrorOf([] { FixedDivide({1995, 2}, 1, 1, rmNone); }), "EMathError: Rounding is necessary");
  EXPECT_EQ(ErrorOf([] { FixedDiv(1, 0); }), "EZeroDivide: Divide by zero");
  EXPECT_EQ(ErrorOf([] { FixedDiv(MIN_INT64, -1); }), "EIntOverflow: Integer overflow (range)");
  EXPECT_EQ(ErrorOf([] { ToFixed(std::nan("")); }), "EConvertError: NAN is not a valid double value");
  EXPECT_LT(TFixed(), TFixed(5, 40));
}

TEST(Fixed, ParsesWhatAUserTypes) {
  EXPECT_THAT(StrToFixed(u"1,234.50"), Is(123450, 2));
  EXPECT_THAT(StrToFixed(u"-.05"), Is(-5, 2));
  EXPECT_THAT(StrToFixed(u"-"), Is(0, 0));
  EXPECT_THAT(StrToFixed(u"-9223372036854775808"), Is(MIN_INT64, 0));
  for (const QString text : {"", " 1", "1.2.3", "1.234,5", "1e5", "9223372036854775808", "18446744073709551616"}) {
    EXPECT_THROW(StrToFixed(text), EConvertError) << text.toStdString();
  }
}

TEST(Fixed, FormatsWithTheDecimalsAskedFor) {
  const struct {
    TFixed value;
    int decimals;
    QString text;
  } cases[] = {
      {{150, 2}, -1, "1.50"}, {{15, -2}, -1, "1,500"},    {{5, 3}, -1, "0.005"}, {{-1234567, 0}, -1, "-1,234,567"},
      {{-125, 2}, 1, "-1.3"}, {{124, 2}, 1, "1.2"},       {{12, 1}, 3, "1.200"}, {{0, 5}, 2, "0.00"},
      {{-4, 1}, 0, "-0"},     {{99995, 2}, 1, "1,000.0"}, {{1, 400}, -1, ""},    {{0, -2}, -1, "0"}};
  for (const auto& [value, decimals, text] : cases) EXPECT_EQ(FixedToStr(value, {}, true, decimals), text);

  const TScopedLocale russian("ru_RU");
  EXPECT_EQ(FixedToStr({1234567, 2}, FormatSettings(), true), u"12\u00A0345,67");
  // Where groups are spaced, a typed plain space groups too, so that a user can type what he reads.
  for (const char16_t* text : {u"12 345,67", u"12\u00A0345,67", u"12\u202F345,67"}) {
    EXPECT_THAT(StrToFixed(text, FormatSettings()), Is(1234567, 2));
    EXPECT_EQ(FormatSettings().Ungrouped(QString::fromUtf16(text)), "12345,67");
  }
  EXPECT_THROW(StrToFixed(u"12 345.67", TFormatSettings::Invariant()), EConvertError);
}

}  // namespace
}  // namespace salvent
