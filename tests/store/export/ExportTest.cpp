#include <QBuffer>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "platform/Streams.h"
#include "store/export/PlvExport.h"
#include "store/export/VynExcelExporter.h"
#include "store/export/VynXmlExporter.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/platform/support/Values.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

std::string Export(TVynExporter&& exporter, int from = 0, int to = -1, TCodePage encoding = TCodePage::Utf8) {
  QBuffer stream;
  stream.open(QIODevice::WriteOnly);
  exporter.SaveToStream(stream, from, to, encoding);
  return stream.data().toStdString();
}

std::string Hex(const char* digits) {
  return QByteArray::fromHex(digits).toStdString();
}

Variant Day() {
  return Variant::Date(EncodeDate(2024, 1, 31));
}

TEST(TextExport, QuotesTextsAndKeepsEveryDigit) {
  const TestTable table("NAME text, SUM fixed, QTY, OK bool, AT datetime",
                        {{"a;\"b\"\r\nя", TFixed(123456789012345678, 2), 0, true, Day()}, {"c,d", Null, 7, false}});
  table.Column("QTY")->SetAttributes({caAllowNull, caZeroEmpty});
  table.Column("OK")->SetDisplayLabel("Yes;no");
  TVynTextExporter exporter(table.View(), {}, {}, {"SUM=Итог"});
  exporter.SetDelimiter(u';');
  exporter.SetPrettyNames(true);

  EXPECT_EQ(Export(std::move(exporter)),
            "NAME;Итог;QTY;\"Yes;no\";AT\n\"a;\"\"b\"\"\nя\";1234567890123456.78;;Y;01/31/2024\nc,d;;7;N;\n");
}

TEST(TextExport, WritesInTheRegionalConventionsWhateverTheLanguage) {
  const TestTable table("NAME text, SUM fixed", {{"a", TFixed(123456, 1)}});
  const auto exported = [&] { return Export(TVynTextExporter(table.View())); };
  // A spreadsheet of this computer reads the file as it writes its own, so the terminal's language changes nothing.
  TScopedFormats formats("en-US", "ru-RU");
  EXPECT_EQ(exported(), "NAME,SUM\na,12345.6\n");
  formats.Set("ru-RU", "en-US");
  EXPECT_EQ(exported(), "NAME;SUM\na;12345,6\n");
}

TEST(TextExport, KeepsTheRangeWithinTheView) {
  const TestTable table("N", {{1}, {2}, {3}});
  EXPECT_EQ(Export(TVynTextExporter(table.View()), 1, 9), "N\n2\n3\n");
  EXPECT_EQ(Export(TVynTextExporter(table.View()), 9, -1), "N\n3\n");
  EXPECT_EQ(Export(TVynTextExporter(table.View()), 2, 1), "N\n");
  EXPECT_THROW(TVynTextExporter(table.View()).SaveToFile("/nonexistent/table.csv"), EStreamError);
}

TEST(TextExport, ChoosesVisibleColumnsWithKeysForLookups) {
  TVynStore store("S");
  const TestTable firms(store, "FIRMS", "ID key, NAME text");
  const TestTable deals(store, "DEALS", "FIRM, SECRET, QTY, PRICE");
  deals->Columns().Add("FIRMNAME", "FIRMS", "FIRM", "ID", "NAME");
  deals.Column("FIRM")->SetVisibility(viNothing);
  deals.Column("SECRET")->SetVisibility(viNothing);

  EXPECT_EQ(Export(TVynTextExporter(deals.View(), {}, {"QTY"})), "FIRM,PRICE\n");
  EXPECT_EQ(Export(TVynTextExporter(deals.View(), {"FIRMNAME", ";note", " ", "SECRET"})), "FIRMNAME,SECRET\n");
  EXPECT_EQ(VynErrorOf([&] { TVynTextExporter(deals.View(), {"X"}); }), "Hey, developer, no X column found");
}

TEST(XmlExport, EscapesTextsAndOmitsEmptyValues) {
  const TestTable table("NAME text, PRICE fixed, DAY date, NOTE wide", {{"A&Я", Null, Day(), "<"}});
  EXPECT_EQ(Export(TVynXmlExporter(table.View()), 0, -1, TCodePage::Windows1251),
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<records>\n  <record>\n"
            "    <NAME>A&amp;\xDF</NAME><DAY>2024-01-31</DAY><NOTE>&lt;</NOTE>\n  </record>\n</records>\n");
}

TEST(DBaseExport, WritesTheHeaderTheFieldsAndTheRowsExported) {
  const TManualClock clock(EncodeDate(2026, 1, 2));
  const TestTable table("PRICE_LEVEL_1 text 3, PRICE_LEVEL_2 double 4, DAY date",
                        {{"x"}, {"Я", 1.5, Day()}, {"abc", 12345.0}});
  table.Column("PRICE_LEVEL_2")->SetDecimals(2);
  TVynDBaseExporter exporter(table.View());
  exporter.Options = {};

  const std::string file = Export(std::move(exporter), 1);

  EXPECT_EQ(file.substr(0, 32), Hex("031A0102 02000000 8100 1200") + std::string(17, 0) + Hex("260000"));
  EXPECT_EQ(file.substr(64, 32), "PRICE_LEV2" + Hex("00 4E 00000000 06 02") + std::string(14, 0));
  EXPECT_EQ(file.substr(128), "\r \x9F    1.5020240131 abc******        \x1A");
}

TEST(DBaseExport, GivesADecimalColumnThePlacesOfItsLongestValue) {
  const TestTable table("PRICE fixed, QTY fixed", {{TFixed(-105, 2), TFixed(1500, 2)}, {TFixed(12345, 4), Null}});
  table.Column("QTY")->SetDecimals(1);
  TVynDBaseExporter exporter(table.View());
  exporter.Options = {};

  const std::string file = Export(std::move(exporter));

  EXPECT_EQ(file.substr(32 + 16, 2), Hex("14 04"));
  EXPECT_EQ(file.substr(64 + 16, 2), Hex("14 01"));
  const auto field = [](const std::string& text) { return std::string(20 - text.size(), ' ') + text; };
  EXPECT_EQ(file.substr(97), " " + field("-1.0500") + field("15.0") + " " + field("1.2345") + field("") + "\x1A");
}

TEST(ExcelExport, WritesLabelsIntegersAndNumbers) {
  const TestTable table("A, B int64, C text", {{7, 1 << 30, "Я"}});
  EXPECT_EQ(Export(TVynExcelExporter(table.View())),
            Hex("0908 0800 0000 1000 0000 0000  0402 0900 0000 0000 0000 0100 41  0402 0900 0000 0100 0000 0100 42"
                "0402 0900 0000 0200 0000 0100 43  7E02 0A00 0100 0000 0000 1E000000"
                "0302 0E00 0100 0100 0000 000000000000D041  0402 0900 0100 0200 0000 0100 DF  0A00 0000"));
}

TEST(ExcelExport, WarnsOnceOfRowsBeyondTheSheet) {
  const TestTable table("A");
  for (int row = 0; row < 65'540; ++row) table->Insert({1});
  const TVynViewPtr view = table->Select();
  ScriptedPrompts user;

  const std::string full = Export(TVynExcelExporter(view.get()), 65'530, 65'534);
  EXPECT_TRUE(user.Shown.empty());
  EXPECT_EQ(Export(TVynExcelExporter(view.get()), 65'530), full);
  EXPECT_EQ(user.Shown.size(), 1u);
}

TEST(PlvMapping, GivesOnlyCompleteLayouts) {
  const QTemporaryDir folder;
  const QString file = folder.filePath("compatibility.xml");
  EXPECT_EQ(CheckPLVVersion("1", file), "1");
  WriteFile(file, R"(<Map>
    <Types><Type Version="3.20" Name="N" Length="8" Decimals="2"/></Types>
    <Tables>
      <Table Name="Orders" Version="3.20" Count="2" Fields="F"/>
      <Table Name="Orders" Version="4.00" Count="2" Fields="F"/>
      <Table Name="Orders" Version="10.0" Count="4" Fields="F"/>
    </Tables>
    <Fields Name="F">
      <Field Name="A" Type="C" Length="3" Expression="A"/><Field Name="B" Type="N" Expression="B"/><Field/>
    </Fields></Map>)");

  const auto mapping = FindPLVTableMapping("ORDERS", "3.20", file);
  ASSERT_TRUE(mapping);
  ASSERT_EQ(mapping->FieldMap.size(), 2u);
  EXPECT_EQ(mapping->FieldMap[1].Field.Length, 8);
  EXPECT_FALSE(FindPLVTableMapping("Orders", "4.00", file));
  EXPECT_FALSE(FindPLVTableMapping("Orders", "10.0", file));
  EXPECT_EQ(EnumPLVVersions(file), QStringList({"10.0", "3.20", "4.00"}));
  EXPECT_EQ(CheckPLVVersion("1", file), "4.00");
}

TEST(PlvExport, WritesColumnsAndComputedValues) {
  const TestTable table("DAY date, RATE double, PRICE fixed, QTY, NAME", {{Day(), 0.5, TFixed(125, 2), 1000, "Яя"}});
  const TPLVTableMapping mapping{"T",
                                 "1",
                                 {{{"DAY", 'D', 8}, "DAY"},
                                  {{"RATE", 'N', 6, 1}, "RATE * 1"},
                                  {{"SUM", 'N', 8, 1}, "PRICE * QTY"},
                                  {{"BIG", 'N', 3}, "QTY + 1"},
                                  {{"NAME", 'C', 2}, "NAME + 'z'"}}};

  EXPECT_EQ(Export(TPLVTextExporter(table.View(), mapping)), "31.01.2024,0.5,1250.00,1001,Яяz\n");
  EXPECT_EQ(Export(TPLVDBaseExporter(table.View(), mapping)).substr(6 * 32),
            "\r 20240131   0.5  1250.0***\x9F\xEF\x1A");
  EXPECT_THROW(TPLVTextExporter(table.View(), {"T", "1", {{{"X", 'C', 1}, "NOPE +"}}}), EExpressionError);
}

}  // namespace
}  // namespace salvent
