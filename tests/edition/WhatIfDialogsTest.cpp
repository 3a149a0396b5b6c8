#include <tuple>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "platform/FormatSettings.h"
#include "risk/calculator/Money.h"
#include "risk/whatif/DisplayUTL.h"
#include "risk/whatif/PlannedOpsDialog.h"
#include "risk/whatif/ProvisionDialogs.h"
#include "risk/whatif/WdAssetsDialogs.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/foundation/support/ScriptedPrompts.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/framework/forms/DialogPositions.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// The trader's own funds, NRTH00100001, hold 500,000,000 roubles, 6,000,000 dollars, 1,000,000 euros and 10,000,000
/// yuan. At the lowest prices of the first level of market risk (87.875, 95.2375 and 12.1125 roubles) they are worth
/// 500,000,000 + 527,250,000 + 95,237,500 + 121,125,000 = 1,243,612,500 roubles, the single limit.
constexpr double SingleLimit = 1'243'612'500;

/// The clients' funds, NRTH00100002, hold 80,000,000 roubles and owe the exchange its commission a day after trading:
/// the commission of each planned order on their trading account NRTH001CURR1 is asked of the exchange.
constexpr double ClientsLimit = 80'000'000;
/// Ten lots of dollars at 92.5 cost 925,000 roubles and are worth 878,750 at worst: the limit falls by 46,250. The
/// exchange charges a hundredth of a percent of the cost.
constexpr double TenLotsCost = 46'250;
constexpr double TenLotsCommission = 92.5;

class WhatIfDialogs : public EditionTest {
protected:
  void SetUp() override {
    EditionTest::SetUp();
    // At midday, so that the settlement dates of the figures stay the same while a test runs, whatever the hour.
    Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
    LogOn(*User);
    // The dialogs stay open beside the windows whose rows they follow.
    Settings().Profile().ModalDialogs = false;
  }

  /// Who asks: the practice trader, unless a test says otherwise before it starts.
  const simulator::PracticeUser* User = &simulator::kTrader;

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

  /// The dialog's row of that currency; null while it has none.
  static const TCurrency* CurrencyOf(const TdlgWdAssetsMultipleCurrs& dialog, const QString& code) {
    for (const TCurrency& item : dialog.Currencies()) {
      if (item.Asset == code) return &item;
    }
    return nullptr;
  }

  /// Takes the row of the trader's euro deposit out of the store, as when the exchange takes it back.
  bool RemoveTheEuroDeposit() {
    TVynTable& table = *Main->MainStore().Tables().Find("POSITIONS");
    for (int index = 0; index < table.Records().Count(); ++index) {
      const TVynRecord& row = *table.Records()[index];
      if (row.AsString("BANKACCID") == "NRTH00100001" && row.AsString("CURRCODE") == "EUR" &&
          row.AsString("POSNGROUP") == "D") {
        table.Records().Delete(index);
        return true;
      }
    }
    return false;
  }

  /// Puts an order for that many lots of dollars at 92.5 into the order packet, without its commission.
  TVynRecord* PlanOrder(const char* account, int lots = 10) {
    TVynTable& packet = *Main->MainStore().Tables().GetTable("SYS_PKT_ORDER");
    auto row = packet.NewRow();
    for (const auto& [name, value] : {std::pair<const char*, Variant>{"SECBOARD", "DVNQ"},
                                      {"SECCODE", "USDRUB_TOD"},
                                      {"BUYSELL", "B"},
                                      {"PRICE", 92.5},
                                      {"QUANTITY", lots},
                                      {"ACCOUNT", account}}) {
      row->SetDataN(name, value);
    }
    return packet.Records().Add(std::move(row));
  }

  static void Remove(TVynRecord* row) {
    TVynTableRecordList& rows = row->Table()->Records();
    rows.Delete(rows.IndexOf(row));
  }

  /// Opens the dialog on the clients' funds, as their row menu does, and waits until it shows what `limit` says.
  TdlgPlannedOpsEx* OpenPlannedOpsOfClients(double limit) {
    TVynParams params;
    params.Add("FIRMID", simulator::kTrader.firm);
    params.Add("BANKACCID", "NRTH00100002");
    Main->ShowDialog(&ClassOf<TdlgPlannedOpsEx>(), params);
    TdlgPlannedOpsEx* dialog = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (dialog = Find<TdlgPlannedOpsEx>()) != nullptr && dialog->isVisible(); }));
    if (dialog) ExpectLimitAfter(dialog, limit);
    return dialog;
  }

  static void ExpectLimitAfter(const TdlgPlannedOpsEx* dialog, double limit) {
    EXPECT_TRUE(WaitFor(
        [&] {
          return dialog->PendingRequests() == 0 &&
                 Text(dialog, "lbUnifiedLimitAfter") == MoneyToDisplayStr(limit, true, 2);
        },
        30'000))
        << Text(dialog, "lbUnifiedLimitAfter").toStdString() << " instead of " << limit;
  }

  /// The commission requests that the exchange has answered.
  int Answers() const {
    const TVynTable* replies = Main->MainStore().Tables().Find("COMMISSION_ORDER");
    return replies ? replies->Records().Count() : 0;
  }
  /// The tables that the trading system has been asked for, commission requests among them.
  int Requests() { return Simulator.Trading().Count(simulator::Request::OpenTable); }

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

TEST_F(WhatIfDialogs, StandInTheQueryMenu) {
  EXPECT_THAT(VisibleItems(Main->Menu("QueryMenu")),
              IsSupersetOf({"CalcTOMProvision", "CalcRiskChangeProvision", "DisplayUTL", "CalcPlannedOps",
                            "CalcWdAssetsMultipleCurrs", "CalcWdAssetsSingleCurr", "CalcPosByCurr"}));
}

/// A window whose row menu offers the dialogs, a row of the clients' funds in it, and who opens them.
struct TRowOfClients {
  const char* window;
  std::map<QString, QString> row;
  const simulator::PracticeUser* user = &simulator::kTrader;
};

class WhatIfRowMenus : public WhatIfDialogs, public WithParamInterface<TRowOfClients> {
protected:
  WhatIfRowMenus() { User = GetParam().user; }
};

TEST_P(WhatIfRowMenus, OpenTheDialogsOnTheRowsFirmAndSettlementAccount) {
  auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable(GetParam().window));
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitFor([&] { return Focus(GetParam().row); }, 30'000));
  ChooseFromRowMenu(window, "Single Limit Components...");
  TdlgDisplayUTL* dialog = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (dialog = Find<TdlgDisplayUTL>()) != nullptr && dialog->isVisible(); }));
  // The clients' funds hold 80,000,000 roubles alone.
  EXPECT_EQ(FigureOf(dialog, "edTotal"), MoneyToDisplayStr(ClientsLimit, true, 2));
  EXPECT_EQ(Child<TVynLookupCombo>(dialog, "frmFirmBankAcc.lcBankAcc")->KeyValue().ToString(), "NRTH00100002");
  // The clearing administrator, who sees every firm, finds the row's firm chosen too.
  EXPECT_EQ(Child<TVynLookupCombo>(dialog, "frmFirmBankAcc.lcFirm")->KeyValue().ToString(), "NRTH00100000");
}

const std::map<QString, QString> ClientsRoubles = {{"BANKACCID", "NRTH00100002"}, {"CURRCODE", "RUB"}, {"TAG", "CASH"}};

INSTANTIATE_TEST_SUITE_P(WhatIfDialogs, WhatIfRowMenus,
                         Values(TRowOfClients{"BankAcc", {{"BANKACCID", "NRTH00100002"}}},
                                TRowOfClients{"Positions", ClientsRoubles},
                                TRowOfClients{"RiskBankAcc", {{"BANKACCID", "NRTH00100002"}}, &simulator::kClearer},
                                TRowOfClients{"Positions", ClientsRoubles, &simulator::kClearer}),
                         [](const auto& from) {
                           const TRowOfClients& row = from.param;
                           return std::string(row.window) + (row.user == &simulator::kTrader ? "" : row.user->id);
                         });

TEST_F(WhatIfDialogs, ShowTheComponentsOfTheSingleLimitAsWorkedOutByHand) {
  auto* dialog = OpenFromMenu<TdlgDisplayUTL>("DisplayUTL");
  ASSERT_TRUE(dialog);
  EXPECT_EQ(FigureOf(dialog, "edTotal"), MoneyToDisplayStr(SingleLimit, true, 2));
  EXPECT_EQ(Child<TVynLookupCombo>(dialog, "frmFirmBankAcc.lcBankAcc")->KeyValue().ToString(), "NRTH00100001");
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
  Picture(dialog, "DisplayUTL");

  QTemporaryDir folder;
  const QString file = folder.filePath("UTSL.txt");
  dialog->SaveTo(file, false);
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(saved.readAll()).split('\n');
  ASSERT_GT(lines.size(), 6);
  EXPECT_EQ(lines[0], "Firm:\tNRTH00100000");
  EXPECT_EQ(lines[1], "Settlement account:\tNRTH00100001");
  EXPECT_EQ(lines[3], "Components by asset:");
  EXPECT_TRUE(lines[4].startsWith("Asset\tAsset ID\tAccount\tBalance")) << lines[4].toStdString();
  EXPECT_EQ(lines[lines.size() - 2], "Overall:\t1243612500.00");

  // Each grid copies itself whole, with its header.
  auto* assets = Child<TVynGrid>(dialog, "grAssets");
  assets->setFocus();
  Press(assets, "Ctrl+C");
  const QStringList copied = QApplication::clipboard()->text().split('\n');
  ASSERT_GE(copied.size(), 6);
  EXPECT_TRUE(copied[0].startsWith("Asset\tAsset ID\tAccount\tBalance")) << copied[0].toStdString();
  EXPECT_TRUE(copied[4].startsWith("USD\tUSD")) << copied[4].toStdString();
}

TEST_F(WhatIfDialogs, KeepTheSingleLimitsColumnsAsTheUserLaidThemOutFromOneRunToTheNext) {
  auto* dialog = OpenFromMenu<TdlgDisplayUTL>("DisplayUTL");
  ASSERT_TRUE(dialog);
  FigureOf(dialog, "edTotal");
  TVynGridColumn* effect = Child<TVynGrid>(dialog, "grAssets")->Columns().Find("EFFECT");
  ASSERT_TRUE(effect);
  effect->SetIndex(0);
  effect->SetWidth(137);
  Click(dialog, "Cancel");
  ASSERT_TRUE(WaitFor([&] { return Find<TdlgDisplayUTL>() == nullptr; }));

  // The layouts travel with the desktop: a new run starts with none, then loads the saved ones.
  const TXmlNode desktop = TXmlNode::Create("Layout");
  SaveDialogs(desktop);
  LoadDialogs(TXmlNode());
  LoadDialogs(desktop);

  dialog = OpenFromMenu<TdlgDisplayUTL>("DisplayUTL");
  ASSERT_TRUE(dialog);
  FigureOf(dialog, "edTotal");
  TVynGrid* assets = Child<TVynGrid>(dialog, "grAssets");
  EXPECT_EQ(assets->Columns()[0]->Mapping(), "EFFECT");
  EXPECT_EQ(assets->Columns()[0]->Width(), 137);
  EXPECT_EQ(assets->Columns()[1]->Mapping(), "ASSET.TEXT");

  // A recalculation keeps them too.
  effect = assets->Columns()[0];
  effect->SetWidth(141);
  Press(dialog, "F9");
  // The layout is stored as the grids are rebuilt.
  ASSERT_TRUE(WaitFor(
      [&] {
        const TXmlNode first = DialogLayoutNode(*dialog, false).Child("AssetsColumns").Child("Column");
        return first && first.GetIntAttr("Width") == 141 && assets->View();
      },
      30'000));
  EXPECT_EQ(assets->Columns()[0]->Mapping(), "EFFECT");
  EXPECT_EQ(assets->Columns()[0]->Width(), 141);
}

TEST_F(WhatIfDialogs, ShowTheNetPositionOfEachCurrencyAndNothingForTomorrowWithoutOrders) {
  auto* positions = OpenFromMenu<TdlgPosByCurr>("CalcPosByCurr");
  ASSERT_TRUE(positions);
  ASSERT_TRUE(
      WaitFor([&] { return positions->Positions().size() == 4 && positions->Positions()[0].Current != 0; }, 30'000));
  std::vector<std::pair<QString, double>> shown;
  for (const auto& position : positions->Positions()) shown.emplace_back(position.Asset, position.Current);
  EXPECT_THAT(shown, ElementsAre(Pair("EUR", 1'000'000), Pair("RUB", 500'000'000), Pair("USD", 6'000'000),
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

TEST_F(WhatIfDialogs, ShowNoneOfACurrencyWhoseHoldingHasGone) {
  auto* positions = OpenFromMenu<TdlgPosByCurr>("CalcPosByCurr");
  ASSERT_TRUE(positions);
  const auto held = [&](const char* asset) {
    for (const auto& position : positions->Positions()) {
      if (position.Asset == asset) return position.Current;
    }
    return -1.0;
  };
  ASSERT_TRUE(WaitFor([&] { return held("EUR") == 1'000'000; }, 30'000));

  // The list stays as it was made.
  ASSERT_TRUE(RemoveTheEuroDeposit());
  Press(positions, "F9");
  EXPECT_TRUE(WaitFor([&] { return held("EUR") == 0; })) << held("EUR");
  EXPECT_EQ(held("RUB"), 500'000'000);
}

// The amounts that the dialog offered, each currency's maximum, follow the maxima as the positions move; what the
// user typed stays.
TEST_F(WhatIfDialogs, WithdrawTheMaximaThatTheyOfferedAsThePositionsMove) {
  auto* dialog = OpenFromMenu<TdlgWdAssetsMultipleCurrs>("CalcWdAssetsMultipleCurrs");
  ASSERT_TRUE(dialog);
  const auto currency = [&](const char* code) { return CurrencyOf(*dialog, code); };
  ASSERT_TRUE(WaitFor([&] { return currency("EUR") && currency("EUR")->Required == 1'000'000; }, 30'000));
  auto* grid = Child<TTextNodeTree>(dialog, "vtCurrs");
  const int yuan = static_cast<int>(currency("CNY") - dialog->Currencies().data());
  grid->setFocus();
  grid->SetFocusedNodeAndColumn(grid->GetChild(nullptr, yuan), 2);
  Type(grid, "5");
  Press(grid->Editor(), "Return");

  ASSERT_TRUE(RemoveTheEuroDeposit());
  Press(dialog, "F9");

  ASSERT_TRUE(WaitFor([&] { return currency("RUB")->Calced != 0; }, 30'000)) << Modals.LastText().toStdString();
  EXPECT_EQ(currency("EUR")->Required, 0);
  EXPECT_EQ(currency("EUR")->Calced, 0);
  EXPECT_EQ(currency("CNY")->Calced, 5);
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

TEST_F(WhatIfDialogs, WorkOutTheCollateralForAPlannedOrderAndThePlannedCollateral) {
  // Ten lots of dollars for today at 92.5: should they be bought, 10,000 dollars worth 87.875 each at worst cost
  // 925,000 roubles, and the limit falls by 46,250.
  TVynTable& packet = *Main->MainStore().Tables().GetTable("SYS_PKT_ORDER");
  auto row = packet.NewRow();
  for (const auto& [name, value] : {std::pair<const char*, Variant>{"SECBOARD", "DVNQ"},
                                    {"SECCODE", "USDRUB_TOD"},
                                    {"BUYSELL", "B"},
                                    {"PRICE", 92.5},
                                    {"QUANTITY", 10},
                                    {"ACCOUNT", simulator::kTrader.account}}) {
    row->SetDataN(name, value);
  }
  packet.Records().Add(std::move(row));

  auto* dialog = OpenFromMenu<TdlgPlannedOpsEx>("CalcPlannedOps");
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(dialog->ManualMode());
  EXPECT_EQ(FigureOf(dialog, "lbUnifiedLimitAfter"), MoneyToDisplayStr(SingleLimit - 46'250, true, 2));
  EXPECT_EQ(Text(dialog, "lbUnifiedLimit"), "0.00") << "the limit stays above its minimum";
  // The count keeps to its unit where the caption takes lines.
  EXPECT_THAT(Text(dialog, "cbOrders").toStdString(), HasSubstr("(1\u00A0pcs)"));
  EXPECT_EQ(Text(dialog, "lblOrderCount"), "0");

  // A thousand dollars more of collateral are worth 87,875 at worst; the dialog works it out by itself.
  Fill(dialog, "neAssetsUSD", "1000");
  EXPECT_TRUE(WaitFor([&] {
    return Text(dialog, "lbUnifiedLimitAfter") == MoneyToDisplayStr(SingleLimit - 46'250 + 87'875, true, 2);
  })) << Text(dialog, "lbUnifiedLimitAfter").toStdString();
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
  Picture(dialog, "PlannedOps");
}

// Roubles of collateral count one for one, typed to the last cent that the box takes: thirteen integer digits and a
// sign, either way.
TEST_F(WhatIfDialogs, CountRoubleCollateralToTheCentUpToTheLargestTheBoxTakes) {
  auto* dialog = OpenFromMenu<TdlgPlannedOpsEx>("CalcPlannedOps");
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(WaitFor([&] { return !Text(dialog, "lbUnifiedLimitAfter").isEmpty(); }, 30'000));
  const std::pair<const char*, QString> cases[] = {
      {"9999999999999.99", "10,001,243,612,499.99"}, {"-9999999999999.99", "9,998,756,387,499.99"},
      {"1234567890123.45", "1,235,811,502,623.45"},  {"0.01", "1,243,612,500.01"},
      {"9999999999999.90", "10,001,243,612,499.90"},
  };
  for (const auto& [typed, after] : cases) {
    SCOPED_TRACE(typed);
    Fill(dialog, "neAssetsRUB", typed);
    EXPECT_TRUE(WaitFor([&] { return Text(dialog, "lbUnifiedLimitAfter") == after; }))
        << Text(dialog, "lbUnifiedLimitAfter").toStdString();
  }
}

/// Writes a file of discounts into the folder, as a spreadsheet saves one, and gives its path.
QString WriteDiscounts(const QTemporaryDir& folder, const QString& name, const QByteArray& content) {
  QFile csv(folder.filePath(name));
  EXPECT_TRUE(csv.open(QIODevice::WriteOnly));
  csv.write(content);
  return csv.fileName();
}

TEST_F(WhatIfDialogs, WorkOutTheCollateralWithTheDiscountsOfAFile) {
  QTemporaryDir folder;
  // The second row breaks the range and is left out; the third names an asset that nothing holds.
  const QString file = WriteDiscounts(folder, "discounts.csv",
                                      "ASSET,DISCOUNT1,DISCOUNT2,DISCOUNT3\nUSD,10,20,30\nEUR,100.01,0,0\nGBP,5,5,5\n");
  auto* dialog = OpenFromMenu<TdlgRiskChangeProvision>("CalcRiskChangeProvision");
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(Child<QWidget>(dialog, "btnCalculate")->isEnabled()) << "no file is loaded";
  Modals.ChooseFile(file);
  Click(dialog, "BrowseFile");
  // Dollars worth 92.5 less 10% at worst: 6,000,000 at 83.25 is 27,750,000 less than at 87.875.
  EXPECT_EQ(FigureOf(dialog, "lbProvision"), MoneyToDisplayStr(SingleLimit - 27'750'000, true, 2));
  EXPECT_EQ(Text(dialog, "edFileName"), file);
  const TVynTable* loaded = Main->MainStore().Tables().Find("SYS_CUSTOMRISKPARAMS");
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->Records().Count(), 1) << "the row out of range stops the loading";
  EXPECT_EQ(loaded->Records().First()->AsString("ASSET"), "USD");
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
  Picture(dialog, "RiskChangeProvision");
}

TEST_F(WhatIfDialogs, LosesNothingToADiscountsFileOfWhichNoRowLoads) {
  QTemporaryDir folder;
  const QString good = WriteDiscounts(folder, "good.csv", "ASSET,DISCOUNT1,DISCOUNT2,DISCOUNT3\nUSD,10,20,30\n");
  auto* dialog = OpenFromMenu<TdlgRiskChangeProvision>("CalcRiskChangeProvision");
  ASSERT_TRUE(dialog);
  const QString notLoaded = Text(dialog, "edFileName");
  const QString before = Text(dialog, "lbProvision");

  for (const auto& [name, content, told] :
       {std::tuple{"letters.csv", "ASSET,DISCOUNT1,DISCOUNT2,DISCOUNT3\nUSD,abc,20,30\n", "ASSET, DISCOUNT1"},
        std::tuple{"asset.csv", "ASSET\nUSD\n", "no column DISCOUNT1"},
        std::tuple{"semicolons.csv", "CODE;D1\nUSD;10\n", "CODE;D1"}}) {
    SCOPED_TRACE(name);
    // A file that loads is the one that the collateral is worked out with, until another one is refused.
    Modals.ChooseFile(good);
    Click(dialog, "BrowseFile");
    EXPECT_EQ(FigureOf(dialog, "lbProvision"), MoneyToDisplayStr(SingleLimit - 27'750'000, true, 2));

    ScriptedPrompts prompts;
    Modals.ChooseFile(WriteDiscounts(folder, name, content));
    Click(dialog, "BrowseFile");
    ASSERT_FALSE(prompts.Shown.empty());
    const TUserPrompt& refusal = prompts.Shown.back();
    EXPECT_EQ(refusal.message, QString("No discount of the file \"%1\" could be loaded").arg(name));
    EXPECT_THAT(
        refusal.content.toStdString(),
        AllOf(HasSubstr(told), HasSubstr("ASSET, DISCOUNT1, DISCOUNT2 and DISCOUNT3, separated by \",\" or by tabs")));
    EXPECT_EQ(Text(dialog, "edFileName"), notLoaded);
    EXPECT_EQ(Text(dialog, "lbProvision"), before) << "no figure without discounts";
    EXPECT_FALSE(Child<QWidget>(dialog, "btnCalculate")->isEnabled());
    EXPECT_TRUE(Main->MainStore().Tables().Find("SYS_CUSTOMRISKPARAMS")->Records().IsEmpty());
  }
}

TEST_F(WhatIfDialogs, TellWhatIsLeftOfTheFreeCurrencyAfterTheAmountsTypedIn) {
  auto* dialog = OpenFromMenu<TdlgWdAssetsMultipleCurrs>("CalcWdAssetsMultipleCurrs");
  ASSERT_TRUE(dialog);
  const auto currency = [&](const char* code) { return CurrencyOf(*dialog, code); };
  // The maxima are what the account holds or may give; every currency but roubles is to go whole by default.
  // The account holds 6,000,000 dollars, but its limit without full pre-funding keeps 1,000,000 of them.
  ASSERT_TRUE(WaitFor([&] { return currency("USD") && currency("USD")->Maximum == 5'000'000; }, 30'000));
  EXPECT_EQ(currency("EUR")->Required, 1'000'000);
  EXPECT_FALSE(currency("RUB")->Specified);

  // The yuan stay: 5,000,000 typed as 5M in the grid's number editor.
  auto* grid = Child<TTextNodeTree>(dialog, "vtCurrs");
  const int yuan = static_cast<int>(currency("CNY") - dialog->Currencies().data());
  grid->setFocus();
  grid->SetFocusedNodeAndColumn(grid->GetChild(nullptr, yuan), 2);
  Press(grid, "Delete");
  EXPECT_FALSE(currency("CNY")->Specified);
  Type(grid, "5");
  ASSERT_TRUE(grid->Editor()) << "a digit starts the edit";
  Type(grid->Editor(), "M");
  EXPECT_EQ(grid->Editor()->text(), "5000000");
  Press(grid->Editor(), "Return");
  EXPECT_EQ(currency("CNY")->Required, 5'000'000);

  Press(dialog, "F9");
  // Without the euros, five of the six million dollars and half the yuan the limit is 500,000,000 +
  // 1,000,000 x 87.875 + 5,000,000 x 12.1125, but no more roubles than the account holds can go.
  ASSERT_TRUE(WaitFor([&] { return currency("RUB")->Calced != 0; }, 30'000));
  EXPECT_EQ(currency("RUB")->Calced, 500'000'000);
  EXPECT_FALSE(currency("RUB")->IsError);
  EXPECT_EQ(currency("USD")->Calced, 5'000'000);
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
  Picture(dialog, "WdAssetsMultipleCurrs");

  // With two currencies left free nothing is worked out.
  grid->SetFocusedNodeAndColumn(grid->GetChild(nullptr, yuan), 2);
  Press(grid, "Delete");
  Modals.Answer(mrClose);
  Press(dialog, "F9");
  EXPECT_TRUE(WaitFor([&] { return Modals.LastText().contains("all currencies except one"); }));
}

// An amount pasted at the edges of what the grid takes: two decimals, with a point or a comma and blanks around, and
// nothing, and fourteen integer digits keep their cents; a third decimal, an exponent, a sign or fifteen integer digits
// are refused, and the amount before stays.
TEST_F(WhatIfDialogs, TakeAWithdrawalPastedAtTheEdgesOfItsDigitsAndRefuseOnePast) {
  auto* dialog = OpenFromMenu<TdlgWdAssetsMultipleCurrs>("CalcWdAssetsMultipleCurrs");
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(WaitFor([&] { return CurrencyOf(*dialog, "CNY") != nullptr; }, 30'000));
  auto* grid = Child<TTextNodeTree>(dialog, "vtCurrs");
  const int yuan = static_cast<int>(CurrencyOf(*dialog, "CNY") - dialog->Currencies().data());
  constexpr double refused = -1;
  const struct {
    const char* pasted;
    double required;
  } cases[] = {
      {"9999999999999.99", 9'999'999'999'999.99},
      {"12345678901234.56", 12'345'678'901'234.56},
      {"-12345678901234.56", refused},
      {"99999999999999.98", 99'999'999'999'999.98},
      {"99999999999999,90", 99'999'999'999'999.90},
      {"100000000000000", refused},
      {" 1234,5 ", 1234.5},
      {"0.005", refused},
      {"-1", refused},
      {"1e3", refused},
      {"0", 0},
  };
  double before = 0;
  for (const auto& [pasted, required] : cases) {
    SCOPED_TRACE(pasted);
    Modals.Clear();
    if (required == refused) Modals.Answer(mrClose);
    grid->setFocus();
    grid->SetFocusedNodeAndColumn(grid->GetChild(nullptr, yuan), 2);
    QApplication::clipboard()->setText(pasted);
    Press(grid, "Ctrl+V");
    Settle();
    const TCurrency* currency = CurrencyOf(*dialog, "CNY");
    ASSERT_EQ(Modals.Shown().size(), required == refused ? 1u : 0u);
    if (required == refused) EXPECT_THAT(Modals.LastText().toStdString(), HasSubstr("Invalid number entered"));
    EXPECT_TRUE(currency->Specified);
    EXPECT_DOUBLE_EQ(currency->Required, required == refused ? before : required);
    before = currency->Required;
  }
}

TEST_F(WhatIfDialogs, AskTheCommissionOfAPlannedOrderOnceAndKeepItWithTheOrder) {
  TVynRecord* order = PlanOrder("NRTH001CURR1");
  const std::uint32_t id = order->RowID();
  auto* dialog = OpenPlannedOpsOfClients(ClientsLimit - TenLotsCost - TenLotsCommission);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(Answers(), 1);
  const TVynTable& packet = *Main->MainStore().Tables().Find("SYS_PKT_ORDER");
  EXPECT_EQ(packet.Records().FindRowID(id)->AsDouble("COMMISSION"), TenLotsCommission);

  // The next calculation takes the commission from the order.
  const int requests = Requests();
  Fill(dialog, "neAssetsUSD", "1000");
  ExpectLimitAfter(dialog, ClientsLimit - TenLotsCost - TenLotsCommission + 87'875);
  EXPECT_EQ(Requests(), requests);
}

TEST_F(WhatIfDialogs, CountACommissionThatTheExchangeDoesNotTellAsNoneUntilTheOrderChanges) {
  auto* dialog = OpenPlannedOpsOfClients(ClientsLimit);
  ASSERT_TRUE(dialog);
  const int requests = Requests();
  Simulator.Trading().Inject(
      simulator::Fault::Refuse(simulator::Status::BadRequest).On(simulator::Request::OpenTable).Times(2));
  TVynRecord* order = PlanOrder("NRTH001CURR1");
  ExpectLimitAfter(dialog, ClientsLimit - TenLotsCost);
  EXPECT_EQ(Requests(), requests + 1);

  // Other calculations don't ask again.
  Fill(dialog, "neAssetsUSD", "1000");
  ExpectLimitAfter(dialog, ClientsLimit - TenLotsCost + 87'875);
  Press(dialog, "F9");
  Settle();
  EXPECT_EQ(Requests(), requests + 1);

  // A changed order is asked about afresh.
  order->Modify([&] { order->SetDataN("QUANTITY", 20); });
  ExpectLimitAfter(dialog, ClientsLimit - 2 * TenLotsCost + 87'875);
  EXPECT_EQ(Requests(), requests + 2);
  EXPECT_TRUE(order->GetIsNullN("COMMISSION"));
  EXPECT_EQ(Answers(), 0);
}

TEST_F(WhatIfDialogs, DropTheCommissionOfAnOrderThatHasGoneAndAskAboutTheOneInItsPlace) {
  auto* dialog = OpenPlannedOpsOfClients(ClientsLimit);
  ASSERT_TRUE(dialog);
  auto& gateway = Simulator.Trading();
  const int requests = Requests();
  gateway.Inject(simulator::Fault::Stall().On(simulator::Request::OpenTable).Times(1));
  TVynRecord* first = PlanOrder("NRTH001CURR1");
  ASSERT_TRUE(WaitFor([&] { return Requests() > requests; }));
  // An order alike in every value takes its place while the exchange still works out the first one's commission.
  Remove(first);
  TVynRecord* order = PlanOrder("NRTH001CURR1");
  ASSERT_TRUE(WaitFor([&] { return dialog->PendingRequests() == 2; }))
      << "the new order is asked about on its own: " << dialog->PendingRequests();
  gateway.Resume();
  ExpectLimitAfter(dialog, ClientsLimit - TenLotsCost - TenLotsCommission);
  EXPECT_EQ(Answers(), 2);
  EXPECT_EQ(order->AsDouble("COMMISSION"), TenLotsCommission);
  EXPECT_EQ(Main->MainStore().Tables().Find("SYS_PKT_ORDER")->Records().Count(), 1);
}

TEST_F(WhatIfDialogs, WaitForNoCommissionOnceTheSessionDropsWithItsRequestWaitingBehindAnother) {
  // The dialog may close with the session, so it is watched rather than held.
  QPointer<TdlgPlannedOpsEx> dialog = OpenPlannedOpsOfClients(ClientsLimit);
  ASSERT_TRUE(dialog);
  ASSERT_NO_FATAL_FAILURE(QueueTheSessionsEnd());
  // The notice of the lost session.
  Modals.Answer(mrClose);
  PlanOrder("NRTH001CURR1");
  ASSERT_TRUE(WaitFor([&] { return dialog->PendingRequests() > 0; }));

  EXPECT_TRUE(WaitFor(
      [&] { return Main->UlmarManager().State() == kcsDisconnected && (!dialog || dialog->PendingRequests() == 0); },
      15'000))
      << (dialog ? dialog->PendingRequests() : 0);
}

TEST_F(WhatIfDialogs, SayThatTheSettlementAccountsDidNotLoadOnceTheSessionHasEnded) {
  // The user keeps the tables of the session that the exchange ended.
  Modals.Drive([](TForm& question) { Press(&question, "Escape"); });
  Simulator.Trading().Inject(
      simulator::Fault::Refuse(simulator::Status::SystemUnavailable).On(simulator::Request::Refresh));
  ASSERT_TRUE(WaitFor([this] { return Main->Session.OfflineMode; }));
  Main->ShowDialog(&ClassOf<TdlgTOMProvision>(), {});
  TdlgTOMProvision* dialog = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (dialog = Find<TdlgTOMProvision>()) != nullptr && dialog->isVisible(); }));
  const auto* accounts = Child<TVynLookupCombo>(dialog, "frmFirmBankAcc.lcBankAcc");

  EXPECT_TRUE(WaitFor([&] { return accounts->placeholderText() == "not loaded"; }))
      << accounts->placeholderText().toStdString();
  Picture(dialog, "TOMProvisionNotLoaded");
}

TEST_F(WhatIfDialogs, LeaveTheOrderAloneWhenTheCommissionComesAfterTheDialogHasClosed) {
  auto* dialog = OpenPlannedOpsOfClients(ClientsLimit);
  ASSERT_TRUE(dialog);
  auto& gateway = Simulator.Trading();
  gateway.Inject(simulator::Fault::Stall().On(simulator::Request::OpenTable).Times(1));
  const int requests = Requests();
  TVynRecord* order = PlanOrder("NRTH001CURR1");
  ASSERT_TRUE(WaitFor([&] { return Requests() > requests; }));
  Click(dialog, "Cancel");
  ASSERT_TRUE(WaitFor([&] { return Find<TdlgPlannedOpsEx>() == nullptr; }));
  gateway.Resume();
  ASSERT_TRUE(WaitFor([&] { return Answers() == 1; }));
  Settle();
  EXPECT_TRUE(order->GetIsNullN("COMMISSION"));
}

TEST_F(WhatIfDialogs, LosesNothingToADiscountsFileWhoseRowsNameAssetsThatTheExchangeDoesNotKnow) {
  QTemporaryDir folder;
  auto* dialog = OpenFromMenu<TdlgRiskChangeProvision>("CalcRiskChangeProvision");
  ASSERT_TRUE(dialog);
  const QString notLoaded = Text(dialog, "edFileName");
  const QString before = Text(dialog, "lbProvision");

  {
    // The user goes on past each row refused: none is left to apply, and there is no figure.
    ScriptedPrompts prompts;
    prompts.Answers = {mrYes, mrYes};
    Modals.ChooseFile(
        WriteDiscounts(folder, "unknown.csv", "ASSET,DISCOUNT1,DISCOUNT2,DISCOUNT3\nusd,10,20,30\nXYZ,5,5,5\n"));
    Click(dialog, "BrowseFile");
    ASSERT_EQ(prompts.Shown.size(), 4U);
    EXPECT_THAT(prompts.Shown[0].content.toStdString(), HasSubstr("The exchange knows no asset \"usd\""));
    EXPECT_THAT(prompts.Shown[1].content.toStdString(), HasSubstr("The exchange knows no asset \"XYZ\""));
    EXPECT_EQ(prompts.Shown[2].content, "2 records read, 0 records loaded.");
    EXPECT_EQ(prompts.Shown[3].message, "No discount of the file \"unknown.csv\" could be loaded");
  }
  EXPECT_EQ(Text(dialog, "edFileName"), notLoaded);
  EXPECT_EQ(Text(dialog, "lbProvision"), before);
  EXPECT_FALSE(Child<QWidget>(dialog, "btnCalculate")->isEnabled());

  ScriptedPrompts prompts;
  prompts.Answers = {mrYes};
  const QString mixed =
      WriteDiscounts(folder, "mixed.csv", "ASSET,DISCOUNT1,DISCOUNT2,DISCOUNT3\nXYZ,5,5,5\nUSD,10,20,30\n");
  Modals.ChooseFile(mixed);
  Click(dialog, "BrowseFile");
  EXPECT_EQ(FigureOf(dialog, "lbProvision"), MoneyToDisplayStr(SingleLimit - 27'750'000, true, 2));
  ASSERT_EQ(prompts.Shown.size(), 2U);
  EXPECT_THAT(prompts.Shown[0].content.toStdString(), HasSubstr("The exchange knows no asset \"XYZ\""));
  EXPECT_EQ(prompts.Shown[1].content, "2 records read, 1 record loaded.");
  EXPECT_EQ(Text(dialog, "edFileName"), mixed);
}

/// The practice trader with Russian chosen on an American computer, whose spreadsheets read "1234.5".
struct WhatIfDialogsInRussian : WhatIfDialogs {
  void SetUp() override {
    RegionalFormatSettings() = TFormatSettings::FromLocale(QLocale("en-US"));
    Settings().Globals().Language = "Russian";
    WhatIfDialogs::SetUp();
  }
  void TearDown() override {
    WhatIfDialogs::TearDown();
    RegionalFormatSettings() = TFormatSettings::Invariant();
  }
};

TEST_F(WhatIfDialogsInRussian, ShowTheSingleLimitOfTheExchangeWithTheFirmsThreeOwnRangesOfDollars) {
  // The first million dollars at 92.5 less 10%, the next four less 20% and the sixth, in the third range, which has no
  // end, less 30%: 83,250,000 + 296,000,000 + 64,750,000 in place of the 527,250,000 of the exchange's first level.
  SetOwnRanges(simulator::kTrader.firm, simulator::kTrader.account, "USD", "1000000", "5000000", {"10", "20", "30"});
  constexpr double Limit = SingleLimit - 527'250'000 + 83'250'000 + 296'000'000 + 64'750'000;
  const auto exchanges = Simulator.Select(
      "POSITIONS", {{"FIRMID", simulator::kTrader.firm}, {"BANKACCID", "NRTH00100001"}, {"TAG", "UTSL"}});
  ASSERT_EQ(exchanges.size(), 1U);
  EXPECT_EQ(std::stod(exchanges.front().at("CURRENTPOS")), Limit);

  auto* dialog = OpenFromMenu<TdlgDisplayUTL>("DisplayUTL");
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(WaitFor([&] { return Text(dialog, "edTotal") == MoneyToDisplayStr(Limit, true, 2); }, 30'000))
      << Text(dialog, "edTotal").toStdString();
  EXPECT_THAT(ClippedTexts(*dialog), IsEmpty());
  Picture(dialog, "DisplayUTLThreeOwnRanges");

  // A thousand dollars more of collateral fall in the third range too: 64,750 roubles at worst.
  auto* planned = OpenFromMenu<TdlgPlannedOpsEx>("CalcPlannedOps");
  ASSERT_TRUE(planned);
  EXPECT_EQ(FigureOf(planned, "lbUnifiedLimitAfter"), MoneyToDisplayStr(Limit, true, 2));
  Fill(planned, "neAssetsUSD", "1000");
  EXPECT_TRUE(WaitFor([&] {
    return Text(planned, "lbUnifiedLimitAfter") == MoneyToDisplayStr(Limit + 64'750, true, 2);
  })) << Text(planned, "lbUnifiedLimitAfter").toStdString();
}

TEST_F(WhatIfDialogsInRussian, ReadTheAmountsTypedInAndCopyThemAsTheTablesDo) {
  auto* dialog = OpenFromMenu<TdlgWdAssetsMultipleCurrs>("CalcWdAssetsMultipleCurrs");
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(WaitFor([&] { return dialog->Currencies().size() > 1 && dialog->Currencies()[0].Maximum != 0; }, 30'000));
  auto* grid = Child<TTextNodeTree>(dialog, "vtCurrs");
  grid->setFocus();
  grid->SetFocusedNodeAndColumn(grid->GetChild(nullptr, 0), 2);
  Type(grid, "1");
  ASSERT_TRUE(grid->Editor()) << "a digit starts the edit";
  Type(grid->Editor(), "234,5");
  Press(grid->Editor(), "Return");
  EXPECT_EQ(dialog->Currencies()[0].Required, 1234.5);

  grid->SetFocusedNodeAndColumn(grid->GetChild(nullptr, 0), 2);
  Press(grid, "Ctrl+C");
  EXPECT_EQ(QApplication::clipboard()->text(), "1234.50");
  // What was copied goes back in, here or in another row.
  grid->SetFocusedNodeAndColumn(grid->GetChild(nullptr, 1), 2);
  Press(grid, "Ctrl+V");
  EXPECT_EQ(dialog->Currencies()[1].Required, 1234.5);
  EXPECT_EQ(grid->Text(grid->GetChild(nullptr, 1), 2), "1\u00A0234,50");

  // The keys that the Russian layout has for "," and "." type the separator as well; an exponent is no amount.
  const auto typed = [&](const QString& first, const QString& rest) {
    grid->SetFocusedNodeAndColumn(grid->GetChild(nullptr, 1), 2);
    Type(grid, first);
    Type(grid->Editor(), rest);
    Press(grid->Editor(), "Return");
    return dialog->Currencies()[1].Required;
  };
  EXPECT_EQ(typed("7", "ю25"), 7.25);
  EXPECT_EQ(typed("8", "б5"), 8.5);
  // The editor keeps the exponent and says what it takes until it is corrected; a paste of it is refused.
  EXPECT_EQ(typed("1", "e3"), 8.5);
  ASSERT_TRUE(grid->Editor());
  EXPECT_EQ(grid->Editor()->text(), "1e3");
  Press(grid->Editor(), "Backspace, Backspace, Return");
  EXPECT_EQ(dialog->Currencies()[1].Required, 1);
  const qsizetype told = Modals.Texts().size();
  Modals.Answer(mrClose);
  QApplication::clipboard()->setText("1e3");
  grid->SetFocusedNodeAndColumn(grid->GetChild(nullptr, 1), 2);
  Press(grid, "Ctrl+V");
  EXPECT_EQ(dialog->Currencies()[1].Required, 1);
  EXPECT_EQ(Modals.Texts().size(), told + 1);
  Click(dialog, "Cancel");

  TdlgPlannedOpsEx* planned = OpenPlannedOpsOfClients(ClientsLimit);
  ASSERT_TRUE(planned);
  auto* limit = Child<QLineEdit>(planned, "lbUnifiedLimitAfter");
  EXPECT_EQ(limit->text(), "80\u00A0000\u00A0000,00");
  limit->setFocus();
  planned->findChild<QAction*>("actCopy")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "80000000.00");
}

TEST_F(WhatIfDialogsInRussian, SayInRussianHowManyDiscountsOfAFileWereLoadedOrWhichColumnTheTableLacks) {
  QTemporaryDir folder;
  const QString file =
      WriteDiscounts(folder, "discounts.csv", "ASSET,DISCOUNT1,DISCOUNT2,DISCOUNT3\nUSD,10,20,30\nGBP,5,5,5\n");
  const QString foreign =
      WriteDiscounts(folder, "rates.csv", "ASSET,DISCOUNT1,DISCOUNT2,DISCOUNT3,RATE\nUSD,10,20,30,1\n");
  auto* dialog = OpenFromMenu<TdlgRiskChangeProvision>("CalcRiskChangeProvision");
  ASSERT_TRUE(dialog);
  ScriptedPrompts prompts;
  for (const QString& chosen : {file, foreign}) {
    Modals.ChooseFile(chosen);
    Click(dialog, "BrowseFile");
  }

  ASSERT_EQ(prompts.Shown.size(), 2U);
  EXPECT_EQ(prompts.Shown[0].message, QString("Файл «%1» загружен").arg(file));
  EXPECT_EQ(prompts.Shown[0].content, "2 записи прочитаны, 2 загружены.");
  EXPECT_THAT(prompts.Shown[1].content.toStdString(), StartsWith("Столбец «RATE» не найден"));
}

}  // namespace
}  // namespace salvent
