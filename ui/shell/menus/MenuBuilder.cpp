#include "ui/shell/menus/MenuBuilder.h"

#include "ui/desktop/modules/BroadcastManager.h"
#include "ui/framework/menus/MenuUtils.h"
#include "ui/shell/BaseMainForm.h"

namespace salvent {
namespace {

using TActionsByName = std::unordered_map<QString, TAction*, TextHash, TextEqual>;

QAction* MakeItem(TfmBaseMain& main, const TActionsByName& actions, QWidget* container, const QString& name) {
  if (name == "-") {
    auto* separator = new QAction(container);
    separator->setSeparator(true);
    return separator;
  }
  if (auto* submenu = qobject_cast<QMenu*>(main.FindComponent(name))) return submenu->menuAction();
  const auto action = actions.find(name);
  return action == actions.end() ? nullptr : action->second;
}

}  // namespace

void CreateMenus(TfmBaseMain& main, const TMenuPlan& plan) {
  for (const auto& menu : plan.Menus()) {
    if (main.FindComponent(menu.name)) continue;
    auto* made = main.Add<TCmdSubmenuItem>(menu.name, menu.caption);
    Connect(made, &QMenu::aboutToShow, made, [made] {
      UpdateMenuActions(made);
      ReduceMenuSeparators(made);
    });
  }
}

void FillMenus(TfmBaseMain& main, const TMenuPlan& plan) {
  // The actions of the main window and the modules, looked up by name once rather than for each item.
  const TActionsByName actions = main.BroadcastManager().ActionsByName(&main.MainWindow());
  for (const auto& menu : plan.Menus()) {
    auto* container = qobject_cast<QWidget*>(main.FindComponent(menu.name));
    QAction* const firstOwn = container->actions().value(0);
    for (const QString& name : menu.items) {
      if (QAction* item = MakeItem(main, actions, container, name)) container->insertAction(firstOwn, item);
    }
    ReduceMenuSeparators(container);
  }
}

}  // namespace salvent
