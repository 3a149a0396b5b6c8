#include <functional>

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
};

// Whatever number a box of these dialogs takes, the largest and the least among them, goes into the exchange's field
// as typed: the box refuses, with a note of what it takes, any number that the field has no room for, rather than the
// terminal failing to write the transaction once the user has pressed OK.
TEST_F(AdminNumberFields, HoldTheLargestAndTheLeastNumberThatTheirBoxesTake) {
  const TVynParams row{{"FIRMID", "NRTH00100000"}, {"CURRCODE", "RUB"},       {"TAG", "CASH"},
                       {"BANKACCID", "NRTH00100001"}, {"USERID", "TRADER"}, {"TRDACCID", "NRTH001CURR0"},
                       {"ASSET", "USD"},              {"SECCODE", "OFZ1"}};
  const std::pair<const char*, std::function<TdlgBaseTE*()>> dialogs[] = {
      {"limits by money", [&] { return OpenDialog<TdlgTransOprLoadPosn>(row); }},
      {"internal firm limit", [&] { return OpenDialog<TdlgTransSetFirmLimitInternal>(row); }},
      {"external firm limit", [&] { return OpenDialog<TdlgTransSetFirmLimitExternal>(row); }},
      {"user's cash limit", [&] { return OpenDialog<TdlgTransSetUserLimit>(row); }},
      {"external limit without full pre-funding", [&] { return OpenDialog<TdlgTransSetBankaccFCLimit1>(row); }},
      {"internal limit without full pre-funding", [&] { return OpenDialog<TdlgTransSetBankaccFCLimit2>(row); }},
      {"external short selling limit", [&] { return OpenDialog<TdlgTransSetHoldFCLimit1>(row); }},
      {"internal short selling limit", [&] { return OpenDialog<TdlgTransSetHoldFCLimit2>(row); }},
      {"sell limit", [&] { return OpenDialog<TdlgTransSetHoldLimits>(row); }},
      {"coefficient", [&] { return OpenDialog<TdlgTransSetRmPriceRange>(row); }},
      {"interproduct spread", [&] { return OpenDialog<TdlgTransSetRmProductSpread>(row); }},
      {"partial collateral rate", [&] { return OpenDialog<TdlgTransSetRmCollateralPercent>(row); }},
      {"market individual risk-parameters", [&] { return OpenDialog<TdlgTransSetRmTrdAccPriceRange>(row); }},
  };
  for (const auto& [name, open] : dialogs) {
    TdlgBaseTE* dialog = open();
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

}  // namespace
}  // namespace test
