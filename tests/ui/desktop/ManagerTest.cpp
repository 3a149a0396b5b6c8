#include <random>
#include <sys/stat.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <gmock/gmock.h>

#include "foundation/translation/Translator.h"
#include "settings/profile/TEProfile.h"
#include "tests/ui/desktop/DesktopFixture.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "ui/desktop/manager/SheetNames.h"
#include "ui/toolkit/look/FlatStyle.h"

namespace salvent {
namespace {

using namespace test;
using testing::ElementsAre;
using DesktopManager = DesktopFixture;
using DesktopFile = DesktopFixture;

constexpr char SheetID[] = "{0A1B2C3D-0000-4000-8000-00000000ABCD}";

/// The file of a desktop of one sheet, "Desk", that holds those windows.
TXmlNode Desk(const QString& windows) {
  return ParseXml(R"(<Layout><Board><Sheets><Sheet Name="Desk">)" + windows + "</Sheet></Sheets></Board></Layout>");
}

/// Clears the desktop and brings back the file's, as a logon does.
void Reload(TMDIManager& desktop, const TXmlNode& file) {
  desktop.Clear();
  desktop.Load(file, mdiNormal);
}

QStringList TextsOf(const QWidget* container, QString (QAction::*text)() const = &QAction::text) {
  QStringList texts;
  for (const QAction* item : container->actions()) texts.append((item->*text)().trimmed());
  return texts;
}

TEST_F(DesktopManager, ActivatesAnOpenWindowOfTheSameContextOnWhateverSheet) {
  TfrBaseChild* first = shell->OpenWindow(orders);
  first->Frame()->Minimize();
  AddSheet("Second");
  shell->OpenWindow(trades);

  EXPECT_EQ(shell->OpenWindow(orders), first);
  EXPECT_EQ(board.Active(), 1);
  EXPECT_EQ(first->Frame()->Status(), TWindowState::wsNormal);

  orders->Params.Put("SECCODE", "USD");
  EXPECT_NE(shell->OpenWindow(orders), first);
}

TEST_F(DesktopManager, AWindowOutOfSightComesBackAtLeastAtTheSizeThatItOpensAt) {
  TfrBaseChild* window = shell->OpenWindow(orders);
  const QRect sheet = board.Item(board.Active())->SheetRect();
  // A sheet drawn for a wider screen squeezes a window on its right edge to a sliver beyond the sheet's right side.
  window->Frame()->setGeometry(sheet.right() + 100, 0, 62, 420);
  EXPECT_EQ(shell->OpenWindow(orders), window);
  EXPECT_TRUE(sheet.contains(window->Frame()->geometry()));
  EXPECT_EQ(window->Frame()->size(), QSize(300, 420));
}

TEST_F(DesktopManager, BringsAWindowChosenIntoSightWholeOrByItsTopLeftCornerAndMovesNoOther) {
  TfrBaseChild* other = shell->OpenWindow(trades);
  TfrBaseChild* window = shell->OpenWindow(orders);
  const QRect sheet = board.Item(board.Active())->SheetRect();
  const QRect otherBounds(sheet.topLeft(), QSize(120, 90));
  const struct {
    const char* lying;
    QRect bounds;
    QPoint shown;
  } cases[] = {
      {"past the right and bottom",
       {sheet.right() - 200, sheet.bottom() - 150, 300, 200},
       {sheet.right() + 1 - 300, sheet.bottom() + 1 - 200}},
      {"above and left", {sheet.left() - 50, sheet.top() - 30, 300, 200}, sheet.topLeft()},
      {"wider than the sheet",
       {sheet.left() + 40, sheet.top() + 20, sheet.width() + 100, 200},
       {sheet.left(), sheet.top() + 20}},
      {"larger than the sheet",
       {sheet.left() + 40, sheet.top() + 40, sheet.width() + 100, sheet.height() + 100},
       sheet.topLeft()},
  };
  for (const bool keepInside : {false, true}) {
    desktop.Snapping().KeepInside = keepInside;
    for (const auto& [lying, bounds, shown] : cases) {
      other->Frame()->setGeometry(otherBounds);
      window->Frame()->setGeometry(bounds);
      desktop.SelectFrame(window->Frame());
      const QRect now = window->Frame()->geometry();
      // Where snapping keeps windows inside, one that reaches out of the sheet comes back at the cascade's next place.
      if (!keepInside) EXPECT_EQ(now, QRect(shown, bounds.size())) << lying;
      // Whatever the snapping, what fits lies whole within the sheet, and what doesn't from its top-left corner.
      const QRect expected(QPoint(now.width() > sheet.width() ? sheet.left() : now.left(),
                                  now.height() > sheet.height() ? sheet.top() : now.top()),
                           now.size());
      EXPECT_EQ(now, expected) << lying << (keepInside ? " kept inside" : "");
      EXPECT_TRUE(sheet.contains(QRect(now.topLeft(), now.size().boundedTo(sheet.size())))) << lying;
      EXPECT_EQ(other->Frame()->geometry(), otherBounds) << lying;
    }
  }
}

TEST_F(DesktopManager, NumbersTheCopiesOfAWindow) {
  TfrBaseChild* first = shell->OpenWindow(orders);
  first->DisplayContext()->GetParams().Put("SECCODE", "USD");
  desktop.CopyChild();
  TfrBaseChild* second = desktop.GetActiveChild();
  desktop.CopyChild();
  EXPECT_THAT(Sheets(), ElementsAre("Default: Orders: 1, Orders: 2, Orders: 3"));
  EXPECT_EQ(second->DisplayContext()->GetParams().Get("SECCODE").ToString(), "USD");

  second->Frame()->Close();
  EXPECT_THAT(Sheets(), ElementsAre("Default: Orders: 1, Orders: 2"));
  first->Frame()->Close();
  EXPECT_THAT(Sheets(), ElementsAre("Default: Orders"));

  delete orders;
  desktop.CopyChild();
  EXPECT_THAT(Sheets(), ElementsAre("Default: Orders"));
}

TEST_F(DesktopManager, ANewWindowTakesTheLayoutOfAnOpenOrClosedOne) {
  TfrSample* first = OpenAnother(orders);
  first->Frame()->setGeometry(100, 50, 420, 240);
  TfrSample* second = OpenAnother(orders);
  EXPECT_EQ(second->Frame()->geometry(), QRect(116, 66, 420, 240));

  second->Frame()->Close();
  first->Frame()->Close();
  AddSheet("Second");
  EXPECT_EQ(OpenAnother(orders)->Frame()->geometry(), QRect(100, 50, 420, 240));
}

TEST_F(DesktopManager, AShownWindowThatTheSheetCutsStaysWhereItIsWhenDisplayedAgainUntilMostOfItIsOutOfSight) {
  TfrSample* window = OpenAnother(orders);
  const QRect sheet = board.Item(board.Active())->SheetRect();
  const QRect cut(sheet.right() - 249, sheet.top(), 300, 200);
  window->Frame()->setGeometry(cut);
  window->Display();
  EXPECT_EQ(window->Frame()->geometry(), cut);

  window->Frame()->move(sheet.right() - 49, sheet.top());
  window->Display();
  EXPECT_TRUE(sheet.contains(window->Frame()->geometry()));
}

TEST_F(DesktopManager, AWindowThatNothingShapesOpensAtTheNextPlaceOfTheCascadeAndLeavesTheOthersWhereTheyLie) {
  TVynBrowseAction* quotes = shell->Browse("Quotes", {.caption = "Quotes"}, {});
  TVynBrowseAction* deals = shell->Browse("Deals", {.caption = "Deals"}, {});
  // Two windows side by side, as a desk lays them.
  TMDIFrame* left = OpenAnother(orders)->Frame();
  left->setGeometry(0, 0, 300, 200);
  TMDIFrame* right = OpenAnother(trades)->Frame();
  EXPECT_EQ(right->pos(), QPoint(16, 16));
  right->setGeometry(300, 0, 300, 200);

  EXPECT_EQ(OpenAnother(quotes)->Frame()->pos(), QPoint(32, 32));
  EXPECT_EQ(OpenAnother(deals)->Frame()->pos(), QPoint(48, 48));
  EXPECT_EQ(left->geometry(), QRect(0, 0, 300, 200));
  EXPECT_EQ(right->geometry(), QRect(300, 0, 300, 200));
}

TEST_F(DesktopManager, AFailedWindowLeavesNothingBehind) {
  EXPECT_THROW(shell->Browse("Broken", {}, {})->Execute(), Exception);
  OpenAnother(orders)->ViewID = 7;
  OpenAnother(trades);
  desktop.FailViews(7);

  EXPECT_THAT(Sheets(), ElementsAre("Default: Trades"));
  EXPECT_EQ(board.Layer(1)->Storage.ChildCount(), 0);
}

TEST_F(DesktopManager, RefusesMoreWindowsThanASheetHolds) {
  TfrSample* spare = OpenAnother(trades);
  TMDILayer* full = AddSheet("Full");
  for (int count = 0; count < MaxWindowsPerSheet; ++count) full->Append(Create<TfrBaseChild>(nullptr));

  Modals.Answer(mrClose);
  EXPECT_EQ(OpenAnother(orders), nullptr);
  EXPECT_TRUE(Modals.LastText().contains("No more than 200 windows per sheet allowed"));
  Modals.Answer(mrClose);
  EXPECT_FALSE(desktop.MoveToLayer(spare->Frame(), full));
  EXPECT_TRUE(Modals.LastText().contains("Window can't be moved to specified sheet"));
}

TEST_F(DesktopManager, AMenuOpenedByTheKeyboardServesTheWindowThatHadTheFocus) {
  auto* bar = new QMenuBar(shell);
  QMenu* menu = bar->addMenu("&Action");
  menu->addAction("Enter");
  bar->show();
  shell->OpenWindow(orders);
  TfrBaseChild* trades = shell->OpenWindow(this->trades);
  Child<QLineEdit>(trades, "Edit")->setFocus();
  ASSERT_EQ(desktop.GetActiveChild(), trades);

  Press(shell->focusWidget(), "Alt+A");
  ASSERT_EQ(shell->focusWidget(), bar);
  EXPECT_EQ(desktop.GetActiveChild(), trades);

  Press(menu, "Escape");
  Press(bar, "Escape");
  EXPECT_EQ(desktop.GetActiveChild(), trades);
}

TEST_F(DesktopManager, MovesWindowsBetweenSheets) {
  TMDILayer* second = AddSheet("R&D");
  Press(shell, "Alt+1");
  ASSERT_EQ(board.Active(), 1);
  TMDIFrame* frame = shell->OpenWindow(orders)->Frame();

  EXPECT_TRUE(desktop.MoveToLayer(frame, board.Item(0)));
  EXPECT_THAT(Sheets(), ElementsAre("Top: Orders", "Default: ", "R&D: "));
  EXPECT_TRUE(desktop.MoveToLayer(frame, board.Item(0)));

  QMenu menu;
  desktop.PopulateMoveToLayerMenu(&menu);
  EXPECT_THAT(TextsOf(&menu), ElementsAre("Default", "R&&D", "", "New Window..."));
  menu.actions()[1]->trigger();
  EXPECT_EQ(frame->Layer(), second);
  EXPECT_EQ(desktop.GetActiveFrame(), nullptr);
}

TEST_F(DesktopManager, MovesAWindowToAnotherSheetFromItsCaptionMenu) {
  AddSheet("R&D");
  board.SetActive(1);
  TMDIFrame* frame = shell->OpenWindow(orders)->Frame();
  const auto openMenu = [](QWidget* owner, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, owner->mapToGlobal(at));
    QCoreApplication::sendEvent(owner, &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  };
  const auto choose = [](QMenu* menu, const QString& text) {
    const QList<QAction*> items = menu->actions();
    const auto item = std::ranges::find(items, text, &QAction::text);
    ASSERT_NE(item, items.end()) << text.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*item).center());
  };

  QMenu* menu = openMenu(frame, {60, 10});
  ASSERT_TRUE(menu);
  choose(menu, "Move To Sheet");
  ASSERT_TRUE(WaitFor([&] { return QApplication::activePopupWidget() != menu; })) << menu->isVisible();
  auto* sheets = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(sheets);
  choose(sheets, "R&&D");
  Settle();

  EXPECT_THAT(Sheets(), ElementsAre("Default: ", "R&D: Orders"));
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(DesktopManager, SheetButtonsFollowTheSheets) {
  Settings().Profile().ShowLayerCaptions = false;
  AddSheet("Second");
  AddSheet("Third");
  board.MoveTo(3, 1);
  desktop.DeleteLayer(board.Item(2));
  QToolBar* toolbar = shell->SheetsToolbar;
  EXPECT_THAT(TextsOf(toolbar, &QAction::toolTip), ElementsAre("Third (Alt+1)", "Second (Alt+2)"));
  EXPECT_TRUE(toolbar->actions()[0]->isChecked());

  Settle();
  Click(toolbar->widgetForAction(toolbar->actions()[1]));
  EXPECT_EQ(desktop.GetActiveLayer()->Caption(), "Second");
  EXPECT_FALSE(desktop.CanChooseLayer(TLayerChoice::Next));
  desktop.ChooseLayer(TLayerChoice::Back);
  EXPECT_FALSE(desktop.CanChooseLayer(TLayerChoice::Previous));

  desktop.DeleteLayer(board.Item(1));
  desktop.DeleteLayer(board.Item(1));
  EXPECT_THAT(TextsOf(toolbar), ElementsAre("Default"));
}

TEST_F(DesktopManager, TheWindowMenuListsTenWindows) {
  QMenu menu;
  OpenAnother(trades)->SetCaption("1 234 - Trades");
  desktop.PopulateLayerFramesMenu(&menu);
  EXPECT_THAT(TextsOf(&menu), ElementsAre("&1. Trades", "Go To Window..."));
  // Only the count that a window adds to its caption is left out.
  TfrSample* bonds = OpenAnother(shell->Browse("Bonds", {.caption = "Bonds"}, {}));
  bonds->SetCaption("Bonds (2030)");
  TfrSample* notes = OpenAnother(shell->Browse("Notes", {.caption = "Notes"}, {}));
  notes->SetCaption("Notes (2030) (12)", "Notes (2030)");
  desktop.PopulateLayerFramesMenu(&menu);
  EXPECT_THAT(TextsOf(&menu).mid(1, 2), ElementsAre("&2. Bonds (2030)", "&3. Notes (2030)"));
  bonds->Frame()->Close();
  notes->Frame()->Close();

  for (int count = 0; count < 11; ++count) OpenAnother(orders);
  desktop.PopulateLayerFramesMenu(&menu);
  EXPECT_THAT(TextsOf(&menu).mid(9), ElementsAre("&0. Orders: 9", "&Other Windows..."));
  EXPECT_TRUE(menu.actions().last()->isChecked());
  menu.actions().first()->trigger();
  EXPECT_EQ(desktop.GetActiveChild()->LayoutCode(), "Trades");
}

TEST_F(DesktopManager, TheWindowMenuListsTheAlwaysOnTopWindowsFirstInBlue) {
  TMDIFrame* onTop = OpenAnother(trades)->Frame();
  OpenAnother(orders);
  ASSERT_TRUE(desktop.MoveToLayer(onTop, board.Item(0)));
  QMenu menu;
  desktop.PopulateLayerFramesMenu(&menu);
  ASSERT_THAT(TextsOf(&menu), ElementsAre("&1. Trades", "&2. Orders", "Go To Window..."));
  EXPECT_EQ(MenuItemColor(menu.actions()[0]), QColor(0, 0, 255));
  EXPECT_FALSE(MenuItemColor(menu.actions()[1]).isValid());
  test::Picture(&menu, "window-menu");
}

TEST_F(DesktopManager, SheetNamesDifferInMoreThanCaseAndSpacing) {
  AddSheet("My  sheet");
  AddSheet("my sheet (1)");
  EXPECT_EQ(GetUniqueSheetName(board, nullptr, "MY SHEET"), "MY SHEET (2)");
  EXPECT_TRUE(CanSheetBeRenamed(board, board.Item(2), "MY SHEET"));
  EXPECT_EQ(StripRecordCount("*[12 - Orders - USD]"), "*[Orders - USD]");
  EXPECT_EQ(StripRecordCount("12 Orders - USD"), "12 Orders - USD");
  EXPECT_EQ(StripRecordCount("Orders: USD (12)"), "Orders: USD (12)");
  EXPECT_EQ(StripRecordCount("Orders (USD)"), "Orders (USD)");
}

TEST_F(DesktopFile, ADesktopComesBackTheSame) {
  OpenAnother(trades)->Frame()->Close();
  OpenAnother(orders)->Frame()->setGeometry(40, 30, 350, 220);
  TMDIFrame* frame = OpenAnother(orders)->Frame();
  frame->SetHeader({.Buttons = frame->Header().Buttons, .Position = THeaderPosition::hpLeft, .TinySize = true});
  OpenAnother(module->Limits)->Frame()->Minimize();
  desktop.DeleteLayer(AddSheet("Gone", SheetID));
  AddSheet("Second", "{0A1B2C3D-0000-4000-8000-000000000002}");
  OpenAnother(trades)->Frame()->Maximize();
  desktop.MoveToLayer(OpenAnother(orders)->Frame(), board.Item(0));
  const TXmlNode before = Saved();

  desktop.Clear();
  EXPECT_TRUE(Sheets().isEmpty());
  desktop.Load(ParseXml(XmlToText(before)), mdiNormal);

  EXPECT_EQ(XmlToText(Saved()), XmlToText(before));
  EXPECT_THAT(Sheets(), ElementsAre("Top: Orders: 3", "Default: Orders: 1, Orders: 2, Limits", "Second: Trades"));
  EXPECT_TRUE(desktop.LayerWasDeleted(SheetID));
  EXPECT_EQ(desktop.GetActiveChild()->LayoutCode(), "Trades");
}

TEST_F(DesktopFile, AnyDesktopComesBackTheSame) {
  std::mt19937 random(3);
  const auto pick = [&](int count) { return static_cast<int>(random() % count); };
  TVynBrowseAction* const actions[] = {orders, trades, module->Limits};
  for (int step = 0; step < 60; ++step) {
    TMDIFrame* active = desktop.GetActiveFrame(false);
    switch (pick(6)) {
      case 0: AddSheet(QString("Sheet %1").arg(step)); break;
      case 1:
      case 2:
        OpenAnother(actions[pick(3)])->Frame()->setGeometry(pick(500), pick(400), 150 + pick(300), 100 + pick(200));
        break;
      case 3:
        if (active) pick(2) ? active->Minimize() : active->Maximize();
        break;
      case 4:
        if (active) desktop.MoveToLayer(active, board.Item(pick(board.Count())));
        break;
      case 5: board.SetActive(1 + pick(board.Count() - 1)); break;
    }
  }
  // The file keeps the order in which a sheet's windows were last used, not the one in which they opened.
  const auto windows = [&] {
    QStringList sheets;
    for (int index = 0; index < board.Count(); ++index) {
      QStringList captions;
      for (const TMDIFrame* frame : board.Item(index)->Frames()) captions.append(frame->Caption());
      captions.sort();
      sheets.append(board.Item(index)->Caption() + ": " + captions.join(", "));
    }
    return sheets.join("; ").toStdString();
  };
  const QString before = XmlToText(Saved());
  const std::string opened = windows();
  const auto activeWindow = [&] {
    const TMDILayer* sheet = board.Item(board.Active());
    return sheet->ActiveFrame() ? sheet->ActiveFrame()->Caption() : QString();
  };
  const int activeSheet = board.Active();
  const QString activeCaption = activeWindow();

  desktop.Clear();
  desktop.Load(ParseXml(before), mdiNormal);

  EXPECT_EQ(XmlToText(Saved()), before);
  EXPECT_EQ(windows(), opened);
  EXPECT_EQ(board.Active(), activeSheet);
  EXPECT_EQ(activeWindow(), activeCaption);
}

TEST_F(DesktopFile, ASheetThatTheTerminalNamedSpeaksTheLanguageOfEachStartUntilTheUserRenamesIt) {
  const std::pair<const char*, const char*> russian[] = {{"Trading", "Торговля"}, {"Algo", "Алго-торговля"}};
  for (const auto& [name, text] : russian) Translator().Replace("SuppliedSheets", name, text);
  Translator().Replace("Consts", "DefaultSheetName", "Основной");
  const auto toEnglish = [&] {
    for (const auto& [name, text] : russian) Translator().Delete("SuppliedSheets", name);
    Translator().Delete("Consts", "DefaultSheetName");
  };
  auto english = qScopeGuard(toEnglish);
  desktop.Clear();
  desktop.Load(WithSuppliedSheetNames(ParseXml(R"(<Layout><Board><Sheets>
      <Sheet Name="Trading"/><Sheet Name="Algo"/><Sheet/></Sheets></Board></Layout>)")),
               mdiNormal);
  ASSERT_THAT(Sheets(), ElementsAre("Торговля: ", "Алго-торговля: ", "Основной: "));
  board.Item(2)->SetCaption("Мои алгоритмы");
  const QString saved = XmlToText(Saved());

  toEnglish();
  english.dismiss();
  desktop.Clear();
  desktop.Load(ParseXml(saved), mdiNormal);

  EXPECT_THAT(Sheets(), ElementsAre("Trading: ", "Мои алгоритмы: ", "Default: "));
}

TEST_F(DesktopFile, AnOldDesktopLoadsWithoutWhatCannotOpen) {
  shell->Browse("Broken", {}, {});
  trades->SetMarket(mktNone);
  desktop.Clear();
  desktop.Load(ParseXml(R"(<Layout><Active>9</Active><Global><Table Code="Limits"/></Global><Sheets>
      <Sheet Name=" " FileName="file:///no/such.png"><Table/><Chart Code="Orders"/><Table Code="Unknown"/>
        <Table Code="Broken"/><Table Code="Trades"/>
        <Table Code="orders"><Position x="700" y="0" w="1000" h="100" snapright="1"/></Table></Sheet>
      <Sheet FileName="res://qraRFS.bpl/RFS_sheet_icon"/></Sheets></Layout>)"),
               mdiNormal);

  EXPECT_THAT(Sheets(), ElementsAre("Top: Limits", "Default: Orders", "Default (1): "));
  EXPECT_EQ(board.Active(), 1);
  EXPECT_EQ(board.Item(1)->Item(0)->geometry(), QRect(700, 0, 300, 100));
  EXPECT_EQ(board.Item(1)->Icon(), -1);
  EXPECT_FALSE(desktop.PageImages().Icon(board.Item(2)->Icon()).isNull());
}

TEST_F(DesktopFile, LosesNothingToASheetWhoseIconIsANamedPipeOrADevice) {
  QTemporaryDir folder;
  const QString pipe = folder.filePath("icon.png");
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  desktop.Clear();
  desktop.Load(ParseXml(QString(R"(<Layout><Sheets><Sheet Name="A" FileName="%1"><Table Code="Orders"/></Sheet>
      <Sheet Name="B" FileName="file:///dev/zero"><Table Code="Trades"/></Sheet></Sheets></Layout>)")
                            .arg(pipe)),
               mdiNormal);

  EXPECT_THAT(Sheets(), ElementsAre("A: Orders", "B: Trades"));
  EXPECT_EQ(board.Item(1)->Icon(), -1);
  EXPECT_EQ(board.Item(2)->Icon(), -1);
}

TEST_F(DesktopFile, ASheetOfTheUsersWhoseIdentityIsDamagedComesBackUnderANewOne) {
  desktop.Clear();
  desktop.Load(ParseXml(R"(<Layout><Board Active="1"><Sheets><Sheet Name="A" ID="zz"><Table Code="Orders"/></Sheet>
      <Sheet Name="B" ID="{0A1B2C3D-0000-4000-8000-000000000002"><Table Code="Trades"/></Sheet></Sheets></Board>
      </Layout>)"),
               mdiNormal);

  EXPECT_THAT(Sheets(), ElementsAre("A: Orders", "B: Trades"));
  EXPECT_EQ(board.Active(), 2);
  EXPECT_TRUE(TMDIBoard::IsLayerID(board.Item(1)->LayerID().toString()));
}

TEST_F(DesktopFile, ASuppliedDeskSharesALargerSheetAsDrawn) {
  Reload(desktop, Desk(R"(<Table Code="Orders"><Position x="0" y="0" w="100" h="80"/></Table>
      <Table Code="Trades"><Position x="100" y="0" w="300" h="80" snapright="1" snapbottom="1"/></Table>)"));

  const TMDILayer& sheet = *board.Item(1);
  const QRect area = sheet.SheetRect();
  ASSERT_GT(area.width(), 400);
  const QRect orders(area.topLeft(), QSize(qRound(area.width() / 4.0), area.height()));
  EXPECT_EQ(sheet.Item(0)->geometry(), orders);
  EXPECT_EQ(sheet.Item(1)->geometry(), QRect(orders.topRight() + QPoint(1, 0), area.bottomRight()));
}

TEST_F(DesktopFile, AUsersOwnDesktopComesBackAsTheUserLeftItWindowsOverOthersAndAll) {
  // Without the marks of a supplied desk's edges, however much larger the sheet it was saved on.
  Reload(desktop, Desk(R"(<Table Code="Orders"><Position x="0" y="0" w="300" h="100"/></Table>
      <Table Code="Trades"><Position x="100" y="50" w="300" h="100"/></Table>
      <Table Code="Limits"><Position x="1000" y="800" w="3000" h="2000"/></Table>)"));

  const TMDILayer& sheet = *board.Item(1);
  EXPECT_EQ(sheet.Item(0)->geometry(), QRect(0, 0, 300, 100));
  EXPECT_EQ(sheet.Item(1)->geometry(), QRect(100, 50, 300, 100));
}

TEST_F(DesktopFile, ADrawnDeskWhoseEdgeWindowCannotOpenLeavesTheOthersWhereTheSheetPutThemAtEachLoad) {
  Reload(desktop, Desk(R"(<Table Code="Orders"><Position x="0" y="0" w="100" h="80"/></Table>
      <Table Code="Unknown"><Position x="100" y="0" w="300" h="80" snapright="1" snapbottom="1"/></Table>)"));
  const QRect placed = board.Item(1)->Item(0)->geometry();
  const QString saved = XmlToText(Saved());

  for (int logon = 0; logon < 2; ++logon) {
    Reload(desktop, ParseXml(saved));
    EXPECT_EQ(board.Item(1)->Item(0)->geometry(), placed) << logon;
    EXPECT_EQ(XmlToText(Saved()), saved) << logon;
  }
}

TEST_F(DesktopFile, AWindowOfADrawnDeskWhoseHeightIsDamagedOpensWhereTheFileSaysAndStaysThere) {
  Reload(desktop, Desk(R"(<Table Code="Orders"><Position x="0" y="0" w="100" h="80" snapbottom="1"/></Table>
      <Table Code="Limits"><Position x="100" y="0" w="300" h="40" snapright="1"/></Table>
      <Table Code="Trades"><Position x="100" y="40" w="300" h="4O" snapright="1" snapbottom="1"/></Table>)"));
  const TMDILayer& sheet = *board.Item(1);
  ASSERT_EQ(sheet.Count(), 3);
  const QRect trades = sheet.Item(2)->geometry();
  EXPECT_TRUE(sheet.SheetRect().contains(trades)) << trades.y() << '+' << trades.height();
  EXPECT_EQ(trades.topLeft(), QPoint(100, 40) + sheet.SheetRect().topLeft());
  const QString saved = XmlToText(Saved());

  Reload(desktop, ParseXml(saved));
  EXPECT_EQ(board.Item(1)->Item(2)->geometry(), trades);
  EXPECT_EQ(XmlToText(Saved()), saved);
}

TEST_F(DesktopFile, AHiddenBoardSurvivesTheLoadOfAModulesSheet) {
  desktop.OnGetBoardVisible = [](TVynMarketType) { return false; };
  desktop.Clear();
  const QString kept = R"(<Board Active="3"><Sheets><Sheet Name="Kept"/></Sheets></Board>)";
  desktop.Load(ParseXml("<Layout>" + kept + "</Layout>"), mdiNormal);
  desktop.Load(ParseXml(R"(<Layout><Board><Sheets><Sheet Name="Module"/></Sheets></Board></Layout>)"), mdiSkipExisting);

  EXPECT_EQ(XmlToText(Saved().Child("Board")), XmlToText(ParseXml(kept)));
}

TEST_F(DesktopFile, ASheetWithAnIdentityIsSkippedOrRefilled) {
  const auto sheet = [](const QString& id, const QString& code) {
    return ParseXml(Format(R"(<Layout><Board><Sheets><Sheet Name="M" ID="%s"><Table Code="%s"/></Sheet></Sheets></Board>
                           </Layout>)",
                           id, code));
  };
  desktop.Load(sheet(SheetID, "Orders"), mdiSkipExisting);
  desktop.Load(sheet(SheetID, "Trades"), mdiSkipExisting);
  EXPECT_THAT(Sheets(), ElementsAre("Default: ", "M: Orders"));
  desktop.Load(sheet(SheetID, "Trades"), mdiReplaceExisting);
  EXPECT_THAT(Sheets(), ElementsAre("Default: ", "M: Trades"));
  EXPECT_EQ(board.Active(), 2);

  EXPECT_THROW(desktop.CheckLayout(sheet("junk", "Orders")), EConvertError);
  EXPECT_THROW(desktop.Load(sheet("junk", "Orders"), mdiSkipExisting), EConvertError);
  EXPECT_EQ(desktop.Status(), mdiRegular);
  EXPECT_EQ(desktop.Active(), 0);
  EXPECT_GT(board.Active(), 0);
}

}  // namespace
}  // namespace salvent
