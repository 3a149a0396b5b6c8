#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>

#include <QTimer>

// The one road by which work crosses to the main thread. Any thread may post; everything is delivered later, never
// inline, in the order of posting. An exception in a handler goes to the application's error handler.
namespace salvent {

/// The message of a TListenTimer.
inline constexpr std::uint32_t WM_TIMER = 275;

struct TMessage {
  std::uint32_t Msg = 0;
  std::uint64_t WParam = 0;
  std::int64_t LParam = 0;
  /// What travels with the message, such as a shared job. It is released also when the message is dropped.
  std::any Payload = {};
};

/// An addressee of posted messages. Destroying it, on the main thread, withdraws those still queued for it.
class IPostMessageListener {
public:
  virtual ~IPostMessageListener();
  virtual void HandleMessage(TMessage& message) = 0;
};

void PostMessage(IPostMessageListener& listener, std::uint32_t msg, std::uint64_t wParam = 0, std::int64_t lParam = 0,
                 std::any payload = {});
/// Posts to an object or a window: `handler` runs in its turn, unless the receiver is gone by then.
void PostMessage(const QObject* receiver, std::function<void()> handler);

/// Delivers everything queued, including what the handlers post. The event loop calls it; main thread only.
void ProcessPostedMessages();

/// A timer that hands its listener WM_TIMER, with its code as WParam, directly and not through the queue.
class TListenTimer : public QTimer {
public:
  TListenTimer(IPostMessageListener& listener, std::uint64_t code);

  /// Enabling a running timer doesn't restart it.
  void SetEnabled(bool enabled);
};

std::unique_ptr<TListenTimer> SetTimer(IPostMessageListener& listener, std::uint64_t id, int intervalMs, bool enabled);

}  // namespace salvent
