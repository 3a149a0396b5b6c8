#include <random>

#include <gmock/gmock.h>

#include "store/streams/VynSwapper.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

TEST(Swapper, SwapsTheOldestRecordsInBatches) {
  const TestTable table("ID key, QTY");
  TVynSwapper& swapper = TVynSwapper::Of(*table);
  swapper.SetCachedRecordsBatch(4);
  swapper.SetMaxRecordsInMemory(10);
  for (int id = 1; id <= 15; ++id) {
    table->Insert({id, id});
    EXPECT_EQ(swapper.CachedRecordsCount(), id < 11 ? 0 : id < 15 ? 4 : 8);
  }
  EXPECT_EQ(VynErrorOf([&] { swapper.SetMaxRecordsInMemory(6); }), "MaxRecordsInMemory can not be lowered");

  const qint64 size = swapper.CacheFileSize();
  table.Set(1, "QTY", 100);
  EXPECT_EQ(table.Get(1, "QTY"), 100);
  EXPECT_EQ(swapper.CacheFileSize(), size);
  table->Delete({2});
  EXPECT_EQ(swapper.CachedRecordsCount(), 7);

  const QString file = swapper.CacheFileName();
  EXPECT_TRUE(QFile::exists(file));
  table->Clear();
  EXPECT_FALSE(QFile::exists(file));
}

TEST(Swapper, ChangesNothingThatCanBeRead) {
  for (const QString columns : {"ID key, QTY, NOTE text", "ID key, QTY, NOTE memo"}) {
    const TestTable plain(columns), swapped(columns);
    swapped->SetOptions(vtoStripNulls);
    TVynSwapper::Of(*swapped).SetCachedRecordsBatch(3);
    TVynSwapper::Of(*swapped).SetMaxRecordsInMemory(5);
    const TVynView* expected = plain.View("NOTE,QTY");
    const TVynView* actual = swapped.View("NOTE,QTY");

    std::minstd_rand random(1);
    for (int step = 0; step < 500; ++step) {
      const int id = static_cast<int>(random() % 40);
      const Variant note = random() % 2 ? Variant(QString::number(random() % 9)) : Null;
      for (const TestTable* table : {&plain, &swapped}) {
        if (step % 7 == 0) (*table)->Delete({id});
        TVynRecord* record = (*table)->Upsert({id, step, note});
        record->Edit();
        record->SetDataN("NOTE", "cancelled");
        record->Cancel();
      }
    }
    EXPECT_GT(TVynSwapper::Of(*swapped).CachedRecordsCount(), 30);
    for (const char* column : {"ID", "QTY", "NOTE"}) EXPECT_EQ(ValuesOf(actual, column), ValuesOf(expected, column));
  }
}

}  // namespace
}  // namespace salvent
