#include <gtest/gtest.h>

#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

TEST(Store, IsListedUnderAUniqueNameWhileItLives) {
  {
    TVynStore store("Main");
    EXPECT_EQ(Stores().Find("MAIN"), &store);
    EXPECT_EQ(VynErrorOf([] { TVynStore("main").Clear(); }), "Duplicate item name \"main\"");
  }
  EXPECT_EQ(VynErrorOf([] { Stores().GetStore("Main"); }), "Item named \"Main\" not found");
}

TEST(Store, KeepsItsTablesSortedAndFindsThemByName) {
  TVynStore store("Main");
  TVynTableList& tables = store.Tables();
  TVynTable* trades = tables.Add("TRADES");
  TVynTable* orders = tables.Add("Orders");
  tables.Add("Orders_0");
  EXPECT_EQ(tables[0], orders);
  EXPECT_EQ(tables.GetTable("ORDERS")->FullName(), "Main.Orders");
  EXPECT_EQ(tables.GenerateName("Orders"), "Orders_1");
  EXPECT_EQ(VynErrorOf([&] { tables.Add("Tя"); }), "Object name cannot contain 'я' character");

  EXPECT_EQ(VynErrorOf([&] { trades->SetName("orders"); }), "Duplicate item name \"orders\"");
  EXPECT_EQ(trades->Name(), "TRADES");
  trades->SetName("DEALS");
  EXPECT_EQ(tables.Find("TRADES"), nullptr);
  EXPECT_EQ(tables.Find("deals"), trades);

  delete orders;
  EXPECT_EQ(tables.Find("Orders"), nullptr);
  EXPECT_EQ(tables.Count(), 2);
}

TEST(Store, MayBeResetBeforeTheHoldersOfItsViewsAndDetachedRecordsLetGo) {
  TVynStore store("Main");
  TestTable table(store, "T", "A memo", {{"text"}});
  const TVynViewPtr view = table->Select();
  const auto detached = table->NewRow({"other"}, true);

  store.Reset();

  EXPECT_FALSE(view);
  EXPECT_EQ(detached->Table(), nullptr);
}

TEST(Store, SharesMemoTextsBetweenTablesForAsLongAsRecordsHoldThem) {
  TVynStore store("Main");
  TestTable first(store, "A", "CODE memo"), second(store, "B", "CODE memo");
  first.Column("CODE")->SetDictionary("codes:97");
  second.Column("CODE")->SetDictionary("CODES");
  const auto text = [](const TestTable& table) { return table.Row("USD")->GetDataP(table.Column("CODE")).Data; };

  first->Insert({"USD"});
  second->Insert({"USD"});
  const TVynDictionary* dictionary = store.Strings().GetDictionary(second.Column("CODE"));
  EXPECT_EQ(text(first), text(second));
  EXPECT_EQ(dictionary->Memory(), 8 * 97 + 16 + 20);

  first.Set("USD", "CODE", "");
  EXPECT_EQ(dictionary->Count(), 1);
  second.Row("USD")->Delete();
  EXPECT_EQ(dictionary->Count(), 0);

  store.Clear();
  second->Insert({"EUR"});
  EXPECT_EQ(store.Strings().Dictionaries().at("codes")->Count(), 1);
}

}  // namespace
}  // namespace salvent
