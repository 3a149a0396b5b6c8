#include <gmock/gmock.h>

#include "admin/dialogs/FirmLimitDialogs.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/transactions/frames/FrameLookups.h"

namespace test {
namespace {

using namespace salvent;
using testing::SizeIs;

/// An operator who sets the limits by money of the practice bank's roubles.
struct FirmLimitsByMoney : TransactionTest {
  FirmLimitsByMoney() : TransactionTest({.user = simulator::kOperator}) { Session.Open("POSITIONS"); }

  const TVynParams Row{{"CURRCODE", "RUB"}, {"TAG", "CASH"}, {"BANKACCID", "NRTH00100001"}, {"LIMIT1SET", "Y"}};
};

TEST_F(FirmLimitsByMoney, AreSetForTheFirmTheDialogCameWithAndLeaveItOpen) {
  TVynParams params = Row;
  params.Add("FIRMID", "NRTH00100000");
  auto* dialog = OpenDialog<TdlgTransOprLoadPosn>(params);
  EXPECT_EQ(TextOf(dialog, "edFirm"), "Northwick Bank");
  EXPECT_FALSE(Child<QWidget>(dialog, "frmFirm")->isVisible());
  Type(Child<QWidget>(dialog, "edExtLimit"), "1250000.5");
  Type(Child<QWidget>(dialog, "edUpperLimit"), "3000000");
  Send(dialog);

  const auto sent = Session.Simulator.Transactions("OPR_LOAD_POSN");
  ASSERT_THAT(sent, SizeIs(1));
  EXPECT_EQ(sent[0].params.at("FIRMID"), "NRTH00100000");
  EXPECT_EQ(sent[0].params.at("LIMIT1"), "1250000.5");
  EXPECT_EQ(sent[0].params.at("LIMIT1SET"), "Y");
  EXPECT_EQ(sent[0].params.at("UPPERLIMIT"), "3000000");
  EXPECT_EQ(sent[0].params.at("UPPERLIMITSET"), "N");
  EXPECT_EQ(dialog->ModalResult(), mrNone);
}

TEST_F(FirmLimitsByMoney, NameTheFirmWhereTheProfileShowsCounterpartyFirmNames) {
  struct {
    bool showCpFirmName, namesInsteadOfIds;
    QString shown;
  } const cases[] = {{true, false, "Northwick Bank"}, {false, true, "NRTH00100000"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.shown.toStdString());
    Settings().Profile().ShowCpFirmName = test.showCpFirmName;
    Settings().Profile().NamesInsteadOfIds = test.namesInsteadOfIds;
    TVynParams params = Row;
    params.Add("FIRMID", "NRTH00100000");
    auto* dialog = OpenDialog<TdlgTransOprLoadPosn>(params);
    EXPECT_EQ(TextOf(dialog, "edFirm"), test.shown);
    EXPECT_EQ(VarToStr(Gathered(dialog).Get("FIRMID")), "NRTH00100000");
    dialog->close();
  }
}

TEST_F(FirmLimitsByMoney, AreForTheFirmChosenInAPacket) {
  auto* dialog = OpenDialog<TdlgTransOprLoadPosn>(Row, dmPacket);
  EXPECT_FALSE(Child<QWidget>(dialog, "edFirm")->isVisible());
  auto* firm = Child<TVynLookupCombo>(dialog, "frmFirm.lcFirm");
  ASSERT_TRUE(WaitFor([&] { return ListHolds(firm, "HRBR00200000"); }));
  // The list heads the firms' codes beside their names as codes, not as a second name.
  QStringList captions;
  for (const TVynGridColumn* column : firm->PopupGrid()->Columns().Items()) captions << column->ActualCaption();
  EXPECT_EQ(captions.join(" | ").toStdString(), "Name | Firm code");
  Type(firm, "Harbour");
  EXPECT_TRUE(WaitFor([&] { return firm->KeyValue() == Variant("HRBR00200000"); }));
  EXPECT_EQ(VarToStr(Gathered(dialog).Get("FIRMID")), "HRBR00200000");
}

}  // namespace
}  // namespace test
