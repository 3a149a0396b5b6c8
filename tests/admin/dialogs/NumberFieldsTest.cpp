#include <gmock/gmock.h>

#include "admin/dialogs/FirmLimitDialogs.h"
#include "admin/dialogs/FullCoveredLimitDialogs.h"
#include "admin/dialogs/RiskParamDialogs.h"
#include "engine/UlmarManager.h"
#include "engine/model/KelmaMessage.h"
#include "tests/ui/transactions/support/TransactionTest.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/transactions/dialogs/SetFirmLimitExternalDialog.h"

namespace test {
namespace {

using namespace salvent;

/// An operator in front of the dialogs that send limits and risk parameters.
struct AdminNumberFields : TransactionTest {
  AdminNumberFields() : TransactionTest({.user = simulator::kOperator}) {}

  /// The dialog opened on a row of the practice firm's roubles, its trading account, the dollar and the bond.
  template <class T>
  TdlgBaseTE* Open() {
    return OpenDialog<T>({{"FIRMID", "NRTH00100000"},
                          {"CURRCODE", "RUB"},
                          {"TAG", "CASH"},
                          {"BANKACCID", "NRTH00100001"},
                          {"USERID", "TRADER"},
                          {"TRDACCID", "NRTH001CURR0"},
                          {"ASSET", "USD"},
                          {"SECCODE", "OFZ1"}});
  }
};

// Whatever number a box of these dialogs takes, the largest and the least among them, goes into the exchange's field
// as typed: the box refuses, with a note of what it takes, any number that the field has no room for, rather than the
// terminal failing to write the transaction once the user has pressed OK.
TEST_F(AdminNumberFields, HoldTheLargestAndTheLeastNumberThatTheirBoxesTake) {
  using TOpen = TdlgBaseTE* (AdminNumberFields::*)();
  const std::pair<const char*, TOpen> dialogs[] = {
      {"limits by money", &AdminNumberFields::Open<TdlgTransOprLoadPosn>},
      {"internal firm limit", &AdminNumberFields::Open<TdlgTransSetFirmLimitInternal>},
      {"external firm limit", &AdminNumberFields::Open<TdlgTransSetFirmLimitExternal>},
      {"user's cash limit", &AdminNumberFields::Open<TdlgTransSetUserLimit>},
      {"external limit without full pre-funding", &AdminNumberFields::Open<TdlgTransSetBankaccFCLimit1>},
      {"internal limit without full pre-funding", &AdminNumberFields::Open<TdlgTransSetBankaccFCLimit2>},
      {"external short selling limit", &AdminNumberFields::Open<TdlgTransSetHoldFCLimit1>},
      {"internal short selling limit", &AdminNumberFields::Open<TdlgTransSetHoldFCLimit2>},
      {"sell limit", &AdminNumberFields::Open<TdlgTransSetHoldLimits>},
      {"coefficient", &AdminNumberFields::Open<TdlgTransSetRmPriceRange>},
      {"interproduct spread", &AdminNumberFields::Open<TdlgTransSetRmProductSpread>},
      {"partial collateral rate", &AdminNumberFields::Open<TdlgTransSetRmCollateralPercent>},
      {"market individual risk-parameters", &AdminNumberFields::Open<TdlgTransSetRmTrdAccPriceRange>},
  };
  for (const auto& [name, open] : dialogs) {
    TdlgBaseTE* dialog = (this->*open)();
    const QList<TKelmaNumberEdit*> boxes = dialog->findChildren<TKelmaNumberEdit*>();
    ASSERT_FALSE(boxes.isEmpty()) << name;
    const TKelmaMessage* transaction = dialog->Manager()->FindTransaction(dialog->TransactionName);
    ASSERT_TRUE(transaction) << name;
    // Each box holds to its limits what is beyond them.
    for (const std::int64_t beyond : {std::int64_t{999'999'999'999'999'999}, std::int64_t{-999'999'999'999'999'999}}) {
      QStringList texts;
      for (TKelmaNumberEdit* box : boxes) {
        box->SetAsValue({beyond, 0});
        texts << box->objectName() + '=' + box->Text();
      }
      const TVynParams params = Gathered(dialog);
      EXPECT_NO_THROW(transaction->ConstructParamString(&params)) << name << ": " << texts.join(' ').toStdString();
    }
    dialog->close();
  }
}

// A limit that the dialog is opened on, as the table holds it in a double, goes back to the exchange with its cents,
// however many digits it has up to the largest that the box takes.
TEST_F(AdminNumberFields, SendBackTheCentsOfTheLimitThatTheyWereOpenedOn) {
  const std::pair<double, const char*> cases[] = {
      {12'345'678'901'234.56, "12345678901234.56"},
      {99'999'999'999'999.98, "99999999999999.98"},
      {12'345'678'901'234.5, "12345678901234.50"},
      {1'234'567'890'123.45, "1234567890123.45"},
      {0.29, "0.29"},
      // The box takes a sign and 17 characters: a negative limit has one integer digit fewer.
      {-1'234'567'890'123.45, "-1234567890123.45"},
  };
  for (const auto& [limit, sent] : cases) {
    SCOPED_TRACE(sent);
    auto* dialog = OpenDialog<TdlgTransSetFirmLimitInternal>(
        {{"FIRMID", "NRTH00100000"}, {"BANKACCID", "NRTH00100001"}, {"LIMIT2", limit}});
    const Variant gathered = Gathered(dialog).Get("LIMIT2");
    EXPECT_EQ(FixedToStr(gathered.ToFixed(), TFormatSettings::Invariant(), false, 2), sent);
    dialog->close();
  }
}

}  // namespace
}  // namespace test
