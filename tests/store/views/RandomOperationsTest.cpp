#include <list>
#include <random>

#include <gtest/gtest.h>

#include "store/views/VynSpareStorages.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using Records = std::vector<TVynRecord*>;

struct Definition {
  QString Order;
  QString Filter;
  std::function<bool(const TVynRecord*)> Passes = [](const TVynRecord*) { return true; };
};

/// A view, and a plain list that knows of it only through its events.
class Replay {
public:
  Replay(const TestTable& table, Definition definition)
      : fDefinition(std::move(definition)),
        fView(table->Select(fDefinition.Order, fDefinition.Filter, {}, true)),
        fLink(fView.get(), [this](TVynView*, const TVynEvent& event) { Apply(event); }) {}

  TVynView& View() const { return *fView; }

  void Check() const {
    const Records rows(fView->Records().begin(), fView->Records().end());
    ASSERT_EQ(rows, FilterAndSort()) << fView->OrderBy().toStdString();
    ASSERT_EQ(fRows, rows) << fView->OrderBy().toStdString();
    for (int row = 0; row < std::ssize(rows); row += 7) ASSERT_EQ(fView->IndexOf(rows[row]), row);
  }

private:
  void Apply(const TVynEvent& event) {
    if (!event.Origin) return fRows.assign(fView->Records().begin(), fView->Records().end());
    if (event.OldRow >= 0) {
      ASSERT_EQ(fRows.at(event.OldRow), event.Origin);
      fRows.erase(fRows.begin() + event.OldRow);
    }
    if (event.NewRow >= 0) fRows.insert(fRows.begin() + event.NewRow, event.Origin);
  }

  Records FilterAndSort() const {
    Records rows;
    std::ranges::copy_if(fView->Table()->Records(), std::back_inserter(rows), fDefinition.Passes);
    std::ranges::sort(rows, [&](const TVynRecord* a, const TVynRecord* b) {
      const int order = a->Compare(&fView->Columns(), -1, b);
      return order != 0 ? order < 0 : a->RowID() < b->RowID();
    });
    return rows;
  }

  Definition fDefinition;
  TVynViewPtr fView;
  TVynViewHandler fLink;
  Records fRows;
};

class RandomOperations : public testing::Test {
protected:
  int Random(int bound) { return static_cast<int>(fRandom() % bound); }

  /// Few distinct values, decimals of several scales, texts with long common beginnings, and nulls.
  std::vector<Variant> RandomRow() {
    const auto orNull = [&](Variant value) { return Random(8) == 0 ? Null : value; };
    const QStringList names = {"", "usd", "USD", "Eur", "рубль", "currency pair 1", "Currency pair 2"};
    const int scale = Random(3);
    return {Random(600), orNull(Random(3)), orNull(TFixed((Random(40) - 20) * Factor(scale), scale + 1)),
            orNull(names[Random(7)]), orNull((Random(9) - 4) * 0.5)};
  }

  void ChangeOneRecord() {
    const auto values = RandomRow();
    TVynRecord* record = table->Records().IsEmpty() ? nullptr : table->Records()[Random(table->Records().Count())];
    const int choice = record ? Random(10) : 0;
    if (choice < 4) {
      table->Upsert(values);
    } else if (choice < 6) {
      record->Delete();
    } else {
      const int column = Random(5);
      const bool duplicate = column == 0 && record->GetDataI(0) != values[0] && table->Records().Find(values);
      ASSERT_EQ(VynErrorOf([&] { record->Modify([&] { record->SetDataI(column, values[column]); }); }).isEmpty(),
                !duplicate);
    }
  }

  void LoadInBulk() {
    const TVynLoadScope load(*table, vtsMassive);
    table->Clear();
    for (int id = Random(5); id < 600; id += 1 + Random(3)) {
      auto values = RandomRow();
      values[0] = id;
      table->Insert(values);
    }
  }

  void Run(int steps) {
    const auto isBuy = [](const TVynRecord* record) { return record->GetDataN("SIDE") == 1; };
    std::list<Replay> views;
    for (const Definition& definition : std::vector<Definition>{{""},
                                                                {"", "SIDE = 1", isBuy},
                                                                {"ID desc"},
                                                                {"PRICE"},
                                                                {"NAME nocase, PRICE desc"},
                                                                {"RATE desc, NAME", "SIDE = 1", isBuy}}) {
      views.emplace_back(table, definition);
    }

    for (int step = 0; step < steps && !HasFailure(); ++step) {
      if (step % 1500 == 700) {
        LoadInBulk();
      } else if (step % 200 == 100) {
        const TVynLoadScope frozen(*table);
        for (int i = 0; i < 20; ++i) ChangeOneRecord();
      } else if (step % 200 == 50) {
        views.back().View().SetOrderBy(QStringList{"", "ID", "NAME desc", "SIDE, RATE"}[Random(4)]);
      } else {
        ChangeOneRecord();
      }
      if (step % 100 == 0) std::ranges::for_each(views, &Replay::Check);
    }
  }

  TestTable table{"ID key, SIDE, PRICE fixed, NAME memo, RATE double"};

private:
  std::minstd_rand fRandom;
};

TEST_F(RandomOperations, LeaveEveryViewAndItsReplayedEventsEqualToAFreshFilterAndSort) {
  table->SetOptions(vtoStripNulls);
  Run(4000);
}

template <class Storage>
struct Factory : IVynStorageFactory {
  std::unique_ptr<TVynViewStorage> CreateStorage(const TVynTable&) override { return std::make_unique<Storage>(); }
};

TEST_F(RandomOperations, DoSoInEveryOtherKindOfStorage) {
  const std::shared_ptr<IVynStorageFactory> factories[] = {std::make_shared<Factory<TVynViewStorageList>>(),
                                                           std::make_shared<Factory<TVynViewStorageTree>>(),
                                                           std::make_shared<Factory<TVynViewStorageLite>>()};
  for (const auto& factory : factories) {
    table->Clear();
    table->SetStorageFactory(factory);
    Run(1000);
  }
}

TEST(LargeView, KeepsEqualsByRowIdWhileRowsMoveWithinAndAcrossBlocks) {
  // Many rows to a price; decimals of eight places, of which those between two millionths share their rank; the least
  // and greatest prices, which put a row at either end; and nulls.
  const std::vector<Variant> prices = {TFixed(-5, 0),  TFixed(1, 8), TFixed(2, 8), TFixed(1, 6), TFixed(15, 1),
                                       TFixed(150, 2), TFixed(7, 0), TFixed(9, 0), Null};
  TestTable table("ID key, SIDE, PRICE fixed, QUANTITY int64");
  std::minstd_rand random;
  const auto pick = [&](int bound) { return static_cast<int>(random() % bound); };
  const auto price = [&] { return prices[pick(std::ssize(prices))]; };
  const auto isBuy = [](const TVynRecord* record) { return record->GetDataN("SIDE") == 1; };
  std::list<Replay> views;
  for (const Definition& definition : std::vector<Definition>{
           {"PRICE"}, {"PRICE desc", "SIDE = 1", isBuy}, {"QUANTITY"}, {"QUANTITY desc, PRICE", "SIDE = 1", isBuy}}) {
    views.emplace_back(table, definition);
  }
  for (int id = 0; id < 3000; ++id) table->Insert({id, pick(2), price(), pick(500)});
  for (int step = 0; step < 3000 && !testing::Test::HasFailure(); ++step) {
    TVynRecord* record = table->Records()[pick(table->Records().Count())];
    record->Modify([&] {
      if (step % 3 != 0) record->SetDataN("PRICE", price());
      // A small change of quantity mostly keeps the row in its block.
      record->SetDataN("QUANTITY", step % 2 == 0 ? Variant(pick(500)) : record->GetDataN("QUANTITY").ToInt() + 1);
      if (step % 7 == 0) record->SetDataN("SIDE", pick(2));
    });
    if (step % 100 == 0) std::ranges::for_each(views, &Replay::Check);
  }
}

/// A view keeps its records' places in pages of 4096; the places freed as records go are taken again by those that
/// come.
TEST(LargeView, KeepsEachRowsRecordWhileRecordsComeAndGoOverSeveralPagesOfPlaces) {
  TestTable table("ID key, SIDE, PRICE int64");
  std::minstd_rand random;
  const auto pick = [&](int bound) { return static_cast<int>(random() % bound); };
  const auto isBuy = [](const TVynRecord* record) { return record->GetDataN("SIDE") == 1; };
  std::list<Replay> views;
  for (const Definition& definition : std::vector<Definition>{{"PRICE"}, {"PRICE desc", "SIDE = 1", isBuy}, {"ID"}}) {
    views.emplace_back(table, definition);
  }
  int nextID = 0;
  const auto insert = [&](int count) {
    for (int i = 0; i < count; ++i) table->Insert({nextID++, pick(2), pick(1000)});
  };
  const auto randomRecord = [&] { return table->Records()[pick(table->Records().Count())]; };
  const auto erase = [&](int count) {
    for (int i = 0; i < count; ++i) randomRecord()->Delete();
  };
  const auto change = [&](int count) {
    for (int i = 0; i < count; ++i) {
      TVynRecord* record = randomRecord();
      record->Modify([&] {
        record->SetDataN("PRICE", pick(1000));
        if (i % 3 == 0) record->SetDataN("SIDE", pick(2));
      });
    }
  };
  const struct {
    const char* Name;
    std::function<void()> Step;
  } steps[] = {
      {"filled over three pages", [&] { insert(10'000); }},
      {"a third deleted, at random through the pages", [&] { erase(3'333); }},
      {"as many inserted in the freed places", [&] { insert(3'333); }},
      {"records moved, and taken out of and back into the filtered view", [&] { change(3'000); }},
      {"one deleted and one inserted, in turn",
       [&] {
         for (int i = 0; i < 2'000; ++i) {
           erase(1);
           insert(1);
         }
       }},
      {"sorted by another order", [&] { views.front().View().SetOrderBy("SIDE, PRICE desc"); }},
      {"and by the first again, then moved",
       [&] {
         views.front().View().SetOrderBy("PRICE");
         change(1'000);
       }},
      {"emptied and filled again, with row ids from the start",
       [&] {
         table->Clear();
         insert(9'000);
       }},
      {"mostly emptied, filled again and moved",
       [&] {
         erase(8'000);
         insert(5'000);
         change(1'000);
       }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Step();
    for (const Replay& view : views) view.Check();
    for (int row = 0; row < table->Records().Count(); row += 97) {
      const TVynRecord* record = table->Records()[row];
      ASSERT_EQ(table->PrimaryView()->RecordOf({record->GetDataN("ID")}), record);
    }
    if (testing::Test::HasFailure()) return;
  }
}

/// In a view too large for the processor's cache the blocks of a record's move are found ahead of the move and kept for
/// it; a record that left the view and came back moves as before while other rows have gone between.
TEST(LargeView, FindsTheBlocksOfAMoveAgainAfterOtherRowsHaveGone) {
  TestTable table("ID key, SIDE, PRICE int64");
  TVynView& buys = *table.View("PRICE", "SIDE = 1");
  constexpr int Count = 460'000;
  for (int id = 0; id < Count; ++id) table->Insert({id, 1, id});
  table.Set(10, "PRICE", 300'000);
  table.Set(10, "SIDE", 0);
  table.Set(10, "PRICE", 10);
  for (int id = 200'000; id < 220'000; ++id) table->Delete({id});
  table.Set(10, "SIDE", 1);
  table.Set(10, "PRICE", 300'000);
  const int row = buys.IndexOf(table.Row(10));
  ASSERT_GT(row, 0);
  EXPECT_EQ(buys.Records()[row - 1], table.Row(299'999));
  EXPECT_EQ(buys.Records()[row + 1], table.Row(300'000));
}

TEST(LargeView, IsSortedOnSeveralThreads) {
  TestTable table("ID, PRICE");
  for (int id = 0; id < 20'000; ++id) table->Insert({id, id * 7919 % 1000});

  Replay replay(table, {"ID"});
  replay.View().SetOrderBy("PRICE");
  replay.Check();
}

}  // namespace
}  // namespace salvent
