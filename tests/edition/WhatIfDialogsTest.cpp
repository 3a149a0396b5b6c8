#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "risk/calculator/Money.h"
#include "risk/whatif/DisplayUTL.h"
#include "risk/whatif/PlannedOpsDialog.h"
#include "risk/whatif/ProvisionDialogs.h"
#include "risk/whatif/WdAssetsDialogs.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// The trader's own funds, NRTH00100001, hold 500,000,000 roubles, 2,000,000 dollars, 1,000,000 euros and 10,000,000
/// yuan. At the lowest prices of the first level of market risk (87.875, 95.2375 and 12.1125 roubles) they are worth
/// 500,000,000 + 175,750,000 + 95,237,500 + 121,125,000 = 892,112,500 roubles, the single limit.
constexpr double SingleLimit = 892'112'500;

class WhatIfDialogs : public EditionTest {
protected:
  void SetUp() override {
    EditionTest::SetUp();
    LogOn();
    // The dialogs stay open beside the windows whose rows they follow.
    Settings().Profile().ModalDialogs = false;
  }

  /// Runs the Query menu's command and waits for its dialog.
  template <class T>
  T* OpenFromMenu(const QString& action) {
    EXPECT_TRUE(Action(action).Execute()) << action.toStdString() << " is disabled";
    T* dialog = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (dialog = Find<T>()) != nullptr && dialog->isVisible(); }))
        << action.toStdString();
    return dialog;
  }

  template <class T>
  static T* Find() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<T*>(window)) return dialog;
    }
    return nullptr;
  }

  static QString Text(const QWidget* dialog, const char* name) { return TextOf(dialog, name); }

  /// Waits until the field shows a figure, and gives it.
  static QString FigureOf(const QWidget* dialog, const char* name) {
    QString text;
    EXPECT_TRUE(WaitFor(
        [&] {
          text = Text(dialog, name);
          return !text.isEmpty() && text.front().isDigit();
        },
        30'000))
        << name << " shows \"" << text.toStdString() << "\"";
    return text;
  }
};

TEST_F(WhatIfDialogs, ShowTheComponentsOfTheSingleLimitAsWorkedOutByHand) {
  auto* dialog = OpenFromMenu<TdlgDisplayUTL>("DisplayUTL");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(FigureOf(dialog, "edTotal"), MoneyToDisplayStr(SingleLimit, true, 2));
  EXPECT_EQ(Child<TVynLookupCombo>(dialog, "frmFirmBankAcc.lcBankAcc")->KeyValue().ToString(), "NRTH00100001");
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
  Picture(dialog, "DisplayUTL");
}

TEST_F(WhatIfDialogs, ShowTheNetPositionOfEachCurrencyAndNothingForTomorrowWithoutOrders) {
  auto* positions = OpenFromMenu<TdlgPosByCurr>("CalcPosByCurr");
  ASSERT_TRUE(positions);
  ASSERT_TRUE(
      WaitFor([&] { return positions->Positions().size() == 4 && positions->Positions()[0].Current != 0; }, 30'000));
  std::vector<std::pair<QString, double>> shown;
  for (const auto& position : positions->Positions()) shown.emplace_back(position.Asset, position.Current);
  EXPECT_THAT(shown, ElementsAre(Pair("EUR", 1'000'000), Pair("RUB", 500'000'000), Pair("USD", 2'000'000),
                                 Pair("CNY", 10'000'000)));
  EXPECT_THAT(ClippedTexts(*positions), IsEmpty());
  Picture(positions, "PosByCurr");

  // Deposits are collateral, which the provision for tomorrow leaves out; nothing else settles then.
  auto* tom = OpenFromMenu<TdlgTOMProvision>("CalcTOMProvision");
  ASSERT_TRUE(tom);
  EXPECT_EQ(FigureOf(tom, "lbTOM"), "0.00");
  EXPECT_THAT(ClippedTexts(*tom), IsEmpty());
  Picture(tom, "TOMProvision");
}

TEST_F(WhatIfDialogs, TellTheLargestWithdrawalOfRoublesAlone) {
  auto* dialog = OpenFromMenu<TdlgWdAssetsSingleCurr>("CalcWdAssetsSingleCurr");
  ASSERT_TRUE(dialog);
  // Roubles count one for one and the limit would bear more than the account holds of them: all of it may go.
  const auto roubles = [&]() -> const TCurrency* {
    for (const TCurrency& currency : dialog->Currencies()) {
      if (currency.Asset == "RUB" && currency.Maximum != 0) return &currency;
    }
    return nullptr;
  };
  ASSERT_TRUE(WaitFor([&] { return roubles() != nullptr; }, 30'000));
  EXPECT_DOUBLE_EQ(roubles()->Maximum, 500'000'000);
  EXPECT_FALSE(roubles()->IsError);
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
  Picture(dialog, "WdAssetsSingleCurr");
}

}  // namespace
}  // namespace salvent
