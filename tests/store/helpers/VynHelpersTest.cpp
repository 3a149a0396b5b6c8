#include <gmock/gmock.h>

#include "store/helpers/VynHelpers.h"
#include "tests/platform/support/Values.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::HasSubstr;

struct TPrices : TNamedTableHelper {
  explicit TPrices(TVynStore& store, TVynTableAttributeOption option = taRequired)
      : TNamedTableHelper(store, "QUOTES;PRICES", option) {}

  TVynColumn* cCode = Bind("SECCODE,CODE");
  TVynColumn* cPrice = Bind("PRICE", caOptional);
};

TEST(TableHelper, BindsTheFirstNamesThatExist) {
  TVynStore store("S");
  EXPECT_THROW(TPrices{store}, EVynError);
  EXPECT_EQ(TPrices(store, taOptional).cCode, nullptr);

  const TestTable prices(store, "PRICES", "CODE");
  const TPrices helper(store);
  EXPECT_EQ(helper.cCode, prices.Column("CODE"));
  EXPECT_THAT(ErrorOf([&] { helper.Need({"PRICE"}); }), HasSubstr("PRICES.PRICE"));

  const TestTable quotes(store, "QUOTES", "PRICE");
  EXPECT_THAT(ErrorOf([&] { TPrices{store}; }), HasSubstr("QUOTES.SECCODE,CODE"));
}

TEST(TypedReads, ConvertWhatTheyCanAndFallBackOtherwise) {
  const TestTable table("TEXT char 4, MONEY currency, REAL double, BIG int64, WHEN datetime, NONE int",
                        {{"Аb", Currency{12345}, 2.5, 4294967296, Variant::Date(45000.75)}});
  const TVynRecord* row = table->Records().First();

  EXPECT_EQ(row->AsChar("TEXT"), u'А');
  EXPECT_EQ(row->AsChar("ABSENT", u'X'), u'X');
  EXPECT_EQ(row->AsString("TEXT"), "Аb");
  EXPECT_FALSE(row->AsBoolean("TEXT", true));
  EXPECT_EQ(row->AsDouble("MONEY"), 1.2345);
  EXPECT_EQ(row->AsFixed("MONEY"), TFixed(12345, 4));
  EXPECT_EQ(row->AsInteger("REAL"), 2);
  EXPECT_THROW(row->AsInteger("BIG"), ERangeError);
  EXPECT_EQ(row->AsDate("WHEN"), 45000);
  EXPECT_EQ(row->AsTime("WHEN"), 0.75);
  EXPECT_EQ(row->AsInteger("NONE", 7), 7);
  EXPECT_EQ(row->AsDouble("TEXT", 7), 7);
  EXPECT_EQ(row->AsString("NONE"), "");
}

}  // namespace
}  // namespace salvent
