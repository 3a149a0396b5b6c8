#include <algorithm>
#include <array>
#include <thread>

#include <QCoreApplication>

#include <gmock/gmock.h>

#include "foundation/messages/PostMessage.h"
#include "platform/Exceptions.h"

namespace salvent {
namespace {

using testing::ElementsAre;

struct TListener : IPostMessageListener {
  void HandleMessage(TMessage& message) override {
    Received.push_back(message.Msg);
    if (OnMessage) OnMessage(message);
  }

  std::vector<std::uint32_t> Received;
  std::function<void(TMessage&)> OnMessage;
};

void RunUntilReceived(const TListener& listener, std::size_t count) {
  while (listener.Received.size() < count) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST(PostMessage, DeliversEachThreadsMessagesInOrderOnTheMainThread) {
  constexpr int PerThread = 500;
  std::array<std::int64_t, 4> next{};
  TListener listener;
  listener.OnMessage = [&, main = std::this_thread::get_id()](TMessage& message) {
    EXPECT_EQ(std::this_thread::get_id(), main);
    EXPECT_EQ(message.LParam, next.at(message.Msg)++);
  };

  std::vector<std::jthread> posters;
  for (std::uint32_t thread = 0; thread < next.size(); ++thread) {
    posters.emplace_back([&, thread] {
      for (int i = 0; i < PerThread; ++i) PostMessage(listener, thread, 0, i);
    });
  }
  RunUntilReceived(listener, next.size() * PerThread);
}

TEST(PostMessage, GoesOnAfterAHandlerThatPostsAndThrows) {
  QString reported;
  const auto replaced = SetExceptionHandler([&](const std::exception& error) { reported = ExceptionMessage(error); });
  TListener listener;
  listener.OnMessage = [&](TMessage& message) {
    if (message.Msg != 1) return;
    PostMessage(listener, 3);
    throw Exception("failed");
  };

  PostMessage(listener, 1);
  PostMessage(listener, 2);
  EXPECT_TRUE(listener.Received.empty());
  ProcessPostedMessages();

  EXPECT_THAT(listener.Received, ElementsAre(1, 2, 3));
  EXPECT_EQ(reported, "failed");
  SetExceptionHandler(replaced);
}

TEST(PostMessage, DropsWhatIsQueuedForADestroyedAddressee) {
  const auto payload = std::make_shared<int>();
  {
    TListener listener;
    const QObject receiver;
    PostMessage(listener, 1, 0, 0, payload);
    PostMessage(&receiver, [] { ADD_FAILURE(); });
  }
  EXPECT_EQ(payload.use_count(), 1);
  ProcessPostedMessages();
}

TEST(ListenTimer, SendsItsCodeAndMayBeDestroyedByItsHandler) {
  TListener listener;
  auto timer = SetTimer(listener, 7, 0, true);
  listener.OnMessage = [&](TMessage& message) {
    EXPECT_EQ(message.WParam, 7U);
    timer.reset();
  };
  RunUntilReceived(listener, 1);
  EXPECT_THAT(listener.Received, ElementsAre(WM_TIMER));
}

}  // namespace
}  // namespace salvent
