#include <gmock/gmock.h>

#include "store/streams/StreamCoding.h"
#include "tests/store/streams/SampleTables.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;

TEST(TableStream, WritesTheStoredFormat) {
  const TestTable table("A small, M memo 300", {{-2, "hi"}});
  table->SetTag(32768);
  EXPECT_EQ(SaveToBytes(*table), QByteArray::fromHex("0210 0201 060154 0400800000 00 020C 0202"
                                                     "0203 060141 0202 0200  0213 06014D 0208 032C01"
                                                     "0201 02FF 00 0300 FEFF 0000000000000000 02000000 6869"));
}

TEST(TableStream, CodesEachTextInItsShortestForm) {
  const std::pair<QString, const char*> cases[] = {
      {"", "1200000000"}, {"Я", "12010000002F04"}, {"aЯ", "140300000061D0AF"}, {QString(256, u'a'), "0C0001000061"}};
  for (const auto& [text, start] : cases) {
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    WriteEncodedText(stream, text);
    EXPECT_TRUE(stream.data().startsWith(QByteArray::fromHex(start))) << start;
    stream.reset();
    EXPECT_EQ(ReadEncodedText(stream), text);
  }
}

TEST(TableStream, RestoresValuesAndFindsMovedMasters) {
  for (const TVynTableOptions options : {TVynTableOptions(), TVynTableOptions(vtoStripNulls)}) {
    const SampleTables saved(options), loaded(options);
    saved.Fill();
    loaded.Firms->Delete({"A"});
    loaded.Firms->Insert({"A", "Alpha"});
    loaded.Deals->Insert({9});

    LoadFromBytes(*loaded.Deals, SaveToBytes(*saved.Deals));

    for (const TVynColumn* column : saved.Deals->Columns()) {
      EXPECT_EQ(ValuesOf(loaded.Deals, column->Name()), ValuesOf(saved.Deals, column->Name())) << column->Index();
    }
    EXPECT_EQ(loaded.Deals->Records()[0]->Decimals(), 4);
    EXPECT_EQ(loaded.Deals->Records().Find({2})->RowFlags(), rfHighlight);
    EXPECT_FALSE(loaded.Deals->Modified());
  }
}

TEST(TableStream, WritesAVirtualKeyWithoutAMasterAsNull) {
  const SampleTables sample({});
  sample.Fill();
  sample.Firms->Delete({"B"});
  LoadFromBytes(*sample.Deals, SaveToBytes(*sample.Deals),
                [](TVynTable*, TVynRecord* row, bool& accept) { accept = row->AsInteger("NO") != 2; });
  EXPECT_THAT(ValuesOf(sample.Deals, "NO"), ElementsAre(1, 3));
  EXPECT_THAT(ValuesOf(sample.Deals, "SELLER"), ElementsAre(Null, Null));
}

TEST(TableStream, RefusesAnotherStructureBeforeTouchingTheTable) {
  const TestTable saved("code", {{1}}), loaded("CODE", {{2}});
  EXPECT_EQ(VynErrorOf([&] { LoadFromBytes(*loaded, SaveToBytes(*saved)); }), "Cannot load data from stream");
  EXPECT_THAT(ValuesOf(loaded.get(), "CODE"), ElementsAre(2));
}

TEST(TableStream, RefusesSizesThatTheLayoutCannotHold) {
  const TestTable table("A text 2");
  table->SetOptions(vtoStripNulls);
  for (const char* entry : {"0208 0100 0200 616200 00", "0207 0100 0300 616263", "0202 0100", "02FF"}) {
    EXPECT_EQ(VynErrorOf([&] {
                LoadFromBytes(*table, QByteArray::fromHex("0210 0200 0201 02FF 00") + QByteArray::fromHex(entry));
              }),
              "Cannot load data from stream")
        << entry;
  }
  LoadFromBytes(*table, QByteArray::fromHex("0210 0200 0201 02FF 02 0207 0100 0200 616200"));
  EXPECT_EQ(table->Records()[0]->RowFlags(), TVynRecordFlags());
}

TEST(TableStream, KeepsTheRecordsBeforeAnErrorAndRewinds) {
  const TestTable saved("ID", {{1}, {2}, {1}, {3}}), loaded("ID key");
  QByteArray bytes = SaveToBytes(*saved, false);
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadOnly);

  EXPECT_THROW(LoadFromStream(*loaded, stream), EVynError);
  EXPECT_EQ(stream.pos(), 0);
  EXPECT_THAT(ValuesOf(loaded->PrimaryView(), "ID"), ElementsAre(1, 2));

  EXPECT_THROW(LoadFromBytes(*loaded, bytes.first(18)), EReadError);
  EXPECT_THAT(ValuesOf(loaded->PrimaryView(), "ID"), ElementsAre(1));
}

}  // namespace
}  // namespace salvent
