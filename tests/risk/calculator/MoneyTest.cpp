#include <cmath>

#include <gmock/gmock.h>

#include "platform/Exceptions.h"
#include "risk/calculator/Money.h"

namespace salvent {
namespace {

TEST(Money, RoundsTheDecimalThatADoubleStandsFor) {
  // 1.005 and 1.015 are stored a little below the tie, 0.1 + 0.2 a little above 0.3, and 4.35 a little below itself.
  const double values[] = {1.005, 1.015, -1.005, 0.1 + 0.2, 4.35, -0.011};
  const std::pair<tDecimalRoundingCtrl, std::array<double, 6>> cases[] = {
      {drHalfEven, {1, 1.02, -1, 0.3, 4.35, -0.01}},     {drHalfPos, {1.01, 1.02, -1, 0.3, 4.35, -0.01}},
      {drHalfNeg, {1, 1.01, -1.01, 0.3, 4.35, -0.01}},   {drHalfDown, {1, 1.01, -1, 0.3, 4.35, -0.01}},
      {drHalfUp, {1.01, 1.02, -1.01, 0.3, 4.35, -0.01}}, {drRndNeg, {1, 1.01, -1.01, 0.3, 4.35, -0.02}},
      {drRndPos, {1.01, 1.02, -1, 0.3, 4.35, -0.01}},    {drRndDown, {1, 1.01, -1, 0.3, 4.35, -0.01}},
      {drRndUp, {1.01, 1.02, -1.01, 0.3, 4.35, -0.02}},
  };
  for (const auto& [mode, expected] : cases) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(DecimalRoundMoney(values[i], 2, mode), expected[i]) << values[i] << " in mode " << int(mode);
    }
  }
  EXPECT_EQ(DecimalRoundMoney(1250, -2, drHalfEven), 1200);
  EXPECT_EQ(DecimalRoundMoney(1e30, 2, drHalfUp), 1e30);
  EXPECT_FALSE(std::signbit(DecimalRoundMoney(-0.001, 2, drHalfUp)));
  EXPECT_EQ(MoneyToCents(12.345, drHalfUp), 1235);
  EXPECT_EQ(MultiplyMoneyByPrice(3, 0.1, 2), 0.3);
  EXPECT_EQ(MultiplyMoneyByPrice(3, 0.1, -1), 3 * 0.1);
}

// An amount that already has its cents keeps them in every mode, up to the largest that a box of fourteen integer
// digits takes, where two units in the last place of the double come near a cent.
TEST(Money, KeepsTheCentsOfALargeAmount) {
  const double amounts[] = {9'999'999'999'999.99, -9'999'999'999'999.99, 12'345'678'901'234.56, 99'999'999'999'999.98,
                            4'567'890'123'456.70};
  for (const double amount : amounts) {
    for (const tDecimalRoundingCtrl mode :
         {drHalfEven, drHalfPos, drHalfNeg, drHalfDown, drHalfUp, drRndNeg, drRndPos, drRndDown, drRndUp}) {
      EXPECT_EQ(DecimalRoundMoney(amount, 2, mode), amount) << std::fixed << amount << " in mode " << int(mode);
    }
  }
  EXPECT_EQ(MoneyToCents(9'999'999'999'999.99, drHalfUp), 999'999'999'999'999);
  EXPECT_EQ(DecimalRoundMoney(9'999'999'999'999.995, 2, drHalfUp), 10'000'000'000'000);
}

TEST(Money, TheLimitRoundsATieUpward) {
  EXPECT_EQ(RP_FROUND(1234.565, 2), 1234.57);
  EXPECT_EQ(RP_FROUND(-0.005, 2), 0);
  EXPECT_EQ(RP_FROUND(-0.006, 2), -0.01);
  EXPECT_EQ(RP_FROUND(1e30, 2), 1e30);
  EXPECT_EQ(RP_FROUND(0.123, 19), 0.123);
}

TEST(Money, ReportsOverflowsAndZeroDivisors) {
  EXPECT_THROW(DivideMoneyByPrice(1, 0, 2, drRndUp), EMathError);
  EXPECT_THROW(MultiplyMoneyByPrice(1e200, 1e200, 2), EMathError);
  EXPECT_THROW(MoneyToCents(MAX_MONEY_VALUE, drHalfDown), EMathError);
}

}  // namespace
}  // namespace salvent
