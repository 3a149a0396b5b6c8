#include <QPainter>

#include <gmock/gmock.h>

#include "settings/valuesets/ValueSets.h"
#include "store/model/VynStore.h"
#include "store/render/VynInterfaces.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/ui/shell/support/ShellTest.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/render/VynRender.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/shell/finder/FoundSecurities.h"
#include "ui/shell/finder/SecurityFinder.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// A trader whose search has found one security of the engine and one that only the information server knows.
struct SecurityFinder : ShellTest {
  void SetUp() override {
    LogOn();
    const IVynBrowser* securities = OpenTable("Secs");
    ASSERT_TRUE(securities);
    Security = securities->GetGridView()->Records()[0];
    Board = Security->AsString("SECBOARD");
    Code = Security->AsString("SECCODE");
    Results = Main->MainStore().Tables().GetTable("SYS_SEARCHRESULTS");
    // The search gives the names of what it found before its rows.
    Name("SYS_EXTBOARDS", Board, "Currency board");
    Name("SYS_EXTBOARDS", "WEBX", "Bonds of the information server");
    Name("SYS_EXTSECUNIQ", Code, Security->AsString("SHORTNAME"));
    Name("SYS_EXTSECUNIQ", "OUTSIDE", "Outside bond 2031");
    InEngine = Found(Board, Code, "3", true);
    OnlyOutside = Found("WEBX", "OUTSIDE", "2", false);
  }

  void Name(const QString& table, const QString& key, const QString& name) const {
    Main->MainStore().Tables().GetTable(table)->Insert(std::vector<Variant>{key, name});
  }

  /// A search result.
  TVynRecord* Found(const QString& board, const QString& code, const QString& location, bool traded) const {
    const std::vector<std::pair<const char*, Variant>> fields = {{"SECBOARD", board},
                                                                 {"SECCODE", code},
                                                                 {"NAME", code.toLower()},
                                                                 {"LOCATION", location},
                                                                 {"IS_TRADED", traded}};
    std::vector<Variant> values(Results->Columns().Count());
    for (const auto& [name, value] : fields) values[Results->Columns().GetName(name)->Index()] = value;
    values[Results->Columns().GetName("OPVMARKET")->Index()] = QString();
    return Results->Insert(values);
  }

  TSecurityFinder& Finder() const { return Main->Module<TSecurityFinder>(); }

  /// The found-securities window, active, with its rows shown.
  IVynBrowser* OpenFound() {
    Action("FoundSecurities").Execute();
    IVynBrowser* browser = nullptr;
    EXPECT_TRUE(WaitFor([&] {
      browser = Main->GetActiveBrowser();
      return browser && SourceOf(browser) == "FoundSecurities" && browser->GetGridView() &&
             browser->GetGridView()->Records().Count() == 2;
    }));
    return browser;
  }

  void Focus(IVynBrowser& browser, const TVynRecord* row) {
    const TVynView& view = *browser.GetGridView();
    for (int index = 0; index < view.Records().Count(); ++index) {
      if (view.Records()[index] == row) browser.SetFocused({0, index});
    }
    ASSERT_EQ(browser.GetCurrent(), row);
  }

  TVynRecord* Security = nullptr;
  QString Board;
  QString Code;
  TVynTable* Results = nullptr;
  TVynRecord* InEngine = nullptr;
  TVynRecord* OnlyOutside = nullptr;
};

TEST_F(SecurityFinder, FindsTheSecurityBehindARowAsItsOptionsSay) {
  struct Case {
    TVynRecord* SecurityFinder::* row;
    TFindSecurityOptions options;
    TVynRecord* SecurityFinder::* expected;
  };
  TVynRecord* SecurityFinder::* none = nullptr;
  const std::vector<Case> cases = {
      {&SecurityFinder::Security, {}, &SecurityFinder::Security},
      {&SecurityFinder::InEngine, {}, &SecurityFinder::Security},
      {&SecurityFinder::OnlyOutside, {}, none},
      {&SecurityFinder::OnlyOutside, {fsoOPV}, &SecurityFinder::OnlyOutside},
      {&SecurityFinder::InEngine, {fsoButVyn}, none},
      {&SecurityFinder::InEngine, {fsoButVyn, fsoOPV}, &SecurityFinder::InEngine},
      {&SecurityFinder::OnlyOutside, {fsoButVyn, fsoOPV}, &SecurityFinder::OnlyOutside},
  };
  for (const Case& test : cases) {
    TVynRecord* expected = test.expected ? this->*test.expected : nullptr;
    EXPECT_EQ(Finder().FindSecurity(this->*test.row, test.options), expected)
        << (this->*test.row)->AsString("SECCODE").toStdString() << " with options " << test.options.Bits();
  }

  Found("WEBY", "ENGINEONLY", "1", true);
  EXPECT_EQ(Finder().FindSecurity("WEBY", "ENGINEONLY", {fsoButVyn, fsoOPV}), nullptr);
  EXPECT_EQ(Finder().FindSecurity(TVynParams{{"SECBOARD", Board}}, {}), nullptr);
  EXPECT_EQ(Finder().FindSecurity(TVynParams{{"SECBOARD", Board}, {"SECCODE", Code}}, {}), Security);
  EXPECT_EQ(Finder().FindSecurity(static_cast<TVynRecord*>(nullptr), {fsoOPV}), nullptr);
}

TEST_F(SecurityFinder, ShowsTheFoundSecuritiesInOneWindowThatTellsWhereEachComesFrom) {
  IVynBrowser* found = OpenFound();
  ASSERT_TRUE(found);
  EXPECT_EQ(OpenFound(), found) << "the window of the market is brought back";
  EXPECT_THAT(Main->findChildren<TfrFoundSecsBrowse*>(), SizeIs(1));

  Focus(*found, OnlyOutside);
  EXPECT_TRUE(Finder().SecuritiesSource(found).HasAll({ssFoundInWeb, ssSingleRec}));
  EXPECT_FALSE(Finder().SecuritiesSource(found).Has(ssFoundInVyn));
  Focus(*found, InEngine);
  EXPECT_TRUE(Finder().SecuritiesSource(found).HasAll({ssFoundInVyn, ssSingleRec}));
  EXPECT_FALSE(Finder().SecuritiesSource(found).Has(ssFoundInWeb));
}

TEST_F(SecurityFinder, ShowsTheLocationOfAFoundSecurityAsANarrowColumnWithNoText) {
  const TVynColumn* location = Results->Columns().GetName("LOCATION");
  EXPECT_TRUE(dynamic_cast<TOPVLocationRenderer*>(location->Renderer().get())) << "named by the interface";
  for (const char* name : {"OPVLocation", "SearchRowLocation"}) {
    const std::shared_ptr<IVynRender> renderer = FindVynInterface(name).Renderer;
    ASSERT_TRUE(renderer) << name;
    EXPECT_TRUE(dynamic_cast<TOPVLocationRenderer*>(renderer.get())) << name;
    int width = 120;
    renderer->Adjust(width);
    EXPECT_EQ(width, 40);
    QImage picture(40, 18, QImage::Format_ARGB32);
    QPainter painter(&picture);
    TCellCanvas canvas{painter, 0xFFFFFFFF, 0xFF000000};
    QRect rect = picture.rect();
    EXPECT_TRUE(renderer->Render(canvas, location, InEngine, rect)) << "the cell is drawn, so it shows no text";
  }
}

TEST_F(SecurityFinder, ShowsTheFoundSecuritiesByNameWithWholeCaptionsInTheTopRightCornerFromTheTablesMenu) {
  Main->UpdateActions();
  EXPECT_THAT(VisibleItems(Main->Menu("MarketDataMenu")), Contains("FoundSecurities"));
  EXPECT_TRUE(Action("FoundSecurities").isEnabled());
  auto* found = dynamic_cast<TfrBaseBrowse*>(OpenFound());
  ASSERT_TRUE(found);
  Settle();

  TVynGrid& grid = *found->Grid;
  QStringList columns;
  for (const TVynGridColumn* column : grid.Columns().Items()) {
    if (column->Visible()) columns << column->Mapping();
  }
  EXPECT_THAT(columns, ElementsAre("SECCODE.TEXT", "SECBOARD.TEXT", "SECBOARD"));
  const int outside = found->GetGridView()->IndexOf(OnlyOutside);
  EXPECT_EQ(grid.GetCellText({0, outside}), "Outside bond 2031");
  EXPECT_EQ(grid.GetCellText({1, outside}), "Bonds of the information server");
  EXPECT_EQ(grid.GetCellText({2, outside}), "WEBX");
  const int inEngine = found->GetGridView()->IndexOf(InEngine);
  EXPECT_EQ(grid.GetCellText({0, inEngine}), Security->AsString("SHORTNAME"));
  for (const TVynGridColumn* column : grid.Columns().Items()) {
    if (!column->Visible()) continue;
    const int room = (grid.GetActualCellBounds({column->Index(), 0}) - TTavroGrid::CellPadding).width();
    EXPECT_LE(grid.fontMetrics().horizontalAdvance(column->ActualCaption()), room) << column->Mapping().toStdString();
    for (const int row : {inEngine, outside}) {
      EXPECT_LE(grid.fontMetrics().horizontalAdvance(grid.GetCellText({column->Index(), row})), room)
          << column->Mapping().toStdString();
    }
  }

  const TMDIFrame& frame = *found->Frame();
  const QRect sheet = frame.Layer()->SheetRect();
  EXPECT_EQ(frame.geometry().topRight(), sheet.topRight());
  Picture(Main.Get(), "found-securities");
}

TEST_F(SecurityFinder, OffersShowSecurityOnlyInTheFoundSecuritiesAndAddsItToTheBoardsList) {
  Main->UpdateActions();
  EXPECT_FALSE(Action("IncludeSecsInValueSet").isVisible());
  EXPECT_TRUE(Action("ExcludeSecsFromValueSet").isVisible());

  IVynBrowser* found = OpenFound();
  ASSERT_TRUE(found);
  Main->UpdateActions();
  EXPECT_TRUE(Action("IncludeSecsInValueSet").isVisible());
  EXPECT_FALSE(Action("ExcludeSecsFromValueSet").isVisible());

  TValueSet& secs = *Main->ValueSets().GetSet(vstSecs);
  secs.Values().Ensure(Board).Exclude(Code);
  Focus(*found, InEngine);
  Action("IncludeSecsInValueSet").Execute();

  EXPECT_TRUE(secs.Contains(Board, Code));
  ASSERT_TRUE(WaitFor([this] { return SourceOf(Main->GetActiveBrowser()) == "Secs"; }));
}

}  // namespace
}  // namespace salvent
