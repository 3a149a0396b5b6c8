#include <gmock/gmock.h>

#include "platform/Streams.h"
#include "tests/engine/support/TestInterface.h"
#include "tests/platform/support/Values.h"
#include "tests/settings/support/ScopedSettings.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TestStructure Sample() {
  return TestStructure()
      .Enum("TSide", 1, {"B", "Buy", ""})
      .Table("DEALS", "NO int 1 key, FIRM char 1, SIDE char 1 enum=TSide, QTY int 1")
      .Table("PARTIES", "ID char 1 key, NAME char 3, LATNAME char 5", TestStructure::Updateable, "ID char 1")
      .Transaction("DEAL", "FIRM char 1");
}

QString Deals(const QString& children) {
  return "<ModifyTables><Table Name='DEALS'>" + children + "</Table></ModifyTables>";
}

QStringList VisibleColumns(const TVynTable* table) {
  QStringList names;
  for (const TVynColumn* column : table->Columns()) {
    if (column->Visible()) names << column->Name();
  }
  return names;
}

TEST(Overlay, LaterLayersReplaceWholeItemsOfTheSameRoot) {
  const QString folder = QString::fromStdString(test::NewFolder());
  const std::pair<QString, QByteArray> layers[] = {{"Layer2", "<A><S><I Name='x' New='1'/><I Name='z'/></S></A>"},
                                                   {"Layer0", "<B><S><I Name='b'/></S></B>"},
                                                   {"Layer1", "<A><S><I Name='x' Old='1'/><I Name='y'/></S></A>"}};
  for (const auto& [name, xml] : layers) {
    WriteFile(folder + u'/' + name, xml);
    RegisterXMLResource(name, folder + u'/' + name);
  }
  EXPECT_EQ(XmlToText(LoadInheritableXML("layer", "A", "Name")),
            XmlToText(ParseXml("<A><S><I Name='x' New='1'/><I Name='y'/><I Name='z'/></S></A>")));
  EXPECT_FALSE(LoadInheritableXML("layer", "C", "Name"));
  EXPECT_EQ(ErrorOf([] { LoadInheritableXML("None", "A", "Name"); }), "Exception: None resource not found");
}

TEST(Overlay, AddsLookupsCalculatedColumnsAndPacketTables) {
  const ScopedSettings settings;
  TestInterface iface(Sample(), R"(
    <CreateEnums><EnumType Name="TEntryStatus"><Enum Const="Y" LongName="Entered"/></EnumType></CreateEnums>
    <ModifyTables>
      <Table Name="DEALS" OptionalFields="FIRM,NONE">
        <Lookup Name="FIRM.TEXT" SourceField="FIRM" LookupTable="PARTIES" LookupField="ID" ResultField="NAME"/>
        <Lookup Name="X" SourceField="NO" LookupTable="NONE" Use="optional"/>
        <Field Name="qty" Alias="LOTS" Rename="True"/>
        <Add Name="TWICE" Type="integer" Expression="LOTS * 2"/>
        <Add Name="NO" Use="optional"/>
        <Add Name="SKIPPED" Requires="PARTIES.NONE"/>
      </Table>
      <Table Name="PARTIES"><Field Name="NAME" LatName="LATNAME"/></Table>
    </ModifyTables>
    <ModifyTransactions><Transaction Name="DEAL" TableName="PACKET" AffectedTables="DEALS,NONE"/></ModifyTransactions>)");
  iface.Receive("PARTIES", {"f|own|Latin"});
  iface.Receive("DEALS", {"1|f|B|4"});

  const TVynRecord* deal = iface.Table("DEALS")->Records().First();
  EXPECT_THAT(VisibleColumns(deal->Table()), ElementsAre("NO", "SIDE.TEXT", "LOTS", "TWICE", "FIRM.TEXT"));
  EXPECT_EQ(deal->AsString("FIRM.TEXT"), "Latin");
  EXPECT_EQ(deal->AsString("SIDE.TEXT"), "Buy");
  EXPECT_EQ(deal->AsInteger("TWICE"), 8);
  EXPECT_THAT(VisibleColumns(iface.Table("PACKET")), ElementsAre("FIRM", "SYS_ENTRYSTATUS.TEXT"));
  EXPECT_THAT(ValuesOf(iface->MainStore->Tables()[0], "AFFECTEDTABLES"), ElementsAre("DEALS"));
  EXPECT_THROW(iface->Tables.Find("PARTIES")->CheckInputParams("f", false), EQELError);
}

TEST(Overlay, WithTablesThatDependOnEachOtherStillBuilds) {
  TestInterface iface(Sample(), R"(<ModifyTables>
    <Table Name="DEALS"><Dependency Name="D" LookupTable="PARTIES"/></Table>
    <Table Name="PARTIES"><Dependency Name="D" LookupTable="DEALS"/></Table></ModifyTables>)");
  EXPECT_TRUE(iface->Tables[0]->VynTable && iface->Tables[1]->VynTable);
}

TEST(Overlay, SaysWhatIsWrongWithIt) {
  const std::pair<QString, const char*> cases[] = {
      {Deals("<Field Name='QTY' Type='Money'/>"), "Unknown field type modifier Money for DEALS.QTY"},
      {Deals("<Field Name='QTY' Type='Memo'/>"), "Not allowed field type modifier Memo for DEALS.QTY"},
      {Deals("<Field Name='QTY' Rename='True'/>"), "Rename requires \"Alias\" attribute for DEALS.QTY"},
      {Deals("<Field Name='QTY' Alias='no' Rename='True'/>"), "Cannot rename object DEALS.QTY to no"},
      {Deals("<Field Name='QTY' Visible='true'/>"), "Invalid value \"true\" for field DEALS.QTY.Visible"},
      {Deals("<Lookup Name='L' LookupTable='NONE'/>"), "lookup table NONE that does not exist"},
      {Deals("<Lookup Name='L' LookupTable='PARTIES' SourceField='NONE'/>"), "source field NONE that does not exist"},
      {Deals("<Add Name='A' Type='Money'/>"), "Invalid type Money specified for DEALS.A field"},
      {Deals("<Add Name='A' Expression='Change(NONE)'/>"), "Invalid expression for DEALS.A field: Change(NONE)"},
      {Deals("<Add Name='A' Type='Integer' RequestId='True'/>"), "should be of type Integer"},
      {"<CreateTables><Table Name='deals'/></CreateTables>", "Table deals is already exists"},
      {"<CreateTables><Table Name='N' Storable='ever'/></CreateTables>", "\"ever\" specified for N.Storable"},
      {"<CreateTables><Table Name='N' BasedOn='DEALS'><Field Name='X'/></Table></CreateTables>",
       "Field X is not found"},
      {"<ModifyTables><Table Name='DEALS' SystemIndex='2'/></ModifyTables>", "Valid range is 0..1"},
  };
  for (const auto& [overlay, error] : cases)
    EXPECT_THAT(ErrorOf([&] { TestInterface(Sample(), overlay); }), HasSubstr(error));
}

TEST(Overlay, HeadsAListOfConstantsByWhatTheyAre) {
  const ScopedSettings settings;
  TestInterface iface(TestStructure()
                          .Enum("TAccess", 1, {"A", "Allowed", "", "D", "Denied", ""})
                          .Table("PERMS", "ACCESS char 1 enum=TAccess"));
  const TVynTable* constants = iface.Table("ENUM_ACCESS");
  ASSERT_TRUE(constants);
  EXPECT_EQ(constants->Columns().Find("TEXT")->DisplayLabel(), "taccess");
}

TEST(SecondarySystem, FillsThePrincipalsTablesAndSharesTheirObservers) {
  TestInterface principal(TestStructure().Table("RISK_LIMITS", "NO int 1 key, A char 1"),
                          "<ModifyTables><Table Name='RISK_LIMITS' SystemIndex='1' IfaceName='LIMITS'>"
                          "<Field Name='A' Type='Boolean'/></Table></ModifyTables>");
  int heard = 0;
  {
    TestHost secondary("RE");
    secondary->LoadFromBuf(TestStructure().Table("LIMITS", "NO int 1 key, A char 1").Table("OTHER", "A int 1").Bytes(),
                           3);
    secondary->BindToVynStore(principal.Store, *principal->MainStore, principal.Iface, 1);
    principal->Tables[0]->AppendObserver(std::make_shared<TMessageObserver>([&](auto...) { ++heard; }, false));
    secondary.Receive("LIMITS", {"1|Y"});
    secondary.Receive("OTHER", {"1"});
  }
  EXPECT_THAT(ValuesOf(principal.Table("RISK_LIMITS"), "A"), ElementsAre(true));
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(principal->SystemCount, 2);
  EXPECT_EQ(principal->Tables[0]->SecondaryMsg, nullptr);
}

}  // namespace
}  // namespace salvent
