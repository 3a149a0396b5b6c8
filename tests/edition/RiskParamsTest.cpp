#include <cmath>

#include <QCheckBox>
#include <QTest>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include "admin/dialogs/FullCoveredDialogs.h"
#include "admin/dialogs/RiskParamDialogs.h"
#include "engine/UlmarManager.h"
#include "risk/positions/OrderRisk.h"
#include "risk/positions/PositionsModule.h"
#include "risk/positions/Provider.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "settings/storage/NamedStorages.h"
#include "store/model/VynStore.h"
#include "store/tables/VynRecord.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/edits/NumberEdit.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/shell/access/BrokerRefs.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// The trader's own funds: 500,000,000 roubles, 6,000,000 dollars at the lowest price of 87.875, 1,000,000 euros at
/// 95.2375 and 10,000,000 yuan at 12.1125 give a single limit of 1,243,612,500.
constexpr double OwnFundsLimit = 1'243'612'500;
constexpr char Firm[] = "NRTH00100000";
constexpr char BankAcc[] = "NRTH00100001";
constexpr char TrdAcc[] = "NRTH001CURR0";

class RiskParams : public EditionTest {
protected:
  /// The single limit that the exchange reports for the trader's own funds.
  double ExchangesLimit() {
    const auto rows = Simulator.Select("POSITIONS", {{"FIRMID", Firm}, {"BANKACCID", BankAcc}, {"TAG", "UTSL"}});
    return rows.empty() ? -1 : std::stod(rows.front().at("CURRENTPOS"));
  }

  /// The single limit that the terminal works out for them; none while its data is missing.
  std::optional<double> TerminalsLimit() {
    const TPositions* risk = Main->Module<TmdlPositions>().Positions();
    if (!risk || !risk->Ready()) return std::nullopt;
    try {
      const auto provider = risk->NewProvider();
      return provider->NewCalculator(Firm, BankAcc).Calculate();
    } catch (const ELackOfData&) {
      return std::nullopt;
    }
  }

  /// Has the clearing administrator set the firm's own bands of the asset: ranges ending at 1 and 5 million, 5%, 10%
  /// and 20% either side of the central rate.
  void SetBands(const char* asset) { SetOwnRanges(Firm, TrdAcc, asset, "1000000", "5000000", {"5", "10", "20"}); }

  /// What OK in the dialog asks, with a picture of the question under that name; the user then cancels the question
  /// and closes the dialog.
  std::string AskedOnOk(TForm& dialog, const QString& picture) {
    QString question;
    EXPECT_TRUE(WaitFor([&] { return Child<QWidget>(&dialog, "Ok")->isEnabled(); }, 30'000));
    Modals.Drive([&](TForm& confirmation) {
      Picture(&confirmation, picture);
      EXPECT_THAT(ClippedTexts(confirmation), IsEmpty());
      QStringList asked = VisibleTexts(&confirmation);
      // The parameters, each under the name that the exchange gives its field.
      for (QTreeWidgetItemIterator item(Child<QTreeWidget>(&confirmation, "ParamList")); *item; ++item)
        asked << (*item)->text(0) + ": " + (*item)->text(1);
      question = asked.join('\n');
      Click(&confirmation, "Cancel");
    });
    Click(&dialog, "Ok");
    EXPECT_TRUE(WaitFor([&] { return !question.isEmpty(); }));
    Click(&dialog, "Cancel");
    return question.toStdString();
  }

  /// Opens the dialog on the parameters, lets `user` fill it and press OK, answers the confirmation and waits until the
  /// exchange has the transaction; then closes the dialog. Returns the parameters that the exchange received, and
  /// throws when it received none.
  template <class T>
  simulator::TextRecord Send(const TVynParams& params, const std::string& transaction,
                             const std::function<void(TForm&)>& user) {
    const std::size_t before = Simulator.Transactions(transaction).size();
    Modals.Drive([&](TForm& form) {
      ASSERT_TRUE(WaitFor([&] { return Child<TVynLookupCombo>(&form, "lcAsset")->CurrentRow() != nullptr; }, 30'000));
      user(form);
      Picture(&form, form.metaObject()->className());
      EXPECT_THAT(ClippedTexts(form), IsEmpty());
      // Under load the dialog may still be taking in the rows that its lookups offer, with OK disabled.
      ASSERT_TRUE(WaitFor([&] { return Child<QWidget>(&form, "Ok")->isEnabled(); }, 30'000));
      Modals.Answer(mrYes);
      Click(&form, "Ok");
      EXPECT_TRUE(WaitFor([&] { return Simulator.Transactions(transaction).size() > before; }, 30'000));
      // The exchange has it before the terminal has its answer.
      EXPECT_TRUE(WaitFor([&] { return !static_cast<TdlgBaseTransaction&>(form).Executing(); }, 30'000));
      Click(&form, "Cancel");
    });
    Main->ShowDialog(&ClassOf<T>(), params);
    return Simulator.Transactions(transaction).at(before).params;
  }
};

TEST_F(RiskParams, TheFirmsOwnBandsOfMarketRiskChangeBothSingleLimitsAlike) {
  LogOn(simulator::kClearer);
  EXPECT_THAT(VisibleItems(Main->Menu("ClearingMenu")),
              IsSupersetOf({"RmPriceRangeFirmGroup", "RmTrdAcc", "RmTrdAccPriceRange"}));
  EXPECT_THAT(VisibleItems(Main->Menu("AdminRiskParamsMenu")),
              IsSupersetOf({"SetRmTrdAccPriceRange", "AdminFirmFullCovered", "BankAccFullCovered"}));
  ASSERT_TRUE(WaitFor([&] { return TerminalsLimit().has_value(); }, 30'000));
  EXPECT_EQ(*TerminalsLimit(), OwnFundsLimit);
  EXPECT_EQ(ExchangesLimit(), OwnFundsLimit);

  const TVynParams params{{"FIRMID", Firm}, {"TRDACCID", TrdAcc}, {"BANKACCID", BankAcc}, {"ASSET", "USD"}};
  const auto sent = Send<TdlgTransSetRmTrdAccPriceRange>(params, "SET_RM_TRDACC_PRICERANGE", [](TForm& form) {
    EXPECT_FALSE(Child<QWidget>(&form, "neL1Limit")->isEnabled()) << "nothing is set yet";
    Click(&form, "ParamsSet");
    const std::pair<const char*, const char*> values[] = {
        {"neL1Limit", "1000000"},   {"neL2Limit", "5000000"}, {"neL1DiscountDown", "10"}, {"neL1DiscountUp", "10"},
        {"neL2DiscountDown", "20"}, {"neL2DiscountUp", "20"}, {"neL3DiscountDown", "30"}, {"neL3DiscountUp", "30"}};
    for (const auto& [edit, value] : values) Fill(&form, edit, value);
  });
  EXPECT_EQ(sent.at("LIMIT1"), "1000000");
  EXPECT_EQ(sent.at("LIMIT2"), "5000000");
  EXPECT_EQ(sent.at("DISCOUNT_L2"), "20");
  EXPECT_EQ(sent.at("ASSET"), "USD");

  // The first million dollars at 92.5 less 10% is 83,250,000, the next four less 20% are 296,000,000 and the sixth,
  // above the last range's start, less 30% is 64,750,000: 83,250,000 less than the 527,250,000 of the exchange's band.
  constexpr double Limit = OwnFundsLimit - 527'250'000 + 83'250'000 + 296'000'000 + 64'750'000;
  EXPECT_EQ(ExchangesLimit(), Limit);
  EXPECT_TRUE(WaitFor([&] { return TerminalsLimit() == Limit; }, 30'000)) << TerminalsLimit().value_or(-1);

  // Cleared, the exchange's band applies again.
  Send<TdlgTransSetRmTrdAccPriceRange>(params, "CLEAR_RM_TRDACC_PRICERANGE", [](TForm& form) {
    auto* set = Child<QCheckBox>(&form, "ParamsSet");
    EXPECT_TRUE(set->isChecked()) << "the ranges read back";
    EXPECT_EQ(TextOf(&form, "neL1Limit"), "1,000,000");
    Click(set);
  });
  EXPECT_EQ(ExchangesLimit(), OwnFundsLimit);
  EXPECT_TRUE(WaitFor([&] { return TerminalsLimit() == OwnFundsLimit; }, 30'000)) << TerminalsLimit().value_or(-1);
}

TEST_F(RiskParams, TheExchangeAndTheTerminalValueTheHoldingAlikeInEachOfTheFirmsOwnRanges) {
  LogOn(simulator::kClearer);
  ASSERT_TRUE(WaitFor([&] { return TerminalsLimit().has_value(); }, 30'000));
  // Without the six million dollars the own funds are worth 716,362,500; each case adds what the dollars are worth at
  // 92.5 less the discount of the range that each of them falls in. The third range has no end.
  constexpr double WithoutDollars = OwnFundsLimit - 527'250'000;
  const struct {
    const char* name;
    const char* limit1;
    const char* limit2;
    const char* discounts[3];
    double dollars;
  } cases[] = {
      {"one range", "1000000", "5000000", {"10", "10", "10"}, 6'000'000 * 83.25},
      {"two ranges", "1000000", "5000000", {"10", "20", "20"}, 83'250'000 + 5'000'000 * 74},
      {"three ranges", "1000000", "5000000", {"10", "20", "30"}, 83'250'000 + 4'000'000 * 74 + 64'750'000},
      {"the holding at the first range's end", "6000000", "7000000", {"10", "20", "30"}, 6'000'000 * 83.25},
      {"one unit past the first range's end", "5999999", "7000000", {"10", "20", "30"}, 5'999'999 * 83.25 + 74},
      {"the holding at the second range's end", "1000000", "6000000", {"10", "20", "30"}, 83'250'000 + 5'000'000 * 74},
      {"one unit past the second range's end",
       "1000000",
       "5999999",
       {"10", "20", "30"},
       83'250'000 + 4'999'999 * 74 + 64.75},
  };
  const auto agree = [&](const char* name, double limit) {
    EXPECT_EQ(ExchangesLimit(), limit) << name;
    EXPECT_TRUE(WaitFor([&] { return TerminalsLimit() && std::abs(*TerminalsLimit() - limit) < 0.005; }, 30'000))
        << name << ": " << TerminalsLimit().value_or(-1);
  };
  agree("no range of the firm's own", OwnFundsLimit);
  for (const auto& test : cases) {
    SetOwnRanges(Firm, TrdAcc, "USD", test.limit1, test.limit2,
                 {test.discounts[0], test.discounts[1], test.discounts[2]});
    agree(test.name, WithoutDollars + test.dollars);
  }

  // Short of six million dollars, with the three ranges: each falls to the account at 92.5 plus the discount of its
  // range, 101.75, 111 and 120.25.
  const auto dollars = Simulator.Select("RM_POSN", {{"FIRMID", Firm}, {"BANKACCID", BankAcc}, {"ASSET", "USD"}});
  ASSERT_EQ(dollars.size(), 1U);
  Simulator.Put("POSITIONS", {{"FIRMID", Firm},
                              {"CURRCODE", "USD"},
                              {"TAG", "CASH"},
                              {"BANKACCID", BankAcc},
                              {"POSNGROUP", "D"},
                              {"OPENBAL", "-6000000"},
                              {"CURRENTPOS", "-6000000"},
                              {"PLANNEDPOS", "-6000000"}});
  Simulator.Put("RM_POSN", {{"FIRMID", Firm},
                            {"BANKACCID", BankAcc},
                            {"ASSET", "USD"},
                            {"DATE", dollars.front().at("DATE")},
                            {"BALANCE", "-6000000"},
                            {"PLANNEDCOVERED", "-6000000"}});
  SetOwnRanges(Firm, TrdAcc, "USD", "1000000", "5000000", {"10", "20", "30"});
  agree("short", WithoutDollars - 101'750'000 - 4'000'000 * 111 - 120'250'000);
}

TEST_F(RiskParams, TheFirmsOwnBandsShowTheirVolumesInWholeUnitsAndTheirPricesInTheAssetsDecimals) {
  LogOn(simulator::kClearer);
  for (const char* asset : {"USD", "JPY"}) SetBands(asset);
  auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable("RmTrdAccPriceRange"));
  ASSERT_TRUE(window);
  const auto shown = [&] {
    QStringList rows;
    const TVynView* view = window->GetGridView();
    const TVynGridColumn* end = window->Grid->Columns().Find("LIMIT");
    const TVynGridColumn* low = window->Grid->Columns().Find("RTL_RUB");
    const TVynGridColumn* high = window->Grid->Columns().Find("RTH_RUB");
    for (int row = 0; view && end && low && high && row < view->Records().Count(); ++row) {
      rows << QStringList{view->Records()[row]->AsString("ASSET"), view->Records()[row]->AsString("NUM"),
                          window->Grid->GetCellText({end->Index(), row}),
                          window->Grid->GetCellText({low->Index(), row}),
                          window->Grid->GetCellText({high->Index(), row})}
                  .join(' ');
    }
    return rows;
  };
  ASSERT_TRUE(WaitFor([&] { return shown().size() == 6; }, 30'000));
  Settle();
  Picture(window, "market-individual-risk-parameters");

  // The ranges end at whole units, the last at none; the dollar's and the yen's four decimals, and a fifth where the
  // yen's band has one.
  EXPECT_THAT(shown(), ElementsAre("JPY 1 1,000,000 0.58235 0.64365", "JPY 2 5,000,000 0.5517 0.6743",
                                   "JPY 3  0.4904 0.7356", "USD 1 1,000,000 87.8750 97.1250",
                                   "USD 2 5,000,000 83.2500 101.7500", "USD 3  74.0000 111.0000"));
}

TEST_F(RiskParams, TheConfirmationsOfTheFirmsOwnBandsNameThemInTheWordsOfTheirMenuItemInRussian) {
  Settings().Globals().Language = "Russian";
  LogOn(simulator::kClearer);
  Settings().Profile().ConfirmTransactions = true;
  SetBands("USD");
  auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable("RmTrdAccPriceRange"));
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"ASSET", "USD"}, {"NUM", "1"}}); }, 30'000));

  // What OK asks, with the bands kept set or cleared; the user then cancels.
  const auto asked = [&](bool clear) {
    std::string question;
    Modals.Drive([&](TForm& dialog) {
      auto* set = Child<QCheckBox>(&dialog, "ParamsSet");
      ASSERT_TRUE(WaitFor([&] { return set->isChecked(); }, 30'000)) << "the bands read back";
      if (clear) Click(set);
      question = AskedOnOk(dialog, clear ? "bands-removal-confirmation-russian" : "bands-confirmation-russian");
    });
    ChooseFromRowMenu(window, "Установить индивидуальные р&ыночные риск-параметры...");
    return question;
  };
  EXPECT_THAT(asked(false), HasSubstr("задать индивидуальные рыночные риск-параметры"));
  EXPECT_THAT(asked(true), HasSubstr("удалить индивидуальные рыночные риск-параметры"));
}

TEST_F(RiskParams, TheConfirmationOfTheOwnCoefficientNamesItInTheWordsOfItsMenuItemInRussian) {
  Settings().Globals().Language = "Russian";
  LogOn(simulator::kManager);
  Settings().Profile().ConfirmTransactions = true;
  auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable("RmPriceRangeFirm"));
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitFor([&] { return Focus({{"ASSET", "USD"}}); }, 30'000));
  std::string question;
  Modals.Drive([&](TForm& dialog) {
    ASSERT_TRUE(WaitFor([&] { return Child<TVynLookupCombo>(&dialog, "lcAsset")->CurrentRow() != nullptr; }, 30'000));
    Fill(&dialog, "neKTOM", "1,5");
    question = AskedOnOk(dialog, "coefficient-confirmation-russian");
  });
  ChooseFromRowMenu(window, "&Установить индивидуальные риск-параметры...");
  EXPECT_THAT(question, HasSubstr("задать индивидуальные риск-параметры на завтра"));
  // The coefficient reads as one: a bare K before a genitive reads as the preposition «к».
  EXPECT_THAT(question, HasSubstr("\nКоэффициент K фирмы на завтра: 1,5000"));
  EXPECT_THAT(question, Not(HasSubstr("K пользователя")));
}

TEST_F(RiskParams, TheParametersWindowsFollowTheChosenFirmAndSettlementAccount) {
  LogOn(simulator::kClearer);
  TMasterPeer* firms = Main->Module<TBrokerRefs>().FirmMaster;
  ASSERT_TRUE(firms);
  TVynContextAction* bankAccs = Main->FindContextAction("BankAcc");
  ASSERT_TRUE(bankAccs);
  TMasterPeer& accounts = Main->RelationsManager().RegisterMaster(bankAccs, "BANKACCID");

  struct Link {
    TMasterPeer* master;
    const char* detail;
    TRelationKind kind;
  };
  for (const Link& link :
       {Link{firms, "FirmRmPriceRangeFirm", rkExplicit}, Link{firms, "RmPriceRangeFirm", rkImplicit},
        Link{firms, "RmTrdAcc", rkImplicit}, Link{firms, "RmTrdAccPriceRange", rkImplicit},
        Link{&accounts, "FirmRmPriceRangeFirm", rkImplicit}, Link{&accounts, "RmPriceRangeFirm", rkImplicit},
        Link{&accounts, "RmTrdAcc", rkImplicit}, Link{&accounts, "RmTrdAccPriceRange", rkImplicit}}) {
    const TDetailPeer* detail = link.master->Find(link.detail);
    ASSERT_TRUE(detail) << link.detail;
    EXPECT_EQ(detail->Method(), link.kind) << link.detail;
  }
}

TEST_F(RiskParams, TheParametersWindowsNameTheFirmAndTheAsset) {
  LogOn(simulator::kClearer);
  const IVynBrowser* window = OpenTable("RmPriceRangeFirm");
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitFor([&] { return !(*window->GetGridView()->Records().begin())->AsString("ASSET.TEXT").isEmpty(); }));
  const TVynRecord& row = **window->GetGridView()->Records().begin();
  EXPECT_EQ(row.AsString("FIRMID.TEXT"), "Northwick Bank");
  EXPECT_EQ(row.AsString("ASSET.TEXT"), "US dollar");
  // The windows of the newer tables, which hold no rows yet, name their columns alike.
  for (const char* action : {"RmPriceRangeFirm", "RmTrdAcc", "RmTrdAccPriceRange"}) {
    Action(action).Execute();
    TfrBaseBrowse* shown = nullptr;
    ASSERT_TRUE(WaitFor([&] {
      shown = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
      return shown && SourceOf(shown) == action;
    })) << action;
    const TVynGridColumns columns = shown->Grid->Columns();
    ASSERT_TRUE(columns.Find("FIRMID.TEXT") && columns.Find("ASSET.TEXT")) << action;
    EXPECT_EQ(columns.Find("FIRMID.TEXT")->ActualCaption(), "Firm Id") << action;
    EXPECT_EQ(columns.Find("ASSET.TEXT")->ActualCaption(), "Asset code") << action;
  }
}

TEST_F(RiskParams, ADoubleClickOnARowOfIndividualRiskParametersOpensTheirDialog) {
  LogOn(simulator::kManager);
  auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable("RmPriceRangeFirm"));
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitFor([&] { return window->GetGridView()->Records().Count() > 0; }));
  bool opened = false;
  Modals.Drive([&](TForm& form) {
    opened = dynamic_cast<TdlgTransSetRmPriceRange*>(&form) != nullptr;
    Click(&form, "Cancel");
  });
  window->Grid->FocusRow(0);
  QTest::mouseDClick(window->Grid->viewport(), Qt::LeftButton, {}, window->Grid->GetActualCellBounds({0, 0}).center());
  Settle();
  EXPECT_TRUE(opened);
}

TEST_F(RiskParams, AFirmsPositionsForSettlementAreThoseOfTheSettlementGroupAlone) {
  LogOn(simulator::kClearer);
  EXPECT_THAT(VisibleItems(Main->Menu("QueryMenu")), Contains("FirmPosBySettle"));
  Main->BrowseAction("FirmPosBySettle").Params.Put("FIRMID", Firm);
  const IVynBrowser* window = OpenTable("FirmPosBySettle");
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitFor([&] { return window->GetGridView()->Records().Count() >= 4; }, 30'000));
  QStringList groups;
  for (const TVynRecord* row : window->GetGridView()->Records()) {
    groups << row->AsString("POSNGROUP");
    EXPECT_EQ(row->AsString("FIRMID"), Firm);
  }
  EXPECT_THAT(groups, Each(Eq("S")));
}

/// What the box says of the number typed into it, which it refuses.
std::string RefusalOf(TForm* form, const char* box, const char* typed) {
  auto* edit = Child<TKelmaNumberEdit>(form, box);
  Fill(edit, typed);
  EXPECT_TRUE(edit->Refused()) << box;
  return ShownNote(edit).toStdString();
}

TEST_F(RiskParams, AFirmManagerSetsTheOwnCoefficientForTomorrowUnderTodaysName) {
  LogOn(simulator::kManager);
  EXPECT_THAT(VisibleItems(Main->Menu("AdminRiskParamsMenu")),
              IsSupersetOf({"SetRmPriceRange", "SetRmCollateral", "SetRmProductSpread", "SetRmCollateralPercent"}));
  // As the row menu of the settlement account's row gives it, with a trading account of the settlement account.
  const auto sent = Send<TdlgTransSetRmPriceRange>(
      {{"FIRMID", Firm}, {"TRDACCID", TrdAcc}, {"BANKACCID", BankAcc}, {"ASSET", "USD"}}, "SET_RM_PRICERANGE_FIRM",
      [](TForm& form) {
        EXPECT_EQ(TextOf(&form, "neKTOD"), "1.00");
        // The exchange holds a coefficient of four whole digits.
        EXPECT_EQ(RefusalOf(&form, "neKTOM", "12345"), "K, tomorrow takes numbers from 0 to 9,999.99");
        Fill(&form, "neKTOM", "1.5");
      });
  EXPECT_EQ(sent.at("K_USER"), "1.5");
  EXPECT_FALSE(sent.contains("K_USER_SET"));
  const auto rows = Simulator.Select("RM_PRICERANGE_FIRM", {{"FIRMID", Firm}, {"BANKACCID", BankAcc}});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front().at("K_USER_SET"), "1.5");
  EXPECT_EQ(rows.front().at("K_USER"), "1") << "today's stays";
}

TEST_F(RiskParams, AParameterIsOfferedOnlyInTheWindowOfItsRowsAndOpensItsDialogThere) {
  LogOn(simulator::kManager);
  ShowActive(Main.Get());
  Main->UpdateActions();
  // A manager has no Admin menu: the risk parameters stand in his Action menu.
  const QAction* parameters = Main->Menu("ActionRiskParamsMenu").menuAction();
  EXPECT_FALSE(Main->Menu("AdminMenu").menuAction()->isVisible());
  EXPECT_TRUE(Main->Menu("ActionMenu").actions().contains(parameters));
  EXPECT_TRUE(parameters->isVisible());
  EXPECT_TRUE(Main->Menu("ActionRiskParamsMenu").actions().contains(&Action("SetRmPriceRange")));
  // Away from their windows, here in the instruments' one, none of them has a row to work on, and none opens a window
  // of its own accord.
  ASSERT_TRUE(OpenTable("Secs"));
  Main->UpdateActions();
  for (const QAction* item : Main->Menu("ActionRiskParamsMenu").actions())
    EXPECT_TRUE(item->isSeparator() || !item->isEnabled()) << item->text().toStdString();

  auto* window = dynamic_cast<TfrBaseBrowse*>(OpenTable("RmPriceRangeFirm"));
  ASSERT_TRUE(window);
  ASSERT_TRUE(WaitFor([&] { return window->GetGridView() && window->GetGridView()->Records().Count() > 0; }));
  ASSERT_TRUE(Focus({}));
  Main->UpdateActions();
  ASSERT_TRUE(Action("SetRmPriceRange").isEnabled());
  bool opened = false;
  Modals.Drive([&](TForm& form) {
    opened = dynamic_cast<TdlgTransSetRmPriceRange*>(&form) != nullptr;
    Click(&form, "Cancel");
  });
  Action("SetRmPriceRange").Execute();
  EXPECT_TRUE(opened);
}

template <class T>
const TClassDescriptor& DialogClass() {
  return ClassOf<T>();
}

TEST_F(RiskParams, AFirmManagerSetsItsOwnDiscountOfAnInterproductSpread) {
  LogOn(simulator::kManager);
  // Francs and yen make up the practice exchange's one spread; the dialog offers the spreads alone.
  const auto sent = Send<TdlgTransSetRmProductSpread>(
      {{"FIRMID", Firm}, {"TRDACCID", TrdAcc}, {"BANKACCID", BankAcc}, {"ASSET", "CHJP"}}, "SET_RM_PRODUCT_SPREAD",
      [](TForm& form) {
        auto* set = Child<QCheckBox>(&form, "DiscountSet");
        EXPECT_FALSE(set->isChecked()) << "the firm has no discount of its own yet";
        Click(set);
        // The exchange holds a discount of six whole digits.
        EXPECT_EQ(RefusalOf(&form, "neDiscount", "1234567"), "Discount rate, % takes numbers from 0 to 999,999.99");
        Fill(&form, "neDiscount", "15");
      });
  EXPECT_EQ(sent.at("ASSET"), "CHJP");
  EXPECT_EQ(sent.at("SPREAD"), "15");
  const auto rows = Simulator.Select("RM_TRDACC", {{"FIRMID", Firm}, {"ASSET", "CHJP"}});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.front().at("SPREAD"), "15");
  EXPECT_EQ(rows.front().at("SPREAD_STATUS"), "A");
}

TEST_F(RiskParams, ADialogOpenedBeforeTheAssetsHaveComeInShowsItsAssetOnceTheyDo) {
  // No load of the assets brings them, the session's nor the dialog's own, until the dialog has opened.
  Simulator.Withhold("ASSETS");
  LogOn(simulator::kManager);
  ASSERT_EQ(Main->MainStore().Tables().Find("ASSETS")->Records().Count(), 0);
  QString shown;
  Modals.Drive([&](TForm& form) {
    auto* asset = Child<TVynLookupCombo>(&form, "lcAsset");
    EXPECT_EQ(asset->CurrentRow(), nullptr);
    Simulator.Release("ASSETS");
    Main->UlmarManager().LoadTable("ASSETS");
    EXPECT_TRUE(WaitFor([&] { return asset->CurrentRow() != nullptr; }, 30'000));
    shown = asset->Text();
    Click(&form, "Cancel");
  });
  Main->ShowDialog(&ClassOf<TdlgTransSetRmProductSpread>(),
                   {{"FIRMID", Firm}, {"TRDACCID", TrdAcc}, {"BANKACCID", BankAcc}, {"ASSET", "CHJP"}});
  EXPECT_EQ(shown, "CHF/JPY spread");
}

/// A flag of a settlement account that a dialog of its row switches: it shows what the exchange holds, sends the other
/// state, and the terminal's copy follows.
struct TBankAccFlagCase {
  const char* name;
  simulator::PracticeUser user;
  const TClassDescriptor& (*dialog)();
  const char* control;
  const char* transaction;
  const char* flag;
  bool held;  ///< The flag as the practice exchange starts with it.
};

class BankAccFlags : public RiskParams, public WithParamInterface<TBankAccFlagCase> {};

TEST_P(BankAccFlags, ShowWhatTheExchangeHoldsAndSwitchIt) {
  const TBankAccFlagCase& flag = GetParam();
  LogOn(flag.user);
  const std::size_t before = Simulator.Transactions(flag.transaction).size();
  Modals.Drive([&](TForm& form) {
    auto* check = Child<QCheckBox>(&form, flag.control);
    // The dialog may open before the account's row has come in, and shows its flag once it does.
    ASSERT_TRUE(WaitFor([&] { return check->isEnabled() && check->isChecked() == flag.held; }, 30'000));
    Click(check);
    Picture(&form, flag.name);
    EXPECT_THAT(ClippedTexts(form), IsEmpty());
    Modals.Answer(mrYes);
    Click(&form, "Ok");
    EXPECT_TRUE(WaitFor([&] { return Simulator.Transactions(flag.transaction).size() > before; }, 30'000));
    EXPECT_TRUE(WaitFor([&] { return !static_cast<TdlgBaseTransaction&>(form).Executing(); }, 30'000));
    Click(&form, "Cancel");
  });
  Main->ShowDialog(&flag.dialog(), {{"BANKACCID", BankAcc}});
  const QString sent = flag.held ? "N" : "Y";
  EXPECT_EQ(Simulator.Transactions(flag.transaction).at(before).params.at(flag.flag), sent.toStdString());
  EXPECT_EQ(Simulator.Select("BANKACC", {{"BANKACCID", BankAcc}}).at(0).at(flag.flag), sent.toStdString());
  // The terminal's copy follows at the next refresh.
  const TVynTable* accounts = Main->MainStore().Tables().Find("RISK_BANKACC");
  if (!accounts) accounts = Main->MainStore().Tables().Find("BANKACC");
  ASSERT_TRUE(accounts);
  EXPECT_TRUE(WaitFor(
      [&] {
        const TVynRecord* row = accounts->Records().Find({Variant(BankAcc)});
        return row && row->AsString(flag.flag) == sent;
      },
      30'000));
}

INSTANTIATE_TEST_SUITE_P(RiskParams, BankAccFlags,
                         Values(TBankAccFlagCase{"TheClearingAdministratorProhibitsPurchasesWithoutFullPrefunding",
                                                 simulator::kClearer, &DialogClass<TdlgBankAccFullCovered>,
                                                 "FullCoveredBuy", "SET_BANKACC_FULLCOVERED", "FULLCOVEREDBUY", false},
                                TBankAccFlagCase{"AFirmManagerLeavesThePercentRiskOut", simulator::kManager,
                                                 &DialogClass<TdlgTransSetRmCalcPercent>, "CalcPercent",
                                                 "SET_RM_CALC_PERCENT", "CALC_PERCENT", true}),
                         [](const auto& flag) { return std::string(flag.param.name); });

}  // namespace
}  // namespace salvent
