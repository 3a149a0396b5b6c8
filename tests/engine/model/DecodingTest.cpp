#include <limits>

#include <gmock/gmock.h>

#include "engine/decoding/TableReply.h"
#include "platform/CommandLine.h"
#include "platform/Streams.h"
#include "tests/engine/support/TestInterface.h"
#include "tests/platform/support/Values.h"
#include "tests/settings/support/ScopedSettings.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

QString Modify(const QString& table) {
  return "<ModifyTables>" + table + "</ModifyTables>";
}

TEST(RowDecoding, ReadsEachType) {
  const struct {
    const char* field;
    const char* attributes;
    const char* text;
    Variant expected;
  } cases[] = {
      {"char 4", "", "ab\t ", "ab"},
      {"char 4", "DontTrim='True'", "ab\t ", "ab\t"},
      {"char 1", "", " ", " "},
      {"char 4", "", "    ", Null},
      {"int 4", "", "-042", -42},
      {"int 4", "", "12a4", 0},
      {"int 4", "", " +42", 42},
      {"int 4", "ZeroNull='True'", "-000", Null},
      {"int 12", "", "123456789012", 123456789012},
      {"int 16", "", "0000000012345678", std::int64_t{12345678}},
      {"int 16", "", "00000000123:5678", std::int64_t{0}},
      {"int 16", "", "00000000123/5678", std::int64_t{0}},
      {"int 17", "", "-0000000012345678", std::int64_t{-12345678}},
      {"int 18", "", "999999999999999999", std::int64_t{999'999'999'999'999'999}},
      {"int 19", "", "9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"int 19", "", "9223372036854775808", std::int64_t{0}},
      {"int 10", "Type='Cardinal'", "4294967295", 4294967295},
      {"fixed 8.2", "", "00012345", TFixed(12345, 2)},
      {"fixed 8.2", "", "  -12345", TFixed(-12345, 2)},
      {"fixed 12.6", "", "-00001234567", TFixed(-1234567, 6)},
      {"point 8", "", "001.2300", TFixed(123, 2)},
      {"point 8", "", "letters ", Null},
      {"date 8", "", "20240229", Variant::Date(EncodeDate(2024, 2, 29))},
      {"date 8", "", "20230229", Null},
      {"date 8", "", "00000101", Null},
      {"date 8", "", "202402:9", Null},
      {"time 6", "", "120000", Variant::Date(0.5)},
      {"time 6", "", "240000", Variant::Date(0)},
      {"time 6", "", "1200:0", Variant::Date(0)},
      {"bits 4", "", "1010", 5},
      {"char 1", "Type='Boolean'", "Y", true},
  };
  for (const auto& [field, attributes, text, expected] : cases) {
    TestInterface iface(TestStructure().Table("T", QString("A ") + field),
                        Modify(Format("<Table Name='T'><Field Name='A' %s/></Table>", attributes)));
    iface.Receive("T", {text});
    EXPECT_THAT(ValuesOf(iface.Table("T"), "A"), ElementsAre(expected)) << field << " " << text;
  }
}

TEST(RowDecoding, UpdatesTheRowWithTheKeyAndOnlyTheFieldsListed) {
  TestInterface iface(TestStructure().Table("T", "NO int 2 key, NOTE char 3 sharp, QTY int 2"));
  iface.Receive("T", {"01|abc|10", "02|#|20", "03|def|30"});
  iface.Receive("T", {{"01|11", {0, 2}}, {"03|#", {0, 1}}, ""});

  EXPECT_THAT(ValuesOf(iface.Table("T"), "NOTE"), ElementsAre("abc", Null, Null));
  EXPECT_THAT(ValuesOf(iface.Table("T"), "QTY"), ElementsAre(11, 20, 30));
}

TEST(RowDecoding, ReadsRowsOfEveryFieldAndRowsOfSomeInAnyMix) {
  TestInterface iface(TestStructure().Table("T", "NO int 2 key, CODE char 3, QTY int 2"));
  iface.Receive("T", {"01|abc|10", {"01|11", {0, 2}}, "02|def|20", {"02|xyz", {0, 1}}, "03|ghi|30", {"03|", {0}}});

  EXPECT_THAT(ValuesOf(iface.Table("T"), "CODE"), ElementsAre("abc", "xyz", "ghi"));
  EXPECT_THAT(ValuesOf(iface.Table("T"), "QTY"), ElementsAre(11, 20, 30));
}

TEST(RowDecoding, FindsTheRecordOfEachKeyWhateverTheRowsAroundIt) {
  TestInterface iface(TestStructure().Table("T", "NO int 2 key, A int 2"));
  iface.Receive("T", {"02|20", "01|10", "01|11", "02|21", {"01|12", {0, 1}}, "03|30", "02|22"});
  iface.Receive("T", {"03|31", "04|40"});

  EXPECT_THAT(ValuesOf(iface.Table("T"), "NO"), ElementsAre(2, 1, 3, 4));
  EXPECT_THAT(ValuesOf(iface.Table("T"), "A"), ElementsAre(22, 12, 31, 40));
}

TEST(RowDecoding, ScalesPricesByTheSecurityEvenWhenAnUpdateLeavesItOut) {
  TestInterface iface(
      TestStructure().Table("T", "NO int 1 key, SECBOARD char 4, SECCODE char 12 code, LAST float 4, QTY point 4"),
      Modify("<Table Name='T'><Field Name='QTY' Qty='True'/><Add Name='DELTA' Type='Price' Expression='Change( LAST "
             ")'/></Table>"));
  iface.Securities.Add(TKelmaSecurity::Of("B", "CENTS"), {.Decimals = 2, .LotDivider = 10});
  iface.Securities.Add(TKelmaSecurity::Of("B", "WILD"), {.Decimals = 16});
  iface.Receive("T", {"1|B   |CENTS       |0150|1000", "2|B   |WILD        |0150|1000"});
  iface.Receive("T", {{"1|0200", {0, 3}}});

  EXPECT_THAT(ValuesOf(iface.Table("T"), "LAST"), ElementsAre(2.0, 150.0));
  EXPECT_THAT(ValuesOf(iface.Table("T"), "DELTA"), ElementsAre(0.5, Null));
  EXPECT_THAT(ValuesOf(iface.Table("T"), "QTY"), ElementsAre(100, 1000));
  EXPECT_EQ(iface.Table("T")->Records().First()->Format("LAST"), "2.00");
}

TEST(RowDecoding, LetsTheUniqueSecurityFieldReplaceBoardAndCode) {
  TestInterface iface(TestStructure().Table("T", "SECBOARD char 2, SECCODE char 2 code, UNIQ char 5"),
                      Modify("<Table Name='T'><Field Name='UNIQ' Visible='secuniq'/></Table>"));
  iface.Receive("T", {"b1|c1|     ", "b2|c2|YB3C3"});
  EXPECT_THAT(ValuesOf(iface.Table("T"), "SECCODE"), ElementsAre("c1", "C3"));
}

TEST(RowDecoding, KeepsTheRowsOfDifferentRequestsApart) {
  TestInterface iface(TestStructure().Table("T", "NO int 1 key"),
                      Modify("<Table Name='T'><Add Name='R' Type='IntPtr' RequestId='True'/></Table>"));
  for (std::int64_t tag : {7, 8, 7}) iface.Receive("T", {"1"}, {.Tag = tag});
  EXPECT_THAT(ValuesOf(iface.Table("T"), "R"), ElementsAre(7, 8));
}

TEST(RowDecoding, LeavesAClearOnUpdateTableWithTheLastReply) {
  TestInterface iface(TestStructure().Table("T", "A int 1", TestStructure::ClearOnUpdate));
  iface.Receive("T", {"1", "2"});
  iface.Receive("T", {"3"});
  EXPECT_THAT(ValuesOf(iface.Table("T"), "A"), ElementsAre(3));
  iface.Receive("T", {});
  EXPECT_THAT(ValuesOf(iface.Table("T"), "A"), IsEmpty());
}

TEST(RowDecoding, RefusesAMalformedReplyAndGoesOnWithTheNext) {
  TestInterface iface(TestStructure().Table("T", "NO int 1 key, A int 2"));
  const QByteArray good = TableReply({"1|10"});
  const QByteArray twice = TableReply({"1|10", "1|10"});
  QByteArrayList replies{TableReply({"1|1"}), TableReply({{"1|99", {0, 2}}}),
                         WireInt(0) + WireInt(1) + '\0' + WireInt(-5)};
  for (int length = 0; length < good.size(); ++length) replies << good.left(length);
  for (int length = good.size(); length < twice.size(); ++length) replies << twice.left(length);
  iface.Parse("T", good);

  for (const QByteArray& reply : replies) EXPECT_THROW(iface.Parse("T", reply), EQELError);
  EXPECT_THAT(ValuesOf(iface.Table("T"), "A"), ElementsAre(10));

  const QByteArray two = good + TableReply({"1|20"});
  QByteArrayView rest = two;
  SkipTableData(rest);
  iface->Tables[0]->ParseData(rest);
  EXPECT_TRUE(rest.isEmpty());
  EXPECT_THAT(ValuesOf(iface.Table("T"), "A"), ElementsAre(20));
}

TEST(Observers, HearEachRowBeforeAndAfterAndMayLeaveMeanwhile) {
  TestInterface iface(TestStructure().Table("T", "NO int 1 key, A int 1"),
                      Modify("<Table Name='T'><Field Name='A' ChangeIndex='4'/></Table>"));
  TKelmaMessage& table = *iface->Tables[0];
  QStringList heard;
  std::shared_ptr<IMessageObserver> once;
  once = std::make_shared<TMessageObserver>([&](auto...) { table.RemoveObserver(once); }, true);
  table.AppendObserver(once);
  table.AppendObserver(std::make_shared<TMessageObserver>(
      [&](TKelmaMessage*, TVynRecord*, TUpdateReason reason, TUpdateMoment moment, std::uint32_t changed) {
        heard << Format("%s %s %d", reason == urInsert ? "insert" : "update", moment == umBefore ? "before" : "after",
                        changed);
      },
      false));
  EXPECT_TRUE(table.ObserversRequireRefresh(1));

  iface.Receive("T", {"1|1", {"1", {0}}});
  EXPECT_THAT(heard, ElementsAre("insert before 4", "insert after 4", "update before 0", "update after 0"));
  EXPECT_FALSE(table.ObserversRequireRefresh(1));
}

TEST(Observers, ThatFailLeaveTheRowAsItWas) {
  TestInterface iface(TestStructure().Table("T", "NO int 1 key, A int 1"));
  iface.Receive("T", {"1|1"});
  iface->Tables[0]->AppendObserver(std::make_shared<TMessageObserver>([](auto...) { throw Exception("No"); }, false));

  EXPECT_THROW(iface.Receive("T", {"1|2"}), Exception);
  EXPECT_EQ(iface.Table("T")->Records().First()->RowState(), rsRegular);
  EXPECT_THAT(ValuesOf(iface.Table("T"), "A"), ElementsAre(1));
}

TEST(OrderBookRows, AreReplacedForOneSecurityAtATime) {
  TestInterface iface(TestStructure().Table("BOOK", "SECBOARD char 4, SECCODE char 12 code, PRICE float 3",
                                            TestStructure::OrderBook, "SECBOARD char 4, SECCODE char 12 code"));
  iface.Securities.Add(TKelmaSecurity::Of("B", "X"), {.Decimals = 1});
  const TRowSource x{1, "B   X"}, y{2, "B   Y"};
  iface.Receive("BOOK", {"B   |X           |010"}, x);
  iface.Receive("BOOK", {"B   |Y           |050"}, y);
  iface.Receive("BOOK", {"B   |X           |020", {"030", {2}}}, x);
  EXPECT_THAT(ValuesOf(iface.Table("BOOK"), "SECCODE"), ElementsAre("Y", "X", "X"));
  EXPECT_THAT(ValuesOf(iface.Table("BOOK"), "PRICE"), ElementsAre(50, 2, 3));

  iface.Receive("BOOK", {}, y);
  iface.Receive("BOOK", {{"B   |X           ", {0, 1}}}, x);
  EXPECT_THAT(ValuesOf(iface.Table("BOOK"), "PRICE"), ElementsAre(50));
}

TEST(RowLimits, DropUntradedOrdersFirstAndThenNewOnes) {
  TestInterface iface(TestStructure().Table("ORDERS", "NO int 1 key, STATUS char 1, QUANTITY int 1, BALANCE int 1"));
  TKelmaMessage& orders = *iface->OrdersTable;
  orders.Limits = {.MaxRecords = 1, .MaxRecordsIncrement = 1, .MaxRecordsLimit = 2};
  int notices = 0;
  iface->OnTableOverflow = [&](TKelmaMessage*) { ++notices; };

  iface.Receive("ORDERS", {"1|W|5|3", "2|W|5|5", "3|O|5|5", "4|O|5|5"});
  EXPECT_THAT(ValuesOf(orders.VynTable, "NO"), ElementsAre(1, 3, 4));
  EXPECT_FALSE(orders.Flags.Has(kmfOverflow));

  iface.Receive("ORDERS", {"5|O|5|5", "6|O|5|5", "4|M|5|0"});
  EXPECT_THAT(ValuesOf(orders.VynTable, "STATUS"), ElementsAre("W", "O", "M"));
  EXPECT_TRUE(orders.Flags.Has(kmfOverflow));
  EXPECT_EQ(notices, 2);
}

TEST(RowLimits, LogThePurgedOrdersOnRequest) {
  const ScopedSettings settings("TRADER");
  SetCommandLine({"-logreused", "-maxorders", "1"});
  const auto restore = qScopeGuard([] { SetCommandLine({}); });
  TestInterface iface(TestStructure().Table("ORDERS", "STATUS char 1, QUANTITY int 1, BALANCE int 1"));
  iface->OrdersTable->Limits.MaxRecords = iface->OrdersTable->Limits.MaxRecordsIncrement = 1;

  iface.Receive("ORDERS", {"W|1|1", "W|2|2", "O|3|3", "O|4|4"});
  const QString folder = Settings().UserPath(Settings().GetAppDataFolder(upfLocal), "TRADER");
  EXPECT_EQ(DecodeText(ReadFile(folder + "PurgedOrders.csv")), "status,quantity,balance\nW,1,1\nW,2,2\n");
}

}  // namespace
}  // namespace salvent
