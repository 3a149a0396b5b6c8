#include <QLocale>

#include <gmock/gmock.h>

#include "platform/Checked.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "tests/platform/support/Values.h"

namespace salvent {
namespace {

TEST(Format, FillsPatterns) {
  EXPECT_EQ(Format("%x %.2x %x", 255, 10, -1), "FF 0A FFFFFFFF");
  EXPECT_EQ(Format("%.2d|%2.2d|%4d|%03d|%.3d", 5, 7, 42, 1, -4), "05|07|  42|  1|-004");
  EXPECT_EQ(Format("%-4s|%4s|%.2s|%*.*s", "a", "b", "cdef", 3, 1, "gh"), "a   |   b|cd|  g");
  EXPECT_EQ(Format("%1:s %0:s %s 100%%", "a", "b", "spare"), "b a b 100%");
  EXPECT_EQ(Format("%f %.0f %n %g %.3e", 1.005, 2.5, TFixed(12345675, 3), 0.25, 1234.5),
            "1.01 3 12,345.68 0.25 1.23E+003");
  EXPECT_EQ(Format("%s", "%d"), "%d");

  EXPECT_EQ(ErrorOf([] { Format("%s %s", "a"); }), "EConvertError: No argument for format '%s %s'");
  EXPECT_THROW(Format("%d", "text"), EConvertError);
  EXPECT_THROW(Format("%q", 1), EConvertError);
}

TEST(Format, AppliesNumberMasks) {
  const struct {
    QString mask;
    double value;
    QString text;
  } cases[] = {{"0.00", 3.14159, "3.14"},
               {"0.00", -0.001, "0.00"},
               {"0.00", 9.999, "10.00"},
               {"#.##", 0.5, ".5"},
               {"000", 7, "007"},
               {"#,##0.00", -1234567.5, "-1,234,567.50"},
               {",0.#########", 1234, "1,234"},
               {"0.0;(0.0);'nil'", -2, "(2.0)"},
               {"0.0;(0.0);'nil'", 0, "nil"},
               {"0.000E+00", 1234, "1.234E+03"},
               {"0.0E-0", 0.00999, "1.0E-2"},
               {"0 'lots;'", 12, "12 lots;"},
               {"00-00", 1234, "12-34"},
               {"", 0.25, "0.25"},
               {".00", 12.5, "12.50"}};
  for (const auto& [mask, value, text] : cases) EXPECT_EQ(FormatFloat(mask, value), text);

  EXPECT_EQ(FormatFixed(",0.00", {MAX_INT64, 3}), "9,223,372,036,854,775.81");
}

// Fifteen significant digits end before the cents of an amount with 14 integer digits; such an amount keeps the
// digits the double holds, while smaller ones round as before (1.005 is a tie).
TEST(Format, KeepsTheCentsOfAmountsWithFourteenIntegerDigits) {
  const TFormatSettings russian = TFormatSettings::FromLocale(QLocale("ru-RU"));
  const struct {
    double value;
    bool thousands;
    QString text;
  } cases[] = {{12'345'678'901'234.56, false, "12345678901234.56"},
               {-12'345'678'901'234.56, false, "-12345678901234.56"},
               {99'999'999'999'999.98, false, "99999999999999.98"},
               // No double lies nearer to this than ...984375.
               {99'999'999'999'999.99, false, "99999999999999.98"},
               {12'345'678'901'234.50, true, "12,345,678,901,234.50"},
               {100'000'000'000'000, false, "100000000000000.00"},
               {1e19, false, "10000000000000000000.00"},
               {1234567890123.455, false, "1234567890123.46"},
               {1.005, false, "1.01"},
               {0.1 + 0.2, false, "0.30"},
               {-0.004, false, "0.00"}};
  for (const auto& [value, thousands, text] : cases) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(FloatToStrFixed(value, 2, thousands, TFormatSettings::Invariant()), text);
  }
  EXPECT_EQ(FloatToStrFixed(12'345'678'901'234.56, 2, true, russian), "12\u00A0345\u00A0678\u00A0901\u00A0234,56");
  EXPECT_EQ(Format("%.2f", 12'345'678'901'234.56), "12345678901234.56");
}

TEST(Format, ReadsNumbers) {
  EXPECT_EQ(StrToInt(u" -2147483648"), INT_MIN);
  EXPECT_EQ(StrToInt(u"$FFFFFFFF"), -1);
  EXPECT_EQ(StrToFloat(u" -1.5e2 "), -150);
  for (const QString text : {"", "-", "--1", "1 ", "1.0", "2147483648"}) EXPECT_EQ(StrToIntDef(text, 7), 7);
  for (const QString text : {"", ".", "1E", "1,5", "inf", "1e999"}) EXPECT_EQ(StrToFloatDef(text, 7), 7);
}

TEST(DateTime, CountsDaysAndKeepsTheTimeOfDayBeforeDayZero) {
  EXPECT_EQ(EncodeDate(1970, 1, 1), UnixDateDelta);
  EXPECT_EQ(ToDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
  EXPECT_EQ(ToQTime(-1.25), QTime(6, 0));
  EXPECT_EQ(IncMilliSecond(0.25, -MSecsPerDay), -1.25);
  EXPECT_EQ(ToQDate(45000.9999999999), ToQDate(45001));
  EXPECT_EQ(ErrorOf([] { EncodeDate(2023, 2, 29); }), "EConvertError: Invalid argument to date encode");
}

TEST(DateTime, AppliesMasks) {
  const TDateTime moment = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 50);
  EXPECT_EQ(FormatDateTime("YYYYMMDD-hh:mm:ss.zzz", moment), "20240305-14:07:09.050");
  EXPECT_EQ(FormatDateTime("ddd, d mmmm yy 'at' h:nn am/pm", moment), "Tue, 5 March 24 at 2:07 pm");

  const TScopedLocale russian("ru_RU");
  EXPECT_EQ(FormatDateTime("yyyy/mm/dd", moment), "2024.03.05");
  EXPECT_EQ(DateTimeToStr(moment), "05.03.2024 14:07:09");
  EXPECT_EQ(DateTimeToStr(DateOf(moment)), "05.03.2024");
}

TEST(DateTime, ReadsInTheOrderOfTheLocale) {
  const TManualClock clock(EncodeDate(2024, 6, 1));
  EXPECT_EQ(StrToDate(u"1/15/99"), EncodeDate(1999, 1, 15));
  EXPECT_EQ(StrToTime(u"1:02:03.5 PM"), EncodeTime(13, 2, 3, 500));

  const TScopedLocale russian("ru_RU");
  EXPECT_EQ(StrToDateTime(u"15.01.2024 10:30"), EncodeDate(2024, 1, 15) + EncodeTime(10, 30, 0));
  EXPECT_EQ(StrToDate(u"15.01"), EncodeDate(2024, 1, 15));
  for (const QString text : {"", "5", "31.02.2024", "15.01.2024 25:00", "abc"}) {
    EXPECT_THROW(StrToDateTime(text), EConvertError);
  }
}

TEST(DateTime, WritesDatesAndNumbersInTheConventionsOfTheLanguageWhateverTheSystem) {
  const TDateTime moment = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0);
  const struct {
    const char* system;
    const char* language;
    QString shortDate;
    QString longDate;
    QString dayAndMonth;
    QString amount;
  } cases[] = {
      {"C", "en-US", "03/05/2024", "Tuesday, 05 March 2024", "Tue 5 Mar", "1,000,000.00"},
      {"C", "ru-RU", "05.03.2024", "вторник, 5 марта 2024 г.", "вт 5 мар.", "1\u00A0000\u00A0000,00"},
      {"ru-RU", "en-US", "03/05/2024", "Tuesday, March 5, 2024", "Tue 5 Mar", "1,000,000.00"},
      {"ru-RU", "ru-RU", "05.03.2024", "вторник, 5 марта 2024 г.", "вт 5 мар.", "1\u00A0000\u00A0000,00"},
      {"en-US", "en-US", "03/05/2024", "Tuesday, March 5, 2024", "Tue 5 Mar", "1,000,000.00"},
      {"en-US", "ru-RU", "05.03.2024", "вторник, 5 марта 2024 г.", "вт 5 мар.", "1\u00A0000\u00A0000,00"},
      {"de-DE", "ru-RU", "05.03.2024", "вторник, 5 марта 2024 г.", "вт 5 мар.", "1\u00A0000\u00A0000,00"},
      // A system that speaks the language keeps its own order: the British put the day first.
      {"en-GB", "en-US", "05/03/2024", "Tuesday, 5 March 2024", "Tue 5 Mar", "1,000,000.00"},
  };
  for (const auto& [system, language, shortDate, longDate, dayAndMonth, amount] : cases) {
    SCOPED_TRACE(std::string(system) + " system, " + language);
    const TFormatSettings settings = TFormatSettings::FromLocale(QLocale(system), QLocale(language));
    EXPECT_EQ(DateToStr(moment, settings), shortDate);
    EXPECT_EQ(FormatDateTime("dddddd", moment, settings), longDate);
    EXPECT_EQ(FormatDateTime("ddd d mmm", moment, settings), dayAndMonth);
    EXPECT_EQ(FixedToStr({100000000, 2}, settings, true, 2), amount);
    // The words never change how typed text is read, and an amount reads back as it is shown.
    EXPECT_EQ(StrToDate(shortDate, settings), DateOf(moment));
    EXPECT_EQ(StrToFixed(amount, settings), TFixed(100000000, 2));
  }
}

TEST(DateTime, GivesDateBoxesTheShortDateOfTheSettings) {
  EXPECT_EQ(TFormatSettings::Invariant().QtShortDateFormat(), "MM/dd/yyyy");
  EXPECT_EQ(TFormatSettings::FromLocale(QLocale("ru-RU")).QtShortDateFormat(), "dd.MM.yyyy");
  EXPECT_EQ(TFormatSettings::FromLocale(QLocale("de-DE"), QLocale("ru-RU")).WordsLocaleName, "ru_RU");
  EXPECT_EQ(TFormatSettings::FromLocale(QLocale("en-US"), QLocale("ru-RU")).QtShortDateFormat(), "dd.MM.yyyy");
}

TEST(Checked, ThrowsInsteadOfWrapping) {
  EXPECT_THROW(CheckedMul(INT_MAX, 2), EIntOverflow);
  EXPECT_THROW(CheckedDiv(MIN_INT64, -1), EIntOverflow);
  EXPECT_THROW(CheckedCast<std::uint8_t>(-1), ERangeError);
  EXPECT_THROW(Round(1e19), EInvalidOp);
  EXPECT_EQ(Round(2.5), 2);
  EXPECT_EQ(Round(-3.5), -4);
}

}  // namespace
}  // namespace salvent
