#include "foundation/messages/PostMessage.h"

#include <list>
#include <mutex>
#include <utility>

#include <QCoreApplication>
#include <QPointer>

#include "platform/Exceptions.h"

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SALVENT_THREAD_SANITIZER
extern "C" void AnnotateIgnoreWritesBegin(const char* file, int line);
extern "C" void AnnotateIgnoreWritesEnd(const char* file, int line);
#endif
#endif

namespace salvent {
namespace {

/// The event that has the main thread deliver the queue. Qt writes it and passes it to the main thread under locks that
/// the thread sanitizer can't see, since Qt isn't built for it; told of the allocation on the posting thread, the
/// sanitizer would find it unordered with every reading of the event on the main thread.
QEvent* NewWakeUpEvent() {
#ifdef SALVENT_THREAD_SANITIZER
  AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
#endif
  auto* event = new QEvent(QEvent::User);
#ifdef SALVENT_THREAD_SANITIZER
  AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
#endif
  return event;
}

/// Has the main thread's event loop deliver the queue.
class TDispatcher final : public QObject {
public:
  TDispatcher() { moveToThread(QCoreApplication::instance()->thread()); }

private:
  void customEvent(QEvent*) override { ProcessPostedMessages(); }
};

/// The process-wide queue. Deliveries are run and destroyed outside its lock, since either may post.
class TMessageQueue {
public:
  /// Never destroyed, because listeners that are static objects withdraw from it during exit.
  static TMessageQueue& Instance() {
    static auto* queue = new TMessageQueue;
    return *queue;
  }

  void Add(const IPostMessageListener* listener, std::function<void()> deliver) {
    {
      const std::scoped_lock lock(fMutex);
      fQueue.push_back({listener, std::move(deliver)});
    }
    // One event for each message, so that the event loop of a handler's modal dialog goes on delivering.
    if (QCoreApplication::instance()) {
      static auto* dispatcher = new TDispatcher;
      QCoreApplication::postEvent(dispatcher, NewWakeUpEvent());
    }
  }

  /// Empty when nothing is queued.
  std::function<void()> Take() {
    const std::scoped_lock lock(fMutex);
    if (fQueue.empty()) return nullptr;
    std::function<void()> deliver = std::move(fQueue.front().Deliver);
    fQueue.pop_front();
    return deliver;
  }

  void Withdraw(const IPostMessageListener* listener) {
    std::list<TMessageRec> withdrawn;
    const std::scoped_lock lock(fMutex);
    for (auto next = fQueue.begin(); next != fQueue.end();) {
      const auto record = next++;
      if (record->Listener == listener) withdrawn.splice(withdrawn.end(), fQueue, record);
    }
  }

private:
  struct TMessageRec {
    const IPostMessageListener* Listener;
    std::function<void()> Deliver;
  };

  std::mutex fMutex;
  std::list<TMessageRec> fQueue;
};

}  // namespace

IPostMessageListener::~IPostMessageListener() {
  TMessageQueue::Instance().Withdraw(this);
}

void PostMessage(IPostMessageListener& listener, std::uint32_t msg, std::uint64_t wParam, std::int64_t lParam,
                 std::any payload) {
  TMessage message{msg, wParam, lParam, std::move(payload)};
  TMessageQueue::Instance().Add(
      &listener, [&listener, message = std::move(message)]() mutable { listener.HandleMessage(message); });
}

void PostMessage(const QObject* receiver, std::function<void()> handler) {
  TMessageQueue::Instance().Add(nullptr, [alive = QPointer<const QObject>(receiver), handler = std::move(handler)] {
    if (alive) handler();
  });
}

void ProcessPostedMessages() {
  while (const std::function<void()> deliver = TMessageQueue::Instance().Take()) Guarded(deliver);
}

TListenTimer::TListenTimer(IPostMessageListener& listener, std::uint64_t code) {
  callOnTimeout([&listener, code] {
    TMessage message{WM_TIMER, code};
    Guarded([&] { listener.HandleMessage(message); });
  });
}

void TListenTimer::SetEnabled(bool enabled) {
  if (enabled != isActive()) enabled ? start() : stop();
}

std::unique_ptr<TListenTimer> SetTimer(IPostMessageListener& listener, std::uint64_t id, int intervalMs, bool enabled) {
  auto timer = std::make_unique<TListenTimer>(listener, id);
  timer->setInterval(intervalMs);
  timer->SetEnabled(enabled);
  return timer;
}

}  // namespace salvent
