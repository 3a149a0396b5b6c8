#include <QToolButton>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "settings/Settings.h"
#include "settings/profile/TEProfile.h"
#include "store/criteria/VynFilter.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/store/support/TestTable.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/shell/access/BrokerRefs.h"
#include "ui/shell/firms/FirmFilter.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A member firm's trader whose window offers the firm filter for the firms that his firm clears for.
struct FirmFilter : ShellTest {
  void SetUp() override {
    Options.GUIBehaviour.Include(ibClearingFirmFilter);
    LogOn();
    ASSERT_TRUE(WaitFor([this] { return VarToStr(Criterion().Value()) == OwnFirm(); }));
  }

  TVynParam& Criterion() const { return Main->FirmFilter(); }
  QString OwnFirm() const { return Main->UlmarManager().FirmID(); }
  TVynLookupCombo& Combo() const { return *Main->Module<TFirmFilter>().Combo(); }
  QStringList Offered() const {
    QStringList firms;
    for (const TVynRecord* row : Combo().ListSource()->Records()) firms << row->AsString("FIRMID");
    return firms;
  }
};

TEST_F(FirmFilter, OffersOnlyTheOwnFirmAndHoldsItSwitchedOff) {
  EXPECT_FALSE(Criterion().Enabled());
  EXPECT_THAT(Offered(), ElementsAre(OwnFirm()));
  EXPECT_TRUE(Main->FirmAcceptedForFilter(OwnFirm()));
  EXPECT_FALSE(Main->FirmAcceptedForFilter("HRBR00200000"));
  EXPECT_TRUE(Child<QToolButton>(Main.Get(), "FirmApply")->isEnabled());
  EXPECT_FALSE(Child<QToolButton>(Main.Get(), "FirmApply")->isChecked());
}

TEST_F(FirmFilter, HandsTheAppliedFirmToTheLinkedWindows) {
  Click(Child<QToolButton>(Main.Get(), "FirmApply"));

  EXPECT_TRUE(Criterion().Enabled());
  TMasterPeer* master = Main->Module<TBrokerRefs>().FirmMaster;
  ASSERT_TRUE(master);
  EXPECT_TRUE(master->Filter().Active());
  EXPECT_EQ(VarToStr(master->Filter().Params().Get("FIRMID")), OwnFirm());
  EXPECT_TRUE(Child<QToolButton>(Main.Get(), "FirmLowerLevel")->isEnabled());

  Click(Child<QToolButton>(Main.Get(), "FirmApply"));
  EXPECT_FALSE(Criterion().Enabled());
  EXPECT_FALSE(master->Filter().Active());
}

TEST_F(FirmFilter, TakesInTheFirmsClearedByTheChosenOneUntilTheFirmChanges) {
  // A window linked to the firm filter whose table knows the clearing firm of each row.
  TestTable cleared(Main->MainStore(), "CLEAREDFIRMS", "FIRMID key, CLEARINGFIRMID char 12");
  auto* action = new TVynBrowseAction(Main.Get(), {.caption = "Cleared"}, {.table = "CLEAREDFIRMS"});
  action->setObjectName("ClearedFirms");
  TMasterPeer* master = Main->Module<TBrokerRefs>().FirmMaster;
  ASSERT_TRUE(master);
  const TDetailPeer& detail = master->Add(action, "FIRMID", rkImplicit);
  auto* apply = Child<QToolButton>(Main.Get(), "FirmApply");
  auto* lowerLevel = Child<QToolButton>(Main.Get(), "FirmLowerLevel");
  EXPECT_FALSE(lowerLevel->isEnabled()) << "before the filter is applied";

  Click(apply);
  ASSERT_TRUE(lowerLevel->isEnabled());
  Click(lowerLevel);

  EXPECT_TRUE(lowerLevel->isChecked());
  EXPECT_THAT(detail.Fields(), ElementsAre("FIRMID;CLEARINGFIRMID"));
  EXPECT_EQ(Main->Module<TBrokerRefs>().FirmFilterParams, "FIRMID;CLEARINGFIRMID");
  Picture(Main->findChild<QWidget*>("FirmFilterToolbar"), "firm-filter-lower-level");

  Click(apply);
  EXPECT_FALSE(lowerLevel->isChecked());
  EXPECT_FALSE(lowerLevel->isEnabled());
  EXPECT_THAT(detail.Fields(), ElementsAre("FIRMID"));
  EXPECT_EQ(Main->Module<TBrokerRefs>().FirmFilterParams, "FIRMID");
}

/// An exchange operator, who may filter by any firm.
class TAdministratorMain : public TfmBaseMain {
public:
  using TfmBaseMain::TfmBaseMain;

  bool IsAdministrator() const override { return true; }
};

struct OperatorsFirmFilter : ShellTest {
  void SetUp() override {
    LogOn(simulator::kOperator);
    Action("Firms").Execute();
    ASSERT_TRUE(WaitFor([&] {
      Browser = Main->GetActiveBrowser();
      return Browser && Browser->GetGridView() && Browser->GetGridView()->Find({Rival}, "FIRMID") >= 0;
    }));
    Browser->SetFocused({0, Browser->GetGridView()->Find({Rival}, "FIRMID")});
  }
  TfmBaseMain* CreateMainForm() override { return Create<TAdministratorMain>(nullptr, Options); }

  TVynParam& Criterion() const { return Main->FirmFilter(); }

  const QString Rival = simulator::kRival.firm;
  IVynBrowser* Browser = nullptr;
};

TEST_F(OperatorsFirmFilter, AppliesAndRemovesTheFirmOfTheCurrentRowByF8) {
  EXPECT_TRUE(Main->findChild<QWidget*>("FirmFilterToolbar")->isVisible());

  ASSERT_TRUE(Action("FilterByFirm").Execute());
  EXPECT_TRUE(Criterion().Enabled());
  EXPECT_EQ(VarToStr(Criterion().Value()), Rival);
  EXPECT_EQ(Main->Module<TFirmFilter>().Combo()->KeyValue().ToString(), Rival);
  Action("FilterByFirm").Update();
  EXPECT_THAT(Action("FilterByFirm").text().toStdString(), StartsWith("Apply &Firm Filter "));

  Picture(Main->findChild<QWidget*>("FirmFilterToolbar"), "firm-filter");

  Action("FilterByFirm").Execute();
  EXPECT_FALSE(Criterion().Enabled());
}

TEST_F(OperatorsFirmFilter, F8OnAFirmsRowTellsTheLinkedWindowsOnce) {
  TMasterPeer* master = Main->Module<TBrokerRefs>().FirmMaster;
  ASSERT_TRUE(master);
  int told = 0;
  const std::function<void()> linked = master->Filter().OnChange;
  master->Filter().OnChange = [&] {
    ++told;
    if (linked) linked();
  };

  Press(dynamic_cast<QWidget*>(Browser)->findChild<QWidget*>("Grid"), "F8");
  Settle();

  EXPECT_EQ(VarToStr(Criterion().Value()), Rival);
  EXPECT_EQ(told, 1);
  master->Filter().OnChange = linked;
}

TEST_F(OperatorsFirmFilter, AddsTheFirmToTheUsersOwnListWhileThatIsOn) {
  TEnabledStringList& own = Settings().Profile().FirmFilterList;
  own.SetItems({"EXCH00000000"});
  own.SetEnabled(true);

  Action("FilterByFirm").Execute();

  EXPECT_TRUE(own.Contains(Rival));
  EXPECT_TRUE(Criterion().Enabled());
}

TEST_F(OperatorsFirmFilter, SortsTheFirmsAnewWhenTheirNamesAreToComeFirst) {
  const TVynView* firms = Main->Module<TFirmFilter>().Combo()->ListSource();
  ASSERT_TRUE(firms);
  const QString before = firms->OrderBy();
  Modals.Drive([](TForm& dialog) {
    Click(&dialog, "ShowCpFirmName");
    Click(&dialog, "Ok");
  });
  ASSERT_TRUE(Action("Preferences").Execute());
  QString orderBy, fields;
  TFirmFilter::GetFirmListParams(orderBy, fields);
  EXPECT_NE(orderBy, before);
  EXPECT_EQ(Main->Module<TFirmFilter>().Combo()->ListSource()->OrderBy(), orderBy);
}

}  // namespace
}  // namespace salvent
