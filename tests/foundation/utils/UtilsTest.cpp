#include <gmock/gmock.h>

#include "foundation/utils/Dates.h"
#include "foundation/utils/NumberText.h"
#include "foundation/utils/Utils.h"
#include "platform/Clock.h"
#include "tests/platform/support/Values.h"
#include "tests/support/Sandbox.h"

namespace salvent {
namespace {

TEST(Utils, CleanAndCutTexts) {
  EXPECT_EQ(CleanNumericString(" -1 234,50 RUB"), "-123450");
  EXPECT_EQ(NormalizeFileName("a/b~c\n"), "a-b-c-");
  EXPECT_EQ(IpToStr(0x0100007F), "127.0.0.1");
  EXPECT_EQ(ExtractStrHalf("a|b|c", true), "b|c");
  EXPECT_EQ(ExtractStrHalf("abc", true), "abc");
  EXPECT_EQ(First(QByteArray("\xDF")), u'Я');
  EXPECT_TRUE(First(5).isNull());
  EXPECT_EQ(MainExecutablePath().toStdString(), test::ProgramFolder().string() + '/');

  const TScopedLocale russian("ru_RU");
  EXPECT_EQ(CleanNumericString(" 1 234,50 RUB"), "1234,50");
}

TEST(Dates, MoveOnToTheNextMinute) {
  EXPECT_EQ(RoundTimeToMinutes(45000 + EncodeTime(10, 15, 0)), EncodeTime(10, 16, 0));
  EXPECT_EQ(RoundTimeToMinutes(EncodeTime(10, 15, 59, 999)), EncodeTime(10, 16, 0));
  EXPECT_EQ(RoundTimeToMinutes(EncodeTime(23, 59, 30)), 0);
}

TEST(Dates, SplitDaysByLeapYears) {
  const TDateTime start = EncodeDate(2023, 12, 30);
  EXPECT_EQ(CBR_DaysBetween(start, EncodeDate(2024, 1, 2)), (TDayCount{1, 2}));
  EXPECT_EQ(CBR_DaysBetween(start, EncodeDate(2025, 1, 2)), (TDayCount{3, 366}));
  EXPECT_EQ(CBR_DaysBetween(start, start + 0.5), TDayCount{});
  EXPECT_EQ(CBR_DaysBetween(start, start - 3), (TDayCount{-3, 0}));
}

TEST(Dates, BecomePreciseTimesBeyond2038) {
  const TManualClock clock(0, 10800);
  const timeval time = TimeStampToPreciseTime(EncodeDate(2040, 1, 1) + EncodeTime(0, 0, 0, 250));
  EXPECT_EQ(time.tv_sec, 2208978000);
  EXPECT_EQ(time.tv_usec, 250000);
}

TEST(NumberText, ReadsTheEnginesNumbers) {
  EXPECT_THAT(EStrToFixedPChar("  -12.50").value(), IsIdenticalTo(TFixed(-1250, 2)));
  EXPECT_THAT(EStrToFixedPChar(".").value(), IsIdenticalTo(TFixed()));
  for (const char* text : {"  ", "-", "1.2.3", "12a", "0.00000000000000001", "9223372036854775808"}) {
    EXPECT_FALSE(EStrToFixedPChar(text)) << text;
  }
  EXPECT_EQ(EStrToUIntPChar(" +004294967295", 1), 4294967295U);
  for (const char* text : {"", "4294967296", "-1", "12 "}) EXPECT_EQ(EStrToUIntPChar(text, 1), 1U);
  EXPECT_TRUE(EIsZero(u" -0,000.0"));
  EXPECT_FALSE(EIsZero(u"0.01"));
}

}  // namespace
}  // namespace salvent
