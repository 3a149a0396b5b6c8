#include <optional>

#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRegion>
#include <QRegularExpression>

#include <gmock/gmock.h>

#include "engine/UlmarManager.h"
#include "foundation/translation/Texts.h"
#include "foundation/translation/Translator.h"
#include "foundation/utils/Utils.h"
#include "platform/Fixed.h"
#include "platform/FormatSettings.h"
#include "plugins/algo/AlgoModule.h"
#include "plugins/rfs/RfsModule.h"
#include "plugins/rfs/RfsStorage.h"
#include "plugins/rfs/RfsTakerFrame.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "settings/storage/NamedStorages.h"
#include "store/model/VynStore.h"
#include "store/tables/VynTable.h"
#include "store/views/VynView.h"
#include "tests/edition/support/EditionTest.h"
#include "tests/edition/support/SuppliedDesks.h"
#include "tests/ui/controls/support/GridLegibility.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/grid/Grid.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/controls/vyngrid/VynGridColumn.h"
#include "ui/desktop/manager/Boards.h"
#include "ui/desktop/manager/MDIManager.h"
#include "ui/desktop/windows/Relations.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/shell/Startup.h"
#include "ui/shell/options/ValidataFrame.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;
using EditionWindow = EditionTest;

QStringList LayoutCodes(const TXmlNode& node) {
  QStringList codes;
  for (const TXmlNode& child : node.Children()) {
    if (child.HasAttr("Code")) codes << child.GetAttr("Code");
    codes << LayoutCodes(child);
  }
  return codes;
}

TEST_F(EditionWindow, ShipsADesktopOfItsOwnTables) {
  Start();

  const QStringList codes = LayoutCodes(LoadXmlFile(MainExecutablePath() + "Layouts/Trading.xml"));

  ASSERT_THAT(codes, SizeIs(Ge(5)));
  for (const QString& code : codes) EXPECT_NO_THROW(Main->BrowseAction(code)) << code.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    PracticeUsers, FirstDesk,
    Combine(Values("English", "Russian"),
            Values(RoleDesk{simulator::kTrader, "Trading"}, RoleDesk{simulator::kManager, "FirmManager"},
                   RoleDesk{simulator::kFirmAdmin, "FirmAdmin"}, RoleDesk{simulator::kOperator, "TechAdmin"},
                   RoleDesk{simulator::kClearer, "ClearAdmin"}, RoleDesk{simulator::kTreasurer, "ClearAdmin"},
                   RoleDesk{simulator::kRival, "Trading"}, RoleDesk{simulator::kClient1, "Trading"})),
    [](const TestParamInfo<FirstDesk::ParamType>& test) {
      return std::string(std::get<0>(test.param)) + '_' + std::get<1>(test.param).user.id;
    });

TEST_P(FirstDesk, OpensTheWindowsOfTheRolesMainJobsWithTheirHeadersAndCellsWhole) {
  const auto& [language, role] = GetParam();
  const TXmlNode desk = LoadXmlFile(MainExecutablePath() + "Layouts/" + role.desk + ".xml");
  const QStringList expected = LayoutCodes(desk);

  LogOn(role.user);

  EXPECT_TRUE(WaitFor([&] { return WindowCodes().size() >= expected.size(); }))
      << WindowCodes().join(", ").toStdString();
  EXPECT_THAT(WindowCodes(), UnorderedElementsAreArray(expected));
  const TQRABoard* board = Main->MDIManager().GetActiveBoard();
  ASSERT_TRUE(board);
  const QString sheet = desk.Child("Board").Child("Sheets").Child("Sheet").GetAttr("Name");
  EXPECT_EQ(board->Item(board->Active())->Caption(), Translate("SuppliedSheets", sheet, sheet));
  Settle();
  Picture(Main.Get(), QString("desk.%1.%2").arg(language, role.desk));
  for (const QPointer<TfrBaseChild>& child : Main->MDIManager().Children()) {
    for (const TTavroGrid* grid : child->findChildren<TTavroGrid*>()) {
      if (grid->isVisibleTo(child))
        EXPECT_TRUE(grid->Header().Options.Has(thoVisible)) << child->Caption().toStdString();
    }
    // The windows that the user opens next would follow the row that such a window happens to start on.
    const auto* browse = dynamic_cast<const TfrBaseBrowse*>(child.data());
    if (browse && browse->GetBrowseContext()) {
      EXPECT_FALSE(Main->RelationsManager().FindMaster(*browse->GetBrowseContext())) << child->Caption().toStdString();
    }
  }
  // A column widens for a wider row when that row is painted, which on a busy computer may come a little later.
  QString cut;
  EXPECT_TRUE(WaitFor([&] { return (cut = (CutHeaders(*Main) + CutCells(*Main)).join('\n')).isEmpty(); }))
      << cut.toStdString();
  // The windows keep clear of each other's captions as the main window is made smaller, and then maximised.
  for (const bool maximized : {false, true}) {
    maximized ? Main->showMaximized() : Main->resize(1100, 640);
    ASSERT_TRUE(WaitFor([&] { return Main->isMaximized() == maximized; }));
    Settle();
    EXPECT_EQ(CoveredCaptions(*Main).join('\n').toStdString(), "") << (maximized ? "maximised" : "smaller");
  }
}

/// What keeps the windows of a sheet, opened in the order of their drawing, from sharing it as drawn along the axes
/// where the sheet is at least the drawing's size: a side of a window more than two pixels from where its share puts
/// it; and, where the sheet is that large both ways, any part of it that no window or two windows cover.
QString Untiled(const TMDILayer& layer, const Drawing& drawing) {
  constexpr int Slack = 2;
  const QRect sheet = layer.SheetRect();
  const bool across = sheet.width() >= drawing.size.width();
  const bool down = sheet.height() >= drawing.size.height();
  const auto scaled = [](int side, int drawn, int now) { return qRound(double(side) * now / drawn); };
  QStringList faults;
  QRegion covered;
  qint64 area = 0;
  for (int index = 0; index < layer.Count(); ++index) {
    const TMDIFrame* frame = layer.Item(index);
    const QRect bounds = frame->geometry().translated(-sheet.topLeft());
    const QRect& drawn = drawing.windows[index];
    const QRect share(QPoint(scaled(drawn.left(), drawing.size.width(), sheet.width()),
                             scaled(drawn.top(), drawing.size.height(), sheet.height())),
                      QPoint(scaled(drawn.right() + 1, drawing.size.width(), sheet.width()) - 1,
                             scaled(drawn.bottom() + 1, drawing.size.height(), sheet.height()) - 1));
    const bool offAcross =
        std::abs(share.left() - bounds.left()) > Slack || std::abs(share.right() - bounds.right()) > Slack;
    const bool offDown =
        std::abs(share.top() - bounds.top()) > Slack || std::abs(share.bottom() - bounds.bottom()) > Slack;
    if ((across && offAcross) || (down && offDown)) {
      faults << QString("%1 at %2,%3 %4x%5 for %6,%7 %8x%9")
                    .arg(frame->Caption())
                    .arg(bounds.x())
                    .arg(bounds.y())
                    .arg(bounds.width())
                    .arg(bounds.height())
                    .arg(share.x())
                    .arg(share.y())
                    .arg(share.width())
                    .arg(share.height());
    }
    covered += frame->geometry();
    area += qint64(bounds.width()) * bounds.height();
  }
  if (!across || !down) return faults.join('\n');
  if (const QRect gap = (QRegion(sheet) - covered).boundingRect(); !gap.isEmpty())
    faults << QString("uncovered within %1,%2 %3x%4").arg(gap.x()).arg(gap.y()).arg(gap.width()).arg(gap.height());
  if (area != qint64(sheet.width()) * sheet.height()) faults << "windows overlap";
  return faults.join('\n');
}

/// The windows of a sheet that the user can't size and that overlap one another.
QString OverlappingFixedWindows(const TMDILayer& layer) {
  QStringList overlapping;
  for (const TMDIFrame* one : layer.Frames()) {
    for (const TMDIFrame* other : layer.Frames()) {
      if (one < other && !one->Options().Has(TPanelOption::poSizeable) &&
          !other->Options().Has(TPanelOption::poSizeable) && one->geometry().intersects(other->geometry()))
        overlapping << one->Caption() + " over " + other->Caption();
    }
  }
  return overlapping.join('\n');
}

INSTANTIATE_TEST_SUITE_P(PracticeDesks, DeskTiling, ValuesIn(SuppliedDesks()), DeskTestName);

TEST_P(DeskTiling, SharesALargerSheetAsDrawnAndComesBackToTheSameTilesAfterAnyChangeOfSize) {
  const RoleDesk& role = std::get<1>(GetParam());
  const Opened opened = Open();
  ASSERT_TRUE(opened.layer);
  const Drawing& drawing = *opened.drawing;
  const TMDILayer& layer = *opened.layer;
  const auto bounds = [&] {
    std::vector<QRect> frames;
    for (const TMDIFrame* frame : layer.Frames()) frames.push_back(frame->geometry());
    return frames;
  };
  const auto resize = [&](bool maximized) {
    maximized ? Main->showMaximized() : (Main->showNormal(), Main->resize(1100, 640));
    const bool done = WaitFor([&] { return Main->isMaximized() == maximized; });
    Settle();
    return done;
  };

  ASSERT_TRUE(resize(true));
  EXPECT_EQ(Untiled(layer, drawing).toStdString(), "") << "maximised";
  Picture(Main.Get(), QString("tiled.%1.%2").arg(std::get<0>(GetParam()), role.desk));
  const std::vector<QRect> maximized = bounds();
  ASSERT_TRUE(resize(false));
  // On a sheet smaller than the drawing the windows follow its edges, and may cover one another, but those that the
  // user can't size stay clear of each other.
  EXPECT_EQ(OverlappingFixedWindows(layer).toStdString(), "") << "smaller";
  Picture(Main.Get(), QString("tiled.%1.%2.smaller").arg(std::get<0>(GetParam()), role.desk));
  const std::vector<QRect> smaller = bounds();

  // A window maximised on the sheet while the main window changes its size takes its tile again when restored.
  layer.Item(0)->Maximize();
  ASSERT_TRUE(resize(true));
  layer.Item(0)->Restore();
  EXPECT_EQ(bounds(), maximized) << "restored on the maximised window";
  ASSERT_TRUE(resize(false));
  EXPECT_EQ(bounds(), smaller) << "smaller again";
  ASSERT_TRUE(resize(true));
  EXPECT_EQ(bounds(), maximized) << "maximised again";
}

/// The windows of a sheet too small to show the whole of their caption as it stands, with its count of rows, by their
/// captions without it; but for those that begin where a window of fixed size ends, whose captions give way so that
/// the edges of their rows line up.
QStringList CutCaptions(const TMDILayer& layer) {
  QList<int> fixedEnds;
  for (const TMDIFrame* frame : layer.Frames()) {
    if (frame->isVisible() && !frame->Options().Has(TPanelOption::poSizeable))
      fixedEnds << frame->geometry().right() + 1;
  }
  QStringList cut;
  for (const TMDIFrame* frame : layer.Frames()) {
    if (!frame->isVisible() || frame->Status() != TWindowState::wsNormal) continue;
    const QSize captioned = frame->CaptionedSize(frame->Caption());
    const bool lined = fixedEnds.contains(frame->x()) && frame->height() >= captioned.height();
    if (!lined && (frame->width() < captioned.width() || frame->height() < captioned.height()))
      cut << frame->UncountedCaption();
  }
  return cut;
}

/// The windows that reach the right-hand edge of a sheet and don't begin where the first of them does, with their
/// left sides.
QString RaggedRightColumn(const TMDILayer& layer) {
  std::optional<int> left;
  QStringList ragged;
  for (const TMDIFrame* frame : layer.Frames()) {
    if (!frame->isVisible() || frame->Status() != TWindowState::wsNormal) continue;
    if (frame->geometry().right() != layer.SheetRect().right()) continue;
    if (!left) left = frame->x();
    if (frame->x() != *left)
      ragged << QString("%1 at %2 beside %3").arg(frame->UncountedCaption()).arg(frame->x()).arg(*left);
  }
  return ragged.join('\n');
}

/// The request-for-stream sheet in a main window that fills a laptop's screen of 1366 x 768, one of 1280 x 720, and
/// a smaller one.
using LaptopDesk = DeskTiling;

INSTANTIATE_TEST_SUITE_P(Languages, LaptopDesk,
                         Values(std::tuple{"English", RoleDesk{simulator::kTrader, "RFS"}},
                                std::tuple{"Russian", RoleDesk{simulator::kTrader, "RFS"}}),
                         [](const TestParamInfo<LaptopDesk::ParamType>& test) {
                           return std::string(std::get<0>(test.param)) + '_' + std::get<1>(test.param).desk;
                         });

TEST_P(LaptopDesk, KeepsEveryWindowClearOfTheOthersWorkingAreasAndTheirCaptionsInSight) {
  const Opened opened = Open();
  ASSERT_TRUE(opened.layer);
  const TMDILayer& layer = *opened.layer;
  // The tables' captions grow by their counts of rows once they have loaded.
  const auto counted = [&] {
    return std::ranges::count_if(layer.Frames(),
                                 [](const TMDIFrame* frame) { return frame->Caption() != frame->UncountedCaption(); });
  };
  ASSERT_TRUE(WaitFor([&] { return counted() == 5; }, 20'000)) << counted();
  Settle();
  EXPECT_EQ(CutCaptions(layer).join('\n').toStdString(), "") << "opened";
  EXPECT_EQ(OverWorkingAreas(layer).toStdString(), "") << "opened";
  EXPECT_EQ(CoveredCaptions(*Main).join('\n').toStdString(), "") << "opened";
  // Beside the takers' windows, whose controls are laid out for the size that they keep, a laptop's screen leaves the
  // windows on the right of their row little room; the row below them lines up with it, and the window on its right
  // shows as much of its longer caption as that leaves. A smaller main window, with no room for the tables beside
  // the takers, has them in rows below the takers.
  const struct {
    QSize size;
    bool column;
  } sizes[] = {{{1366, 740}, true}, {{1280, 690}, false}, {{1100, 650}, false}, {{1366, 740}, true}};
  for (const auto& [size, column] : sizes) {
    const std::string named = ShowMainAt(size, "laptop");
    EXPECT_EQ(OverWorkingAreas(layer).toStdString(), "") << named;
    EXPECT_EQ(CoveredCaptions(*Main).join('\n').toStdString(), "") << named;
    EXPECT_EQ(OutOfSheet(layer).toStdString(), "") << named;
    EXPECT_EQ(CutCaptions(layer).join('\n').toStdString(), "") << named;
    EXPECT_EQ(UncountedHeaders(layer).toStdString(), "") << named;
    if (column) EXPECT_EQ(RaggedRightColumn(layer).toStdString(), "") << named;
  }
}

TEST_P(LaptopDesk, ShowsARowOfEveryTableBelowItsHeaderOnALaptopsScreen) {
  Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
  const Opened opened = Open();
  ASSERT_TRUE(opened.layer);
  // Auctions of another firm's trader fill the tables of auctions, whose columns widen to their rows.
  for (int auction = 0; auction < 3; ++auction) StartTrusteesAuction();
  const auto filled = [&] {
    return std::ranges::count_if(opened.layer->Frames(),
                                 [](const TMDIFrame* frame) { return frame->Caption().endsWith("(3)"); });
  };
  ASSERT_TRUE(WaitFor([&] { return filled() == 2; }, 20'000)) << filled();
  // The main window fills a laptop's screen, in Russian too, whose longer captions wrap to no more lines than the
  // English ones, or it leaves room for a task bar. Where the screen has the room, the sent quotes show a second row,
  // as for the two makers' quotes of the trader's request, rather than one above the scroll bar.
  const struct {
    QSize size;
    int quotes;
  } sizes[] = {{{1440, 900}, 2}, {{1366, 768}, 2}, {{1280, 720}, 2}, {{1280, 690}, 1}};
  for (const auto& [size, quotes] : sizes) {
    const std::string named = ShowMainAt(size, "rows");
    EXPECT_EQ(ShortTables(*opened.layer, 1).toStdString(), "") << named;
    EXPECT_EQ(ShortTables(*opened.layer, quotes, "RfsQuotes").toStdString(), "") << named;
  }
}

TEST_P(LaptopDesk, KeepsATakersWindowInItsPlaceWhileItTellsWhyATakeIsRefused) {
  Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
  const Opened opened = Open();
  ASSERT_TRUE(opened.layer);
  ShowMainAt(QSize(1280, 720), "refused");
  const auto found = std::ranges::find_if(opened.layer->Frames(), [](const TMDIFrame* frame) {
    return frame->Child() && frame->Child()->Interior()->findChild<TfrRfsTaker*>();
  });
  ASSERT_NE(found, opened.layer->Frames().end());
  TMDIFrame* frame = *found;
  auto* taker = frame->Child()->Interior()->findChild<TfrRfsTaker*>();
  const QRect placed = frame->geometry();
  ASSERT_TRUE(WaitFor([&] { return taker->findChild<QPushButton*>("StartStop")->isEnabled(); }, 20'000));
  taker->StartAuction();
  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    return !taker->BuyPrice().isEmpty();
  }));
  // A price off the step, a tenth of it above the best offer, is refused in the window.
  taker->TakeAuction(u'B', StrToFixed(taker->BuyPrice(), FormatSettings()) + TFixed(25, 5));
  const auto* notice = taker->findChild<QLabel*>("Notice");
  ASSERT_TRUE(notice->isVisible());
  Settle();
  Picture(Main.Get(), QString("refused.%1").arg(std::get<0>(GetParam())));
  EXPECT_EQ(frame->geometry(), placed);
  EXPECT_EQ(CoveredCaptions(*Main).join('\n').toStdString(), "");
  // The notice reads whole, and the buttons that take the price that it names show whole below it.
  EXPECT_GE(notice->height(), notice->heightForWidth(notice->width())) << notice->text().toStdString();
  const QWidget* buttons = taker->findChild<QWidget*>("TakeArea");
  EXPECT_FALSE(notice->geometry().intersects(buttons->geometry()));
  EXPECT_TRUE(taker->rect().contains(notice->geometry()));
}

/// The practice clearer, whose connection has no request-for-stream session, on a desktop that an older version saved
/// with the sheet of that module which it gave every role.
class OlderDesktop : public FirstDesk {
protected:
  /// Stores the clearer's last desktop: the sheets of `sheets`, each with its windows' commands.
  static void StoreDesktop(const std::vector<std::pair<QString, QStringList>>& sheets) {
    Settings().SetUserID(simulator::kClearer.id);
    const TXmlNode stored = Settings().Layouts().Find({}, true);
    stored.AppendElement("Desktop");
    const TXmlNode board = stored.AppendElement("Board");
    board.SetIntAttr("Active", 0);
    const TXmlNode list = board.AppendElement("Sheets");
    for (const auto& [name, codes] : sheets) {
      const TXmlNode sheet = list.AppendElement("Sheet");
      sheet.SetAttr("Name", name);
      for (const QString& code : codes)
        sheet.AppendElement(code == "RfsTakerFrame" ? "rfs-taker" : "Table").SetAttr("Code", code);
    }
    Settings().Layouts().Save();
    Settings().SetUserID({});
  }

  QStringList Sheets() const {
    QStringList names;
    const TQRABoard* board = Main->MDIManager().GetActiveBoard();
    for (int index = 1; board && index < board->Count(); ++index) names << board->Item(index)->Caption();
    return names;
  }
};

INSTANTIATE_TEST_SUITE_P(PracticeClearer, OlderDesktop,
                         Values(std::tuple{"English", RoleDesk{simulator::kClearer, "ClearAdmin"}}),
                         [](const TestParamInfo<OlderDesktop::ParamType>&) { return std::string("English"); });

TEST_P(OlderDesktop, ComesBackWithoutTheWindowsOfAModuleThatTheLogonHasNot) {
  StoreDesktop({{"Clearing", {"TrdAcc", "RfsIncomingAuctions"}}, {"RFS", {"RfsQuotes", "RfsTakerFrame", "RfsTrades"}}});

  LogOn(simulator::kClearer);

  ASSERT_TRUE(WaitFor([&] { return !WindowCodes().isEmpty(); }));
  Settle();
  EXPECT_THAT(WindowCodes(), ElementsAre("TrdAcc"));
  EXPECT_THAT(Sheets(), ElementsAre("Clearing"));
  EXPECT_THAT(Modals.Texts().join('\n').toStdString(), Not(HasSubstr("could not be opened")));
}

TEST_P(OlderDesktop, GivesWayToTheRolesDeskWhenNothingOfItIsLeft) {
  StoreDesktop({{"RFS", {"RfsQuotes", "RfsIncomingAuctions", "RfsTrades"}}});
  const QStringList desk = LayoutCodes(LoadXmlFile(MainExecutablePath() + "Layouts/ClearAdmin.xml"));

  LogOn(simulator::kClearer);

  EXPECT_TRUE(WaitFor([&] { return WindowCodes().size() >= desk.size(); })) << WindowCodes().join(", ").toStdString();
  EXPECT_THAT(WindowCodes(), UnorderedElementsAreArray(desk));
  EXPECT_THAT(Sheets(), ElementsAre("Clearing"));
}

/// The practice operator on the desk of the role, with the algo session on.
class MenuWindows : public FirstDesk {
protected:
  void SetUp() override {
    FirstDesk::SetUp();
    EnableSession("ALGO", Simulator.Algo());
  }

  /// Chooses the item of that action from the menu or one of its submenus, as a click does.
  static bool Choose(const QWidget& menu, const QString& action) {
    for (QAction* item : menu.actions()) {
      if (item->menu() ? Choose(*item->menu(), action) : item->objectName() == action && item->isEnabled()) {
        if (!item->menu()) item->trigger();
        return true;
      }
    }
    return false;
  }
};

INSTANTIATE_TEST_SUITE_P(PracticeOperator, MenuWindows,
                         Values(std::tuple{"English", RoleDesk{simulator::kOperator, "TechAdmin"}}),
                         [](const TestParamInfo<MenuWindows::ParamType>&) { return std::string("English"); });

TEST_P(MenuWindows, OpenInFrontAtTheCascadeWithTheirRowsAndColumnsAndLeaveTheDeskAsItLies) {
  LogOn(simulator::kOperator);
  ASSERT_TRUE(WaitFor(
      [&] { return WindowCodes().size() >= 6 && TmdlAlgo::Instance() && TmdlAlgo::Instance()->Connected(); }, 20000));
  Settle();
  std::vector<QRect> desk;
  for (const QPointer<TfrBaseChild>& child : Main->MDIManager().Children()) desk.push_back(child->Frame()->geometry());

  const auto* bar = Main->findChild<QMenuBar*>();
  ASSERT_TRUE(bar);
  std::vector<QRect> taken;
  for (const char* action : {"Quotes", "Firms", "AlgoFirms"}) {
    SCOPED_TRACE(action);
    ASSERT_TRUE(Choose(*bar, action));
    ASSERT_TRUE(WaitFor([&] {
      const TfrBaseChild* child = Main->MDIManager().GetActiveChild();
      const auto* browse = dynamic_cast<const TfrBaseBrowse*>(child);
      const int rows = browse && browse->GetGridView() ? browse->GetGridView()->Records().Count() : 0;
      return browse && child->LayoutCode() == action && rows > 0 &&
             child->Frame()->Caption().endsWith(Format(" (%d)", rows));
    }));
    const TfrBaseChild* opened = Main->MDIManager().GetActiveChild();
    const QRect place = opened->Frame()->geometry();
    // Each goes to the next place of the cascade, so that the caption of the one before still shows, and no window
    // takes the exact place of a window of the desk.
    const int step = 16 * static_cast<int>(taken.size());
    EXPECT_EQ(place.topLeft(), QPoint(step, step));
    EXPECT_THAT(desk, Not(Contains(place)));
    taken.push_back(place);
    const auto* grid = dynamic_cast<const TfrBaseBrowse*>(opened)->Grid;
    EXPECT_TRUE(grid->Header().Options.Has(thoVisible));
    EXPECT_GT(grid->ColCount(), 1);
    Picture(Main.Get(), QString("menu-window.%1").arg(action));
  }
  std::vector<QRect> lies;
  for (const QPointer<TfrBaseChild>& child : Main->MDIManager().Children()) lies.push_back(child->Frame()->geometry());
  lies.resize(desk.size());
  EXPECT_EQ(lies, desk);
  QString cut;
  EXPECT_TRUE(WaitFor([&] { return (cut = (CutHeaders(*Main) + CutCells(*Main)).join('\n')).isEmpty(); }))
      << cut.toStdString();
}

/// A trader on the practice exchange's day before the new year's eve, in a language, with the dates as it writes them.
struct DatedCase {
  const char* language;
  const char* today;
  const char* tomorrow;
};

class DatesInTheLanguage : public EditionTest, public WithParamInterface<DatedCase> {};

INSTANTIATE_TEST_SUITE_P(Languages, DatesInTheLanguage,
                         Values(DatedCase{"English", "12/30/2026", "12/31/2026"},
                                DatedCase{"Russian", "30.12.2026", "31.12.2026"}),
                         [](const TestParamInfo<DatedCase>& test) { return std::string(test.param.language); });

TEST_P(DatesInTheLanguage, WritesThemInTheLanguagesOrderInTablesDialogsAndTheStatusBar) {
  const DatedCase& dated = GetParam();
  Settings().Globals().Language = dated.language;
  Simulator.StartClockAt(simulator::Clock::At(20261230, 120000));
  LogOn();

  Action("Secs").Execute();
  ASSERT_TRUE(WaitFor([this] {
    return Focus({{"SECBOARD", "DVNQ"}, {"SECCODE", "USDRUB_TOM"}}) && Action("OrderFromMenu").isEnabled();
  }));
  QString settlement;
  Modals.Drive([&](TForm& dialog) {
    const auto* info = Child<QLabel>(&dialog, "SettleInfo");
    EXPECT_TRUE(WaitFor([&] { return !info->text().isEmpty(); }));
    settlement = info->text();
    Press(&dialog, "Escape");
  });
  Press(Main->focusWidget(), "F2");
  EXPECT_THAT(settlement.toStdString(), HasSubstr(dated.tomorrow));

  // A trade of a lot of dollars for tomorrow, in the trades window.
  const QString trade = QString::fromStdString(BuyADollarLot());
  ASSERT_FALSE(trade.isEmpty());
  ShowActive(Main.Get());
  Action("Trades").Execute();
  ASSERT_TRUE(WaitFor([&] { return Focus({{"TRADENO", trade}}); }));
  auto* trades = dynamic_cast<TfrBaseBrowse*>(Main->GetActiveBrowser());
  ASSERT_TRUE(trades);
  const TVynGridColumn* settles = trades->Grid->Columns().Find("SETTLEDATE");
  ASSERT_TRUE(settles);
  EXPECT_EQ(trades->Grid->GetCellText({settles->Index(), trades->Grid->Current().y()}), dated.tomorrow);

  ASSERT_TRUE(WaitFor([&] { return Main->UlmarManager().SystemDateTime() != 0; }));
  Click(Main->SysTime);
  EXPECT_EQ(Main->SysTime->text(), dated.today);
  Picture(trades, QString("dates.%1").arg(dated.language));
}

/// The practice trader with the request-for-stream and algo sessions on, so that every store of the terminal is full.
TEST_F(EditionWindow, ShowsTheNumbersThatIdentifyUngroupedAndTheAmountsGrouped) {
  EnableSession("RFS", Simulator.Rfs());
  EnableSession("ALGO", Simulator.Algo());
  LogOn();
  ASSERT_TRUE(WaitFor(
      [] {
        return TmdlRFS::Instance() && TmdlRFS::Instance()->Storage() && TmdlAlgo::Instance() &&
               TmdlAlgo::Instance()->Store() && TmdlAlgo::Instance()->Connected();
      },
      20000));

  // The number of an order, a trade, a deal, a report, an auction or a message.
  static const QRegularExpression identifier("(NO|ID)$");
  const Variant number(std::int64_t{5000000031});
  QStringList grouped;
  for (const TVynStore* store :
       {&Main->MainStore(), &TmdlRFS::Instance()->Storage()->Store(), TmdlAlgo::Instance()->Store()}) {
    for (const TVynTable* table : store->Tables()) {
      for (const TVynColumn* column : table->Columns()) {
        if (!VynIntegerTypes.Has(column->DataType()) || column->Visibility() == viNothing ||
            !identifier.match(column->Name()).hasMatch())
          continue;
        if (const QString shown = column->FormatValue(number); shown != "5000000031")
          grouped << table->Name() + '.' + column->Name() + ": " + shown;
      }
    }
  }
  EXPECT_EQ(grouped.join('\n').toStdString(), "");
  EXPECT_EQ(Main->MainStore().Tables().Find("ORDERS")->Columns().Find("QUANTITY")->FormatValue(number),
            "5,000,000,031");
}

/// The visible items of a menu that share a letter with another, whatever its case: the letter takes the user to the
/// first of them only.
QStringList SharedLetters(const QWidget& menu) {
  QMap<int, QStringList> byLetter;
  for (const QAction* item : menu.actions()) {
    if (!item->isVisible() || item->isSeparator()) continue;
    if (const QKeySequence letter = QKeySequence::mnemonic(item->text()); !letter.isEmpty())
      byLetter[letter[0].toCombined()] << item->text();
  }
  QStringList shared;
  for (const QStringList& items : std::as_const(byLetter)) {
    if (items.size() > 1) shared << menu.objectName() + ": " + items.join(", ");
  }
  return shared;
}

/// The visible items of a menu that no letter reaches. The sheets that a window moves to are named by their user and
/// go as he named them: only the command below them counts.
QStringList Unlettered(const QWidget& menu) {
  QList<QAction*> items = menu.actions();
  if (menu.objectName() == "MoveToSheet")
    items.erase(items.begin(), std::ranges::find_if(items, &QAction::isSeparator));
  QStringList unlettered;
  for (const QAction* item : std::as_const(items)) {
    if (item->isVisible() && !item->isSeparator() && QKeySequence::mnemonic(item->text()).isEmpty())
      unlettered << menu.objectName() + ": no letter for " + item->text();
  }
  return unlettered;
}

/// The main window's menus in each language, as each practice user sees them, with the sessions of the
/// request-for-stream and algo systems on, whose menus and tables join the window's.
class MenuLetters : public EditionTest, public WithParamInterface<std::tuple<const char*, simulator::PracticeUser>> {
protected:
  void SetUp() override {
    EditionTest::SetUp();
    Settings().Globals().Language = Language();
    // The practice firm's role file, which lets its managers report, as the practice run puts it.
    ASSERT_TRUE(PutThePracticeFirmsRoleFile());
    EnableSession("RFS", Simulator.Rfs());
    EnableSession("ALGO", Simulator.Algo());
  }

  /// Logs the user on, whose rights show or hide the items of the menus, the RFS and algo menus among them.
  void LogOnWithSystems() {
    LogOn(std::get<1>(GetParam()));
    ASSERT_TRUE(TmdlRFS::Instance() && TmdlRFS::Instance()->SubMenu());
    ASSERT_TRUE(TmdlAlgo::Instance() && TmdlAlgo::Instance()->SubMenu());
    Main->UpdateActions();
  }

  QString Language() const { return std::get<0>(GetParam()); }

  /// Opens the menu as its user does, so that it fills and updates its items, and walks its submenus likewise. The
  /// items of a crowded menu are not checked, those of its submenus are.
  void Walk(QMenu& menu, QStringList& shared, bool crowded = false) {
    menu.popup(Main->mapToGlobal(QPoint()));
    Settle();
    if (!crowded) shared << SharedLetters(menu);
    // The Russian captions letter every item, where some English ones have never had a letter.
    if (!crowded && Language() == "Russian") shared << Unlettered(menu);
    Picture(&menu, QString("menu.%1.%2").arg(Language(), menu.objectName()));
    // Taken while the menu is open: once it is closed, the window menu renews its items now and then.
    QList<QPointer<QMenu>> submenus;
    for (QAction* item : menu.actions()) {
      if (item->isVisible() && item->menu()) submenus << item->menu();
    }
    menu.hide();
    for (const QPointer<QMenu>& submenu : std::as_const(submenus)) {
      if (submenu) Walk(*submenu, shared);
    }
  }
};

const auto kMenuUsers = Values(simulator::kTrader, simulator::kManager, simulator::kFirmAdmin, simulator::kOperator,
                               simulator::kClearer, simulator::kTreasurer, simulator::kClient1);

std::string MenuTestName(const TestParamInfo<MenuLetters::ParamType>& test) {
  return std::string(std::get<0>(test.param)) + '_' + std::get<1>(test.param).id;
}

INSTANTIATE_TEST_SUITE_P(Languages, MenuLetters, Combine(Values("English", "Russian"), kMenuUsers), MenuTestName);

TEST_P(MenuLetters, GiveEachItemALetterOfItsOwn) {
  // The action menu holds more commands than there are letters, and so does the table menu of the simple layout,
  // which lists every table at one level.
  const QStringList crowded = {"ActionMenu", "ClassicTableMenu"};
  // Two English captions have always read so, and keep their letters.
  const QStringList kept = {"TableMenu: &Clearing, Davuzi S&chedule",
                            "ToolsMenu: Firm Filter &List..., &Load Desktop..."};
  LogOnWithSystems();
  ASSERT_EQ(Translator().Language(), Language());
  QStringList shared = SharedLetters(*Main->MainMenu);
  for (QAction* item : Main->MainMenu->actions()) {
    QMenu* menu = item->menu();
    // The two layouts of the table menu take turns in the bar; each is walked.
    if (menu && (item->isVisible() || menu->objectName().endsWith("TableMenu")))
      Walk(*menu, shared, crowded.contains(menu->objectName()));
  }
  if (Language() == "English") shared.removeIf([&](const QString& clash) { return kept.contains(clash); });
  EXPECT_EQ(shared.join('\n').toStdString(), "");
}

/// The row menus of the table windows that the user opens from the table, alerts, RFS and algo menus. Only the Russian
/// captions are ours to letter: the English ones keep the letters they have always had.
using RowMenuLetters = MenuLetters;

INSTANTIATE_TEST_SUITE_P(Languages, RowMenuLetters, Combine(Values("Russian"), kMenuUsers), MenuTestName);

TEST_P(RowMenuLetters, GiveEachVisibleItemALetterOfItsOwn) {
  LogOnWithSystems();
  // Either layout of the table menu lists every table of the exchange, the RFS and algo menus those of their systems.
  QList<QPointer<TVynBrowseAction>> tables;
  const std::function<void(const QWidget&)> collect = [&](const QWidget& menu) {
    for (QAction* item : menu.actions()) {
      if (item->menu()) collect(*item->menu());
      // The windows that request and quote a stream open from the RFS menu as tables do, but hold a form, not rows.
      if (auto* table = qobject_cast<TVynBrowseAction*>(item);
          table && table->isVisible() && table->Category != "Actions")
        tables << table;
    }
  };
  collect(Main->Menu("ClassicTableMenu"));
  // The alert manager and the alert log open from the alerts menu.
  collect(Main->Menu("AlertsMenu"));
  collect(*TmdlRFS::Instance()->SubMenu());
  collect(*TmdlAlgo::Instance()->SubMenu());
  ASSERT_THAT(tables, SizeIs(Ge(10)));

  QStringList shared;
  std::pair<QString, QString> markCommands;  // Those that mark every row and clear the marks.
  for (const QPointer<TVynBrowseAction>& table : std::as_const(tables)) {
    // As from the instruments' window, for the tables that need an instrument.
    Main->FindAction("Secs")->Execute();
    Main->UpdateActions();
    if (!table->isEnabled()) continue;
    table->Execute();
    const auto shown = [&] { return dynamic_cast<TfrBaseBrowse*>(ActiveTable(table->objectName())); };
    // A table that the practice exchange leaves empty still has its row menu; one that it fills shows its first rows
    // within a few tens of milliseconds.
    (void)WaitFor([&] { return shown() && shown()->GetGridView() && shown()->GetGridView()->Records().Count() > 0; },
                  1000);
    TfrBaseBrowse* window = shown();
    if (!window) {
      shared << table->objectName() + ": no window";
      continue;
    }
    markCommands = {window->findChild<QAction*>("CheckAll")->text(), window->findChild<QAction*>("UncheckAll")->text()};
    // With check marks on, the menu offers two more items; the second pass turns them off again.
    for (const QString& marks : {QString(), QString(" (check marks)")}) {
      QMenu& menu = OpenRowMenu(window);
      const QString where = table->objectName() + marks + ':';
      shared << SharedLetters(menu).replaceInStrings(menu.objectName() + ':', where);
      shared << Unlettered(menu).replaceInStrings(menu.objectName() + ':', where);
      QList<QPointer<QMenu>> submenus;
      for (QAction* item : menu.actions()) {
        if (item->isVisible() && item->menu()) submenus << item->menu();
        if (item->objectName() == "CheckMarks") menu.setActiveAction(item);
      }
      Press(&menu, "Return");
      for (const QPointer<QMenu>& submenu : std::as_const(submenus)) {
        if (submenu) Walk(*submenu, shared);
      }
    }
  }
  // With check marks on, the instruments' row menu of an operator holds more commands than its captions have letters:
  // the two commands of the marks share theirs with the security's orders and trades, and the letter goes to each in
  // turn.
  const QStringList sharedWithMarks = {Main->FindAction("SecOrders")->text() + ", " + markCommands.second,
                                       Main->FindAction("SecTrades")->text() + ", " + markCommands.first};
  shared.removeIf([&](const QString& item) {
    static const QRegularExpression withMarks("^Secs \\(check marks\\): (.*)$");
    const QRegularExpressionMatch match = withMarks.match(item);
    return match.hasMatch() && sharedWithMarks.contains(match.captured(1));
  });
  EXPECT_EQ(shared.join('\n').toStdString(), "");
}

}  // namespace
}  // namespace salvent
