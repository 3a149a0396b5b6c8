#include <QTemporaryDir>

#include <gmock/gmock.h>

#include "platform/DateTime.h"
#include "platform/FormatSettings.h"
#include "platform/Streams.h"
#include "store/import/VynImport.h"
#include "tests/platform/support/Values.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;

/// Imports a text and keeps the messages.
class Importer : public TVynTextImporter {
public:
  explicit Importer(const TestTable& table) : TVynTextImporter(table.get()) {}

  TVynImportResult Load(const char* text, TVynImportOptions options = {}, IVynTextImporter* loader = nullptr) {
    const QTemporaryDir folder;
    WriteFile(folder.filePath("in.csv"), text);
    return LoadFromFile(folder.filePath("in.csv"), "data", imNormal, options, loader);
  }

  TModalResult Answer = mrYes;
  std::vector<std::string> Messages;

private:
  TModalResult RecordLoadError(const QString& message) override {
    FileLoadError(message);
    return Answer;
  }
  void FileLoadError(const QString& message) override { Messages.push_back(message.toStdString()); }
};

TEST(TextImport, ReadsQuotedBlankAndMissingValues) {
  const TestTable table("A text, B text");
  EXPECT_EQ(Importer(table).Load("\xEF\xBB\xBF\na,B\n\"x,\"\"y\n\nz\"tail, я,spare\r\n\n  ,\"\"\rlast"), irSuccess);
  EXPECT_THAT(ValuesOf(table.get(), "A"), ElementsAre("x,\"y\r\n\r\nz", Null, "last"));
  EXPECT_THAT(ValuesOf(table.get(), "B"), ElementsAre(" я", "", Null));
}

TEST(TextImport, ChecksValuesAndNamesTheBadLines) {
  const TestTable table("PRICE fixed 5, OK bool, NAME text 2");
  table.Column("PRICE")->SetDecimals(2);
  Importer importer(table);

  EXPECT_EQ(importer.Load("PRICE\t\tOK\tNAME\n1.234\n1,23\tY\n1234.5\n1234\ty\n1\t\tabc\n\"open\n2\n"), irPartial);

  EXPECT_THAT(ValuesOf(table.get(), "PRICE"), ElementsAre(TFixed(123, 2), 1234));
  EXPECT_THAT(ValuesOf(table.get(), "OK"), ElementsAre(true, false));
  EXPECT_THAT(importer.Messages,
              ElementsAre("Error in line #1, column \"PRICE\":\r\ntoo many digits after decimal separator.",
                          "Error in line #3, column \"PRICE\":\r\ntoo many digits in integer part of a number.",
                          "Error in line #5, column \"NAME\":\r\nallowed length exceeded.",
                          "Error in line #6:\r\ninvalid value."));

  importer.Answer = mrNo;
  EXPECT_EQ(importer.Load("PRICE\n1\nx\n2"), irPartial);
  EXPECT_EQ(table->Records().Count(), 3);
}

TEST(TextImport, RefusesAWholeNumberThatItsColumnCantHold) {
  const TestTable table("S short, N small, W word, C cardinal");
  Importer importer(table);

  EXPECT_EQ(importer.Load("S,N,W,C\n-128,-32768,65535,4294967295\n128\n,70000\n,,-1\n,,,-1\n"), irPartial);

  EXPECT_THAT(ValuesOf(table.get(), "N"), ElementsAre(std::int16_t{-32768}));
  EXPECT_THAT(ValuesOf(table.get(), "C"), ElementsAre(0xFFFFFFFFu));
  EXPECT_THAT(importer.Messages,
              ElementsAre("Error in line #2, column \"S\":\r\ntoo many digits in integer part of a number.",
                          "Error in line #3, column \"N\":\r\ntoo many digits in integer part of a number.",
                          "Error in line #4, column \"W\":\r\ninvalid value.",
                          "Error in line #5, column \"C\":\r\ninvalid value."));
}

// A quantity of 10,5 lots is no quantity of 10 lots: the fraction is refused where the store would round it away,
// whichever mark the program's language and the computer's region give. Digits grouped with a comma or a blank were
// never taken for a whole number and are refused too, rather than read as 1 or 1234.
TEST(TextImport, RefusesAFractionForAWholeNumberColumnWhicheverTheDecimalMark) {
  const std::string fraction = "too many digits after decimal separator.";
  const struct {
    const char* Text;
    Variant Stored;
    std::string Refusal;
  } cases[] = {
      {"1,234", Null, fraction},
      {"1.234", Null, fraction},
      {"1 234", Null, "invalid value."},
      {"1\u00A0234", Null, "invalid value."},
      {"10,5", Null, fraction},
      {"-0.5", Null, fraction},
      {"7,00", 7, ""},
      {"7.0", 7, ""},
      {"1e3", 1000, ""},
      {"-12", -12, ""},
      {"1.25e1", Null, fraction},
  };
  for (const char* language : {"en-US", "ru-RU"}) {
    for (const char* region : {"en-US", "ru-RU"}) {
      const TScopedFormats formats(region, language);
      for (const auto& [text, stored, refusal] : cases) {
        SCOPED_TRACE(std::string(language) + " " + region + " " + text);
        const TestTable table("N int, Q int64");
        Importer importer(table);

        const std::string file = std::string("N\tQ\n") + text + "\t" + text + "\n";
        EXPECT_EQ(importer.Load(file.c_str()), refusal.empty() ? irSuccess : irPartial);

        if (refusal.empty()) {
          EXPECT_THAT(ValuesOf(table.get(), "N"), ElementsAre(stored));
          EXPECT_THAT(ValuesOf(table.get(), "Q"), ElementsAre(stored));
        }
        const auto messages = refusal.empty()
                                  ? std::vector<std::string>{}
                                  : std::vector<std::string>{"Error in line #1, column \"N\":\r\n" + refusal};
        EXPECT_EQ(importer.Messages, messages);
      }
    }
  }
}

// A whole number beyond the digits that a floating number keeps is taken digit for digit with its zero fraction, and a
// fraction that such a number would round away is refused.
TEST(TextImport, TakesAWholeNumberOfManyDigitsWithAZeroFractionExactly) {
  for (const char* language : {"en-US", "ru-RU"}) {
    SCOPED_TRACE(language);
    const TScopedFormats formats("en-US", language);
    const TestTable table("Q int64");
    Importer importer(table);

    EXPECT_EQ(importer.Load("Q\t\n9007199254740993.0\n-9007199254740993,00\n12345678901234567.5\n"), irPartial);

    EXPECT_THAT(ValuesOf(table.get(), "Q"),
                ElementsAre(std::int64_t{9007199254740993}, std::int64_t{-9007199254740993}));
    EXPECT_THAT(importer.Messages,
                ElementsAre("Error in line #3, column \"Q\":\r\ntoo many digits after decimal separator."));
  }
}

TEST(TextImport, NamesTheColumnOfAValueThatIsNoNumberOrDate) {
  const TestTable table("N int, F fixed, D double, AT datetime");
  Importer importer(table);

  EXPECT_EQ(importer.Load("N,F,D,AT\nmany\n,1x\n,,one\n,,,someday\n1,2,3,\n"), irPartial);

  EXPECT_EQ(table->Records().Count(), 1);
  EXPECT_THAT(importer.Messages, ElementsAre("Error in line #1, column \"N\":\r\ninvalid value.",
                                             "Error in line #2, column \"F\":\r\ninvalid value.",
                                             "Error in line #3, column \"D\":\r\ninvalid value.",
                                             "Error in line #4, column \"AT\":\r\ninvalid value."));
}

TEST(TextImport, LeavesTheStoresOwnRefusalsInItsWords) {
  const TestTable table("CODE key char 4, N int");
  table.Column("N")->SetReadOnly(true);
  Importer importer(table);

  EXPECT_EQ(importer.Load("CODE,N\na\na\nb,1\n"), irPartial);

  EXPECT_EQ(table->Records().Count(), 1);
  EXPECT_THAT(importer.Messages, ElementsAre("Error in line #2:\r\nUnique constraint \"UV_T\" violated.",
                                             "Error in line #3:\r\nColumn \"N\" is read only."));
}

TEST(TextImport, ResolvesKeysAndWhatTheyShow) {
  TVynStore store("S");
  const TestTable firms(store, "FIRMS", "ID key, NAME", {{"A", "Alpha"}, {"B", "Beta"}});
  const TestTable deals(store, "DEALS", "FIRM text, SECCODE text");
  deals->Columns().Add("FIRMNAME", "FIRMS", "FIRM", "ID", "NAME");
  Importer importer(deals);

  importer.Load("FIRM\nA\nZ\n,");
  importer.Load("FIRMNAME,SECCODE\nBeta\n,USD");

  EXPECT_THAT(ValuesOf(deals.get(), "FIRM"), ElementsAre("A", Null, "B"));
  EXPECT_THAT(importer.Messages, ElementsAre("Error in line #2, column \"FIRM\":\r\ninvalid identifier.",
                                             "Error in line #2, column \"FIRMNAME\":\r\ninvalid value."));
}

TEST(TextImport, ReadsTheDatesOfASharedFileInTheRegionalConventionsWhateverTheLanguage) {
  const TScopedFormats formats("en-US", "ru-RU");
  const TestTable table("DAY date, SUM fixed");

  // As a spreadsheet of this computer writes it, and as a user of the terminal types it.
  EXPECT_EQ(Importer(table).Load("DAY\tSUM\n12/31/2026\t1234.5\n31.01.2027\t1,5\n"), irSuccess);

  EXPECT_THAT(ValuesOf(table.get(), "DAY"), ElementsAre(EncodeDate(2026, 12, 31), EncodeDate(2027, 1, 31)));
  EXPECT_THAT(ValuesOf(table.get(), "SUM"), ElementsAre(TFixed(12345, 1), TFixed(15, 1)));
}

TEST(TextImport, RefusesADateOfDaysBeyondTheLastYear) {
  const TestTable table("AT datetime");
  Importer importer(table);

  EXPECT_EQ(importer.Load("AT\n99999999999\n1e300\n-1e300\n46387.5\n"), irPartial);

  EXPECT_THAT(ValuesOf(table.get(), "AT"), ElementsAre(46387.5));
  EXPECT_THAT(importer.Messages, ElementsAre("Error in line #1, column \"AT\":\r\ninvalid value.",
                                             "Error in line #2, column \"AT\":\r\ninvalid value.",
                                             "Error in line #3, column \"AT\":\r\ninvalid value."));
}

TEST(TextImport, FailsForErrorsOfTheWholeFile) {
  struct : IVynTextImporter {
    void BeforeLoading(const TImportColumns&) override { throw Exception("refused"); }
  } refusing;
  const TestTable table("A");
  Importer importer(table);

  EXPECT_EQ(importer.Load(""), irFailed);
  EXPECT_EQ(importer.Load("A,b"), irFailed);
  EXPECT_EQ(importer.Load("A\n1", {}, &refusing), irFailed);
  EXPECT_THAT(importer.Messages,
              ElementsAre("No column headers in input file", "Item named \"B\" not found", "refused"));
  EXPECT_EQ(importer.Load("A,b", ioIgnoreWrongColumns), irSuccess);
  EXPECT_THROW(importer.Load("b", ioRaiseErrors), EImportFileError);
  EXPECT_EQ(importer.LoadFromFile("/nonexistent", "data", imSilent, ioRaiseErrors), irFailed);
}

}  // namespace
}  // namespace salvent
