#include <gmock/gmock.h>

#include "tests/engine/support/TestInterface.h"
#include "tests/platform/support/Values.h"

namespace salvent {
namespace {

using testing::HasSubstr;

TestStructure Sample() {
  return TestStructure()
      .Enum("TYesNo", 1, {"Y", "Yes, it is", "Yes", " ", "Unknown", ""})
      .Table("ext_orders",
             "NO int 12 key, SECBOARD char 4, SECCODE char 12 code, MARKETCODE char 4, DONE char 1 enum=TYesNo",
             TestStructure::Updateable, "BOARDID char 4")
      .Transaction("ORDER", "QUANTITY int 11, PRICE float 9, CLIENTCODE char 12 default=own");
}

TEST(Structure, GivesTheTablesTheirFieldsAndRoles) {
  TestHost host("TEST");
  host->LoadFromBuf(Sample().Bytes(), 3);

  const TKelmaMessage& orders = *host->OrdersTable;
  EXPECT_EQ(orders.Output.Length, 33);
  EXPECT_EQ(orders.Output.SecCode->Offset, 16);
  EXPECT_EQ(orders.Output.SecsRefFields(), "SECBOARD,SECCODE");
  EXPECT_EQ(orders.MaxPreparseFieldIndex, 3);
  EXPECT_EQ(orders.Input.SecBoard->Name, "BOARDID");
  EXPECT_TRUE(orders.Flags.HasAll({kmfTable, kmfUpdateable, kmfSecSensitive}));
  EXPECT_TRUE(host->Options == (FlagSet<TKelmaMarketOption>{kmoClientCode, kmoBigQuantity}));
  EXPECT_EQ(host->Transactions[0]->Input.Find("clientcode")->DefaultValue, "own");

  const TKelmaEnumType& type = *orders.Output.Find("DONE")->Enumeration;
  EXPECT_EQ(type.VynName(), "ENUM_YESNO");
  EXPECT_EQ(type.Find("Y")->Caption, "Yes");
  EXPECT_EQ(type.Find("Y")->Description, "Yes, it is");
  EXPECT_EQ(type.Find("")->Caption, "Unknown");
}

TEST(Structure, ReadsVersionOne) {
  const QString twoTexts = QString("Price") + QChar() + "Of a lot";
  const QByteArray reply = WireString("OLD") + WireString("Old") +  //
                           WireInt(1) + WireString("TSide") + WireString("") + WireInt(2) + WireInt(0) + WireInt(1) +
                           WireString("B =Buy") +                                                     //
                           WireInt(1) + WireString("T") + WireString("") + WireInt(0) + WireInt(0) +  //
                           WireInt(1) + WireString("PRICE") + WireString(twoTexts) + WireInt(9) + WireInt(2) +
                           WireInt(0x30) + WireString("") +  //
                           WireInt(0);
  TestHost host("TEST");
  host->LoadFromBuf(reply, 1);

  const TKelmaField& price = *host->Tables[0]->Output[0];
  EXPECT_EQ(price.Caption, "Price");
  EXPECT_EQ(price.Description, "Of a lot");
  EXPECT_EQ(price.Decimals, 4);
  EXPECT_EQ(host->Types[0]->Find("B")->Description, "Buy");
}

TEST(Structure, IsRefusedWhenCutShortOrInconsistent) {
  const auto errorOf = [](const QByteArray& reply) {
    return ErrorOf([&] { TestHost("TEST")->LoadFromBuf(reply, 3); });
  };
  const QByteArray whole = Sample().Bytes();
  for (int length = 0; length < whole.size(); ++length)
    EXPECT_THAT(errorOf(whole.left(length)), HasSubstr("EQELError")) << length;

  EXPECT_THAT(errorOf(TestStructure().Table("T", "A char -1").Bytes()), HasSubstr("Malformed"));
  EXPECT_THAT(errorOf(TestStructure().Table("T", "A char 1 enum=TNone").Bytes()),
              HasSubstr("enum \"TNone\" for T.A not defined"));
  EXPECT_THAT(errorOf(TestStructure().Table("T", "DECIMALS int 1 sharp").Bytes()), HasSubstr("kffSharp"));
  EXPECT_THAT(errorOf(Sample().Enum("TYESNO", 1, {}).Bytes()), HasSubstr("duplicate object"));
}

TEST(Structure, MapsFieldTypesByTheirSizes) {
  const struct {
    TTEFieldType type;
    int size, decimals;
    TVynDataType expected;
  } cases[] = {{ftChar, 32, 0, dtChar},       {ftChar, 33, 0, dtAnsiString}, {ftInteger, 4, 0, dtSmall},
               {ftInteger, 9, 0, dtInteger},  {ftInteger, 10, 0, dtInt64},   {ftFixed, 18, 4, dtCurrency},
               {ftFixed, 19, 4, dtFixed},     {ftFixed, 8, 5, dtFixed},      {ftBitStr, 8, 0, dtByte},
               {ftBitStr, 32, 0, dtCardinal}, {ftBitStr, 33, 0, dtUInt64}};
  for (const auto& [type, size, decimals, expected] : cases)
    EXPECT_EQ(FieldTypeTeToVyn(type, size, decimals), expected) << size;
}

}  // namespace
}  // namespace salvent
