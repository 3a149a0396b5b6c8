#include <gmock/gmock.h>

#include "market/rules/QuickQuantities.h"

namespace salvent {
namespace {

using namespace testing;

struct Case {
  const char* what;
  TQuickInstrument instrument;
  std::vector<std::int64_t> values;
  TQuickUnits units = quNone;
};

/// The values of the six buttons, whose plain counts are 1, 10, 50, 100, 500 and 1000 lots.
std::vector<std::int64_t> Values(const TQuickInstrument& instrument, std::vector<TQuickUnits>* units = nullptr) {
  constexpr std::int64_t plain[] = {1, 10, 50, 100, 500, 1000};
  std::vector<std::int64_t> values;
  for (int index = 0; index < 6; ++index) {
    const TQuickAmount amount = CurrencyQuickAmount(instrument, index, plain[index]);
    values.push_back(amount.value);
    if (units) units->push_back(amount.units);
  }
  return values;
}

TEST(QuickQuantities, FollowTheBoardAndTheInstrument) {
  const Case cases[] = {
      {"lot of 1000", {u"DVNQ", TFixed(1000)}, {1'000, 10'000, 50'000, 100'000, 500'000, 1'000'000}},
      {"lot of 100000",
       {u"DVNQ", TFixed(100'000)},
       {100'000, 1'000'000, 5'000'000, 10'000'000, 50'000'000, 100'000'000}},
      {"small lot", {u"CNGD", TFixed(1)}, {1'000, 10'000, 50'000, 100'000, 500'000, 1'000'000}},
      {"lot below 1", {u"CNGD", TFixed(5, 1)}, {1, 10, 50, 100, 500, 1000}},
      {"OTCT", {u"OTCT", TFixed(1)}, {100'000, 500'000, 1'000'000, 3'000'000, 5'000'000, 10'000'000}},
      {"OTCF", {u"OTCF", TFixed(1)}, {1'000'000, 2'000'000, 5'000'000, 10'000'000, 0, 0}},
      {"SDBP", {u"SDBP", TFixed(100'000)}, {1'000'000, 2'000'000, 3'000'000, 5'000'000, 10'000'000, 0}},
      {"gold", {u"OTCT", TFixed(10), true}, {10, 50, 100, 200, 500, 1000}, quOunces},
  };
  for (const Case& c : cases) {
    std::vector<TQuickUnits> units;
    EXPECT_THAT(Values(c.instrument, &units), ElementsAreArray(c.values)) << c.what;
    EXPECT_THAT(units, Each(c.units)) << c.what;
  }
}

TEST(QuickQuantities, WeighMetalsInGramsAndWholeKilograms) {
  std::vector<TQuickUnits> units;
  EXPECT_THAT(Values({u"DVNQ", TFixed(100), false, true}, &units), ElementsAre(100, 1, 5, 10, 50, 100));
  EXPECT_THAT(units, ElementsAre(quGrams, quKilograms, quKilograms, quKilograms, quKilograms, quKilograms));

  units.clear();
  EXPECT_THAT(Values({u"DVNQ", TFixed(1), false, true}, &units), ElementsAre(1, 10, 50, 100, 500, 1));
  EXPECT_EQ(units.back(), quKilograms);
}

TEST(QuickQuantities, CountTheLotsThatMakeUpTheAmount) {
  const TQuickInstrument gold{u"DVNQ", TFixed(10), true};
  EXPECT_THAT(CurrencyQuickAmount(gold, 1, 10),
              AllOf(Field(&TQuickAmount::lots, 5), Field(&TQuickAmount::exact, true)));
  EXPECT_THAT(CurrencyQuickAmount(gold, 0, 1), AllOf(Field(&TQuickAmount::lots, 1), Field(&TQuickAmount::exact, true)));

  const TQuickInstrument kilos{u"DVNQ", TFixed(100), false, true};
  EXPECT_EQ(CurrencyQuickAmount(kilos, 1, 10).lots, 10) << "1 kg is ten lots of 100 grams";

  const TQuickInstrument odd{u"OTCT", TFixed(300'000)};
  EXPECT_THAT(CurrencyQuickAmount(odd, 1, 10),
              AllOf(Field(&TQuickAmount::lots, 1), Field(&TQuickAmount::exact, false)));
  EXPECT_EQ(CurrencyQuickAmount({u"OTCF", TFixed(1)}, 5, 1000).lots, 0);
}

}  // namespace
}  // namespace salvent
