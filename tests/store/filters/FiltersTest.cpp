#include <gmock/gmock.h>

#include "store/filters/VynFilters.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

TVynParams Criterion(const QString& name, TVynRelation relation, const Variant& value, const Variant& addon = {}) {
  TVynParams params{{name, value}};
  params[0].SetRelation(relation);
  params[0].SetAddon(addon);
  return params;
}

/// The first column of the records that match, run together.
std::string Matching(const TestTable& table, const TVynParams& params) {
  TParamsFilter filter(table.get());
  filter.Setup(params);
  QString ids;
  for (const TVynRecord* record : table->Records()) ids += filter.Match(record) ? record->Format(0) : "";
  return ids.toStdString();
}

TEST(ParamsFilter, AppliesEachRelationToValuesListsAndNulls) {
  const TestTable table("ID, QTY int, NAME text, NOTE wide, SIDE char, PRICE fixed",
                        {{"a", 0, "Euro", "Доллар", "B", TFixed(150, 2)},
                         {"b", 5, "Dollar", "5", "S", TFixed(25, 1)},
                         {"c", 9, "Yen", "euro", "X"},
                         {"n"}});
  const auto list = [](Variant::TArray items) { return Variant::Array(std::move(items)); };
  const struct {
    const char* name;
    TVynRelation relation;
    Variant value;
    const char* expected;
    Variant addon = {};
  } cases[] = {
      {"QTY", prEQ, 5, "b"},
      {"QTY", prNE, 5, "acn"},
      {"QTY", prGT, 5, "c"},
      {"QTY", prGE, 5, "bc"},
      {"QTY", prLT, 5, "a"},
      {"QTY", prLE, "5", "ab"},
      {"QTY", prCS, 5, "b"},
      {"QTY", prNS, 5, "acn"},
      {"QTY", prEN, Null, "n"},
      {"QTY", prNN, Null, "abc"},
      {"QTY", prEE, 5, "bn"},
      {"QTY", prBW, 1, "bc", 9},
      {"QTY", prEQ, Null, "abcn"},
      {"QTY", prEQ, list({9, 0}), "ac"},
      {"QTY", prEQ, list({9, Null}), "cn"},
      {"QTY", prNE, list({9}), "abn"},
      {"PRICE", prEQ, 1.5, "a"},
      {"PRICE", prEQ, list({1.5}), ""},
      {"SIDE", prEQ, list({"S", "B", "XX"}), "ab"},
      {"NAME", prEQ, list({"Yen", "euro"}), "c"},
      {"NAME", prBW, "D", "ab", "Euro"},
      {"NAME", prCS, "", "abcn"},
      {"NOTE", prCS, "ДОЛ", "a"},
      {"NOTE", prEQ, list({"euro"}), "c"},
      {"NAME;NOTE", prCS, "EUR", "ac"},
      {"NAME;NOTE", prNS, "EUR", "bn"},
      {"NAME;MISSING;QTY", prEQ, "9", "c"},
      {"NAME;QTY", prEQ, "Yen", "c"},
      {"MISSING;QTY", prEQ, 5, "abcn"},
  };
  for (const auto& [name, relation, value, expected, addon] : cases) {
    EXPECT_EQ(Matching(table, Criterion(name, relation, value, addon)), expected)
        << name << " " << qPrintable(RelationName(relation));
  }

  table.Column("QTY")->SetAttributes({caAllowNull, caZeroEmpty});
  EXPECT_EQ(Matching(table, Criterion("QTY", prEN, Null)), "an");
  EXPECT_EQ(Matching(table, Criterion("QTY", prEE, 5)), "abn");
  EXPECT_EQ(VynErrorOf([&] { Matching(table, {{"QTY", "many"}}); }), "Cannot convert value to column datatype");
}

TEST(ParamsFilter, SearchesWhatALookupKeyShows) {
  TVynStore store("S");
  const TestTable firms(store, "FIRMS", "ID key, NAME", {{1, "Alpha"}, {2, "Beta"}});
  const TestTable users(store, "USERS", "ID text, FIRM int");
  const TVynColumn* shown = users->Columns().Add("FIRMNAME", "FIRMS", "FIRM", "ID", "NAME");
  users->Insert({"a", 1});
  users->Insert({"b", 2});

  EXPECT_EQ(Matching(users, Criterion("FIRM", prCS, "bet")), "b");
  TParamsFilter filter(users.get());
  filter.Setup({{"FIRM", 1}});
  EXPECT_TRUE(filter.Contains(shown));
  EXPECT_FALSE(filter.Contains(users.Column("ID")));

  store.Reset();
  EXPECT_FALSE(filter.Active());
}

TEST(ComplexFilter, NeedsAllOfOneListAndOneOfTheOther) {
  const TestTable table("ID, QTY", {{"a", 1}, {"b", 1}, {"c", 2}});
  const auto make = [&](const TVynParams& params) {
    auto filter = std::make_unique<TParamsFilter>(table.get());
    filter->Setup(params);
    return filter;
  };
  TComplexFilter filter;
  filter.AllFilters.push_back(make({{"QTY", 1}}));
  EXPECT_TRUE(filter.Match(table.Row("a")));

  filter.AnyFilters.push_back(make({{"ID", "b"}}));
  filter.AnyFilters.push_back(make({{"ID", "c"}}));
  EXPECT_FALSE(filter.Match(table.Row("a")));
  EXPECT_TRUE(filter.Match(table.Row("b")));
  EXPECT_FALSE(filter.Match(table.Row("c")));
}

}  // namespace
}  // namespace salvent
