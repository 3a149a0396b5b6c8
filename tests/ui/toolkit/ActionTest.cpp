#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <gmock/gmock.h>

#include "foundation/prompts/StatusIndicator.h"
#include "tests/foundation/support/ScopedLanguage.h"
#include "tests/ui/toolkit/support/Legibility.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/toolkit/actions/ActionCycle.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/forms/DataModule.h"
#include "ui/toolkit/images/ImageIndex.h"

namespace salvent {
namespace {

using namespace test;
using testing::ElementsAre;

class Action : public WindowTest {
protected:
  TAction* AddTo(TComponentOwner& owner, const TActionInfo& info) {
    return owner.AddAction(
        "Send", info, [this] { ++Runs; },
        [this](TAction& action) {
          ++Updates;
          action.setEnabled(Allowed);
        });
  }

  TForm* Window = Open<TForm>();
  bool Allowed = true;
  int Runs = 0;
  int Updates = 0;
};

TEST_F(Action, IsUpdatedBeforeItsShortcutIsMatched) {
  AddTo(*Window, {.shortcut = "Ctrl+S"});

  Allowed = false;
  Press(Window, "Ctrl+S");
  EXPECT_EQ(Runs, 0);

  Allowed = true;
  Press(Window, "Ctrl+S");
  EXPECT_EQ(Runs, 1);
}

/// A main window whose status line is a text.
class TStatusLineForm : public TForm, public IStatusIndicator {
public:
  using TForm::TForm;

  void Start(const QString&, int, TIndicatorCounterStyle) override {}
  void Range(int) override {}
  void Step(int) override {}
  void Stop() override {}
  void SetStatusText(const QString& text) override { StatusText = text; }

  QString StatusText;
};

TEST_F(Action, WhoseKeyIsPressedWhileItIsRefusedSaysWhyTillTheNextKeyAndOnlyAsItsLatestUpdateSays) {
  auto* main = Open<TStatusLineForm>();
  SetMainForm(main);
  QString reason = "Not now";
  main->AddAction(
      "Send", {.shortcut = "Ctrl+S"}, [this] { ++Runs; },
      [&](TAction& action) { reason.isEmpty() ? action.setEnabled(false) : action.Refuse(reason); });

  Press(main, "Ctrl+S");
  EXPECT_EQ(main->StatusText, "Not now");
  Press(main, "Ctrl+X");
  EXPECT_EQ(main->StatusText, "");

  reason.clear();
  Press(main, "Ctrl+S");
  EXPECT_EQ(main->StatusText, "") << "a reason that the update no longer gives";
  EXPECT_EQ(Runs, 0);
}

TEST_F(Action, MakesItsReasonOnlyForTheUserWhoAsksNotAtEveryUpdate) {
  auto* main = Open<TStatusLineForm>();
  SetMainForm(main);
  int reasons = 0;
  main->AddAction(
      "Send", {.shortcut = "Ctrl+S"}, [this] { ++Runs; },
      [&](TAction& action) {
        ++Updates;
        action.Refuse([&] { return QString("Not now #%1").arg(++reasons); });
      });

  for (int i = 0; i < 3; ++i) UpdateActionsOf(main);
  Press(main, "Ctrl+X");
  EXPECT_GT(Updates, 0);
  EXPECT_EQ(reasons, 0);
  Press(main, "Ctrl+S");
  EXPECT_EQ(main->StatusText, "Not now #1");
  EXPECT_EQ(Runs, 0);
}

TEST_F(Action, WhoseGreyedItemTheKeysReachInAMenuSaysWhyWhenItIsChosen) {
  auto* main = Open<TStatusLineForm>();
  SetMainForm(main);
  auto* bar = new QMenuBar(main);
  QMenu* file = bar->addMenu("&File");
  bar->show();
  QMenu rows(main);
  for (QMenu* menu : {file, &rows}) {
    menu->addAction(main->AddAction("Open" + menu->title(), {.caption = "Open"}, [] {}));
    menu->addAction(main->AddAction(
        "Send" + menu->title(), {.caption = "Send"}, [this] { ++Runs; },
        [](TAction& action) { action.Refuse([] { return QString("Not now"); }); }));
  }
  ShowActive(main);
  // The main menu opened by its key has its first item current already.
  const struct {
    bool mainMenu;
    const char *reach, *key;
  } cases[] = {{false, "Down, Down", "Return"}, {false, "Down, Down", "Enter"}, {true, "Down", "Return"}};
  for (const auto& [mainMenu, reach, key] : cases) {
    main->StatusText.clear();
    QMenu* menu = mainMenu ? file : &rows;
    if (mainMenu) {
      Press(main, "Alt+F");
    } else {
      rows.popup(main->mapToGlobal(QPoint()));
    }
    ASSERT_TRUE(WaitFor([&] { return menu->isVisible(); })) << key;
    Press(menu, reach);
    ASSERT_EQ(menu->actions().indexOf(menu->activeAction()), 1) << key;
    if (mainMenu) Picture(menu, "greyed-item-current");

    Press(menu, key);
    EXPECT_EQ(main->StatusText, "Not now") << key << (mainMenu ? " in the main menu" : " in a row menu");
    menu->hide();
    Settle();
  }
  EXPECT_EQ(Runs, 0);
}

/// The keys stop on a greyed item, as on any other, with a light bar that says where they are; its icon and text stay
/// greyed, as a sign that the command can't run.
TEST_F(Action, WhoseGreyedItemTheKeysReachStaysGreyedOnALightBar) {
  auto* main = Open<TStatusLineForm>();
  SetMainForm(main);
  QMenu rows(main);
  rows.addAction(main->AddAction(
      "Find", {.caption = "Find", .image = imgFind}, [] {},
      [](TAction& action) { action.Refuse([] { return QString("Not now"); }); }));
  rows.addAction(main->AddAction("Open", {.caption = "Open"}, [] {}));
  ShowActive(main);
  rows.popup(main->mapToGlobal(QPoint()));
  ASSERT_TRUE(WaitFor([&] { return rows.isVisible(); }));
  const QRect item = rows.actionGeometry(rows.actions().first());
  // The lightness of the item's darkest point, and the colour of its background.
  const auto look = [&] {
    const QImage image = rows.grab(item).toImage();
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
    }
    return std::pair(darkest, image.pixelColor(image.width() / 2, 1));
  };
  const auto [greyed, background] = look();

  Press(&rows, "Down");
  ASSERT_EQ(rows.activeAction(), rows.actions().first());
  const auto [current, bar] = look();
  EXPECT_NE(bar, background);
  EXPECT_GE(current, greyed) << "neither icon nor text takes its full colours";
  rows.hide();
}

TEST_F(Action, InAMenuIsUpdatedOnlyWhenTheMenuShows) {
  const auto module = CreateOwned<TDataModule>();
  QMenu menu(Window);
  TAction* action = AddTo(*module, {.caption = "Send"});
  menu.addAction(action);
  Allowed = false;

  Settle();
  EXPECT_EQ(Updates, 0);
  menu.popup({});
  EXPECT_FALSE(action->isEnabled());
}

TEST_F(Action, ManyRequestsMakeOneCycle) {
  AddTo(*Window, {});
  for (int i = 0; i < 100; ++i) RequestActionUpdate();

  ASSERT_TRUE(WaitFor([this] { return Updates > 0; }));
  EXPECT_EQ(Updates, 1);
}

TEST_F(Action, IsUpdatedWithTheWindowsThatShowItAsItsButtonsComeGoAndMove) {
  const auto module = CreateOwned<TDataModule>();
  TAction* action = AddTo(*module, {.caption = "Send"});
  TForm* other = Open<TForm>();
  const auto updatesIn = [this](const QWidget* window) {
    const int before = Updates;
    UpdateActionsOf(window);
    return Updates - before;
  };
  EXPECT_EQ(updatesIn(Window), 0);

  auto* panel = new QWidget(Window);
  auto* button = new QToolButton(panel);
  button->setDefaultAction(action);
  EXPECT_EQ(updatesIn(Window), 1);
  EXPECT_EQ(updatesIn(other), 0);

  panel->setParent(other);
  EXPECT_EQ(updatesIn(Window), 0);
  EXPECT_EQ(updatesIn(other), 1);

  button->removeAction(action);
  EXPECT_EQ(updatesIn(other), 0);
  button->addAction(action);
  EXPECT_EQ(updatesIn(other), 1);

  delete panel;
  EXPECT_EQ(updatesIn(other), 0);
}

TEST_F(Action, ThatAnotherOneShowsAsItUpdatesIsUpdatedInTheSameCycle) {
  const auto module = CreateOwned<TDataModule>();
  auto* button = new QToolButton(Window);
  TAction* first = AddTo(*module, {.caption = "First"});
  auto* second = new TAction(module.Get());
  int secondUpdates = 0;
  second->OnUpdate = [&](TAction&) { ++secondUpdates; };
  button->addAction(first);
  UpdateActionsOf(Window);
  first->OnUpdate = [&](TAction&) { button->addAction(second); };

  UpdateActionsOf(Window);

  EXPECT_EQ(secondUpdates, 1);
}

TEST_F(Action, IsLeftAloneUnderAModalForm) {
  AddTo(*Window, {});
  Modals.Drive([this](TForm& box) {
    Updates = 0;
    RunActionCycle();
    EXPECT_EQ(Updates, 0);
    box.Close();
  });
  CreateOwned<TForm>(Window)->ShowModal();
}

TEST_F(Action, AFailingUpdateIsReportedOnce) {
  Window->AddAction("Bad", {}, {}, [](TAction&) { throw Exception("Broken"); });

  RunActionCycle();
  RunActionCycle();

  EXPECT_THAT(TakeErrors(), ElementsAre("Broken"));
}

TEST_F(Action, TogglesItsMarkOnlyWithAutoCheck) {
  TAction* manual = Window->AddAction("Manual", {});
  TAction* left = Window->AddAction("Left", {.autoCheck = true, .groupIndex = 1});
  TAction* right = Window->AddAction("Right", {.autoCheck = true, .groupIndex = 1});
  manual->SetChecked(true);

  for (TAction* action : {manual, left, right, right}) action->trigger();

  EXPECT_TRUE(manual->isChecked());
  EXPECT_FALSE(left->isChecked());
  EXPECT_TRUE(right->isChecked());
}

TEST_F(Action, DrivesTheButtonThatIsBoundToIt) {
  QPushButton* button = Window->AddButton("Button", "");
  Window->SetLayout(button);
  BindAction(button, AddTo(*Window, {.caption = "Send"}));

  Click(button);
  Allowed = false;
  Click(button);

  EXPECT_EQ(Runs, 1);
  EXPECT_EQ(button->text(), "Send");
  EXPECT_FALSE(button->isEnabled());
}

// A menu names the key of each item; Enter is Enter in either language, as the texts that tell of it say, and not
// Qt's "Return", while the keys that Qt names in Russian keep their names.
TEST_F(Action, HasItsKeyNamedInAMenuAsTheTextsOfItsLanguageNameIt) {
  const struct {
    const char* language;
    const char* keys;
    const char* shown;
  } cases[] = {
      {"English", "Return", "Enter"}, {"English", "Ctrl+Del", "Ctrl+Del"}, {"English", "Space", "Space"},
      {"Russian", "Return", "Enter"}, {"Russian", "Ctrl+Del", "Ctrl+Del"}, {"Russian", "Space", "Пробел"},
  };
  for (const auto& [language, keys, shown] : cases) {
    const ScopedLanguage scoped(language);
    EXPECT_EQ(AddTo(*Window, {.shortcut = keys})->shortcut().toString(QKeySequence::NativeText).toStdString(), shown)
        << language << ' ' << keys;
  }
}

}  // namespace
}  // namespace salvent
