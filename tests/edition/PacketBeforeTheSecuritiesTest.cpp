#include <QTabWidget>
#include <QTest>

#include <gmock/gmock.h>

#include "edition/orders/OrderPacketFrame.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/edition/support/EnglishTexts.h"
#include "tests/ui/toolkit/support/Legibility.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader logs on while the exchange holds the securities back, and at once runs a packet of orders whose rows name
/// their boards and codes, as one loaded from a file does; in English and in Russian.
struct PacketBeforeTheSecurities : EditionTest, WithParamInterface<const char*> {
  void SetUp() override {
    EditionTest::SetUp();
    Settings().Globals().Language = GetParam();
    Simulator.Withhold("SECURITIES");
    LogOn();
    ASSERT_EQ(Main->MainStore().Tables().Find("SECURITIES")->Records().Count(), 0);
  }

  /// Puts into the packet an order to buy a lot of the instrument at the price.
  static void AddOrder(TVynTable& packet, const QString& code, const QString& price) {
    std::unique_ptr<TVynRecord> row = packet.NewRow();
    row->SetDataN("SECBOARD", "DVNQ");
    row->SetDataN("SECCODE", code);
    row->SetDataN("BUYSELL", "B");
    row->SetDataN("PRICE", price);
    row->SetDataN("QUANTITY", 1);
    row->SetDataN("ACCOUNT", simulator::kTrader.account);
    packet.Records().Add(std::move(row));
  }

  /// Opens the packet editor on the page of orders, lets the user work on the run of all its rows and closes both.
  void RunThePacket(const std::function<void(TVynTable& packet)>& fill, const std::function<void(TForm& run)>& work) {
    Modals.Drive([&](TForm& editor) {
      const auto pages = editor.findChildren<TfrmOrderPacket*>();
      const auto orders = std::ranges::find(pages, "ORDER", &TfrmOrderPacket::TransName);
      ASSERT_NE(orders, pages.end());
      Child<QTabWidget>(&editor, "Packets")->setCurrentWidget(*orders);
      fill(*(*orders)->Table());
      Modals.Drive([&](TForm& run) {
        work(run);
        Click(&run, "Close");
      });
      Click(&editor, "ExecuteAll");
      Press(&editor, "Escape");
    });
    Action("OrderPacket").Execute();
  }

  bool Russian() const { return QString(GetParam()) == "Russian"; }

  std::vector<std::string> SentCodes() {
    std::vector<std::string> codes;
    for (const auto& order : Simulator.Transactions("ORDER")) codes.push_back(order.params.at("SECCODE"));
    return codes;
  }
};

INSTANTIATE_TEST_SUITE_P(Languages, PacketBeforeTheSecurities, Values("English", "Russian"),
                         [](const auto& language) { return std::string(language.param); });

TEST_P(PacketBeforeTheSecurities, WaitsForTheInstrumentsAndSendsOnceTheyAreIn) {
  QString waiting;
  std::vector<std::string> sentWhileWaiting;
  RunThePacket([](TVynTable& packet) { AddOrder(packet, "USDRUB_TOM", "92"); },
               [&](TForm& run) {
                 Modals.Answer(mrYes);
                 Click(&run, "StartStop");
                 ASSERT_TRUE(WaitFor([&] { return TextOf(&run, "Status").contains("USDRUB_TOM"); }));
                 waiting = TextOf(&run, "Status");
                 EXPECT_EQ(TextOf(&run, "TotalsNum"), Russian() ? "0 из 1" : "0 of 1");
                 Settle();
                 Picture(&run, QString("packet-waiting-") + GetParam());
                 EXPECT_THAT(ClippedTexts(run), IsEmpty());
                 if (Russian()) EXPECT_EQ(EnglishTexts(run).join('\n').toStdString(), "");
                 // The exchange refuses the securities for a while: the row goes on waiting.
                 QTest::qWait(2500);
                 sentWhileWaiting = SentCodes();
                 EXPECT_EQ(TextOf(&run, "ErrorsNum"), "0");
                 Simulator.Release("SECURITIES");
                 EXPECT_TRUE(WaitFor([&] { return TextOf(&run, "SuccessNum") == "1"; }, 30'000))
                     << Modals.Texts().join('\n').toStdString();
                 EXPECT_EQ(TextOf(&run, "ErrorsNum"), "0");
               });

  EXPECT_EQ(waiting.toStdString(),
            Russian() ? "Инструмент USDRUB_TOM на DVNQ ещё не поступил. Ожидание инструментов…"
                      : "The instrument USDRUB_TOM on DVNQ has not arrived yet. Waiting for the securities...");
  EXPECT_THAT(sentWhileWaiting, IsEmpty());
  ASSERT_THAT(SentCodes(), ElementsAre("USDRUB_TOM"));
  EXPECT_EQ(Simulator.Transactions("ORDER")[0].params.at("PRICE"), "92");
  EXPECT_TRUE(Simulator.Transactions("ORDER")[0].accepted) << Simulator.Transactions("ORDER")[0].reply;
}

TEST_P(PacketBeforeTheSecurities, RefusesARowWhoseInstrumentDoesNotExistNamingIt) {
  Simulator.Release("SECURITIES");
  RunThePacket(
      [](TVynTable& packet) {
        AddOrder(packet, "XAURUB_TOM", "5000");
        AddOrder(packet, "USDRUB_TOM", "92");
      },
      [&](TForm& run) {
        Modals.Answer(mrClose);
        Modals.Answer(mrYes);
        Click(&run, "StartStop");
        EXPECT_TRUE(WaitFor([&] { return TextOf(&run, "SuccessNum") == "1"; }, 30'000))
            << Modals.Texts().join('\n').toStdString();
        EXPECT_EQ(TextOf(&run, "ErrorsNum"), "1");
      });

  EXPECT_THAT(Modals.Texts().join('\n').toStdString(),
              HasSubstr(Russian() ? "Инструмент XAURUB_TOM на DVNQ не существует"
                                  : "The instrument XAURUB_TOM on DVNQ does not exist"));
  EXPECT_THAT(SentCodes(), ElementsAre("USDRUB_TOM"));
  const TVynTable& packet = *Main->MainStore().Tables().Find("SYS_PKT_ORDER");
  ASSERT_EQ(packet.Records().Count(), 1) << "the order sent is deleted from the packet";
  EXPECT_EQ(packet.Records()[0]->AsString("SECCODE"), "XAURUB_TOM");
  EXPECT_EQ(packet.Records()[0]->AsString("SYS_ENTRYSTATUS"), "N");
}

}  // namespace
}  // namespace salvent
