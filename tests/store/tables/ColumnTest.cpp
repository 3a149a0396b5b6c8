#include <gmock/gmock.h>

#include "store/expressions/Expression.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;

/// The offset of each column, then the record size.
std::vector<int> LayoutOf(const TestTable& table) {
  std::vector<int> layout;
  for (const TVynColumn* column : table->Columns()) layout.push_back(column->DataOffset());
  layout.push_back(table->Columns().RecordSize());
  return layout;
}

TEST(Layout, PutsEachSlotAtAnEvenOffsetAfterTheNullBitmap) {
  EXPECT_THAT(LayoutOf(TestTable("")), ElementsAre(0));
  EXPECT_THAT(LayoutOf(TestTable("A int, B char 10, C bool")), ElementsAre(2, 6, 16, 17));

  TestTable table("A text, B wide 10, C memo, D fixed");
  EXPECT_THAT(LayoutOf(table), ElementsAre(2, 38, 62, 70, 80));
  table.Column("D")->SetIndex(0);
  table.Column("A")->SetAttributes({caCalculated, caDontStore});
  table.Column("B")->SetAttributes({caCalculated, caDelayedCalc});
  EXPECT_THAT(LayoutOf(table), ElementsAre(2, 12, 12, 40, 48));
}

TEST(Layout, PlacesALookupWithItsKey) {
  TVynStore store("Main");
  TestTable master(store, "M", "ID key, NAME text");
  TestTable table(store, "T", "ID, QTY");
  TVynColumn* name = table->Columns().Add("NAME", "Main:M", "ID", "ID", "NAME");
  EXPECT_THAT(LayoutOf(table), ElementsAre(2, 14, 6, 18));

  master->SetOptions(vtoStaticData);
  name->SetVirtualKey(true);
  EXPECT_THAT(LayoutOf(table), ElementsAre(2, 4, 2, 8));

  table->SetPrimaryKey("ID");
  EXPECT_THAT(LayoutOf(table), ElementsAre(2, 8, 6, 12));

  table->Columns().Delete(2);
  EXPECT_FALSE(table.Column("ID")->IsForeignKey());
}

TEST(Column, RefusesToChangeTheLayoutOfATableWithRecords) {
  TestTable table("A text");
  const QString refusal = "Cannot change structure for non-empty table \"T\"";
  table->Locator();
  table.Column("A")->SetLength(5);

  auto detached = table->NewRow();
  EXPECT_EQ(VynErrorOf([&] { table->Columns().Add("B", dtInteger); }), refusal);
  table->Records().Add(std::move(detached));
  EXPECT_EQ(VynErrorOf([&] { table.Column("A")->SetName("B"); }), refusal);
  EXPECT_EQ(VynErrorOf([&] { table.Column("A")->SetLength(9); }), refusal);
  EXPECT_EQ(VynErrorOf([&] { table->Columns().Delete(0); }), refusal);
  table.Column("A")->SetDisplayLabel("Label");
}

TEST(Column, TakesBackWhatCannotBeLaidOut) {
  TestTable table("A, B text 2000");
  EXPECT_THROW(table.Column("A")->SetExpression("1 +* 2"), EExpressionError);
  EXPECT_EQ(VynErrorOf([&] { table.Column("B")->SetAttributes({caCalculated, caDontStore}); }),
            "Column B size exceeds limit");
  auto column = std::make_unique<TVynColumn>("C", dtInteger);
  column->SetExpression("MISSING");
  EXPECT_THROW(table->Columns().Add(std::move(column)), EExpressionError);

  EXPECT_EQ(table->Columns().Count(), 2);
  EXPECT_EQ(table->Insert({1, "b"})->GetDataN("B"), "b");
}

TEST(Column, ChecksItsMaster) {
  TVynStore store("Main");
  TestTable master(store, "M", "ID key char 4, NAME text"), table(store, "T", "CODE text, QTY"), alone("A");
  TVynColumnList& columns = table->Columns();

  EXPECT_EQ(VynErrorOf([&] { alone.Column("A")->ForeignKey("M", "ID"); }), "Table T should be a part of a Store");
  EXPECT_EQ(VynErrorOf([&] { table.Column("QTY")->ForeignKey("M", "ID"); }), "T.QTY datatype doesn`t match M.ID");
  EXPECT_EQ(VynErrorOf([&] { columns.Add("X", "M", "NAME"); }),
            "\"NAME\" should be unique (primary key) of table \"M\"");
  table.Column("CODE")->ForeignKey("M", "ID");
  EXPECT_EQ(VynErrorOf([&] { columns.Add("X", "M", "CODE", "ID", "NAME"); }),
            "Column CODE already defined as foreign key to M");
  EXPECT_EQ(columns.Add("X", "M", "ID")->Length(), 4);
}

TEST(Column, FormatsValuesByTypeAttributesAndMask) {
  const struct {
    TVynDataType Type;
    Variant Value;
    const char* Text;
    TVynAttributes Attributes;
    const char* Mask = "";
    int Decimals = -1;
  } cases[] = {
      {dtInt64, 1'234'567, "+1,234,567", caShowSign},
      {dtInt64, 0, "", caZeroEmpty},
      {dtInteger, Null, ""},
      {dtInteger, 7, "007", {}, "000"},
      {dtCurrency, 12.5, "12.50"},
      {dtFixed, TFixed(-1'234'500, 3), "-1,234.500", caShowSign},
      {dtFixed, TFixed(125, 2), "1.3", {}, "", 1},
      {dtDouble, 1234.5, "1234.5"},
      {dtDouble, 1234.5, "1,234.50", {}, "", 2},
      {dtBoolean, false, "-"},
      {dtBoolean, false, "No", {}, "Yes;No"},
      {dtTime, Variant::Date(0.5), "12:00:00"},
      {dtDate, Variant::Date(0), "", caZeroEmpty},
      {dtDateTime, Variant::Date(45'000), "2023-03-15", {}, "yyyy-mm-dd"},
      {dtAnsiString, "USDRUB", "USD/RUB", {}, "LLL/LLL;0"},
  };
  for (const auto& [type, value, text, attributes, mask, decimals] : cases) {
    TVynColumn column("A", type);
    column.SetAttributes(attributes);
    column.SetDisplayMask(mask);
    column.SetDecimals(decimals);
    EXPECT_EQ(column.FormatValue(value), text);
  }

  TestTable table("PRICE", {{TFixed(15, 1)}});
  table.Column("PRICE")->SetAttributes(caRowDecimals);
  table->Records()[0]->SetDecimals(4);
  EXPECT_EQ(table->Records()[0]->Format("PRICE"), "1.5000");
}

}  // namespace
}  // namespace salvent
