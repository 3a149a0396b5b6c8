#include "ui/framework/menus/MenuUtils.h"

#include <algorithm>

#include <QMenu>

#include "ui/toolkit/actions/Action.h"

namespace salvent {
namespace {

bool UpdateItem(QAction* item) {
  if (item->menu()) return UpdateSubMenu(item->menu());
  if (auto* action = qobject_cast<TAction*>(item)) action->Update();
  return item->isVisible() && !item->isSeparator();
}

}  // namespace

TMenuEntry::TMenuEntry(QMenu* submenu) : action(submenu->menuAction()) {}

void AddItems(QWidget* container, std::initializer_list<TMenuEntry> entries) {
  for (const TMenuEntry& entry : entries) {
    QAction* item = entry.action ? entry.action : new QAction(container);
    if (!entry.action) item->setSeparator(true);
    container->addAction(item);
  }
}

int CountVisibleItems(const QWidget* container) {
  return static_cast<int>(std::ranges::count_if(container->actions(), &QAction::isVisible));
}

bool IsItemActive(const QAction* item) {
  return item->isVisible() && (qobject_cast<const TAction*>(item) || CountActiveItems(item->menu()) > 0);
}

int CountActiveItems(const QWidget* container) {
  return container ? static_cast<int>(std::ranges::count_if(container->actions(), IsItemActive)) : 0;
}

QAction* ActiveItemByIndex(const QWidget* container, int index) {
  for (QAction* item : container->actions()) {
    if (IsItemActive(item) && index-- == 0) return item;
  }
  return nullptr;
}

bool UpdateSubMenu(QMenu* menu) {
  auto* own = qobject_cast<TAction*>(menu->menuAction());
  if (own) own->Update();
  bool offers = own && own->isVisible();

  const auto items = menu->actions();
  for (auto item = items.rbegin(); item != items.rend(); ++item) offers |= UpdateItem(*item);

  menu->menuAction()->setVisible(offers);
  if (offers) ReduceMenuSeparators(menu);
  return offers;
}

void ReduceMenuSeparators(const QWidget* container, bool recursive) {
  QAction* pending = nullptr;
  bool seenItem = false;
  for (QAction* item : container->actions()) {
    if (item->isSeparator()) {
      if (pending) pending->setVisible(false);
      pending = item;
    } else if (item->isVisible()) {
      if (pending) std::exchange(pending, nullptr)->setVisible(seenItem);
      seenItem = true;
      if (recursive && item->menu()) ReduceMenuSeparators(item->menu(), true);
    }
  }
  if (pending) pending->setVisible(false);
}

}  // namespace salvent
