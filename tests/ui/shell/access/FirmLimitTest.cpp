#include <QFile>

#include <gmock/gmock.h>

#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/tables/VynTable.h"
#include "tests/support/Sandbox.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/transactions/dialogs/SetFirmLimitExternalDialog.h"
#include "ui/transactions/frames/FrameLookups.h"
#include "ui/transactions/packets/OrderPacket.h"
#include "ui/transactions/packets/OrderPacketDialog.h"
#include "ui/transactions/packets/SetLimit1PacketFrame.h"

namespace test {
namespace {

using namespace salvent;
using testing::HasSubstr;
using testing::SizeIs;

/// An operator who sets the practice bank's limit on its roubles.
struct FirmLimit : TransactionTest {
  FirmLimit() : TransactionTest({.user = simulator::kOperator}) { Session.Open("POSITIONS"); }

  std::map<std::string, std::string> Position(const std::string& firm, const std::string& currency) {
    return Session.Simulator.Select("POSITIONS", {{"FIRMID", firm}, {"CURRCODE", currency}}).at(0);
  }
};

TEST_F(FirmLimit, IsSetForTheFirmOfThePosition) {
  auto* dialog = OpenDialog<TdlgTransSetFirmLimitExternal>({{"FIRMID", "NRTH00100000"},
                                                            {"CURRCODE", "RUB"},
                                                            {"TAG", "CASH"},
                                                            {"BANKACCID", "NRTH00100001"},
                                                            {"LIMIT1SET", "Y"}});
  EXPECT_EQ(TextOf(dialog, "edFirm"), "NRTH00100000");
  EXPECT_FALSE(Child<QWidget>(dialog, "Ok")->isEnabled());
  Type(Child<QWidget>(dialog, "Limit.edExtLimit"), "1250000.5");
  Send(dialog);

  const auto sent = Session.Simulator.Transactions("SET_LIMIT1");
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_EQ(sent[0].params.at("FIRMID"), "NRTH00100000");
  EXPECT_EQ(sent[0].params.at("LIMIT1"), "1250000.5");
  EXPECT_EQ(sent[0].params.at("ALLOWBREACH"), "N");
  const auto position = Position("NRTH00100000", "RUB");
  EXPECT_EQ(position.at("LIMIT1"), "1250000.5");
  EXPECT_EQ(position.at("LIMIT1SET"), "Y");
}

TEST_F(FirmLimit, NamesTheFirmWhereTheProfileShowsNamesInsteadOfIds) {
  struct {
    bool showCpFirmName, namesInsteadOfIds;
    QString shown;
  } const cases[] = {{false, true, "Northwick Bank"}, {true, false, "NRTH00100000"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.shown.toStdString());
    Settings().Profile().ShowCpFirmName = test.showCpFirmName;
    Settings().Profile().NamesInsteadOfIds = test.namesInsteadOfIds;
    auto* dialog = OpenDialog<TdlgTransSetFirmLimitExternal>(
        {{"FIRMID", "NRTH00100000"}, {"CURRCODE", "RUB"}, {"TAG", "CASH"}, {"BANKACCID", "NRTH00100001"}});
    EXPECT_EQ(TextOf(dialog, "edFirm"), test.shown);
    EXPECT_EQ(VarToStr(Gathered(dialog).Get("FIRMID")), "NRTH00100000");
    dialog->close();
  }
}

TEST_F(FirmLimit, IsForTheFirmChosenInAPacketByWhatItsListShows) {
  struct {
    bool names;
    QString typed, shown;
  } const cases[] = {{true, "Harbour", "Harbour Brokers"}, {false, "HRBR", "HRBR00200000"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.typed.toStdString());
    Settings().Profile().ShowCpFirmName = test.names;
    auto* dialog = OpenDialog<TdlgTransSetFirmLimitExternal>(
        {{"CURRCODE", "USD"}, {"TAG", "CASH"}, {"BANKACCID", "HRBR00200001"}}, dmPacket);
    auto* firm = Child<TVynLookupCombo>(dialog, "frmFirm.lcFirm");
    ASSERT_TRUE(WaitFor([&] { return ListHolds(firm, "HRBR00200000"); }));

    Type(firm, test.typed);
    EXPECT_TRUE(WaitFor([&] { return firm->KeyValue() == Variant("HRBR00200000"); }));
    EXPECT_EQ(firm->Text(), test.shown);
    EXPECT_EQ(VarToStr(Gathered(dialog).Get("FIRMID")), "HRBR00200000");
    dialog->close();
  }
}

TEST_F(FirmLimit, PacketsCompleteTheFlagsOfALoadedFileAndRefuseARowWithoutItsTag) {
  const QString path = QString::fromStdString((NewFolder() / "limits.txt").string());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      "FIRMID\tTAG\tBANKACCID\tCURRCODE\tLIMIT1\tNOTE\n"
      "HRBR00200000\tCASH\tHRBR00200001\tUSD\t900000\tfirst\n"
      "LRCH00300000\t\tLRCH00300001\tRUB\t5000000\tsecond\n"
      "NRTH00100000\tCASH\tNRTH00100001\tRUB\t7000000\tthird\n");
  file.close();

  TOrderPacketManager packets(Session.Store, Session.Manager());
  packets.Add(200, {.caption = "Limit by Money",
                    .transName = "SET_LIMIT1",
                    .tableName = "SYS_PKT_SET_LIMIT1",
                    .dialogClass = &ClassOf<TdlgTransSetFirmLimitExternal>(),
                    .columns = "FIRMID,TAG,BANKACCID,CURRCODE,LIMIT1,LIMIT1SET,ALLOWBREACH",
                    .frame = &TfrmBaseOrderPacket::Make<TfrmSetLimit1Packet>});
  QStringList rows;
  Modals.Drive([&](TForm& editor) {
    Modals.ChooseFile(path, 2);
    Modals.Answer(mrYes);
    Modals.Drive([](TForm& summary) { Press(&summary, "Escape"); });
    Click(&editor, "Load");
    auto* grid = Child<TVynGrid>(&editor, "Grid");
    for (int row = 0; row < grid->RowCount(); ++row) {
      const TVynRecord* record = grid->RecordAt(row);
      rows << record->AsString("FIRMID") + " " + record->AsString("LIMIT1SET") + record->AsString("ALLOWBREACH");
    }
    Press(&editor, "Escape");
  });
  TdlgOrderPacket::ShowPackets(DialogArgs(), packets);

  EXPECT_EQ(rows, QStringList({"NRTH00100000 YY", "HRBR00200000 YY"}));
  EXPECT_THAT(Modals.Texts().value(2).toStdString(), HasSubstr("'Tag' column value missing"));
}

}  // namespace
}  // namespace test
