#include "ui/shell/menus/MenuBuilder.h"

#include "ui/framework/menus/MenuUtils.h"
#include "ui/shell/BaseMainForm.h"

namespace salvent {
namespace {

QAction* MakeItem(TfmBaseMain& main, QWidget* container, const QString& name) {
  if (name == "-") {
    auto* separator = new QAction(container);
    separator->setSeparator(true);
    return separator;
  }
  if (auto* submenu = qobject_cast<QMenu*>(main.FindComponent(name))) return submenu->menuAction();
  return main.FindAction(name);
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
  for (const auto& menu : plan.Menus()) {
    auto* container = qobject_cast<QWidget*>(main.FindComponent(menu.name));
    QAction* const firstOwn = container->actions().value(0);
    for (const QString& name : menu.items) {
      if (QAction* item = MakeItem(main, container, name)) container->insertAction(firstOwn, item);
    }
    ReduceMenuSeparators(container);
  }
}

}  // namespace salvent
