#include "ui/toolkit/actions/ActionCycle.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QMenu>
#include <QScopedValueRollback>
#include <QSet>
#include <QTimer>

#include "ui/toolkit/actions/Action.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/forms/Form.h"
#include "ui/toolkit/forms/KeyStroke.h"

namespace salvent {
namespace {

/// Keeps a stream of market data from spending its time on buttons.
constexpr qint64 MinCycleIntervalMs = 30;

/// The actions that show in a window, as found when one of its widgets last gained or lost an action, moved or went.
struct TShownActions {
  QPointer<const QWidget> window;
  bool outdated = true;
  std::vector<QPointer<TAction>> actions;
};

struct TCycleState {
  QPointer<QTimer> timer;
  QElapsedTimer sinceLastRun;
  bool running = false;
  QString lastError;
  /// Counts the changes to where actions show.
  std::uint64_t placement = 0;
  std::vector<TShownActions> shown;
  QPointer<QObject> placementWatcher;
};

TCycleState& State() {
  static TCycleState state;
  return state;
}

// The lists are held as constants: iterating a shared list that isn't one copies it first.
bool IsShownIn(const TAction& action, const QWidget* window) {
  const QList<QObject*> clients = action.associatedObjects();
  return std::ranges::any_of(clients, [window](const QObject* client) {
    return client->isWidgetType() && static_cast<const QWidget*>(client)->window() == window;
  });
}

/// Whether a shortcut of the action would take a key pressed in the active window: the main window's commands take the
/// keys of all its windows.
bool ReachesActiveWindow(const TAction& action) {
  const QWidget* active = QApplication::activeWindow();
  if (!active) return false;
  if (action.shortcutContext() == Qt::ApplicationShortcut || active == MainForm()) return true;
  const QList<QObject*> clients = action.associatedObjects();
  return std::ranges::any_of(clients, [active](const QObject* client) {
    return client->isWidgetType() && static_cast<const QWidget*>(client)->window() == active;
  });
}

bool MayUpdate(const TForm* form) {
  const QWidget* modal = QApplication::activeModalWidget();
  return form && form->isVisible() && !form->IsDestroying() && (!modal || modal == form);
}

}  // namespace

void RequestActionUpdate() {
  auto& state = State();
  if (state.running || !qApp || QCoreApplication::closingDown()) return;
  if (!state.timer) {
    state.timer = new QTimer(qApp);
    state.timer->setSingleShot(true);
    state.timer->callOnTimeout(RunActionCycle);
    state.sinceLastRun.start();
  }
  if (state.timer->isActive()) return;
  state.timer->start(static_cast<int>(std::max<qint64>(0, MinCycleIntervalMs - state.sinceLastRun.elapsed())));
}

void RunActionCycle() {
  auto& state = State();
  if (state.running) return;
  const QScopedValueRollback running(state.running, true);
  if (state.timer) state.timer->stop();

  bool failed = false;
  for (const auto& form : Forms()) {
    try {
      if (MayUpdate(form)) form->UpdateActions();
    } catch (const std::exception& error) {
      // Closing the error's message starts the next cycle, which would show it again for ever.
      failed = true;
      const QString message = ExceptionMessage(error);
      if (std::exchange(state.lastError, message) != message) HandleException(error);
    }
  }
  if (!failed) state.lastError.clear();
  state.sinceLastRun.start();
}

namespace {

/// Whatever changes where an action shows goes through one of these events.
class TPlacementWatcher : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ActionAdded:
      case QEvent::ActionRemoved:
      case QEvent::ChildRemoved:
        if (receiver->isWidgetType()) Outdate(static_cast<const QWidget*>(receiver)->window());
        break;
      // A widget that moves leaves one window for another, or becomes a window itself.
      case QEvent::ParentAboutToChange:
      case QEvent::ParentChange:
        if (receiver->isWidgetType()) Outdate(nullptr);
        break;
      default: break;
    }
    return false;
  }

private:
  /// All windows when `window` is null.
  static void Outdate(const QWidget* window) {
    auto& state = State();
    for (TShownActions& shown : state.shown) {
      if (shown.outdated || (window && shown.window != window)) continue;
      shown.outdated = true;
      ++state.placement;
    }
  }
};

/// Scanning every action of the program for the few widgets that show it is the bulk of a cycle, and where actions
/// show seldom changes.
std::vector<QPointer<TAction>> ActionsShownIn(const QWidget* window) {
  auto& state = State();
  if (!state.placementWatcher) {
    state.placementWatcher = new TPlacementWatcher(qApp);
    qApp->installEventFilter(state.placementWatcher);
    state.shown.clear();
  }
  std::erase_if(state.shown, [](const TShownActions& shown) { return !shown.window; });
  auto found =
      std::ranges::find_if(state.shown, [window](const TShownActions& shown) { return shown.window == window; });
  if (found == state.shown.end()) found = state.shown.insert(found, {.window = window});
  if (found->outdated) {
    found->outdated = false;
    found->actions.clear();
    const QList<QPointer<TAction>> actions = TAction::All();
    for (const auto& action : actions) {
      if (action && IsShownIn(*action, window)) found->actions.push_back(action);
    }
  }
  return found->actions;
}

}  // namespace

void UpdateActionsOf(const QWidget* window) {
  const std::vector<QPointer<TAction>> shown = ActionsShownIn(window);
  const std::uint64_t placement = State().placement;
  std::size_t done = 0;
  while (done < shown.size() && State().placement == placement) {
    if (const QPointer<TAction>& action = shown[done++]) action->Update();
  }
  if (State().placement == placement) return;

  // An update has moved actions: the rest are looked for among all of them, as they show now.
  QSet<const TAction*> updated;
  for (std::size_t index = 0; index < done; ++index) updated.insert(shown[index].data());
  const QList<QPointer<TAction>> actions = TAction::All();
  for (const auto& action : actions) {
    if (action && !updated.contains(action.data()) && IsShownIn(*action, window)) action->Update();
  }
}

void UpdateMenuActions(const QMenu* menu) {
  for (QAction* item : menu->actions()) {
    if (auto* action = qobject_cast<TAction*>(item)) action->Update();
    if (auto* submenu = dynamic_cast<ISubmenu*>(item->menu()); submenu && item->isEnabled()) submenu->DoPopup();
  }
}

void UpdateActionsWithShortcut(QKeyCombination key) {
  if (State().running || QApplication::activeModalWidget()) return;
  const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
  const QKeySequence pressed(QKeyCombination(modifiers, key.key()));
  // While the keyboard types Cyrillic the desktop finds the command by the Latin key in the letter's place.
  const QKeySequence latin(QKeyCombination(modifiers, Qt::Key(LatinKeyOf(key.key()))));
  const QList<QPointer<TAction>> actions = TAction::All();
  std::vector<QPointer<TAction>> matching;
  for (const auto& action : actions) {
    if (!action) continue;
    const QList<QKeySequence> keys = action->shortcuts();
    if (!keys.contains(pressed) && !keys.contains(latin)) continue;
    Guarded([&] { action->Update(); });
    if (action && ReachesActiveWindow(*action)) matching.push_back(action);
  }
  // The key does nothing else then: it meets no enabled shortcut.
  if (std::ranges::any_of(matching, [](const auto& action) { return action && action->isEnabled(); })) return;
  for (const auto& action : matching) {
    bool told = false;
    Guarded([&] { told = action && action->TellRefusal(); });
    if (told) return;
  }
}

void MenuItemChosen(QAction* item) {
  auto* action = qobject_cast<TAction*>(item);
  if (!action || action->isEnabled() || !action->isVisible()) return;
  Guarded([&] { action->TellRefusal(); });
}

}  // namespace salvent
