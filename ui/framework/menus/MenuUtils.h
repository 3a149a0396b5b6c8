#pragma once

#include <cstddef>
#include <initializer_list>

class QAction;
class QMenu;
class QWidget;

// An item is a QAction: a TAction for one that runs a command, a menu's own action for a submenu.
// A container is a menu, a menu bar or a toolbar.

namespace salvent {

/// An action, a submenu, or a separator given as nullptr.
struct TMenuEntry {
  TMenuEntry(std::nullptr_t) {}
  TMenuEntry(QAction* item) : action(item) {}
  TMenuEntry(QMenu* submenu);

  QAction* action = nullptr;
};

/// Appends the entries: `AddItems(File, {Open, Save, nullptr, Recent})`.
void AddItems(QWidget* container, std::initializer_list<TMenuEntry> entries);

int CountVisibleItems(const QWidget* container);

/// Whether the item is visible, and runs a command or leads to an item that is active.
bool IsItemActive(const QAction* item);
/// 0 for null.
int CountActiveItems(const QWidget* container);
/// The item at that position among the active ones, or null.
QAction* ActiveItemByIndex(const QWidget* container, int index);

/// Updates the actions in the submenu at any depth, and shows each submenu only if it has something to offer.
/// Returns whether this one has.
bool UpdateSubMenu(QMenu* menu);

/// Shows one separator in each gap between visible items that has any, and hides the others.
void ReduceMenuSeparators(const QWidget* container, bool recursive = false);

}  // namespace salvent
