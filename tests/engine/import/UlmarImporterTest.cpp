#include <QTemporaryDir>

#include <gmock/gmock.h>

#include "engine/import/VynUlmarImporter.h"
#include "platform/Streams.h"
#include "tests/engine/support/TestInterface.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/store/support/TestTable.h"

namespace salvent {
namespace {

using testing::ElementsAre;

struct UlmarImporter : testing::Test {
  UlmarImporter() {
    Engine.Securities.Add({QByteArrayView("CETS"), QByteArrayView("USD"), QByteArrayView("CURR")}, {.Decimals = 2});
    Orders.Column("PRICE")->SetAttributes({caAllowNull, caRowDecimals});
  }

  TVynImportResult Load(const char* text, TVynMarketType market, IVynTextImporter* loader = nullptr) {
    const QString file = Folder.filePath("orders.csv");
    WriteFile(file, text);
    return TVynUlmarImporter(Orders.get(), &Engine.Iface)
        .LoadFromFile(nullptr, file, "packet", market, imNormal, {}, loader);
  }

  TestHost Engine{"TE"};
  TestTable Orders{"SECBOARD text, SECCODE text, PRICE fixed 9, SYS_MARKETID text"};
  QTemporaryDir Folder;
  ScriptedPrompts User;
};

TEST_F(UlmarImporter, ChecksSecuritiesAndAsksUntilToldNotTo) {
  User.Answers = {mrYes};
  User.TicksCheckBox = true;

  EXPECT_EQ(Load("SECBOARD,SECCODE,PRICE\nCETS,ZZZ,1\nCETS,USD,1.234\nCETS,USD,1.23", mktAnything), irPartial);

  EXPECT_THAT(ValuesOf(Orders.get(), "SYS_MARKETID"), ElementsAre("CURR"));
  ASSERT_EQ(User.Shown.size(), 2u);
  EXPECT_EQ(User.Shown[0].message, "Continue loading packet?");
  EXPECT_EQ(User.Shown[0].content, "Error in line #1:\r\ninvalid security.");
  EXPECT_EQ(User.Shown[1].content, "3 records read, 1 record loaded.");
}

TEST_F(UlmarImporter, RefusesASecurityOfAnotherMarket) {
  EXPECT_EQ(Load("SECBOARD,SECCODE\nCETS,USD", mktGko), irPartial);
  EXPECT_EQ(User.Shown.at(0).content, "Error in line #1:\r\nsecurity is not trading on given market.");
}

TEST_F(UlmarImporter, ShowsNoSummaryAfterAnErrorOfTheFile) {
  struct : IVynTextImporter {
    void BeforeLoading(const TImportColumns&) override { throw Exception("refused"); }
  } refusing;
  EXPECT_EQ(Load("PRICE\n1", mktAnything, &refusing), irFailed);
  ASSERT_EQ(User.Shown.size(), 1u);
  EXPECT_EQ(User.Shown[0].message, "Error loading packet");
}

}  // namespace
}  // namespace salvent
