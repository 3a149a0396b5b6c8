#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "platform/Clock.h"
#include "store/views/VynAccept.h"
#include "store/views/VynSearchKey.h"
#include "tests/store/support/EventLog.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class View : public testing::Test {
protected:
  TestTable prices{"CODE key, PRICE", {{"a", 1}, {"b", 2}, {"c", 3}}};
};

TEST_F(View, MovesARowWhenItsOrderValueChanges) {
  EventLog events(prices.View("PRICE"));

  prices.Set("a", "PRICE", 4);

  EXPECT_THAT(events, ElementsAre(Updated(0, 2)));
}

TEST_F(View, TellsOfRowsThatEnterLeaveAndAreSignalled) {
  TVynView* view = prices.View("PRICE desc", "PRICE > 1");
  EventLog events(view);

  prices.Set("a", "PRICE", 9);
  prices.Set("c", "PRICE", 0);
  prices.Set("c", "PRICE", 1);
  prices.Row("b")->SetRowFlags(rfHighlight);
  prices->Insert({"d", 5});
  prices->Delete({"a"});

  EXPECT_THAT(events, ElementsAre(Inserted(0), Deleted(1), Signalled(1), Inserted(1), Deleted(0)));
  EXPECT_THAT(ValuesOf(view, "CODE"), ElementsAre("d", "b"));
}

TEST_F(View, PutsNullsLastAndEqualsByRowIdInBothDirections) {
  prices->Insert({"d", Null});
  prices->Insert({"0", 2});

  EXPECT_THAT(ValuesOf(prices.View("PRICE"), "CODE"), ElementsAre("a", "b", "0", "c", "d"));
  EXPECT_THAT(ValuesOf(prices.View("PRICE desc"), "CODE"), ElementsAre("c", "b", "0", "a", "d"));
  EXPECT_THAT(ValuesOf(prices.View("CODE desc"), "CODE"), ElementsAre("d", "c", "b", "a", "0"));
  EXPECT_THAT(ValuesOf(prices->Select("", "", {}, true).get(), "CODE"), ElementsAre("a", "b", "c", "d", "0"));
}

TEST_F(View, KeepsTheOrderOfACustomComparison) {
  const auto byPrice = [](const TVynRecord* a, const TVynRecord* b) {
    return VarCompareValue(b->GetDataN("PRICE"), a->GetDataN("PRICE"));
  };
  const TVynViewPtr view = prices->SelectEx("", byPrice, "", {}, true);

  prices->Insert({"d", 9});
  prices.Set("a", "PRICE", 5);

  EXPECT_THAT(ValuesOf(view.get(), "CODE"), ElementsAre("d", "a", "c", "b"));
}

TEST_F(View, PlacesOtherRowsByWhatAnOpenEditHasNotYetPosted) {
  TVynView* view = prices.View("PRICE");
  prices.Row("b")->Edit();
  prices.Row("b")->SetDataN("PRICE", 100);

  prices->Insert({"d", 2});
  EXPECT_EQ(view->IndexOf(prices.Row("b")), 1);
  prices.Row("b")->Cancel();

  EXPECT_THAT(ValuesOf(view, "CODE"), ElementsAre("a", "b", "d", "c"));
}

TEST_F(View, HoldsBackTheEventsOfAFrozenTableExceptFromAlwaysLinks) {
  TVynView* view = prices.View("PRICE");
  EventLog normal(view), always(view, ctAlways);
  {
    const TVynLoadScope frozen(*prices);
    prices.Set("a", "PRICE", 4);
    prices->Delete({"b"});
    EXPECT_THAT(normal, IsEmpty());
  }
  {
    const TVynLoadScope idle(*prices);
  }

  EXPECT_THAT(normal, ElementsAre(StatusChanged(2)));
  EXPECT_THAT(always, ElementsAre(Updated(0, 2), Deleted(0), StatusChanged(2)));
}

TEST(FrozenView, TellsWhichRowsMayShowOtherwiseOnceItsTableThaws) {
  constexpr int End = std::numeric_limits<int>::max();
  const struct {
    const char* change;
    std::function<void(TestTable&, TVynView&)> make;
    std::pair<int, int> rows;
  } cases[] = {
      {"a value in place", [](TestTable& t, TVynView&) { t.Set("c", "PRICE", 3.5); }, {2, 2}},
      {"a row that moves", [](TestTable& t, TVynView&) { t.Set("a", "PRICE", 3.5); }, {0, 2}},
      {"two rows apart", [](TestTable& t, TVynView&) { t.Set("b", "PRICE", 2.5), t.Set("e", "PRICE", 6); }, {1, 4}},
      {"a row's flags", [](TestTable& t, TVynView&) { t.Row("d")->SetRowFlags(rfHighlight); }, {3, 3}},
      {"an insertion", [](TestTable& t, TVynView&) { t->Insert({"f", 2.5}); }, {2, End}},
      {"a deletion", [](TestTable& t, TVynView&) { t->Delete({"d"}); }, {3, End}},
      {"a rebuild", [](TestTable&, TVynView& view) { view.SetFilter("PRICE > 1"); }, {0, End}},
  };
  for (const auto& [change, make, rows] : cases) {
    SCOPED_TRACE(change);
    TestTable prices{"CODE key, PRICE", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}}};
    TVynView* view = prices.View("PRICE");
    std::vector<std::pair<int, int>> told;
    TVynViewHandler link(view, [&](TVynView*, const TVynEvent& event) {
      if (event.Reason == evStatusChange) told.emplace_back(event.FirstChanged, event.LastChanged);
    });
    {
      const TVynLoadScope frozen(*prices);
      make(prices, *view);
    }
    {
      const TVynLoadScope idle(*prices);
    }
    EXPECT_THAT(told, ElementsAre(rows));
  }
}

TEST_F(View, IsOffDuringABulkLoadAndRebuiltAfterTheOutermostOne) {
  TVynView* view = prices.View("PRICE");
  EventLog events(view);
  {
    const TVynLoadScope load(*prices, vtsMassive);
    {
      const TVynLoadScope nested(*prices);
    }
    prices->Insert({"d", 0});
    EXPECT_FALSE(view->Actual());
    EXPECT_EQ(view->Records().Count(), 0);
  }
  EXPECT_THAT(events, ElementsAre(StatusChanged(), StatusChanged()));
  EXPECT_THAT(ValuesOf(view, "CODE"), ElementsAre("d", "a", "b", "c"));
}

TEST_F(View, RebuildsForANewDefinitionAndRecoversFromABadOne) {
  TVynView* view = prices.View("PRICE", "PRICE < 3");
  view->SetOrderBy("price DESC , Code");
  EXPECT_EQ(view->OrderBy(), "price desc,Code");
  EXPECT_EQ(view->GetSortMode(prices.Column("PRICE")), -1);
  EXPECT_EQ(view->GetSortMode(prices.Column("CODE")), 2);
  EXPECT_THAT(ValuesOf(view, "CODE"), ElementsAre("b", "a"));

  EXPECT_EQ(VynErrorOf([&] { view->SetOrderBy("PRICE,,CODE"); }), "Item named \"T.\" not found");
  prices->Delete({"a"});
  view->SetOrderBy("PRICE");
  view->SetFilter("6 / (PRICE - 2) > 0");
  EXPECT_THAT(ValuesOf(view, "CODE"), ElementsAre("c"));
}

TEST_F(View, OfTheTableItselfCannotBeRedefined) {
  EXPECT_EQ(VynErrorOf([&] { prices->SetPrimaryKey("PRICE"); }), "Cannot change options for primary table view");
  TVynAccept filter;
  filter.SetTable(prices.get());
  filter.SetEnabled(true);
  EXPECT_EQ(VynErrorOf([&] { prices->GetDefaultView()->SetFilter("PRICE > 1"); }),
            "Cannot change options for default table view");
}

TEST_F(View, AppliesTheTablesFiltersUnlessItIsThePrimaryView) {
  TVynView* early = prices.View("CODE desc");
  int hidden = 1;
  TVynAccept filter([&](TVynView*, TVynRecord* row, bool& accept) { accept = row->GetDataN("PRICE") != hidden; });
  filter.SetTable(prices.get());
  filter.SetEnabled(true);
  EXPECT_EQ(prices->GetDefaultView(false), nullptr);
  EXPECT_EQ(prices->GetDefaultView()->Name(), "DV_T");

  hidden = 2;
  prices->RebuildViews(true);
  EXPECT_THAT(ValuesOf(early, "CODE"), ElementsAre("c", "a"));
  EXPECT_THAT(ValuesOf(prices->PrimaryView(), "CODE"), ElementsAre("a", "b", "c"));
  // A change is tested as well: a view ordered by its own column, which no filter of its own reads, hides the row.
  TVynView* byPrice = prices.View("PRICE");
  prices.Set("c", "PRICE", 2);
  EXPECT_THAT(ValuesOf(byPrice, "CODE"), ElementsAre("a"));
  EXPECT_THAT(ValuesOf(prices->PrimaryView(), "CODE"), ElementsAre("a", "b", "c"));
  prices.Set("c", "PRICE", 3);

  filter.SetEnabled(false);
  EXPECT_EQ(prices->GetDefaultView(false), prices->PrimaryView());
  EXPECT_EQ(early->Records().Count(), 3);
}

TEST(FilteredView, TestsARecordAgainWhenItsAnswerMayHaveChangedWithoutItsColumns) {
  TManualClock clock(100.0);
  TestTable orders("CODE key, PRICE, EXPIRES datetime, NOTE",
                   {{"a", 1, Variant::Date(100.5), "x"}, {"b", 2, Variant::Date(101.5), "x"}});
  TVynView* byPrice = orders.View("CODE", "PRICE > 1");
  TVynView* unexpired = orders.View("CODE", "EXPIRES > Now");
  QString hidden;
  TVynView* shown = orders.View("CODE");
  shown->SetOnAccept([&](TVynView*, TVynRecord* row, bool& accept) { accept = row->GetDataN("CODE") != hidden; });

  clock.SetNow(101.0);
  hidden = "b";
  orders.Set("a", "NOTE", "y");
  orders.Set("b", "NOTE", "y");
  orders.Set("a", "PRICE", 3);

  EXPECT_THAT(ValuesOf(byPrice, "CODE"), ElementsAre("a", "b"));
  EXPECT_THAT(ValuesOf(unexpired, "CODE"), ElementsAre("b"));
  EXPECT_THAT(ValuesOf(shown, "CODE"), ElementsAre("a"));
}

TEST(FilteredView, FollowsTheChangesOfTheCharsThatItReads) {
  TestTable orders("NO key, SIDE char 2, QTY", {{1, "B", 5}, {2, "S", 6}, {3, "BB", 4}});
  TVynView* buys = orders.View("QTY", "SIDE = 'B'");

  orders.Set(2, "SIDE", "B");
  orders.Set(1, "QTY", 7);
  orders.Set(3, "SIDE", "B");
  orders.Set(1, "SIDE", "S");

  EXPECT_THAT(ValuesOf(buys, "NO"), ElementsAre(3, 2));
}

TEST(ViewSearch, FindsTheFirstOrLastEqualRowInOrOutOfTheViewsOrder) {
  TestTable deals("NO key, CODE, QTY", {{1, "USD", 5}, {2, "EUR", 5}, {3, "USD", 7}, {4, "usa", 1}, {5, Null, 5}});
  TVynView* view = deals.View("CODE, QTY");
  const auto no = [&](int row) { return row < 0 ? -1 : view->Records()[row]->GetDataN("NO").ToInt(); };

  EXPECT_EQ(no(view->Find({"USD"})), 1);
  EXPECT_EQ(no(view->Find({"USD"}, loLastRow)), 3);
  EXPECT_EQ(no(view->Find({"USD", "7", "spare"})), 3);
  EXPECT_EQ(no(view->Find({Null})), 5);
  EXPECT_EQ(no(view->Find({"US"})), -1);
  EXPECT_EQ(no(view->Find({"US"}, loPartial)), 1);
  EXPECT_EQ(no(view->Find({"Usa"}, loNoCase)), 4);
  EXPECT_EQ(no(view->Find({"EUR"}, "CODE desc")), 2);
  EXPECT_EQ(no(view->Find({7}, "QTY")), 3);
  EXPECT_EQ(no(view->FindRow(deals.Row(3), {deals.Column("CODE")})), 1);

  deals->Locator()->SetValues({Variant(), "USD", 7});
  EXPECT_EQ(no(view->FindRecord(deals->Locator())), 3);
  EXPECT_EQ(no(view->FindRecord(deals.Row(3), loNoKeyRow)), -1);

  const TVynSearchResult nearest = view->Locate(TVynSearchKey(view->Columns(), {"GBP"}), loNearest);
  EXPECT_FALSE(nearest.Found);
  EXPECT_EQ(nearest.Row, 1);
}

TEST(ViewSearch, FindsEveryRowOfARunOfEqualFirstValuesInAnyOrderOfSearches) {
  TestTable securities("BOARD char 4, CODE char 12");
  securities->SetPrimaryKey("BOARD, CODE");
  const auto code = [](int number) { return QString("LOAD_%1").arg(number, 3, 10, QChar(u'0')); };
  for (int number = 0; number < 200; number += 2) securities->Insert({"LOAD", code(number)});
  const auto found = [&](int number) {
    const TVynRecord* row = securities->Records().Find({"LOAD", code(number)});
    return row ? row->AsString("CODE") : QString();
  };

  for (int number = 0; number < 200; ++number) ASSERT_EQ(found(number), number % 2 ? QString() : code(number));
  securities->Insert({"LOAD", code(101)});
  securities->Delete({"LOAD", code(100)});
  for (int number = 198; number >= 0; number -= 2) ASSERT_EQ(found(number), number == 100 ? QString() : code(number));
  for (const int number : {101, 102, 101, 0, 198, 99, 101})
    EXPECT_EQ(found(number), number == 99 ? QString() : code(number));
}

TEST(ViewSearch, KeepsFindingTheRecordsOfALongRunOfEqualFirstValuesAsRowsComeGoAndMove) {
  TestTable orders("NO int key, BOARD char 4");
  for (int no = 1; no <= 100; ++no) orders->Insert({no, "LOAD"});
  TVynView* view = orders.View("BOARD, NO");
  const auto findsEveryRow = [view] {
    for (int row = 0; row < view->Records().Count(); ++row) {
      if (view->IndexOf(view->Records()[row]) != row) return false;
    }
    return true;
  };

  EXPECT_TRUE(findsEveryRow());
  orders->Insert({0, "AAAA"});
  orders->Delete({50});
  EXPECT_TRUE(findsEveryRow()) << "rows came and went before them";
  orders.Set(97, "BOARD", "ZZZZ");
  orders.Set(4, "BOARD", "AAAA");
  EXPECT_TRUE(findsEveryRow()) << "rows moved past them";
  EXPECT_EQ(ValuesOf(view, "NO"), ValuesOf(orders.View("BOARD, NO"), "NO"));
}

TEST(ViewSearch, GivesTheRecordOfALocatorsKeyWhetherItIsOneNumberOrNot) {
  TestTable orders("NO int key, CODE", {{1, "USD"}, {2, "EUR"}, {3, "USD"}});
  TestTable securities("BOARD char 4, CODE char 12", {{"CETS", "USD"}, {"CETS", "EUR"}});
  securities->SetPrimaryKey("BOARD, CODE");
  const auto recordOf = [](const TestTable& table, TVynValueSpan key) {
    table->Locator()->SetValues(key);
    const TVynRecord* record = table->PrimaryView()->RecordOf(table->Locator());
    return record ? record->GetDataN("CODE").ToString() : QString();
  };

  EXPECT_EQ(recordOf(orders, {2}), "EUR");
  EXPECT_EQ(recordOf(orders, {9}), "");
  EXPECT_EQ(recordOf(orders, {Null}), "");
  orders->Delete({2});
  EXPECT_EQ(recordOf(orders, {2}), "");
  orders->Insert({2, "GBP"});
  EXPECT_EQ(recordOf(orders, {2}), "GBP");
  EXPECT_EQ(recordOf(securities, {"CETS", "EUR"}), "EUR");
  EXPECT_EQ(recordOf(securities, {"CETS", "GBP"}), "");
}

TEST(ViewSearch, PassesOverTheKeyRecordWhereverTheLastSearchEnded) {
  TestTable table("CODE char 4 key, PRICE, TWICE int");
  table.Column("TWICE")->SetAttributes({caCalculated, caDontStore, caAllowNull});
  table.Column("TWICE")->SetOnGetValue(
      [](const TVynColumn*, const TVynRecord* row, Variant& value) { value = 2 * row->GetDataN("PRICE").ToInt(); });
  for (const auto& [code, price] : {std::pair{"a", 1}, {"b", 2}, {"c", 3}}) table->Insert({QString(code), price});
  TVynView* view = table.View("TWICE");

  EXPECT_EQ(view->Locate(TVynSearchKey(view->Columns(), {5}), loNearest).Row, 2);
  // Passing over "b" finds the place of its key by searching for "b" itself.
  const TVynSearchResult place = view->Locate(TVynSearchKey(view->Columns(), table.Row("b")), {loNoKeyRow, loNearest});
  EXPECT_FALSE(place.Found);
  EXPECT_EQ(place.Row, 2);
}

TEST(ViewOrder, SortsByAValueWorkedOutAtEachReadReadingItOnceForEachRow) {
  TestTable table("CODE int key, PRICE, TENTH double");
  int reads = 0;
  table.Column("TENTH")->SetAttributes({caCalculated, caDontStore, caAllowNull});
  table.Column("TENTH")->SetOnGetValue([&](const TVynColumn*, const TVynRecord* row, Variant& value) {
    ++reads;
    if (const int price = row->GetDataN("PRICE").ToInt(); price > 0) value = price / 10;
  });
  constexpr int Rows = 1000;
  // Many rows share each value, and some have none.
  for (int code = 0; code < Rows; ++code) table->Insert({code, (code * 7919) % 100 - 10});
  TVynView* view = table.View("CODE");

  reads = 0;
  view->SetOrderBy("TENTH desc, CODE desc");
  EXPECT_EQ(reads, Rows);
  std::vector<std::pair<Variant, Variant>> sorted;
  for (const TVynRecord* row : view->Records()) sorted.emplace_back(row->GetDataN("TENTH"), row->GetDataN("CODE"));
  EXPECT_TRUE(std::ranges::is_sorted(sorted, [](const auto& a, const auto& b) {
    if (a.first.IsNull() != b.first.IsNull()) return b.first.IsNull();
    return a.first.IsNull() || a.first == b.first ? a.second.ToInt() > b.second.ToInt()
                                                  : a.first.ToDouble() > b.first.ToDouble();
  })) << "by the value, the largest first and none last, then by code";
}

TEST(ViewOrder, PutsDecimalsInOrderHoweverFarApartTheirScales) {
  TestTable amounts("CODE key, AMOUNT fixed",
                    {{"a", TFixed(2, 7)}, {"b", TFixed(1, 27)}, {"c", TFixed(-3, 30)}, {"d", TFixed(1, 0)}});

  EXPECT_THAT(ValuesOf(amounts.View("AMOUNT"), "CODE"), ElementsAre("c", "b", "a", "d"));
  EXPECT_THAT(ValuesOf(amounts.View("AMOUNT desc"), "CODE"), ElementsAre("d", "a", "b", "c"));
}

/// Each price moves in turn to another at an edge: either side of the band of decimals that rank exactly, the ends of
/// the integers, where a rank meets that of null, scales of no and of many places, negatives and null. The views stay
/// in order, hold what their filters pass, as their links learn it from their events, and find each price.
TEST(ViewOrder, KeepsNumbersAtTheEdgesOfTheirRangesInOrderAsTheyChange) {
  constexpr std::int64_t Band = std::int64_t{1} << 61;
  constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
  const struct {
    QString Type;
    TVynDataType DataType;
    std::vector<Variant> Prices;
  } cases[] = {
      // clang-format off
      {"fixed", dtFixed, {
          TFixed(Band - 1, 6), TFixed(Band, 6), TFixed(1 - Band, 6), TFixed(-Band, 6), TFixed(MAX_INT64, 0),
          TFixed(MIN_INT64, 0), TFixed(MIN_INT64, 6), TFixed(Band / 1'000'000, 0), TFixed(-Band / 1'000'000, 0),
          TFixed(1, -12), TFixed(-3, -12), TFixed(0, 6), TFixed(-1, 6), TFixed(-10, 7), TFixed(15, 1),
          TFixed(1'500'000, 6), Null}},
      {"int64", dtInt64, {MIN_INT64, MIN_INT64 + 1, -1, 0, 1, MAX_INT64 - 1, MAX_INT64, Null, 0}},
      {"int", dtInteger, {Int32Min, Int32Min + 1, -1, 0, 1, Int32Max - 1, Int32Max, Null, 0}},
      {"currency", dtCurrency, {Currency{MIN_INT64}, Currency{-1}, Currency{0}, Currency{MAX_INT64}, Null}},
      // clang-format on
  };
  for (const auto& [type, dataType, prices] : cases) {
    SCOPED_TRACE(type.toStdString());
    TestTable table("NO key, PRICE " + type);
    for (int no = 0; no < 8; ++no) table->Insert({no, prices[no % prices.size()]});
    const auto compare = [&](const Variant& a, const Variant& b) {
      if (a.IsNull() || b.IsNull()) return int(a.IsNull()) - int(b.IsNull());  // Nulls last either way.
      return CompareData(dataType, VarToBuffer(dataType, a).Raw(), VarToBuffer(dataType, b).Raw());
    };
    struct Followed {
      TVynView* View;
      int Direction;
      std::function<bool(const Variant&)> Passes;
      std::vector<TVynRecord*> Rows{View->Records().begin(), View->Records().end()};
      TVynViewHandler Link{View, [this](TVynView*, const TVynEvent& event) {
                             if (event.OldRow >= 0) Rows.erase(Rows.begin() + event.OldRow);
                             if (event.NewRow >= 0) Rows.insert(Rows.begin() + event.NewRow, event.Origin);
                           }};
    };
    const auto all = [](const Variant&) { return true; };
    const auto positive = [&](const Variant& price) { return !price.IsNull() && compare(price, 0) > 0; };
    Followed views[] = {{table.View("PRICE"), 1, all},
                        {table.View("PRICE desc"), -1, all},
                        {table.View("PRICE desc", "PRICE > 0"), -1, positive}};

    for (int step = 0; step < 40; ++step) {
      const int no = step % 8;
      const Variant& price = prices[(step * 7 + 3) % prices.size()];
      table.Set(no, "PRICE", price);
      for (const Followed& followed : views) {
        SCOPED_TRACE(testing::Message() << "step " << step << ", " << followed.View->OrderBy().toStdString() << ' '
                                        << followed.View->Filter().toStdString());
        const std::vector<TVynRecord*> rows(followed.View->Records().begin(), followed.View->Records().end());
        ASSERT_EQ(followed.Rows, rows);
        const auto passing = std::ranges::count_if(
            table->Records(), [&](const TVynRecord* record) { return followed.Passes(record->GetDataN("PRICE")); });
        ASSERT_EQ(std::ssize(rows), passing);
        for (std::size_t row = 1; row < rows.size(); ++row) {
          const Variant above = rows[row - 1]->GetDataN("PRICE");
          const Variant below = rows[row]->GetDataN("PRICE");
          const int order =
              above.IsNull() || below.IsNull() ? compare(above, below) : compare(above, below) * followed.Direction;
          ASSERT_TRUE(order < 0 || (order == 0 && rows[row - 1]->RowID() < rows[row]->RowID())) << row;
        }
        if (followed.Passes(price)) {
          const int found = followed.View->Find({price});
          ASSERT_GE(found, 0);
          EXPECT_EQ(compare(rows[found]->GetDataN("PRICE"), price), 0);
        }
      }
    }
  }
}

/// A char column that changes in length only, longer or shorter, moves its row and changes its filter's answer; one
/// written with the same text leaves its row where it is.
TEST(ViewOrder, FollowsACharColumnThatChangesInLengthOnly) {
  TestTable names("NO key, NAME char 6", {{1, "ab"}, {2, "abc"}, {3, "a"}});
  TVynView* byName = names.View("NAME");
  TVynView* exact = names.View("NO", "NAME = 'ab'");
  EventLog events(byName);

  names.Set(1, "NAME", "abcd");
  EXPECT_THAT(ValuesOf(exact, "NO"), IsEmpty());
  names.Set(2, "NAME", "ab");
  names.Set(1, "NAME", "ab");
  names.Set(2, "NAME", "ab");
  names.Set(3, "NAME", "abc");

  EXPECT_THAT(events, ElementsAre(Updated(1, 2), Updated(1, 1), Updated(2, 1), Updated(2, 2), Updated(0, 2)));
  EXPECT_THAT(ValuesOf(byName, "NO"), ElementsAre(1, 2, 3));
  EXPECT_THAT(ValuesOf(exact, "NO"), ElementsAre(1, 2));
}

TEST(ViewColumns, SwitchesOffWhenAnOrderColumnGoesAndFollowsTheColumnsOfItsFilter) {
  TestTable table("A, B, C");
  TVynView* ordered = table.View("B");
  TVynView* filtered = table.View("", "C = 1");
  EventLog events(ordered);

  table->Columns().Delete(1);
  table->Insert({0, 1});

  EXPECT_THAT(events, ElementsAre(FieldsChanged(), StatusChanged()));
  EXPECT_FALSE(ordered->Active());
  EXPECT_EQ(filtered->Records().Count(), 1);
}

TEST(Order, HasACanonicalText) {
  for (auto [text, canonical] : {std::pair{"Price DESC NOCASE , Qty", "Price nocase desc,Qty"},
                                 {"x nolook  desc desc", "x desc nolook"},
                                 {"desc,", "desc"},
                                 {"a,,b", "a,,b"},
                                 {"", ""}}) {
    EXPECT_EQ(NormalizeOrder(text), canonical);
  }
}

TEST(Order, ServesItsBeginningsForwardsOrBackwards) {
  TestTable table("A, B, C text");
  const TVynOrderColumnList order(*table, "A, B desc, C");
  for (auto [wanted, match] : {std::pair{"A nocase, B desc", imDirect},
                               {"A desc, B", imReverse},
                               {"A desc, B desc", imNothing},
                               {"A, B desc, C nocase", imNothing},
                               {"A, B desc, C, A", imNothing},
                               {"B", imNothing}}) {
    EXPECT_EQ(order.Match(TVynOrderColumnList(*table, wanted)), match) << wanted;
  }
}

}  // namespace
}  // namespace salvent
