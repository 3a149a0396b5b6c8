#include <gtest/gtest.h>

#include "engine/UlmarManager.h"
#include "engine/jobs/KelmaJob.h"
#include "engine/model/KelmaIface.h"
#include "settings/Settings.h"
#include "settings/storage/NamedStorages.h"
#include "store/criteria/VynParams.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/actions/VynContext.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader with an order at rest and a trade, on a desktop of one empty sheet: each table opens without a layout.
struct FreshTables : EditionTest {
  void SetUp() override {
    Settings().SetUserID(simulator::kTrader.id);
    const TXmlNode stored = Settings().Layouts().Find({}, true);
    stored.AppendElement("Desktop");
    const TXmlNode board = stored.AppendElement("Board");
    board.SetIntAttr("Active", 0);
    board.AppendElement("Sheets").AppendElement("Sheet").SetAttr("Name", "Trading");
    Settings().Layouts().Save();
    Settings().SetUserID({});
    LogOn();
    // An order's price goes out scaled by its instrument's decimals, and the instruments come in after the logon.
    ASSERT_TRUE(WaitFor([this] {
      return Main->UlmarManager().Market()->GetSecurityAttributes("DVNQ", "USDRUB_TOM") != nullptr;
    })) << "The instrument of the orders never came";

    QStringList answers;
    for (const char* price : {"90", "95"}) {
      const TVynParams params{{"ACCOUNT", simulator::kTrader.account},
                              {"BUYSELL", "B"},
                              {"MKTLIMIT", "L"},
                              {"SPLITFLAG", "S"},
                              {"PRICEYIELDENTERTYPE", "P"},
                              {"SECBOARD", "DVNQ"},
                              {"SECCODE", "USDRUB_TOM"},
                              {"PRICE", price},
                              {"QUANTITY", 3}};
      Main->UlmarManager().Execute(
          "ORDER", params,
          {Main.Get(), [&](TKelmaJob& job) { answers << (job.Success ? QString("accepted") : job.ErrorDetails()); }});
    }
    ASSERT_TRUE(WaitFor([&] { return answers.size() == 2; })) << answers.join('\n').toStdString();
    ASSERT_EQ(answers.join('\n').toStdString(), "accepted\naccepted");
  }

  static void FocusRow(TVynGrid& grid, const QString& column, const QString& value) {
    const TVynView& view = *grid.View();
    for (int row = 0; row < view.Records().Count(); ++row) {
      if (view.Records()[row]->AsString(column) == value) grid.FocusRow(row);
    }
    ASSERT_EQ(grid.FocusedRow()->AsString(column), value);
  }

  /// Runs the command and gives the grid of the window that it opened, once that shows rows and has fitted them.
  TVynGrid* Open(const QString& code) {
    ShowActive(Main.Get());
    Main->FindAction(code)->Execute();
    const bool shown = WaitFor([&] {
      const IVynBrowser* browser = Main->GetActiveBrowser();
      return browser && SourceOf(browser) == code && browser->GetGridView() &&
             browser->GetGridView()->Records().Count() > 0;
    });
    if (!shown) return nullptr;
    Settle();
    return dynamic_cast<TfrBaseBrowse&>(*Main->GetActiveBrowser()).Grid;
  }
};

TEST_F(FreshTables, ShowTheirCaptionsAndTheTextsOfTheirCellsWhole) {
  for (const char* code : {"Secs", "Orderbook", "Orders", "Trades", "Positions", "BCMessages"}) {
    TVynGrid* grid = Open(code);
    ASSERT_NE(grid, nullptr) << code;
    // The book that opens next is that of the instrument of the orders.
    if (QString(code) == "Secs") FocusRow(*grid, "SECCODE", "USDRUB_TOM");
    for (const TVynGridColumn* column : grid->Columns().Items()) {
      if (!column->Visible()) continue;
      const int col = column->Index();
      const int room = (grid->GetActualCellBounds({col, 0}) - TTavroGrid::CellPadding).width();
      EXPECT_LE(QFontMetrics(grid->TextFont({col, -1})).horizontalAdvance(column->ActualCaption()), room)
          << code << ": " << column->ActualCaption().toStdString();
      for (int row = 0; row < grid->RowCount(); ++row) {
        const QString text = grid->GetCellText({col, row});
        EXPECT_LE(QFontMetrics(grid->TextFont({col, row})).horizontalAdvance(text), room)
            << code << ": " << column->ActualCaption().toStdString() << " " << text.toStdString();
      }
    }
    Picture(Main.Get(), QString("fresh-") + code);
  }
}

TEST_F(FreshTables, TellApartTheRowsOfAnInstrumentOnSeveralBoardsInTheSecurities) {
  TVynGrid* grid = Open("Secs");
  ASSERT_NE(grid, nullptr);
  QStringList shown;
  for (int row = 0; row < grid->RowCount(); ++row) {
    if (grid->RecordAt(row)->AsString("SECCODE") != "EURRUB_TOM") continue;
    QStringList texts;
    for (const TVynGridColumn* column : grid->Columns().Items()) {
      if (column->Visible()) texts << grid->GetCellText({column->Index(), row});
    }
    shown << texts.join(' ');
  }

  ASSERT_GT(shown.size(), 1);
  EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size()) << shown.join('\n').toStdString();
}

}  // namespace
}  // namespace salvent
