#include <gtest/gtest.h>

#include "simulator/exchange/model/Decimal.h"

namespace simulator {
namespace {

Decimal Number(const char* text) {
  return Decimal::Parse(text).value();
}

TEST(Decimal, GivesAProductUpToTheLargestNumberItReadsAndNoneBeyond) {
  const char* largest = "9223372036854775807";
  ASSERT_FALSE(Decimal::Parse("9223372036854775808"));
  struct Case {
    const char* a;
    const char* b;
    const char* product;  // Empty for none.
  };
  for (const auto& [a, b, product] : std::initializer_list<Case>{
           {largest, "1", largest},
           {largest, "-1", "-9223372036854775807"},
           {largest, "0", "0"},
           {"0", largest, "0"},
           {largest, "1.00000001", ""},
           {"4611686018427387903.5", "2", largest},
           {"-4611686018427387904", "2", ""},
           {"3037000500", "3037000500", ""},
           {"1000000000", "9223372036.85477581", ""},
           {"0.00000001", "0.00000001", "0"},
       }) {
    const std::optional<Decimal> result = Decimal::Product(Number(a), Number(b));
    EXPECT_EQ(result ? result->Text() : "", product) << a << " × " << b;
  }
}

TEST(Decimal, GivesASumUpToTheLargestNumberAndNoneBeyond) {
  EXPECT_EQ(Decimal::Sum(Number("9223372036854775806.5"), Number("0.5"))->Text(), "9223372036854775807");
  EXPECT_FALSE(Decimal::Sum(Number("9223372036854775807"), Number("0.00000001")));
  EXPECT_FALSE(Decimal::Sum(Number("-9223372036854775807"), Number("-1")));
  EXPECT_EQ(Decimal::Sum(Number("-9223372036854775807"), Number("9223372036854775807"))->Text(), "0");
}

TEST(Decimal, RoundsANumberWhoseDigitsPassSixtyFourBits) {
  EXPECT_EQ(Number("100000000000000000.005").Rounded(2).Text(), "100000000000000000.01");
  EXPECT_EQ(Number("-9223372036854775806.996").Rounded(2).Text(), "-9223372036854775807");
  EXPECT_EQ(Number("92.50245").Rounded(4).Text(), "92.5025");
}

TEST(Decimal, WritesItsDigitsHalfAwayFromZeroHoweverManyTheyAre) {
  for (const auto& [number, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"0.005", "0.01"},
           {"-0.005", "-0.01"},
           {"-0.004", "0.00"},
           {"-0.05", "-0.05"},
           // Their 18446744073709551516 kopecks, 100 short of 2^64, are too many for 64 bits.
           {"184467440737095515.16", "184467440737095515.16"},
           {"-9223372036854775807", "-9223372036854775807.00"},
       }) {
    EXPECT_EQ(Number(number).Text(2), text) << number;
  }
  EXPECT_EQ(Number("-1").DigitsText(2), "-100");
}

}  // namespace
}  // namespace simulator
