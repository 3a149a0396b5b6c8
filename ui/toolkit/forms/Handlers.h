#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include <QObject>

#include "platform/Exceptions.h"
#include "ui/toolkit/actions/ActionCycle.h"

class QWidget;

namespace salvent {

namespace detail {
/// Qt passes as many of a signal's arguments as the call operator accepts.
template <class Handler>
struct TGuardedHandler {
  template <class... Args>
    requires std::invocable<Handler&, Args...>
  void operator()(Args&&... arguments) {
    RequestActionUpdate();
    Guarded([&] { std::invoke(handler, std::forward<Args>(arguments)...); });
  }

  Handler handler;
};
}  // namespace detail

/// Connects a handler for as long as `receiver` lives. What the handler throws goes to the application's error handler.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection Connect(const Sender* sender, Signal signal, const QObject* receiver, Handler handler) {
  return QObject::connect(sender, signal, receiver, detail::TGuardedHandler<Handler>{std::move(handler)});
}

/// Connects a handler to the signal by which a stock control says that its value changed, by the user or by code.
void ConnectChange(QWidget* control, const QObject* receiver, std::function<void()> handler);

/// Runs a guarded handler once control has returned to the event loop, unless `receiver` is gone by then.
void CallLater(QObject* receiver, std::function<void()> handler);

/// Runs a guarded handler once control has returned to the event loop that runs now, unless `receiver` is gone by
/// then: not in a modal dialog or a wait that the caller goes on to open, as CallLater would.
void CallWhenBack(QObject* receiver, std::function<void()> handler);

}  // namespace salvent
