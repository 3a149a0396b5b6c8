#include <gmock/gmock.h>

#include "store/sync/SynchroTable.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;

TEST(SynchroTable, FollowsTheViewWhileItRuns) {
  const TestTable source("ID key, QTY, NOTE", {{"a", 1, "x"}, {"b", 2, "y"}, {"c", 30, "z"}});
  TSynchroVynTable copy("COPY", source.View("", "QTY < 10"), "qty,MISSING");
  int changes = 0;
  copy.OnChange = [&] { ++changes; };
  copy.Run();
  copy.Run();
  EXPECT_EQ(copy.Table()->Columns().Count(), 2);

  {
    const TVynLoadScope frozen(*source);
    source.Set("a", "QTY", 10);
    source.Set("b", "QTY", 5);
    source.Set("c", "QTY", 3);
  }
  EXPECT_THAT(ValuesOf(copy.Table(), "QTY"), ElementsAre(5, 3));
  EXPECT_EQ(changes, 3);

  copy.View()->SetFilter("QTY > 4");
  EXPECT_THAT(ValuesOf(copy.Table(), "ID"), ElementsAre("a", "b"));
  EXPECT_EQ(copy.FindSourceRow(copy.Table()->Records()[1]), source.Row("b"));

  copy.Stop();
  source->Clear();
  EXPECT_EQ(copy.Table()->Records().Count(), 2);
}

TEST(SynchroTable, LeavesARowAsItWasWhenItsCopyFails) {
  const TestTable source("ID key, QTY", {{"a", 1}});
  TSynchroVynTable copy("COPY", source.View());
  copy.Run();
  copy.OnCalculate = [](const TVynRecord*, TVynRecord*) { throw Exception("refused"); };

  EXPECT_THROW(source.Set("a", "QTY", 2), Exception);
  EXPECT_THROW(source->Insert({"b", 3}), Exception);
  EXPECT_THAT(ValuesOf(copy.Table(), "QTY"), ElementsAre(1));
}

TEST(SynchroTable, KeepsLookupsOnlyInAStore) {
  TVynStore store("S");
  const TestTable firms(store, "FIRMS", "ID key, NAME", {{1, "Alpha"}, {2, "Alpha"}});
  const TestTable limits(store, "LIMITS", "FIRM key");
  limits->Columns().Add("FIRMNAME", "FIRMS", "FIRM", "ID", "NAME");
  limits->Insert({1});
  limits->Insert({2});

  for (TVynStore* home : {&store, static_cast<TVynStore*>(nullptr)}) {
    TSynchroVynTable copy("COPY", limits.View(), "", home);
    copy.Fill();
    EXPECT_EQ(copy.Table()->Columns().GetName("FIRMNAME")->IsReference(), home != nullptr);
    EXPECT_THAT(ValuesOf(copy.Table(), "FIRMNAME"), ElementsAre("Alpha", "Alpha"));
  }
  EXPECT_EQ(store.Tables().Find("COPY"), nullptr);
}

}  // namespace
}  // namespace salvent
