#include <gmock/gmock.h>

#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;

class Lookup : public testing::Test {
protected:
  TVynColumn* AddLookup() { return orders->Columns().Add("FIRM.NAME", "FIRMS", "FIRM", "ID", "NAME"); }

  TVynStore store{"Main"};
  TestTable firms{store, "FIRMS", "ID key, NAME", {{7, "Seven"}, {3, "Three"}}};
  TestTable orders{store, "ORDERS", "NO key, FIRM, QTY"};
};

TEST_F(Lookup, ShowsTheMastersValueInSmallAndLargeTables) {
  AddLookup();
  orders->Insert({1, 3});
  for (int id = 100; id < 120; ++id) firms->Insert({id, Format("F%d", id)});
  orders->Insert({2, 111});
  orders->Insert({3, 999});
  firms.Set(3, "NAME", "Renamed");

  EXPECT_THAT(ValuesOf(orders.get(), "FIRM.NAME"), ElementsAre("Renamed", "F111", Null));
  EXPECT_THAT(ValuesOf(orders.get(), "FIRM"), ElementsAre(3, 111, 999));
  EXPECT_EQ(orders.Row(2)->GetAsRowN("FIRM"), firms.Row(111));
  EXPECT_EQ(orders.Column("FIRM")->LookupValue(7), "Seven");
  EXPECT_EQ(orders.Column("FIRM")->LookupValue(8), 8);
  EXPECT_EQ(orders.View("FIRM.NAME")->Find({"Renamed"}), 1);
  EXPECT_EQ(VynErrorOf([&] { orders.Row(1)->GetAsRowN("QTY"); }), "Only reference columns can be looked up");
}

/// A key written in an edit changes the master's value that a view orders by and that a calculation starts from, though
/// the lookup column itself was never written.
TEST_F(Lookup, ThatFollowsAKeyWrittenInAnEditReordersItsViewAndIsCalculatedAgain) {
  AddLookup();
  TVynColumn* label = orders->Columns().Add("LABEL", dtAnsiString);
  label->SetExpression("FIRM.NAME + '!'");
  label->SetExpressionOrig(orders.Column("FIRM.NAME"));
  firms->Insert({5, "Alpha"});
  orders->Insert({1, 3});
  orders->Insert({2, 7});
  const TVynView* byName = orders.View("FIRM.NAME");
  ASSERT_THAT(ValuesOf(byName, "NO"), ElementsAre(2, 1));

  orders.Set(1, "FIRM", 5);

  EXPECT_THAT(ValuesOf(byName, "NO"), ElementsAre(1, 2));
  EXPECT_THAT(ValuesOf(orders.get(), "LABEL"), ElementsAre("Alpha!", "Seven!"));
}

/// A number written to a lookup column, as it is or in a Variant, is refused alike and leaves it on its master.
TEST_F(Lookup, TakesNoNumberIntoItself) {
  orders->Columns().Add("FIRM.ID", "FIRMS", "FIRM", "ID", "ID");
  TVynRecord* order = orders->Insert({1, 3});
  const auto write = [&](const Variant& boxed, auto value) {
    order->Edit();
    const QString typedError = VynErrorOf([&] { order->SetDataN("FIRM.ID", value); });
    EXPECT_EQ(typedError, VynErrorOf([&] { order->SetDataN("FIRM.ID", boxed); }));
    order->Post();
    EXPECT_EQ(order->GetDataN("FIRM.ID"), 3) << qPrintable(typedError);
    EXPECT_EQ(order->GetAsRowN("FIRM"), firms.Row(3));
  };
  write(Variant(7), 7);
  write(Variant(std::int64_t{7}), std::int64_t{7});
}

TEST_F(Lookup, IsWrongOnceTheMasterRecordHasMovedUntilItsKeyIsWrittenAgain) {
  AddLookup();
  orders->Insert({1, 3});
  firms->Delete({7});
  firms->Insert({8, "Eight"});
  EXPECT_EQ(orders.Row(1)->Format("FIRM.NAME"), "#wrong lookup");

  orders.Set(1, "FIRM", 3);
  EXPECT_EQ(orders.Row(1)->Format("FIRM.NAME"), "Three");

  delete firms.get();
  EXPECT_TRUE(orders.Get(1, "FIRM.NAME").IsNull());
}

TEST_F(Lookup, ThatIsLazyIsResolvedOnceAtItsFirstRead) {
  AddLookup()->SetLazyLookup(true);
  orders->Insert({1, 8});
  orders->Insert({2, 8});
  EXPECT_EQ(orders.Row(1)->Format("FIRM.NAME"), "");
  firms->Insert({8, "Eight"});

  EXPECT_THAT(ValuesOf(orders.get(), "FIRM.NAME"), ElementsAre(Null, "Eight"));
}

TEST_F(Lookup, WithAVirtualKeyReadsTheKeyFromTheMaster) {
  firms->SetOptions(vtoStaticData);
  orders->SetOptions(vtoStripNulls);
  AddLookup()->SetVirtualKey(true);
  orders->Insert({1, 3});
  orders->Insert({2, 999});
  orders->Insert({3});

  EXPECT_THAT(ValuesOf(orders.get(), "FIRM"), ElementsAre(3, Null, Null));
  EXPECT_THAT(ValuesOf(orders.get(), "FIRM.NAME"), ElementsAre("Three", Null, Null));
}

TEST_F(Lookup, ThatIsNullDoesNotStripTheValuesAfterItsSlot) {
  orders->SetOptions(vtoStripNulls);
  AddLookup();
  orders->Insert({1, 999, 50});
  orders.Set(1, "NO", 2);

  EXPECT_EQ(orders.Get(2, "QTY"), 50);
}

TEST_F(Lookup, IntoStaticDataReachesNoFurtherThanSixteenBits) {
  firms->SetOptions(vtoStaticData);
  AddLookup();
  firms->Clear();
  {
    const TVynLoadScope load(*firms, vtsMassive);
    for (int id = 0; id <= 0xFFFF; ++id) firms->Insert({id});
  }
  EXPECT_EQ(orders->Insert({1, 0xFFFE})->GetAsRowN("FIRM"), firms->Records()[0xFFFE]);
  EXPECT_EQ(VynErrorOf([&] { orders->Insert({2, 0xFFFF}); }),
            "Table \"FIRMS\" too large to be referenced by short lookup \"ORDERS.FIRM\"");
}

}  // namespace
}  // namespace salvent
