#include <QApplication>

#include <gmock/gmock.h>

#include "admin/dialogs/FullCoveredDialogs.h"
#include "admin/dialogs/RiskParamDialogs.h"
#include "foundation/translation/Translator.h"
#include "risk/whatif/RiskDialog.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/edition/support/EnglishTexts.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/transactions/framework/BaseTransDialog.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// The risk dialogs in each language: each shows whole, and with Russian chosen reads in Russian.
class RiskDialogs : public EditionTest, public WithParamInterface<const char*> {
protected:
  void SetUp() override {
    EditionTest::SetUp();
    Settings().Globals().Language = GetParam();
  }

  void ExpectReadable(QWidget& dialog, const QString& name) {
    Picture(&dialog, name + '.' + GetParam());
    if (QString(GetParam()) == "Russian") {
      EXPECT_EQ(EnglishTexts(dialog).join('\n').toStdString(), "") << name.toStdString();
    }
    EXPECT_THAT(ClippedTexts(dialog) + CutHeaders(dialog), IsEmpty()) << name.toStdString();
  }
};

INSTANTIATE_TEST_SUITE_P(Languages, RiskDialogs, Values("English", "Russian"),
                         [](const auto& language) { return std::string(language.param); });

TEST_P(RiskDialogs, OfTheQueryMenuShowWholeInTheChosenLanguage) {
  LogOn();
  ASSERT_EQ(Translator().Language(), GetParam());
  Settings().Profile().ModalDialogs = false;
  for (const char* action : {"CalcTOMProvision", "CalcRiskChangeProvision", "DisplayUTL", "CalcPlannedOps",
                             "CalcWdAssetsMultipleCurrs", "CalcWdAssetsSingleCurr", "CalcPosByCurr"}) {
    ASSERT_TRUE(Action(action).Execute()) << action;
    TdlgRiskBase* dialog = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
          for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<TdlgRiskBase*>(window); found && found->isVisible()) dialog = found;
          }
          return dialog && dialog->FirmBankAcc()->IsReady(true);
        },
        30'000))
        << action;
    Settle();
    ExpectReadable(*dialog, action);
    Click(dialog, "Cancel");
    ASSERT_TRUE(WaitFor([&] {
      return std::ranges::none_of(QApplication::topLevelWidgets(),
                                  [](QWidget* window) { return qobject_cast<TdlgRiskBase*>(window) != nullptr; });
    }));
  }
}

TEST_P(RiskDialogs, OfTheRiskParametersAndFullPrefundingShowWholeInTheChosenLanguage) {
  LogOn(simulator::kClearer);
  ASSERT_EQ(Translator().Language(), GetParam());
  const TVynParams asset{{"FIRMID", simulator::kTrader.firm},
                         {"TRDACCID", simulator::kTrader.account},
                         {"BANKACCID", "NRTH00100001"},
                         {"ASSET", "USD"}};
  TVynParams spread = asset;
  spread.Put("ASSET", "CHJP");
  const TVynParams account{
      {"FIRMID", simulator::kTrader.firm}, {"TRDACCID", simulator::kTrader.account}, {"BANKACCID", "NRTH00100001"}};
  struct Case {
    const TClassDescriptor& dialog;
    const TVynParams& params;
    const char* ready;  ///< A control that is enabled once the dialog has read what the store holds.
  };
  for (const Case& item : {Case{ClassOf<TdlgTransSetRmPriceRange>(), asset, "neKTOM"},
                           Case{ClassOf<TdlgTransSetRmCollateral>(), asset, "lcAsset"},
                           Case{ClassOf<TdlgTransSetRmProductSpread>(), spread, "DiscountSet"},
                           Case{ClassOf<TdlgTransSetRmCollateralPercent>(), asset, "lcAsset"},
                           Case{ClassOf<TdlgTransSetRmTrdAccPriceRange>(), asset, "lcAsset"},
                           Case{ClassOf<TdlgTransSetRmCalcPercent>(), account, "CalcPercent"},
                           Case{ClassOf<TdlgFirmFullCovered>(), account, "Ok"},
                           Case{ClassOf<TdlgBankAccFullCovered>(), account, "FullCoveredBuy"},
                           Case{ClassOf<TdlgTrdAccFullCovered>(), account, "Ok"}}) {
    bool shown = false;
    Modals.Drive([&](TForm& form) {
      shown = true;
      EXPECT_TRUE(WaitFor([&] { return Child<QWidget>(&form, item.ready)->isEnabled(); }, 30'000))
          << item.dialog.Name().toStdString();
      Settle();
      ExpectReadable(form, item.dialog.Name());
      Click(&form, "Cancel");
    });
    Main->ShowDialog(&item.dialog, item.params);
    EXPECT_TRUE(shown) << item.dialog.Name().toStdString();
  }
}

}  // namespace
}  // namespace salvent
