#include <gmock/gmock.h>

#include "admin/dialogs/FirmLimitDialogs.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "tests/platform/support/Values.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/transactions/dialogs/SetFirmLimitExternalDialog.h"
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

// An amount typed in Russian, grouped or with the comma, goes out as typed, up to the largest that the exchange's field
// holds; one of more decimals than a limit has, or past what the field holds, stays as typed, refused, and the dialog
// sends nothing in its place.
TEST_F(FirmLimitsByMoney, AndTheFirmsAndUsersLimitsSendTheAmountAsTypedOrRefuseIt) {
  const TScopedLocale russian("ru_RU");
  struct {
    const char* dialog;
    std::function<TdlgBaseTE*(const TVynParams&)> open;
    const char *box, *param;
    /// A box that the dialog wants filled as well.
    const char* other = nullptr;
  } const dialogs[] = {
      {"by money", [this](const TVynParams& p) { return OpenDialog<TdlgTransOprLoadPosn>(p); }, "edExtLimit", "LIMIT1",
       "edUpperLimit"},
      {"internal", [this](const TVynParams& p) { return OpenDialog<TdlgTransSetFirmLimitInternal>(p); },
       "Limit.edLimit", "LIMIT2"},
      {"external", [this](const TVynParams& p) { return OpenDialog<TdlgTransSetFirmLimitExternal>(p); },
       "Limit.edExtLimit", "LIMIT1"},
      {"user", [this](const TVynParams& p) { return OpenDialog<TdlgTransSetUserLimit>(p); }, "frmLimit.edLimit",
       "CASHLIMIT"},
  };
  struct {
    const char *typed, *shown;
    std::optional<TFixed> sent;
  } const amounts[] = {
      {"1 250 000,5", "1250000,5", TFixed{12500005, 1}},
      {"1250000.5", "1250000,5", TFixed{12500005, 1}},
      {"-500", "-500", TFixed{-500, 0}},
      {"1250000,555", "1250000,555", std::nullopt},
      {"-9 999 999 999 999,99", "-9999999999999,99", TFixed{-999999999999999, 2}},
      {"-99 999 999 999 999,99", "-99999999999999,99", std::nullopt},
      // The box shows a "+" before a limit above zero, which the field has no need to hold.
      {"99 999 999 999 999,99", "99999999999999,99", TFixed{9999999999999999, 2}},
      {"+99 999 999 999 999,99", "+99999999999999,99", TFixed{9999999999999999, 2}},
      {"999999999999999", "999999999999999", std::nullopt},
      {"99999999999999999999", "99999999999999999999", std::nullopt},
      {"9223372036854775807", "9223372036854775807", std::nullopt},
  };
  TVynParams params = Row;
  params.Add("FIRMID", "NRTH00100000");
  params.Add("USERID", simulator::kTrader.id);
  for (const auto& kind : dialogs) {
    for (const auto& amount : amounts) {
      SCOPED_TRACE(std::string(kind.dialog) + ": " + amount.typed);
      TdlgBaseTE* dialog = kind.open(params);
      if (kind.other) Type(Child<QWidget>(dialog, kind.other), "3 000 000");
      auto* box = Child<TKelmaNumberEdit>(dialog, kind.box);
      Type(box, amount.typed);
      EXPECT_EQ(box->text(), amount.shown);
      EXPECT_EQ(box->Refused(), !amount.sent);
      EXPECT_EQ(Child<QWidget>(dialog, "Ok")->isEnabled(), amount.sent.has_value());
      const Variant sent = Gathered(dialog).Get(kind.param);
      if (amount.sent) {
        EXPECT_EQ(sent.ToFixed(), *amount.sent);
      } else {
        EXPECT_FALSE(VarAssigned(sent));
      }
      dialog->close();
    }
  }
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
