#include <QAction>
#include <QMenu>

#include <gmock/gmock.h>

#include "edition/MainForm.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/desktop/windows/BaseChild.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// Trade Time History in front of a practice user, opened from Table, Market Data as a click does.
struct TradeTimeHistory : EditionTest {
  TfrBaseBrowse* Open() {
    QAction* item = nullptr;
    for (QAction* each : Main->Menu("MarketDataMenu").actions()) {
      if (each->objectName() == "TradingStatuses") item = each;
    }
    if (!item || !item->isVisible() || !item->isEnabled()) return nullptr;
    item->trigger();
    TfrBaseBrowse* window = nullptr;
    const bool opened = WaitFor([&] {
      window = dynamic_cast<TfrBaseBrowse*>(Main->MDIManager().GetActiveChild());
      return window && window->LayoutCode() == "TradingStatuses" && window->GetGridView();
    });
    return opened ? window : nullptr;
  }

  /// The rows as the window shows them, top first: each column's text, split by " | ".
  static std::vector<std::string> Shown(TfrBaseBrowse& window) {
    std::vector<std::string> rows;
    TVynGrid& grid = *window.Grid;
    for (int row = 0; row < window.GetGridView()->Records().Count(); ++row) {
      QStringList cells;
      for (const TVynGridColumn* column : grid.Columns().Items()) cells << grid.GetCellText({column->Index(), row});
      rows.push_back(cells.join(" | ").toStdString());
    }
    return rows;
  }

  void Operate(int time, const char* transaction) {
    Simulator.MoveClockTo(simulator::Clock::At(20270104, time));
    Simulator.Execute(simulator::kOperator.id, transaction, {{"SECCODE", "USDRUB_TOM"}});
  }
};

/// What the window reads in a language: its column captions and a row of each change.
struct Reading {
  const char* language;
  const char* captions;
  const char* suspended;
  const char* resumed;
};

void PrintTo(const Reading& reading, std::ostream* out) {
  *out << reading.language;
}

struct TradeTimeHistoryInEachLanguage : TradeTimeHistory, WithParamInterface<Reading> {
  void SetUp() override {
    Settings().Globals().Language = GetParam().language;
    TradeTimeHistory::SetUp();
  }
};

TEST_P(TradeTimeHistoryInEachLanguage, ShowsTheTraderARowWhenTheOperatorSuspendsASecurityAndAnotherWhenHeResumesIt) {
  const Reading& reading = GetParam();
  Simulator.StartClockAt(simulator::Clock::At(20270104, 101500));
  LogOn();
  TfrBaseBrowse* window = Open();
  ASSERT_TRUE(window);
  QStringList captions;
  for (const TVynGridColumn* column : window->Grid->Columns().Items()) captions << column->ActualCaption();
  EXPECT_EQ(captions.join(", ").toStdString(), reading.captions);

  Operate(101600, "OPR_SEC_SUSP");
  Operate(102000, "OPR_SEC_UNSUSP");
  // The instrument is traded on five boards, and each has its row of each change, in time order.
  ASSERT_TRUE(WaitFor([&] { return window->GetGridView()->Records().Count() == 10; }, 15000))
      << window->GetGridView()->Records().Count();
  const std::vector<std::string> rows = Shown(*window);
  EXPECT_THAT(rows, Contains(reading.suspended));
  EXPECT_THAT(rows, Contains(reading.resumed));
  for (size_t row = 0; row < rows.size(); ++row)
    EXPECT_THAT(rows[row], StartsWith(row < 5 ? "10:16:00" : "10:20:00")) << row;
  Settle();
  EXPECT_THAT(CutHeaders(*window), IsEmpty());
  EXPECT_THAT(CutCells(*window), IsEmpty());
  Picture(Main.Get(), QString("trade-time-history-") + reading.language);
}

const Reading Readings[] = {
    {"English", "Time, Security code, Board code, Trading status, Event",
     "10:16:00 | USDRUB_TOM | DVNQ | Suspended | Instrument suspended",
     "10:20:00 | USDRUB_TOM | DVNQ | Active | Instrument resumed"},
    {"Russian", "Время, Код инструмента, Код режима торгов, Статус торгов, Событие",
     "10:16:00 | USDRUB_TOM | DVNQ | Торги приостановлены | Инструмент приостановлен",
     "10:20:00 | USDRUB_TOM | DVNQ | Торги идут | Инструмент возобновлён"},
};

INSTANTIATE_TEST_SUITE_P(Languages, TradeTimeHistoryInEachLanguage, ValuesIn(Readings),
                         [](const TestParamInfo<Reading>& info) { return std::string(info.param.language); });

/// Each practice role finds it under Table, Market Data: the operators and the clearing centre, the firm's managers,
/// traders and clients.
struct TradeTimeHistoryRoles : TradeTimeHistory, WithParamInterface<std::pair<const simulator::PracticeUser*, bool>> {};

TEST_P(TradeTimeHistoryRoles, FindTheWindowInTheMarketDataMenu) {
  const auto& [user, offered] = GetParam();
  LogOn(*user);
  Main->UpdateActions();
  EXPECT_EQ(VisibleItems(Main->Menu("MarketDataMenu")).contains("TradingStatuses"), offered);
}

INSTANTIATE_TEST_SUITE_P(Each, TradeTimeHistoryRoles,
                         Values(std::pair{&simulator::kTrader, true}, std::pair{&simulator::kManager, true},
                                std::pair{&simulator::kOperator, true}, std::pair{&simulator::kClearer, true},
                                std::pair{&simulator::kTreasurer, true}, std::pair{&simulator::kFirmAdmin, true},
                                std::pair{&simulator::kClient1, true}),
                         [](const auto& info) { return std::string(info.param.first->id); });

}  // namespace
}  // namespace salvent
