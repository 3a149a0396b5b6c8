#include "ui/toolkit/actions/ActionCycle.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>

#include "ui/toolkit/actions/Action.h"
#include "ui/toolkit/forms/Application.h"
#include "ui/toolkit/forms/Form.h"

namespace salvent {
namespace {

/// Keeps a stream of market data from spending its time on buttons.
constexpr qint64 MinCycleIntervalMs = 30;

struct TCycleState {
  QPointer<QTimer> timer;
  QElapsedTimer sinceLastRun;
  bool running = false;
  QString lastError;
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

void UpdateActionsOf(const QWidget* window) {
  const QList<QPointer<TAction>> actions = TAction::All();
  for (const auto& action : actions) {
    if (action && IsShownIn(*action, window)) action->Update();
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
  const QKeySequence pressed(QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key()));
  const QList<QPointer<TAction>> actions = TAction::All();
  for (const auto& action : actions) {
    if (action && action->shortcuts().contains(pressed)) Guarded([&] { action->Update(); });
  }
}

}  // namespace salvent
