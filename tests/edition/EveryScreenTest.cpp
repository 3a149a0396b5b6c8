#include <cmath>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>

#include <gmock/gmock.h>

#include "plugins/algo/AlgoOrderItersBrowse.h"
#include "plugins/rfs/RfsTakerFrame.h"
#include "settings/Settings.h"
#include "settings/connections/Globals.h"
#include "store/views/VynView.h"
#include "tests/edition/support/AlgoSession.h"
#include "tests/edition/support/SuppliedDesks.h"
#include "tests/ui/toolkit/support/Input.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/controls/actions/BrowseAction.h"
#include "ui/controls/vyngrid/VynGrid.h"
#include "ui/desktop/dialogs/WindowListDialog.h"
#include "ui/desktop/manager/Boards.h"
#include "ui/framework/mdi/MDIFrame.h"
#include "ui/framework/mdi/MDILayer.h"
#include "ui/framework/mdi/MDIPanel.h"
#include "ui/framework/menus/MenuItems.h"
#include "ui/tables/browse/BaseBrowse.h"

namespace salvent {
namespace {

using namespace test;
using namespace testing;

/// Has the main window come back filling the work area of a screen, as kept from a run in which it filled that
/// screen, as the practice run's settings have it.
void KeepTheMainWindowFilling(const QScreen& screen) {
  const QRect area = screen.availableGeometry();
  const TXmlNode bounds = Settings().Globals().Document().AppendElement("Bounds");
  bounds.SetIntAttr("x", area.x());
  bounds.SetIntAttr("y", area.y());
  bounds.SetIntAttr("w", area.width());
  bounds.SetIntAttr("h", area.height());
}

class EveryScreenMainWindow : public EditionTest {
protected:
  /// Logs on, waits for the trading desk and has the window fill a laptop's screen at 200%.
  void LogOnFillingTheZoomedLaptop() {
    LogOn();
    ASSERT_TRUE(WaitFor([&] { return Main->MDIManager().Children().size() >= 5; }));
    Main->showNormal();
    Main->move(ZoomedLaptopScreen().availableGeometry().topLeft());
    Main->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return FillsTheWorkArea(*Main, ZoomedLaptopScreen()); }));
    Settle();
  }
};

TEST_F(EveryScreenMainWindow, StaysWithinTheWorkAreaOfAScreenShorterThanItsLeastSize) {
  const QRect area = SmallLaptopScreen().availableGeometry();
  KeepTheMainWindowFilling(SmallLaptopScreen());

  Start();

  EXPECT_EQ(Main->screen(), &SmallLaptopScreen());
  EXPECT_EQ(Main->frameGeometry(), area);
}

TEST_F(EveryScreenMainWindow, GivesWayToTheWorkAreaOfAShorterScreenThatItIsMovedTo) {
  Start();
  const QRect area = SmallLaptopScreen().availableGeometry();

  Main->move(area.topLeft());

  ASSERT_TRUE(WaitFor([&] { return Main->screen() == &SmallLaptopScreen(); }));
  EXPECT_TRUE(WaitFor([&] { return area.contains(Main->frameGeometry()); })) << Main->width() << 'x' << Main->height();
  Main->showMaximized();
  EXPECT_TRUE(WaitFor([&] { return Main->isMaximized() && Main->frameGeometry() == area; }))
      << Main->width() << 'x' << Main->height();
}

/// A window of the menus that opens at the cascade's place, at the size that it opens at, lies within a sheet smaller
/// than that, as the trading desk's on a laptop's screen at 200% is, with its caption's buttons in sight.
TEST_F(EveryScreenMainWindow, OpensAWindowOfTheMenusWithinTheSheetOfALaptopsScreenAt200Percent) {
  ASSERT_NO_FATAL_FAILURE(LogOnFillingTheZoomedLaptop());

  int step = 0;
  for (const char* action : {"Negdeals", "Quotes"}) {
    SCOPED_TRACE(action);
    Action(action).Execute();
    ASSERT_TRUE(WaitFor([&] {
      const TfrBaseChild* child = Main->MDIManager().GetActiveChild();
      return child && child->LayoutCode() == action;
    }));
    Settle();
    const TMDIFrame* frame = Main->MDIManager().GetActiveChild()->Frame();
    const QRect sheet = frame->Layer()->SheetRect();
    const QRect place = frame->geometry();
    EXPECT_TRUE(sheet.contains(place)) << place.x() << ',' << place.y() << ' ' << place.width() << 'x' << place.height()
                                       << " on a sheet of " << sheet.width() << 'x' << sheet.height();
    // Still at the cascade's place, so that the caption of the one before shows.
    EXPECT_EQ(place.topLeft(), sheet.topLeft() + QPoint(step, step));
    step += 16;
    Picture(Main.Get(), QString("zoomed-menu-window.%1").arg(action));
  }
}

/// A window that gave way to the small sheet of a laptop's screen at 200% leaves the size that it opened at, and not
/// that one, to the next window of its kind, which the user may open on a large screen; a size that the user gives it
/// there is kept as any other.
TEST_F(EveryScreenMainWindow, LeavesTheSizeThatItOpenedAtOnALargeScreenAfterItGaveWayToALaptopsAt200Percent) {
  LogOn();
  ASSERT_TRUE(WaitFor([&] { return Main->MDIManager().Children().size() >= 5; }));
  const auto fill = [&](const QScreen& screen) {
    Main->showNormal();
    Main->move(screen.availableGeometry().topLeft());
    Main->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return FillsTheWorkArea(*Main, screen); }));
    Settle();
  };
  const auto open = [&] {
    Action("Quotes").Execute();
    EXPECT_TRUE(WaitFor([&] {
      const TfrBaseChild* child = Main->MDIManager().GetActiveChild();
      return child && child->LayoutCode() == "Quotes";
    }));
    Settle();
    return Main->MDIManager().GetActiveChild()->Frame();
  };

  ASSERT_NO_FATAL_FAILURE(fill(*QGuiApplication::primaryScreen()));
  TMDIFrame* frame = open();
  const QSize usual = frame->size();
  frame->Close();
  ASSERT_NO_FATAL_FAILURE(fill(ZoomedLaptopScreen()));
  frame = open();
  ASSERT_LT(frame->width(), usual.width());
  frame->Close();
  ASSERT_NO_FATAL_FAILURE(fill(*QGuiApplication::primaryScreen()));
  frame = open();
  EXPECT_EQ(frame->size(), usual);
  frame->Close();
  ASSERT_NO_FATAL_FAILURE(fill(ZoomedLaptopScreen()));
  frame = open();
  const QSize chosen = frame->size() - QSize(40, 30);
  frame->resize(chosen);
  frame->Close();
  ASSERT_NO_FATAL_FAILURE(fill(*QGuiApplication::primaryScreen()));
  EXPECT_EQ(open()->size(), chosen);
}

/// The same in Russian, whose captions and texts make most tables wider than their windows.
struct EveryScreenMainWindowInRussian : EveryScreenMainWindow {
  void SetUp() override {
    Settings().Globals().Language = "Russian";
    EveryScreenMainWindow::SetUp();
  }
};

/// Every table of the table menu, opened on the sheet of a laptop's screen at 200%, where it gives way to the room
/// that the sheet leaves it, shows a bar across it whenever its columns run past its view, in sight and under no other
/// window, and that bar takes the last column into the view.
TEST_F(EveryScreenMainWindowInRussian, ScrollsEveryTableOfTheMenusAcrossToItsLastColumnOnALaptopsScreenAt200Percent) {
  ASSERT_NO_FATAL_FAILURE(LogOnFillingTheZoomedLaptop());

  QList<QPointer<TVynBrowseAction>> tables;
  const std::function<void(const QWidget&)> collect = [&](const QWidget& menu) {
    for (QAction* item : menu.actions()) {
      if (item->menu()) collect(*item->menu());
      if (auto* table = qobject_cast<TVynBrowseAction*>(item); table && table->isVisible()) tables << table;
    }
  };
  collect(Main->Menu("ClassicTableMenu"));
  ASSERT_THAT(tables, SizeIs(Ge(10)));
  int across = 0;
  for (const QPointer<TVynBrowseAction>& table : std::as_const(tables)) {
    SCOPED_TRACE(table->objectName().toStdString());
    // As from the instruments' window, for the tables that need an instrument.
    Action("Secs").Execute();
    Main->UpdateActions();
    if (!table->isEnabled()) continue;
    table->Execute();
    const auto shown = [&] { return dynamic_cast<TfrBaseBrowse*>(ActiveTable(table->objectName())); };
    // A table that the practice exchange leaves empty opens all the same; one that it fills shows rows at once.
    (void)WaitFor([&] { return shown() && shown()->GetGridView()->Records().Count() > 0; }, 1000);
    ASSERT_TRUE(shown());
    Settle();
    // Closed after, so that each opens at the same place and the found securities, which stay on top of every sheet,
    // cover none of the next.
    TMDIFrame* frame = Main->MDIManager().GetActiveChild()->Frame();
    const auto close = qScopeGuard([&] { frame->Close(); });
    auto* grid = shown()->findChild<TVynGrid*>("Grid");
    ASSERT_TRUE(grid);
    int last = grid->ColCount() - 1;
    while (last > 0 && grid->GetActualColBounds(last).width() == 0) --last;
    const int view = grid->viewport()->width();
    QScrollBar* bar = grid->horizontalScrollBar();
    if (grid->GetActualColBounds(last).right() < view) continue;

    ++across;
    const QRect place(bar->mapTo(frame->parentWidget(), QPoint()), bar->size());
    EXPECT_TRUE(bar->isVisible() && frame->Layer()->SheetRect().contains(place))
        << place.x() << ',' << place.y() << ' ' << place.width() << 'x' << place.height();
    const QWidget* top = Main->childAt(bar->mapTo(Main.Get(), bar->rect().center()));
    EXPECT_TRUE(top == bar || bar->isAncestorOf(top)) << (top ? top->metaObject()->className() : "nothing");
    bar->setValue(bar->maximum());
    EXPECT_LT(grid->GetActualColBounds(last).right(), view)
        << "the last column ends at " << grid->GetActualColBounds(last).right() << " of " << view;
    Picture(Main.Get(), "zoomed-scrolled-across." + table->objectName());
  }
  // Most of them don't have the room.
  EXPECT_GE(across, 10);
}

/// The request-for-stream sheet, in either language.
class EveryScreenTaker : public DeskTiling {
public:
  /// Chooses the window of the sheet at `index` by its number in the Window menu, and waits until it is the active
  /// one.
  void ChooseFromTheWindowMenu(const TMDILayer& layer, int index) {
    TMDIFrame* chosen = layer.Frames()[index];
    QMenu& menu = Main->Menu("WinMenu");
    menu.popup(Main->mapToGlobal(QPoint()));
    Press(&menu, QString::number(index + 1));
    ASSERT_TRUE(WaitFor([&] { return Main->MDIManager().GetActiveFrame(false) == chosen; }))
        << chosen->UncountedCaption().toStdString();
  }

  /// Chooses the window of the sheet at `index` in the window list that Alt+0 opens, going down its rows to it, and
  /// waits until it is the active one.
  void ChooseFromTheWindowList(const TMDILayer& layer, int index) {
    TMDIFrame* chosen = layer.Frames()[index];
    Modals.Drive([&](TForm& form) {
      auto& list = dynamic_cast<TdlgWindowList&>(form);
      // The list holds the windows of every sheet: up to its first row, then down to the window.
      const auto go = [&](const char* key) {
        const TMDIFrame* was = list.Selected();
        Press(form.focusWidget(), key);
        return list.Selected() != was;
      };
      while (go("Up")) {
      }
      while (list.Selected() != chosen && go("Down")) {
      }
      Press(form.focusWidget(), "Return");
    });
    Press(Main->focusWidget(), "Alt+0");
    ASSERT_TRUE(WaitFor([&] { return Main->MDIManager().GetActiveFrame(false) == chosen; }))
        << chosen->UncountedCaption().toStdString();
  }

  /// The windows of the sheet that show, from the lowest to the one on top.
  static std::vector<std::string> Stacked(const TMDILayer& layer) {
    std::vector<std::string> stacked;
    for (const QObject* child : layer.Panel()->children()) {
      const auto* frame = qobject_cast<const TMDIFrame*>(child);
      if (frame && frame->isVisible()) stacked.push_back(frame->UncountedCaption().toStdString());
    }
    return stacked;
  }
};

INSTANTIATE_TEST_SUITE_P(Languages, EveryScreenTaker,
                         Values(std::tuple{"English", RoleDesk{simulator::kTrader, "RFS"}},
                                std::tuple{"Russian", RoleDesk{simulator::kTrader, "RFS"}}),
                         [](const TestParamInfo<EveryScreenTaker::ParamType>& test) {
                           return std::string(std::get<0>(test.param));
                         });

TEST_P(EveryScreenTaker, OpensItsDeeperQuotesWithinItsOwnSizeAndClosesThemAsTheyWere) {
  const Opened opened = Open();
  ASSERT_TRUE(opened.layer);
  const TMDILayer& layer = *opened.layer;
  const auto found = std::ranges::find_if(layer.Frames(), [](const TMDIFrame* frame) {
    return frame->Child() && frame->Child()->Interior()->findChild<TfrRfsTaker*>();
  });
  ASSERT_NE(found, layer.Frames().end());
  const TMDIFrame& frame = **found;
  auto* taker = frame.Child()->Interior()->findChild<TfrRfsTaker*>();
  const auto* quotes = taker->findChild<QWidget*>("Quotes");
  const auto bounds = [&] {
    std::vector<QRect> frames;
    for (const TMDIFrame* other : layer.Frames()) frames.push_back(other->geometry());
    return frames;
  };
  // Where each control of the window lies in the window.
  const auto controls = [&] {
    std::vector<QRect> places;
    for (const QWidget* control : taker->findChildren<QWidget*>()) {
      if (control->isVisible()) places.emplace_back(control->mapTo(&frame, QPoint()), control->size());
    }
    return places;
  };
  // On a laptop's screen, and in a smaller main window, whose takers have no more than the width of their controls.
  for (const QSize size : {QSize(1366, 768), QSize(1280, 690)}) {
    const std::string named = ShowMainAt(size, "quotes");
    const std::vector<QRect> placed = bounds();
    const std::vector<QRect> laidOut = controls();

    Click(taker->findChild<QWidget*>("ExpandButton"));

    // The quotes show whole within the window, which covers no other.
    ASSERT_TRUE(WaitFor([&] { return quotes->isVisible() && quotes->visibleRegion() == QRegion(quotes->rect()); }))
        << named << ": " << quotes->visibleRegion().boundingRect().width() << 'x'
        << quotes->visibleRegion().boundingRect().height() << " of " << quotes->width() << 'x' << quotes->height();
    Settle();
    Picture(Main.Get(), QString("quotes.%1.%2.open").arg(std::get<0>(GetParam()), named.c_str()));
    EXPECT_EQ(bounds(), placed) << named;
    EXPECT_EQ(OverWorkingAreas(layer).toStdString(), "") << named;

    Click(taker->findChild<QWidget*>("ExpandButton"));

    ASSERT_TRUE(WaitFor([&] { return !quotes->isVisible(); })) << named;
    Settle();
    EXPECT_EQ(bounds(), placed) << named;
    EXPECT_EQ(controls(), laidOut) << named;
  }
}

TEST_P(EveryScreenTaker, BringsEachWindowChosenFromTheWindowMenuIntoSightAndMovesNoOther) {
  const Opened opened = Open();
  ASSERT_TRUE(opened.layer);
  const TMDILayer& layer = *opened.layer;
  const auto bounds = [&] {
    std::vector<QRect> frames;
    for (const TMDIFrame* frame : layer.Frames()) frames.push_back(frame->geometry());
    return frames;
  };
  // A window that the user can size comes within the sheet; a taker, which the user can't, keeps its size, and comes
  // as far into the sheet as the sheet's size lets it. Either comes over the others.
  const auto chooseEach = [&](const std::string& where, void (EveryScreenTaker::*choose)(const TMDILayer&, int)) {
    const QRect sheet = layer.SheetRect();
    for (int index = 0; index < layer.Count(); ++index) {
      const std::vector<QRect> before = bounds();
      TMDIFrame* chosen = layer.Frames()[index];
      const std::string caption = where + ": " + chosen->UncountedCaption().toStdString();
      ASSERT_NO_FATAL_FAILURE((this->*choose)(layer, index));
      const QRect now = chosen->geometry();
      EXPECT_TRUE(sheet.contains(QRect(now.topLeft(), now.size().boundedTo(sheet.size())))) << caption;
      // It lies over the others.
      const QObjectList& stack = chosen->parentWidget()->children();
      QStringList over;
      for (auto above = std::ranges::find(stack, chosen) + 1; above < stack.end(); ++above) {
        const auto* frame = qobject_cast<const TMDIFrame*>(*above);
        if (frame && frame->isVisible() && frame->geometry().intersects(now)) over << frame->UncountedCaption();
      }
      EXPECT_EQ(over.join(", ").toStdString(), "") << caption << " lies below them";
      if (chosen->Options().Has(TPanelOption::poSizeable)) {
        EXPECT_TRUE(sheet.contains(now)) << caption << " at " << now.width() << 'x' << now.height();
      } else {
        EXPECT_EQ(now.size(), before[index].size()) << caption;
      }
      for (int other = 0; other < layer.Count(); ++other) {
        if (other != index) EXPECT_EQ(bounds()[other], before[other]) << caption << " moved another";
      }
    }
  };
  // The main window at its least size, whose sheet is smaller than the drawing of the takers and tables.
  ShowMainAt({1000, 650}, "chosen");
  chooseEach("1000x650", &EveryScreenTaker::ChooseFromTheWindowMenu);
  // A laptop's screen at 200%, whose sheet is lower than a taker, from the Window menu and then, the windows placed at
  // their drawing again, from the window list.
  const QString zoomed = ZoomedLaptopScreen().name();
  ASSERT_NO_FATAL_FAILURE(ShowMainFilling(ZoomedLaptopScreen()));
  chooseEach(zoomed.toStdString() + " from the Window menu", &EveryScreenTaker::ChooseFromTheWindowMenu);
  ASSERT_NO_FATAL_FAILURE(ShowMainFilling(*QGuiApplication::primaryScreen()));
  ASSERT_NO_FATAL_FAILURE(ShowMainFilling(ZoomedLaptopScreen()));
  chooseEach(zoomed.toStdString() + " from the window list", &EveryScreenTaker::ChooseFromTheWindowList);
}

TEST_P(EveryScreenTaker, KeepsItsDrawingAndTheDesktopAsItWasLeftWithTheWindowsChosenOverTheOthers) {
  Opened opened = Open();
  ASSERT_TRUE(opened.layer);
  const auto bounds = [&] {
    std::vector<QRect> frames;
    for (const TMDIFrame* frame : opened.layer->Frames()) frames.push_back(frame->geometry());
    return frames;
  };
  const auto inSight = [&] {
    std::vector<QRect> frames = bounds();
    std::erase_if(frames, [&](const QRect& frame) { return !frame.intersects(opened.layer->SheetRect()); });
    return frames;
  };
  // Each window chosen from the Window menu, the last first, comes over the others where it lies.
  const auto chooseEach = [&] {
    const TMDILayer& layer = *opened.layer;
    for (int index = layer.Count() - 1; index >= 0; --index) ChooseFromTheWindowMenu(layer, index);
  };
  // The drawing fits the laptop's sheet otherwise before its first squeeze than after it; the test starts after it.
  ShowMainAt({1000, 650}, "drawn");
  ShowMainAt({1366, 768}, "drawn");
  const std::vector<QRect> drawn = bounds();
  ShowMainAt({1000, 650}, "drawn");
  const std::vector<QRect> squeezed = bounds();
  ASSERT_NO_FATAL_FAILURE(chooseEach());
  EXPECT_EQ(bounds(), squeezed) << "the sheet of the least main window leaves a window out of sight";

  // The sheet still holds its windows to its drawing, and puts them where it does for each size.
  ShowMainAt({1366, 768}, "drawn");
  EXPECT_EQ(bounds(), drawn);
  ShowMainAt({1000, 650}, "drawn");
  EXPECT_EQ(bounds(), squeezed);

  // The desktop left so opens as it was at the next start, with its windows over one another as they were chosen, the
  // last from the window list.
  ASSERT_NO_FATAL_FAILURE(chooseEach());
  ASSERT_NO_FATAL_FAILURE(ChooseFromTheWindowList(*opened.layer, 1));
  const std::vector<QRect> left = inSight();
  const std::vector<std::string> stacked = Stacked(*opened.layer);
  LogOff();
  Quit();
  Restart();
  LogOn(std::get<1>(GetParam()).user);
  TQRABoard* board = Main->MDIManager().GetActiveBoard();
  ASSERT_TRUE(board);
  const auto sheet = [&] { return board->FindLayer(opened.node.GetAttr("ID")); };
  ASSERT_TRUE(WaitFor([&] { return sheet() > 0 && board->Item(sheet())->Count() == int(drawn.size()); }));
  board->SetActive(sheet());
  opened.layer = board->Item(sheet());
  Settle();
  EXPECT_THAT(bounds(), IsSupersetOf(left));
  EXPECT_EQ(Stacked(*opened.layer), stacked);
}

/// The windows of a sheet that lie over one another, by pairs.
QString Overlapping(const TMDILayer& layer) {
  QStringList over;
  for (const TMDIFrame* one : layer.Frames()) {
    for (const TMDIFrame* other : layer.Frames()) {
      if (one < other && one->isVisible() && other->isVisible() && one->geometry().intersects(other->geometry()))
        over << one->UncountedCaption() + " and " + other->UncountedCaption();
    }
  }
  return over.join('\n');
}

/// The takers' boxes of the instrument and the account that show their codes cut.
QString CutCodes(const TMDILayer& layer) {
  QStringList cut;
  for (const TMDIFrame* frame : layer.Frames()) {
    const auto* taker = frame->Child() ? frame->Child()->Interior()->findChild<TfrRfsTaker*>() : nullptr;
    if (!taker || !frame->isVisible()) continue;
    for (const char* name : {"SecCode", "TrdAcc"}) {
      auto* box = taker->findChild<QLineEdit*>(name);
      // With its end in sight, a box too narrow for its text has scrolled its first letters out of it.
      box->setCursorPosition(int(box->text().size()));
      if (box->cursorPositionAt(QPoint(0, box->height() / 2)) != 0)
        cut << box->text() + " in " + QString::number(box->width());
    }
  }
  return cut.join('\n');
}

/// The request-for-stream sheet's trades where their foot meets neither the sheet's nor that of another window, as
/// where the column of trades and initiated auctions parts a few pixels off the row of windows beside it.
QString OffTheRows(const TMDILayer& layer) {
  const auto trades = std::ranges::find_if(layer.Frames(), [](const TMDIFrame* frame) {
    const auto* browse = frame->Child() ? dynamic_cast<const TfrBaseBrowse*>(frame->Child()) : nullptr;
    return browse && browse->LayoutCode() == "RfsTrades";
  });
  if (trades == layer.Frames().end() || !(*trades)->isVisible()) return {};
  const int foot = (*trades)->geometry().bottom();
  const bool level =
      foot == layer.SheetRect().bottom() || std::ranges::any_of(layer.Frames(), [&](const TMDIFrame* other) {
        return other != *trades && other->isVisible() && other->geometry().bottom() == foot;
      });
  return level ? QString()
               : QString("%1 ends at %2 off the rows beside it").arg((*trades)->UncountedCaption()).arg(foot);
}

/// Whether the control shows in the window's scrolling view, whole or, where the view is lower than the control, from
/// the view's top to its foot.
bool InSight(const QScrollArea& scroller, const QWidget& control) {
  const QRect shown = QRect(control.mapTo(scroller.viewport(), QPoint()), control.size());
  const QRect view = scroller.viewport()->rect();
  return view.contains(shown) || (shown.top() <= view.top() && shown.bottom() >= view.bottom() &&
                                  view.contains(QRect(shown.left(), view.top(), shown.width(), view.height())));
}

/// The takers' Get Price and take buttons that their windows don't bring into sight, whole or, where the window is
/// lower than the button, across its middle, as the window scrolls to each; the windows are left as they were scrolled.
QString OutOfReach(const TMDILayer& layer) {
  QStringList out;
  for (const TMDIFrame* frame : layer.Frames()) {
    const auto* taker = frame->Child() ? frame->Child()->Interior()->findChild<TfrRfsTaker*>() : nullptr;
    if (!taker || !frame->isVisible()) continue;
    auto* scroller = frame->Child()->Interior()->findChild<QScrollArea*>("Scroller");
    const QPoint was(scroller->horizontalScrollBar()->value(), scroller->verticalScrollBar()->value());
    for (const char* name : {"StartStop", "TakeSell", "TakeBuy"}) {
      auto* control = taker->findChild<QWidget*>(name);
      scroller->ensureWidgetVisible(control, 0, 0);
      const QPoint middle = scroller->viewport()->rect().center();
      if (!InSight(*scroller, *control) || !frame->rect().contains(scroller->viewport()->mapTo(frame, middle)))
        out << QString("%1 of %2").arg(name, frame->UncountedCaption());
    }
    scroller->horizontalScrollBar()->setValue(was.x());
    scroller->verticalScrollBar()->setValue(was.y());
  }
  return out.join('\n');
}

/// The sheet's button in the main window's toolbar where it is out of sight, behind the toolbar's arrow.
QString HiddenSheetButton(const QWidget& main, const TMDILayer& layer) {
  const auto* toolbar = main.findChild<QToolBar*>("SheetsToolbar");
  const QList<QAction*> buttons = toolbar->actions();
  const auto button = std::ranges::find(buttons, QVariant(layer.LayerID()), &QAction::data);
  if (button == buttons.end()) return layer.Caption() + " has no button";
  const QWidget* shown = toolbar->widgetForAction(*button);
  if (!(*button)->isChecked()) return layer.Caption() + "'s button is up";
  if (shown->isVisible() && main.rect().contains(QRect(shown->mapTo(&main, QPoint()), shown->size()))) return {};
  return layer.Caption() + "'s button is out of sight";
}

/// The fields and buttons of the main window's bottom strip that show cut or not at all, behind a toolbar's arrow or
/// out of the window.
QString CutStatusBar(const QWidget& main) {
  QStringList cut;
  const auto* bottom = main.findChild<QWidget*>("dkBottom");
  for (const QToolBar* toolbar : bottom->findChildren<QToolBar*>()) {
    if (!toolbar->isVisible()) continue;
    for (QAction* action : toolbar->actions()) {
      if (!action->isVisible() || action->isSeparator()) continue;
      const QWidget* shown = toolbar->widgetForAction(action);
      const QString name = shown ? shown->objectName() + ' ' + action->text() : action->text();
      if (!shown || !shown->isVisible() || !main.rect().contains(QRect(shown->mapTo(&main, QPoint()), shown->size())))
        cut << name + " out of sight";
    }
    for (const QLabel* label : toolbar->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->text().isEmpty()) continue;
      const int needed = label->fontMetrics().horizontalAdvance(label->text()) + std::max(0, label->indent());
      if (label->contentsRect().width() < needed)
        cut << QString("%1 \"%2\" in %3 of %4").arg(label->objectName(), label->text()).arg(label->width()).arg(needed);
    }
  }
  return cut.join('\n');
}

/// What keeps a sheet from showing its windows in sight, clear of each other, with `rows` rows of every table, the
/// takers' codes whole and their buttons within reach, every caption with its count, its button in the toolbar in
/// sight, and the main window's bottom strip whole.
std::string SheetFaults(const QWidget& main, const TMDILayer& layer, int rows) {
  QStringList all{OutOfSheet(layer), Overlapping(layer), ShortTables(layer, rows),       CutCodes(layer),
                  OffTheRows(layer), OutOfReach(layer),  HiddenSheetButton(main, layer), UncountedHeaders(layer),
                  CutStatusBar(main)};
  all.removeAll(QString());
  return all.join('\n').toStdString();
}

TEST_P(EveryScreenTaker, ShowsEveryWindowWithATablesRowFromTheFirstLogonOnALaptopAt200Percent) {
  KeepTheMainWindowFilling(ZoomedLaptopScreen());
  const Opened opened = Open();
  ASSERT_TRUE(opened.layer);
  ASSERT_EQ(Main->screen(), &ZoomedLaptopScreen());
  Settle();
  EXPECT_EQ(SheetFaults(*Main.Get(), *opened.layer, 1), "");
}

TEST_P(EveryScreenTaker, BringsTheButtonsToPressIntoSightOnALaptopAt200Percent) {
  KeepTheMainWindowFilling(ZoomedLaptopScreen());
  const Opened opened = Open();
  ASSERT_TRUE(opened.layer);
  const TMDILayer& layer = *opened.layer;
  ShowActive(Main.Get());
  const auto isTaker = [](const TMDIFrame* frame) {
    return frame->Child() && frame->Child()->Interior()->findChild<TfrRfsTaker*>();
  };
  const auto found = std::ranges::find_if(layer.Frames(), isTaker);
  const auto other = std::ranges::find_if_not(layer.Frames(), isTaker);
  ASSERT_NE(found, layer.Frames().end());
  ASSERT_NE(other, layer.Frames().end());
  auto* taker = (*found)->Child()->Interior()->findChild<TfrRfsTaker*>();
  auto* scroller = (*found)->Child()->Interior()->findChild<QScrollArea*>("Scroller");
  const auto shows = [&](const char* name) { return InSight(*scroller, *taker->findChild<QWidget*>(name)); };
  const auto toTheTop = [&] {
    scroller->verticalScrollBar()->setValue(0);
    return !shows("StartStop") && !shows("TakeSell");
  };
  ASSERT_TRUE(toTheTop()) << "the window shows its controls whole";
  // Chooses a window from the Window menu, and waits until the menu has closed and the focus is in the window.
  const auto choose = [&](auto frame) {
    ChooseFromTheWindowMenu(layer, int(frame - layer.Frames().begin()));
    Main->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return Main->isActiveWindow() && (*frame)->isAncestorOf(Main->focusWidget()); }));
  };

  // The window chosen from the Window menu, from another, shows Get Price.
  ASSERT_NO_FATAL_FAILURE(choose(other));
  ASSERT_NO_FATAL_FAILURE(choose(found));
  EXPECT_TRUE(shows("StartStop"));
  // A click on a control leaves it where it is.
  ASSERT_NO_FATAL_FAILURE(choose(other));
  ASSERT_TRUE(toTheTop());
  Click(taker->findChild<QWidget*>("BrokerRef"));
  ASSERT_TRUE(WaitFor([&] { return taker->findChild<QWidget*>("BrokerRef")->hasFocus(); }));
  EXPECT_EQ(scroller->verticalScrollBar()->value(), 0);

  // The auction that starts shows the take buttons, where its prices come.
  ASSERT_TRUE(WaitFor([&] { return taker->findChild<QWidget*>("StartStop")->isEnabled(); }));
  taker->StartAuction();
  ASSERT_TRUE(WaitFor([&] { return taker->AuctionID() != 0; }));
  EXPECT_TRUE(shows("TakeSell"));
  EXPECT_TRUE(shows("TakeBuy"));
  Picture(Main.Get(), QString("started.%1").arg(std::get<0>(GetParam())));
  // And so does the window that the trader comes back to while it runs.
  ASSERT_NO_FATAL_FAILURE(choose(other));
  ASSERT_TRUE(toTheTop());
  ASSERT_NO_FATAL_FAILURE(choose(found));
  EXPECT_TRUE(shows("TakeBuy"));
}

TEST_P(EveryScreenTaker, BringsWhatATakeCameToIntoSightOnALaptopAt200Percent) {
  // The trader's settlement account holds six million dollars and keeps two of them, so that five can't be sold.
  Simulator.Execute(simulator::kOperator.id, "SET_BANKACC_FCLIMIT1",
                    {{"BANKACCID", "NRTH00100001"}, {"ASSET", "USD"}, {"LIMIT1", "2000000"}, {"LIMIT1SET", "Y"}});
  KeepTheMainWindowFilling(ZoomedLaptopScreen());
  const Opened opened = Open();
  ASSERT_TRUE(opened.layer);
  ShowActive(Main.Get());
  const auto found = std::ranges::find_if(opened.layer->Frames(), [](const TMDIFrame* frame) {
    return frame->Child() && frame->Child()->Interior()->findChild<TfrRfsTaker*>();
  });
  ASSERT_NE(found, opened.layer->Frames().end());
  auto* taker = (*found)->Child()->Interior()->findChild<TfrRfsTaker*>();
  auto* scroller = (*found)->Child()->Interior()->findChild<QScrollArea*>("Scroller");
  auto* getPrice = taker->findChild<QWidget*>("StartStop");
  ASSERT_TRUE(WaitFor([&] { return getPrice->isEnabled(); }));

  // The trader asks for five million and takes by keys. The exchange refuses the sale, and the window says why above
  // the take buttons that it had scrolled to, from the first line, rather than out of sight over the request's boxes.
  Press(getPrice, "Space");
  ASSERT_TRUE(WaitFor([&] {
    Simulator.Step(0);
    return !taker->SellPrice().isEmpty() && !taker->BuyPrice().isEmpty();
  }));
  Press(taker->findChild<QWidget*>("TakeSell"), "Space");
  const auto* notice = taker->findChild<QLabel*>("Notice");
  ASSERT_TRUE(WaitFor([&] { return notice->isVisible(); }));
  Settle();
  Picture(Main.Get(), QString("refused.%1").arg(std::get<0>(GetParam())));
  // The exchange quotes the settlement account as its language does.
  const bool russian = std::get<0>(GetParam()) == QString("Russian");
  EXPECT_THAT(notice->text().toStdString(), HasSubstr(russian ? "«NRTH00100001»" : "'NRTH00100001'"));
  QScrollBar* bar = scroller->verticalScrollBar();
  EXPECT_TRUE(InSight(*scroller, *notice)) << bar->value() << " of " << bar->maximum();
  // He scrolls down to the take buttons, where the notice's first line is out of sight, and sells again. While he
  // holds the scroll bar the window leaves its view where he drags it; once he has let go, the next refusal brings the
  // notice into sight again.
  const auto sellAgain = [&] {
    Press(taker->findChild<QWidget*>("TakeSell"), "Space");
    ASSERT_TRUE(WaitFor([&] { return taker->Transaction() == 0; }));
    Settle();
  };
  bar->setValue(bar->maximum());
  ASSERT_FALSE(InSight(*scroller, *notice)) << "the window shows the notice with the take buttons";
  bar->setSliderDown(true);
  ASSERT_NO_FATAL_FAILURE(sellAgain());
  EXPECT_EQ(bar->value(), bar->maximum());
  bar->setSliderDown(false);
  ASSERT_NO_FATAL_FAILURE(sellAgain());
  EXPECT_TRUE(InSight(*scroller, *notice)) << bar->value() << " of " << bar->maximum();
  // The auction runs on, and he buys: the take buttons give way to the status that says at what price he bought,
  // which shows whole, or across its middle where its lines stand, rather than Get Price below it.
  ASSERT_NE(taker->AuctionID(), 0);
  Press(taker->findChild<QWidget*>("TakeBuy"), "Space");
  ASSERT_TRUE(WaitFor([&] { return taker->AuctionID() == 0; }));
  Settle();
  Picture(Main.Get(), QString("taken.%1").arg(std::get<0>(GetParam())));
  const auto* status = taker->findChild<QWidget*>("RfsStatus");
  ASSERT_TRUE(status->isVisible());
  EXPECT_TRUE(InSight(*scroller, *status)) << scroller->verticalScrollBar()->value();
}

/// Each supplied sheet, in English and in Russian.
using EveryScreenSheet = DeskTiling;

INSTANTIATE_TEST_SUITE_P(SuppliedDesks, EveryScreenSheet, ValuesIn(SuppliedDesks()), DeskTestName);

TEST_P(EveryScreenSheet, ShowsEveryWindowInSightClearOfTheOthersWithRowsOfEveryTable) {
  // The first logon is on the small laptop, so that a sheet that comes behind the others is laid out for it before
  // its windows have shown what they hold.
  KeepTheMainWindowFilling(SmallLaptopScreen());
  const Opened opened = Open();
  ASSERT_TRUE(opened.layer);
  const TMDILayer& layer = *opened.layer;
  // Three rows of every table, but on a small laptop's sheet, where the request-for-stream sheet's three takers, at
  // the least height that their controls take, leave its five tables the room for two rows each, in two rows of
  // tables below the takers; and on a laptop's screen at 200%, lower than a taker's controls, where the takers scroll
  // theirs, and the tables show a row each.
  const bool takers = std::get<1>(GetParam()).desk == std::string("RFS");
  const auto faults = [&](const QScreen* screen) {
    const int rows = !takers                                                                  ? 3
                     : screen == &ZoomedLaptopScreen() || screen == &ZoomedWideLaptopScreen() ? 1
                     : screen == &SmallLaptopScreen()                                         ? 2
                                                                                              : 3;
    return SheetFaults(*Main.Get(), layer, rows);
  };
  const QString desk = QString("%1.%2").arg(std::get<1>(GetParam()).desk, std::get<0>(GetParam()));
  ASSERT_EQ(Main->screen(), &SmallLaptopScreen());
  Settle();
  Picture(Main.Get(), QString("first.%1").arg(desk));
  EXPECT_TRUE(SmallLaptopScreen().availableGeometry().contains(Main->frameGeometry()));
  EXPECT_EQ(faults(&SmallLaptopScreen()), "") << "as it first shows";
  // The main window fills the screen of a small laptop, of a laptop, and of two laptops at 200%, and then has the sizes
  // of the first two, a larger laptop's and a desktop's on a larger screen.
  const std::vector<QScreen*> screens{&SmallLaptopScreen(), &LaptopScreen(), &ZoomedLaptopScreen(),
                                      &ZoomedWideLaptopScreen()};
  for (QScreen* screen : screens) {
    Main->showNormal();
    Main->move(screen->availableGeometry().topLeft());
    Main->showMaximized();
    ASSERT_TRUE(WaitFor([&] { return Main->isMaximized() && FillsTheWorkArea(*Main, *screen); }))
        << screen->name().toStdString();
    Settle();
    Picture(Main.Get(), QString("screen.%1.%2").arg(desk, screen->name()));
    EXPECT_EQ(faults(screen), "") << screen->name().toStdString();
  }
  Main->showNormal();
  Main->move(0, 0);
  for (const QSize size : {QSize(1100, 650), QSize(1280, 690), QSize(1366, 768), QSize(1440, 900), QSize(1920, 1080)}) {
    const std::string named = ShowMainAt(size, QString("sized.") + std::get<1>(GetParam()).desk);
    const bool small = size.width() <= SmallLaptopScreen().availableSize().width();
    EXPECT_EQ(faults(small ? &SmallLaptopScreen() : &LaptopScreen()), "") << named;
  }
  // The main window at its least size, whose sheet has no room for the takers' controls beside a row of every table,
  // where they scroll them.
  if (!takers) return;
  const std::string named = ShowMainAt({1000, 650}, "sized.RFS");
  EXPECT_EQ(SheetFaults(*Main.Get(), layer, 1), "") << named;
}

/// The trader's sheets that fill as the trader works: the algo orders, the request-for-stream auctions and the
/// trading desk, in English and in Russian, on a laptop's screen at 200%.
class EveryScreenWorkingSheet : public DeskTiling {
protected:
  void SetUp() override {
    DeskTiling::SetUp();
    Simulator.StartClockAt(simulator::Clock::At(20270104, 120000));
    KeepTheMainWindowFilling(ZoomedLaptopScreen());
  }

  /// The sheet of the desk, opened on the laptop's screen at 200% and settled; null when it didn't open.
  const TMDILayer* OpenOnTheLaptop() {
    const Opened opened = Open();
    if (!opened.layer || Main->screen() != &ZoomedLaptopScreen()) return nullptr;
    Settle();
    return opened.layer;
  }

  /// The bounds of the sheet's windows, in their order, a line each.
  static std::string Places(const TMDILayer& layer) {
    QString bounds;
    for (const TMDIFrame* frame : layer.Frames()) {
      const QRect place = frame->geometry();
      bounds += QString("%1,%2 %3x%4\n").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
    }
    return bounds.toStdString();
  }

  static QStringList Captions(const TMDILayer& layer) {
    QStringList all;
    for (const TMDIFrame* frame : layer.Frames()) all << frame->Caption();
    return all;
  }

  /// What comes lengthens the captions of the windows that show it, and fills their tables: a TWAP order with the
  /// iterations of its first child order, whose window's caption names the order; an auction of another firm's
  /// trader; an order of the trader's that trades. Waits until the sheet shows it.
  void Come(const TMDILayer& layer) {
    const QStringList captioned = Captions(layer);
    const std::string desk = std::get<1>(GetParam()).desk;
    int lengthened = 1;
    if (desk == "Algo") {
      Simulator.Execute(simulator::kTrader.id, "ALGO_ALGOORDER_TWAP", TraderTwap());
      lengthened = 2;
    } else if (desk == "RFS") {
      StartTrusteesAuction();
    } else {
      ASSERT_NE(BuyADollarLot(), "");
      lengthened = 2;
    }
    const auto come = [&] {
      const QStringList now = Captions(layer);
      int changed = 0;
      for (qsizetype index = 0; index < now.size(); ++index) changed += now[index] != captioned[index];
      // The iterations' caption names the order before it counts their rows.
      return changed >= lengthened &&
             (desk != "Algo" || std::ranges::all_of(now, [](const QString& caption) { return caption.endsWith(")"); }));
    };
    ASSERT_TRUE(WaitFor(come, 20'000)) << Captions(layer).join('\n').toStdString();
    Settle();
  }

  QString PictureName(const char* stage) const {
    return QString("working.%1.%2.%3").arg(stage, std::get<1>(GetParam()).desk, std::get<0>(GetParam()));
  }
};

INSTANTIATE_TEST_SUITE_P(Languages, EveryScreenWorkingSheet,
                         Combine(Values("English", "Russian"),
                                 Values(RoleDesk{simulator::kTrader, "Algo"}, RoleDesk{simulator::kTrader, "RFS"},
                                        RoleDesk{simulator::kTrader, "Trading"})),
                         DeskTestName);

TEST_P(EveryScreenWorkingSheet, KeepsEveryWindowInItsPlaceWhenWhatItShowsComesOnALaptopAt200Percent) {
  const TMDILayer* opened = OpenOnTheLaptop();
  ASSERT_TRUE(opened);
  const TMDILayer& layer = *opened;
  const std::string laidOut = Places(layer);
  Picture(Main.Get(), PictureName("before"));
  const std::string faults = SheetFaults(*Main.Get(), layer, 1);

  ASSERT_NO_FATAL_FAILURE(Come(layer));
  Picture(Main.Get(), PictureName("after"));
  EXPECT_EQ(Places(layer), laidOut) << Captions(layer).join('\n').toStdString();
  EXPECT_EQ(SheetFaults(*Main.Get(), layer, 1), faults);
}

/// Laid out anew, for another screen or size and then for this one again, the sheet lies as it did before what came:
/// a caption that grew counts for the room that the sheet gives it, where it is cut, and not for its whole text.
TEST_P(EveryScreenWorkingSheet, LaysItsWindowsOutAsBeforeWhatCameWhenTheMainWindowGoesElsewhereAndBack) {
  const TMDILayer* opened = OpenOnTheLaptop();
  ASSERT_TRUE(opened);
  const TMDILayer& layer = *opened;
  // The window opens in the work area, as it was kept; the sheet is compared as the window lies once maximized over
  // that area. At a scale such as 125% a maximized window's inside is the whole pixels that the screen gives it, a
  // pixel more than that of a window whose frame the area holds; at a whole scale the two are the same.
  const std::string kept = Places(layer);
  ASSERT_NO_FATAL_FAILURE(ShowMainFilling(ZoomedLaptopScreen()));
  const std::string laidOut = Places(layer);
  const qreal ratio = ZoomedLaptopScreen().devicePixelRatio();
  if (ratio == std::round(ratio)) ASSERT_EQ(laidOut, kept) << "maximized";
  // And on a small screen at its size, as a netbook's at 100%.
  const QSize small(1100, 640);
  ShowMainAt(small, QString("working.before.") + std::get<1>(GetParam()).desk);
  const std::string smallLaidOut = Places(layer);
  ASSERT_NO_FATAL_FAILURE(ShowMainFilling(ZoomedLaptopScreen()));
  ASSERT_EQ(Places(layer), laidOut);
  ASSERT_NO_FATAL_FAILURE(Come(layer));

  ASSERT_NO_FATAL_FAILURE(ShowMainFilling(*QGuiApplication::primaryScreen()));
  ASSERT_NO_FATAL_FAILURE(ShowMainFilling(ZoomedLaptopScreen()));
  Picture(Main.Get(), PictureName("moved"));
  EXPECT_EQ(Places(layer), laidOut) << "moved back\n" << Captions(layer).join('\n').toStdString();

  Main->showNormal();
  const QRect area = ZoomedLaptopScreen().availableGeometry();
  Main->setGeometry(area.adjusted(0, 0, -area.width() / 4, -area.height() / 4));
  Settle();
  ASSERT_NO_FATAL_FAILURE(ShowMainFilling(ZoomedLaptopScreen()));
  Picture(Main.Get(), PictureName("resized"));
  EXPECT_EQ(Places(layer), laidOut) << "resized back\n" << Captions(layer).join('\n').toStdString();
  // A caption cut to the room that the sheet gives it keeps the window's own name and count, and cuts the order.
  for (const TMDIFrame* frame : layer.Frames()) {
    const QString fitted = frame->FittedCaption();
    if (fitted == frame->Caption()) continue;
    const QString own = fitted.left(fitted.lastIndexOf(' '));
    const QString shown = frame->ShownCaption();
    EXPECT_TRUE(shown.contains(own) && shown.endsWith(fitted.mid(own.size()))) << shown.toStdString();
  }

  ShowMainAt(small, QString("working.after.") + std::get<1>(GetParam()).desk);
  EXPECT_EQ(Places(layer), smallLaidOut) << "at 1100x640\n" << Captions(layer).join('\n').toStdString();
}

}  // namespace
}  // namespace salvent
