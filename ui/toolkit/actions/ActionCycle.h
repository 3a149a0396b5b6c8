#pragma once

#include <QKeyCombination>

class QAction;
class QMenu;
class QWidget;

// The action cycle calls UpdateActions() of the forms that show. It runs shortly after input, posted messages and
// handlers, once for any number of them, and not at all while nothing happens.

namespace salvent {

/// Asks for a cycle soon. Needed only after a change that no input, posted message or handler caused.
void RequestActionUpdate();

/// Runs a cycle now, unless one is running. Forms under a modal window are left out.
void RunActionCycle();

/// Updates the actions that a window or its frames own, and those that its buttons and toolbars show.
void UpdateActionsOf(const QWidget* window);

/// Updates the menu's own items. Every menu does so before it shows.
void UpdateMenuActions(const QMenu* menu);

/// Runs before a key is matched against the shortcuts, so that it meets no outdated action. When none of the actions
/// with that shortcut may run, the first that knows why tells the user.
void UpdateActionsWithShortcut(QKeyCombination key);

/// The user chose the menu's item with Enter or a click: one that can't run tells him why, as it is now.
void MenuItemChosen(QAction* item);

}  // namespace salvent
