// What Enter tells on a dialog whose OK waits, in each language: it goes to the box that the user left empty or filled
// with a time that is none, and the box's note names its field and says why.

#include <functional>

#include <QTime>
#include <QTimeEdit>

#include <gmock/gmock.h>

#include "plugins/algo/AlgoModule.h"
#include "plugins/rfs/RfsModule.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/profile/TEProfile.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/lookup/LookupCombo.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader with the algo session, then the exchange's operator with the request-for-stream session.
struct BoxNotes : EditionTest, WithParamInterface<const char*> {
  void SetUp() override {
    Settings().Globals().Language = GetParam();
    // At midday, so that a TWAP order's window that ends at 23:59:59 lies hours ahead.
    Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
  }

  bool Russian() const { return QString(GetParam()) == "Russian"; }

  /// Focuses the instrument's row of the instruments' window, opening it first.
  void FocusInstrument(const char* board) {
    if (!Secs) Secs = dynamic_cast<TfrBaseBrowse*>(OpenTable("Secs"));
    ASSERT_TRUE(Secs);
    ASSERT_TRUE(WaitFor([&] { return Focus({{"SECBOARD", board}, {"SECCODE", "USDRUB_TOM"}}); }));
  }

  TfrBaseBrowse* Secs = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Languages, BoxNotes, Values("English", "Russian"),
                         [](const auto& language) { return std::string(language.param); });

TEST_P(BoxNotes, EnterGoesToTheBoxThatOkWaitsForAndItsNoteNamesTheFieldAndWhy) {
  struct Case {
    const char* name;
    const simulator::PracticeUser* user;
    /// Opens the dialog.
    std::function<void()> open;
    /// Brings the dialog to wait for the box, and gives the box from which Enter is pressed.
    std::function<QWidget*(TForm&)> fill;
    const char* box;
    /// The button that waits for an empty box, OK or whatever stands for it; a time that is none is refused once Enter
    /// would take it.
    const char* ok;
    const char* english;
    const char* russian;
  };
  const auto twap = [this] {
    FocusInstrument("DVNQ");
    ChooseFromRowMenu(Secs, TmdlAlgo::Instance()->AlgoOrderFromToolbarTWAP->text());
  };
  // A TWAP order that the exchange would take, but for what the case changes.
  const auto fillTwap = [](TForm& dialog) {
    Fill(&dialog, "frmQty.edQty", "4");
    Fill(&dialog, "neOrderCount", "2");
    Child<QTimeEdit>(&dialog, "dtTo")->setTime(QTime(23, 59, 59));
    Choose(dialog, "frmTrdAcc.lcTrdAcc", simulator::kTrader.account);
  };
  const auto badTime = [](const char* box) {
    return [box](TForm& dialog) {
      auto* edit = Child<QWidget>(&dialog, box);
      Press(edit, "Ctrl+A");
      Type(edit, "9:75");
      return edit;
    };
  };
  const auto reminder = [this] {
    Action("Schedule").Execute();
    ASSERT_TRUE(WaitFor([&] { return Action("ScheduleAppend").isEnabled(); }));
    Action("ScheduleAppend").Execute();
  };
  const auto rfsTimeSet = [this] {
    ASSERT_TRUE(WaitFor([&] {
      Main->UpdateActions();
      return TmdlRFS::Instance()->RfsTimeSet->isEnabled();
    }));
    TmdlRFS::Instance()->RfsTimeSet->trigger();
  };
  const Case cases[] = {
      {"risk-transfer", &simulator::kTrader,
       [&] {
         FocusInstrument("CNGD");
         ASSERT_TRUE(WaitFor([&] { return Action("RiskTransfer").isEnabled(); }));
         Action("RiskTransfer").trigger();
       },
       [](TForm& dialog) {
         Choose(dialog, "frmCpFirm.lcCpFirm", simulator::kRival.firm);
         Fill(&dialog, "frmQty.edQty", "4");
         Choose(dialog, "frmSource.lcTrdAcc", simulator::kTrader.account);
         return Child<QWidget>(&dialog, "frmQty.edQty");
       },
       "edCpTrdAcc", "Ok", "Trd. account is required", "Торговый счёт: обязательное поле"},
      {"twap-limit-price", &simulator::kTrader, twap,
       [&](TForm& dialog) {
         fillTwap(dialog);
         // Neither a limit price nor a price shift.
         Press(Child<QWidget>(&dialog, "neShiftPercent"), "Ctrl+A, Delete");
         return Child<QWidget>(&dialog, "neOrderCount");
       },
       "frmPrice.edPrice", "Ok", "Limit price is required", "Предельная цена: обязательное поле"},
      {"twap-from", &simulator::kTrader, twap,
       [&](TForm& dialog) {
         fillTwap(dialog);
         return badTime("dtFrom")(dialog);
       },
       "dtFrom", nullptr, "From takes a time such as 14:40:00", "С: допустимо время вида 14:40:00"},
      {"twap-to", &simulator::kTrader, twap,
       [&](TForm& dialog) {
         fillTwap(dialog);
         return badTime("dtTo")(dialog);
       },
       "dtTo", nullptr, "To takes a time such as 14:40:00", "По: допустимо время вида 14:40:00"},
      {"sheet", &simulator::kOperator, [&] { Main->MDIManager().AppendLayer(Main->MDIManager().GetActiveBoard(), -1); },
       [](TForm& dialog) { return Child<QWidget>(&dialog, "cbIcon"); }, "leSheetName", "Ok", "Sheet name is required",
       "Название листа: обязательное поле"},
      {"desktop-save", &simulator::kOperator, [&] { Action("DesktopSave").Execute(); },
       [](TForm& dialog) { return Child<QWidget>(&dialog, "Presets"); }, "Preset", "btnAppend",
       "Desktop name is required", "Название рабочего стола: обязательное поле"},
      {"reminder", &simulator::kOperator, reminder, [](TForm& dialog) { return Child<QWidget>(&dialog, "edTime"); },
       "meMessage", "Ok", "Message is required", "Сообщение: обязательное поле"},
      {"time-event", &simulator::kOperator,
       [&] {
         ASSERT_TRUE(OpenTable("TradeTime"));
         ASSERT_TRUE(WaitFor([&] { return Action("AdminTimeSet").isEnabled(); }));
         Action("AdminTimeSet").trigger();
       },
       [&](TForm& dialog) {
         auto* events = Child<TVynGrid>(&dialog, "mgEvent");
         EXPECT_TRUE(WaitFor([&] { return events->RowCount() > 0; }));
         // An event with a time of its own, rather than one that waits for a confirmation.
         events->FocusRow(events->View()->Find({QString("Trading closes")}, "DESCRIPTION"));
         Click(events);
         return badTime("dtTime")(dialog);
       },
       "dtTime", nullptr, "Time takes a time such as 14:40:00", "Время: допустимо время вида 14:40:00"},
      {"rfs-time-event", &simulator::kOperator, rfsTimeSet,
       [&](TForm& dialog) {
         auto* events = Child<TVynLookupCombo>(&dialog, "frmEvent.lcList");
         EXPECT_TRUE(WaitFor([&] {
           events->SetKeyValue("C");
           return events->CurrentRow() != nullptr;
         }));
         return badTime("dtTime")(dialog);
       },
       "dtTime", nullptr, "Time takes a time such as 14:40:00", "Время: допустимо время вида 14:40:00"},
      // The box in focus, whose time is refused once Enter would take it, speaks before the box left empty.
      {"rfs-time-before-empty-event", &simulator::kOperator, rfsTimeSet, badTime("dtTime"), "dtTime", "Ok",
       "Time takes a time such as 14:40:00", "Время: допустимо время вида 14:40:00"},
      {"reminder-time-before-empty-message", &simulator::kOperator, reminder, badTime("edTime"), "edTime", "Ok",
       "Time takes a time such as 14:40:00", "Время: допустимо время вида 14:40:00"},
  };

  EnableSession("ALGO", Simulator.Algo());
  const simulator::PracticeUser* user = nullptr;
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    if (row.user != user) {
      if (user) LogOff();
      // The operator sets the request-for-stream system's events.
      if (row.user == &simulator::kOperator) EnableSession("RFS", Simulator.Rfs());
      LogOn(*row.user);
      user = row.user;
      Secs = nullptr;
      if (user == &simulator::kTrader) {
        ASSERT_TRUE(WaitFor([&] { return TmdlAlgo::Instance() && TmdlAlgo::Instance()->Connected(); }));
        ASSERT_TRUE(WaitFor([&] {
          const TVynStore* store = TmdlAlgo::Instance()->Store();
          const TVynTable* securities = store ? store->Tables().Find("SECURITIES") : nullptr;
          return securities && !securities->Records().IsEmpty();
        }));
      } else {
        ASSERT_TRUE(WaitFor([&] {
          const TmdlRFS* rfs = TmdlRFS::Instance();
          return rfs && rfs->Client()->State() == kcsConnected && rfs->Store();
        }));
      }
    }
    bool shown = false;
    Modals.Drive([&](TForm& dialog) {
      shown = true;
      Settle();
      QWidget* from = row.fill(dialog);
      auto* box = Child<QWidget>(&dialog, row.box);
      Settle();
      if (row.ok) EXPECT_FALSE(Child<QWidget>(&dialog, row.ok)->isEnabled());
      EXPECT_EQ(ShownNote(box), "");
      Press(from, "Return");
      EXPECT_TRUE(WaitForNote(box, QString::fromUtf8(Russian() ? row.russian : row.english)));
      EXPECT_TRUE(box->hasFocus());
      EXPECT_TRUE(dialog.isVisible());
      Picture(&dialog, QString("note-%1-%2").arg(row.name, GetParam()));
      dialog.Close();
    });
    row.open();
    EXPECT_TRUE(WaitFor([&] { return shown; }));
  }
  EXPECT_THAT(Simulator.Transactions("RISK_TRANSFER"), IsEmpty());
  EXPECT_THAT(Simulator.Transactions("ALGOORDER_TWAP"), IsEmpty());
}

}  // namespace
}  // namespace salvent
