#include <array>

#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "tests/ui/toolkit/support/Input.h"
#include "tests/ui/toolkit/support/WindowTest.h"
#include "ui/framework/menus/MenuItems.h"
#include "ui/framework/menus/MenuUtils.h"
#include "ui/framework/menus/Toolbars.h"

namespace salvent {
namespace {

using Menu = test::WindowTest;

TEST_F(Menu, ShowsSeparatorsOnlyBetweenVisibleItems) {
  // "-" is a separator, "i" an item and "h" a hidden item; in the result, "." is whatever is hidden.
  for (const auto& [items, shown] : {std::pair{"i--i-", "i.-i."}, {"h-i-h-i", "..i..-i"}, {"-h-", "..."}}) {
    QMenu menu;
    for (const QChar item : QString(items)) {
      (item == u'-' ? menu.addSeparator() : menu.addAction("i"))->setVisible(item == u'i');
    }
    ReduceMenuSeparators(&menu);

    QString result;
    for (const QAction* item : menu.actions()) result += !item->isVisible() ? "." : item->isSeparator() ? "-" : "i";
    EXPECT_EQ(result, shown);
  }
}

TEST_F(Menu, HidesSubmenusThatHaveNothingToOffer) {
  QMenu top;
  QMenu inner;
  TAction action;
  bool allowed = false;
  action.OnUpdate = [&](TAction& self) { self.setVisible(allowed); };
  AddItems(&inner, {&action});
  AddItems(&top, {nullptr, &inner});

  EXPECT_FALSE(UpdateSubMenu(&top));
  EXPECT_EQ(ActiveItemByIndex(&top, 0), nullptr);

  allowed = true;
  EXPECT_TRUE(UpdateSubMenu(&top));
  EXPECT_EQ(ActiveItemByIndex(&top, 0), inner.menuAction());
}

TEST_F(Menu, ASubmenuIsFilledWhenItsParentOpens) {
  QMenu top;
  TCmdSubmenuItem windows("Windows");
  windows.OnPopup = [&] { windows.addAction("Orders"); };
  AddItems(&top, {&windows});

  top.popup({});

  EXPECT_EQ(CountVisibleItems(&windows), 1);
}

TEST_F(Menu, AToggleItemSwitchesItsControlUntilThatIsFreed) {
  QWidget window;
  auto toolbar = std::make_unique<TCmdToolbar>(&window);
  toolbar->setWindowTitle("Standard");
  TCmdVisibilityToggleItem item;
  item.SetControl(toolbar.get());
  EXPECT_EQ(item.text(), "Standard");
  EXPECT_TRUE(item.isChecked());

  item.trigger();
  EXPECT_TRUE(toolbar->isHidden());
  EXPECT_FALSE(item.isChecked());

  toolbar.reset();
  item.trigger();
  EXPECT_FALSE(item.isChecked());
}

TEST_F(Menu, AToolButtonsHintNamesItsShortcut) {
  TAction action(nullptr, {.caption = "&Options...", .shortcut = "Ctrl+O"});
  TCmdToolButton button;
  button.setDefaultAction(&action);
  EXPECT_EQ(GetHintString(button), "Options (Ctrl+O)");

  action.SetHint("Change &options");
  EXPECT_EQ(GetHintString(button), "Change options (Ctrl+O)");
}

TEST_F(Menu, AToolbarKeepsAButtonInViewWhereItsRowIsTooShortForAll) {
  QWidget window;
  auto* rows = new QVBoxLayout(&window);
  auto* dock = new TCmdDock(&window);
  rows->addWidget(dock);
  rows->addStretch();
  std::array<TCmdToolbar*, 2> toolbars{new TCmdToolbar(dock), new TCmdToolbar(dock)};
  for (TCmdToolbar* toolbar : toolbars) {
    for (const char* caption : {"First", "Second", "Third", "Fourth", "Fifth", "Sixth"}) toolbar->addAction(caption);
    dock->AddToolbar(toolbar);
    toolbar->show();
  }
  TCmdToolbar& second = *toolbars[1];
  // The row has room for the first toolbar and half of the second.
  window.resize(toolbars[0]->sizeHint().width() + second.sizeHint().width() / 2, window.sizeHint().height());
  window.show();
  const auto inView = [&](int index) {
    const QWidget* button = second.widgetForAction(second.actions()[index]);
    return button->isVisible() && window.rect().contains(QRect(button->mapTo(&window, QPoint()), button->size()));
  };
  ASSERT_TRUE(test::WaitFor([&] { return !inView(4); }));

  for (const int kept : {4, 5, 1}) {
    second.SetKeptInView(second.actions()[kept]);
    EXPECT_TRUE(test::WaitFor([&] { return inView(kept); })) << kept;
    for (int before = 0; before < kept; ++before) EXPECT_TRUE(inView(before)) << before << " before " << kept;
  }
  // None kept, the toolbars share the row again.
  second.SetKeptInView(nullptr);
  EXPECT_TRUE(test::WaitFor([&] { return !inView(4); }));
}

}  // namespace
}  // namespace salvent
