#include <gmock/gmock.h>

#include "plugins/rfs/RfsAmounts.h"
#include "plugins/rfs/RfsTakerFrame.h"

namespace salvent {
namespace {

using testing::ElementsAre;

const TRfsAmountRules Currency{.security = true, .minValue = 1000, .maxValue = 10'000'000'000, .lotSize = 1000};
const TRfsAmountRules Units{.security = true, .minValue = 1, .maxValue = 10'000'000'000, .lotSize = 1};
const TRfsAmountRules Ounces{.security = true, .ounce = true, .minValue = 1, .maxValue = 10'000'000'000, .lotSize = 1};
const TRfsAmountRules Grams{.security = true, .metal = true, .minValue = 1, .maxValue = 10'000'000'000, .lotSize = 1};

struct AmountCase {
  const char* typed;
  const TRfsAmountRules* rules;
  std::int64_t quantity;  ///< -1: refused.
  const char* text;
};

class RfsAmountBox : public testing::TestWithParam<AmountCase> {};

TEST_P(RfsAmountBox, ReadsWhatATraderTypesAndWritesItBackOneWay) {
  const AmountCase& c = GetParam();
  QString text = c.typed;
  std::int64_t quantity = -2;
  const bool valid = ParseRfsAmount(text, *c.rules, quantity, TFormatSettings::Invariant());
  if (c.quantity < 0) {
    EXPECT_FALSE(valid) << c.typed << " gave " << quantity;
    EXPECT_EQ(text, c.typed) << "a refused text stays";
  } else {
    EXPECT_TRUE(valid) << c.typed;
    EXPECT_EQ(quantity, c.quantity) << c.typed;
    EXPECT_EQ(text.toStdString(), c.text) << c.typed;
  }
}

INSTANTIATE_TEST_SUITE_P(
    , RfsAmountBox,
    testing::Values(AmountCase{"5M", &Currency, 5'000'000, "5M"}, AmountCase{"5m", &Currency, 5'000'000, "5M"},
                    AmountCase{"1,5m", &Currency, 1'500'000, "1.5M"}, AmountCase{"1.5M", &Currency, 1'500'000, "1.5M"},
                    AmountCase{"1.5", &Currency, 1'500'000, "1.5M"},
                    AmountCase{"1,000,000", &Currency, 1'000'000, "1M"}, AmountCase{"250k", &Currency, 250'000, "250K"},
                    AmountCase{"250к", &Currency, 250'000, "250K"}, AmountCase{"2м", &Currency, 2'000'000, "2M"},
                    AmountCase{"1.2345k", &Currency, -1, ""}, AmountCase{"0.0005M", &Units, 500, "0.5K"},
                    AmountCase{"7", &Units, 7, "0.007K"}, AmountCase{"10M", &Currency, 10'000'000, "10M"},
                    AmountCase{"10000M", &Currency, 10'000'000'000, "10000M"}, AmountCase{"10001M", &Currency, -1, ""},
                    AmountCase{"1.25", &Units, 1'250'000, "1.25M"}, AmountCase{"0.5K", &Currency, -1, ""},
                    AmountCase{"1 500 500", &Currency, -1, ""}, AmountCase{"2000 oz", &Ounces, 2000, "2000 oz"},
                    AmountCase{"2000OZ", &Ounces, 2000, "2000 oz"}, AmountCase{"2000", &Ounces, 2000, "2000 oz"},
                    AmountCase{"2.5", &Ounces, -1, ""}, AmountCase{"2k", &Ounces, 2000, "2000 oz"},
                    AmountCase{"10 000 g", &Grams, 10'000, "10 000 g"},
                    AmountCase{"10000G", &Grams, 10'000, "10 000 g"}, AmountCase{"abc", &Currency, -1, ""},
                    AmountCase{"5X", &Currency, -1, ""}, AmountCase{"-", &Currency, -1, ""},
                    AmountCase{"", &Currency, -1, ""}, AmountCase{"-5M", &Currency, -1, ""},
                    // Beyond 64 bits once in units, where wrapping round would give 448 384: refused.
                    AmountCase{"18446744073710M", &Units, -1, ""}));

TEST(RfsAmounts, ReadsAmountsWithoutASecurityButLeavesThemAsTyped) {
  QString text = "1.5m";
  std::int64_t quantity = -1;
  EXPECT_TRUE(ParseRfsAmount(text, {}, quantity, TFormatSettings::Invariant()));
  EXPECT_EQ(quantity, 0);
  EXPECT_EQ(text, "1.5m");
}

TEST(RfsAmounts, ReadsItsOwnGramTextBackWhereTheThousandsSeparatorIsAPointOrAComma) {
  for (const QChar thousands : {QChar(u','), QChar(u'.'), QChar(0x00A0)}) {
    TFormatSettings settings;
    settings.DecimalSeparator = thousands == u',' ? u'.' : u',';
    settings.ThousandSeparator = thousands;
    QString text = "10000g";
    std::int64_t quantity = 0;
    ASSERT_TRUE(ParseRfsAmount(text, Grams, quantity, settings));
    EXPECT_EQ(text, "10 000 g");
    EXPECT_TRUE(ParseRfsAmount(text, Grams, quantity, settings)) << "separator " << int(thousands.unicode());
    EXPECT_EQ(quantity, 10'000);
  }
  for (const QString& preset : RfsAmountPresets("SLV/RUB", false, false)) {
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    comma.ThousandSeparator = u'.';
    QString text = preset;
    std::int64_t quantity = 0;
    EXPECT_TRUE(ParseRfsAmount(text, Grams, quantity, comma)) << preset.toStdString();
    EXPECT_EQ(text, preset);
  }
}

TEST(RfsAmounts, OffersAmountsByPairAndKindOfSecurity) {
  EXPECT_THAT(RfsAmountPresets("TRY/RUB", false, false), ElementsAre("10M", "20M", "50M", "100M"));
  EXPECT_THAT(RfsAmountPresets("GLD/RUB", false, false), ElementsAre("10 000 g", "15 000 g", "25 000 g", "50 000 g"));
  EXPECT_EQ(RfsAmountPresets("XAU/RUB", true, false).last(), "2000 oz");
  EXPECT_EQ(RfsAmountPresets("USD/RUB", false, true).first(), "100K");
  EXPECT_THAT(RfsAmountPresets("USD/RUB", false, false), ElementsAre("5M", "10M", "20M", "50M"));
}

TEST(RfsTakePrice, MakesTheTwoDigitsAfterThePipStandOut) {
  const auto split = [](const char* price, bool swap) {
    const TRfsPriceParts parts = SplitRfsPrice(price, swap, u'.');
    return (parts.head + '|' + parts.big + '|' + parts.tail).toStdString();
  };
  EXPECT_EQ(split("98.7654", false), "98.|76|54");
  EXPECT_EQ(split("0.012345", true), "0.01|23|45");
  EXPECT_EQ(split("98", false), "98||");
  EXPECT_EQ(split("98.7", false), "98.|7|");
}

TEST(RfsTaker, ReadsTheAuctionNumberOfTheStartsReplyInSixtyFourBits) {
  EXPECT_EQ(TfrRfsTaker::GetAuctionID("RFS #123456 started"), 123456);
  EXPECT_EQ(TfrRfsTaker::GetAuctionID("RFS #5000000001 started"), 5'000'000'001);
  EXPECT_EQ(TfrRfsTaker::GetAuctionID("RFS № 5000000001 начат"), 5'000'000'001);
  EXPECT_EQ(TfrRfsTaker::GetAuctionID("RFS №\u00A05000000001 начат"), 5'000'000'001);
  EXPECT_EQ(TfrRfsTaker::GetAuctionID("#12a"), 12);
  EXPECT_EQ(TfrRfsTaker::GetAuctionID("#a12"), 0);
  EXPECT_EQ(TfrRfsTaker::GetAuctionID("started"), 0);
  EXPECT_EQ(TfrRfsTaker::GetAuctionID("#99999999999"), 99'999'999'999);
  EXPECT_EQ(TfrRfsTaker::GetAuctionID("#99999999999999999999"), 0);
}

}  // namespace
}  // namespace salvent
