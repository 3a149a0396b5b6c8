#include <gmock/gmock.h>

#include "store/criteria/VynParams.h"
#include "tests/engine/support/TestInterface.h"
#include "tests/platform/support/Values.h"

namespace salvent {
namespace {

using testing::HasSubstr;

/// The text of a transaction with these fields, or its error.
std::string TextOf(const QString& fields, const TVynParams& params) {
  TestHost host("TEST");
  host.Securities.Add(TKelmaSecurity::Of("B", "C"), {.Decimals = 3});
  host->LoadFromBuf(TestStructure().Transaction("T", fields).Bytes(), 3);
  std::string text;
  const std::string error = ErrorOf([&] { text = host->Transactions[0]->ConstructParamString(&params).toStdString(); });
  return error + text;
}

TEST(ParamString, WritesEachTypeInItsWidthUnderAnyLocale) {
  const TScopedLocale locale("ru_RU");
  const struct {
    const char* field;
    Variant value;
    const char* expected;
  } cases[] = {
      {"char 4", "ab", "ab  "},
      {"int 3", 7, "007"},
      {"int 3", Null, "   "},
      {"int 4", 1500.0, "1500"},
      {"fixed 8.2", 12.5, "00001250"},
      {"fixed 8.2", 12, "00001200"},
      {"fixed 6.2", -3.1, "-00310"},
      {"fixed 8.2", TFixed(12340, 3), "00001234"},
      {"fixed 8.2", 1.005, "00000101"},
      {"fixed 2.2", 0.25, "25"},
      {"fixed 6.2", Currency{12'5000}, "001250"},
      {"point 8", TFixed(-1250, 3), "-001.250"},
      {"point 6", 1500.0, "001500"},
      {"date 8", Variant::Date(EncodeDate(2024, 2, 29)), "20240229"},
      {"time 6", Variant::Date(EncodeTime(9, 5, 0)), "090500"},
      {"time 6", "U", "U     "},
      {"bits 4", 5, "1010"},
  };
  for (const auto& [field, value, expected] : cases)
    EXPECT_EQ(TextOf(QString("A ") + field, {{"A", value}}), expected) << field;
}

TEST(ParamString, NeverDropsDigitsOrCharacters) {
  EXPECT_EQ(TextOf("A int 4", {{"A", 123456}}), "EQELError: Too long value for T.A(4) parameter: 6");
  EXPECT_THAT(TextOf("A fixed 4.2", {{"A", -10}}), HasSubstr("Too long"));
  EXPECT_THAT(TextOf("A point 4", {{"A", 12.25}}), HasSubstr("Too long"));
  EXPECT_THAT(TextOf("A char 2", {{"A", "abc"}}), HasSubstr("Too long"));
  // Nor decimals: a number of more than the field holds goes nowhere rather than rounded.
  EXPECT_EQ(TextOf("A fixed 12.4", {{"A", TFixed(108345, 5)}}),
            "EQELError: The value 1.08345 of T.A has more decimals than the 4 that the field holds");
  EXPECT_THAT(TextOf("A int 4", {{"A", TFixed(25, 1)}}), HasSubstr("more decimals"));
  EXPECT_EQ(TextOf("A fixed 12.4", {{"A", TFixed(1083500, 6)}}), "000000010835") << "only zeros beyond";
}

// The field whose value keeps a transaction from being written is told with that value, so that the user can be shown
// the box that holds it; a transaction that is written whole has none.
TEST(ParamString, NamesTheFieldThatRefusesItsValue) {
  TestHost host("TEST");
  host->LoadFromBuf(TestStructure().Transaction("T", "A char 2, B fixed 8.2, C int 3").Bytes(), 3);
  const TKelmaMessage& transaction = *host->Transactions[0];
  const struct {
    TVynParams params;
    const char* field;
    Variant value;
  } cases[] = {
      {{{"A", "ab"}, {"B", TFixed(1255, 3)}, {"C", 1234}}, "B", TFixed(1255, 3)},
      {{{"A", "ab"}, {"B", 1}, {"C", 1234}}, "C", 1234},
      {{{"A", "abc"}, {"C", 1234}}, "A", "abc"},
      {{{"A", "ab"}, {"B", 1}, {"C", 123}}, nullptr, Variant()},
  };
  for (const auto& [params, name, value] : cases) {
    const auto [field, refused] = transaction.RefusedField(&params);
    EXPECT_EQ(field ? field->Name.toStdString() : "", name ? name : "");
    if (field) EXPECT_EQ(refused, value) << name;
  }
}

// An exact number goes whole into a field of at least its decimals, whatever zeros trail it or whichever exact type
// carries it, and is refused past them; only the digits that the field lacks refuse it.
TEST(ParamString, TakesAnExactNumberOfNoMoreDecimalsThanItsFieldAcrossTheWidths) {
  constexpr const char* refused = "more decimals";
  const QString price = "SECBOARD char 1, SECCODE char 1 code, A float 9";
  const struct {
    QString fields;
    Variant value;
    const char* expected;
  } cases[] = {
      {"A int 10", TFixed(1500, 0), "0000001500"},
      {"A int 10", TFixed(15000, 1), "0000001500"},
      {"A int 10", Currency{1500'0000}, "0000001500"},
      {"A int 10", 9'999'999'999LL, "9999999999"},
      {"A int 10", TFixed(15001, 1), refused},
      {"A fixed 16.2", TFixed(12345, 2), "0000000000012345"},
      {"A fixed 16.2", Currency{123'4500}, "0000000000012345"},
      {"A fixed 16.2", TFixed(-5, 2), "-000000000000005"},
      {"A fixed 16.2", 250, "0000000000025000"},
      {"A fixed 16.2", Currency{123'4567}, refused},
      {"A fixed 16.2", TFixed(-1, 3), refused},
      {"A fixed 18.0", Currency{1'000'000'0000}, "000000000001000000"},
      {"A fixed 18.0", TFixed(15, 1), refused},
      {"A fixed 8.4", TFixed(12345, 4), "00012345"},
      {"A fixed 8.4", TFixed(123456, 5), refused},
      {"A fixed 8.4", Currency{1'2345}, "00012345"},
      {price, TFixed(92500, 3), "BC000092500"},
      {price, Currency{92'5000}, "BC000092500"},
      {price, 92, "BC000092000"},
      {price, TFixed(925010, 4), "BC000092501"},
      {price, TFixed(925001, 4), refused},
  };
  for (const auto& [fields, value, expected] : cases) {
    TVynParams params{{"A", value}};
    if (fields == price) params = {{"SECBOARD", "B"}, {"SECCODE", "C"}, {"A", value}};
    const std::string text = TextOf(fields, params);
    if (expected == refused) {
      EXPECT_THAT(text, HasSubstr(refused)) << fields.toStdString() << " " << VarToStr(value).toStdString();
    } else {
      EXPECT_EQ(text, expected) << fields.toStdString() << " " << VarToStr(value).toStdString();
    }
  }
}

TEST(ParamString, ScalesAPriceByItsSecurity) {
  const QString fields = "SECBOARD char 1, SECCODE char 1 code, PRICE float 6";
  EXPECT_EQ(TextOf(fields, {{"SECBOARD", "B"}, {"SECCODE", "C"}, {"PRICE", 92.5}}), "BC092500");
  EXPECT_THAT(TextOf(fields, {{"SECBOARD", "B"}, {"SECCODE", "X"}, {"PRICE", 92.5}}),
              HasSubstr("Unable to format float"));
  EXPECT_THAT(TextOf(fields, {{"SECBOARD", "B"}, {"SECCODE", "C"}, {"PRICE", TFixed(925001, 4)}}),
              HasSubstr("more decimals than the 3"));
}

TEST(ParamString, RepeatsTheVariableBlockForTheLongestList) {
  const QString fields = "A char 1, B int 1 block, C char 1 block default=d, E char 1 default=e";
  EXPECT_EQ(TextOf(fields, {{"A", "a"}, {"B", Variant::Array({1, 2, 3})}, {"C", "c"}}), "a1c2d3de");
  EXPECT_EQ(TextOf(fields, {{"A", "a"}}), "ae");
}

TEST(ParamString, IgnoresDisabledFieldsAndLetsFormattersRewrite) {
  TestInterface iface(TestStructure().Transaction("T", "A char 1, B char 1"));
  TKelmaMessage& transaction = *iface->Transactions[0];
  const TVynParams params{{"A", "a"}, {"B", "b"}};
  transaction.Input[0]->SetFlags(transaction.Input[0]->Flags + kffDisabled);
  EXPECT_EQ(transaction.ConstructParamString(&params), " b");

  transaction.ValueFormatters.push_back([](auto&, auto&, auto&, int, auto*, QString& text) { text = text.toUpper(); });
  EXPECT_EQ(transaction.ConstructParamString(&params, true), "AB");
  EXPECT_THROW(transaction.Input[0]->SetFlags(kffKey), EQELError);
}

}  // namespace
}  // namespace salvent
