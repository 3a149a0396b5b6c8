#include "ui/shell/menus/MenuBuilder.h"

#include <memory>

#include <QMenuBar>

#include "ui/desktop/modules/BroadcastManager.h"
#include "ui/framework/menus/MenuUtils.h"
#include "ui/shell/BaseMainForm.h"
#include "ui/tables/browse/BaseBrowse.h"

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
    // While a menu of the bar is open, its commands act on the row that the active table window had as it opened,
    // however many rows come meanwhile; its submenus open within that choice.
    auto held = std::make_shared<QPointer<TfrBaseBrowse>>();
    Connect(made, &QMenu::aboutToShow, made, [&main, made, held] {
      if (main.MainMenu->actions().contains(made->menuAction())) {
        *held = dynamic_cast<TfrBaseBrowse*>(main.GetActiveBrowser());
        if (*held) (*held)->HoldChoice();
      }
      UpdateMenuActions(made);
      ReduceMenuSeparators(made);
    });
    Connect(made, &QMenu::aboutToHide, made, [held] {
      if (const QPointer<TfrBaseBrowse> window = std::exchange(*held, nullptr)) window->ReleaseChoiceWhenBack();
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
