#include <functional>
#include <memory>

#include <QStringList>

#include <gmock/gmock.h>

#include "foundation/broadcast/BroadcastBus.h"
#include "platform/Exceptions.h"

namespace salvent {
namespace {

using testing::ElementsAre;

struct Listener : IBroadcastListener {
  Listener(TBroadcastBus& bus, const QString& name, QStringList& log) : name(name), log(log) {
    bus.RegisterListener(*this);
  }
  void HandleBroadcast(TBroadcast& broadcast) override {
    log << name + " " + ReasonName(broadcast.Reason());
    if (action) action();
  }
  QString ListenerInfo() const override { return name; }

  QString name;
  QStringList& log;
  std::function<void()> action;
};

TEST(BroadcastBus, ReportsAndDropsAListenerThatThrows) {
  QStringList log;
  const auto previous = SetExceptionHandler([&](const std::exception& error) { log << error.what(); });
  auto bus = std::make_unique<TBroadcastBus>();
  Listener faulty(*bus, "faulty", log), healthy(*bus, "healthy", log);
  faulty.action = [] { throw Exception("oops"); };
  bus->RegisterListener(healthy);

  bus->Broadcast(irKelmaSessionOpened);
  bus.reset();

  SetExceptionHandler(previous);
  EXPECT_THAT(log, ElementsAre("faulty irKelmaSessionOpened", "faulty(irKelmaSessionOpened): oops",
                               "healthy irKelmaSessionOpened", "healthy irFormDestroy"));
}

TEST(BroadcastBus, SkipsListenersThatLeaveOrJoinDuringADelivery) {
  QStringList log;
  TBroadcastBus bus;
  Listener first(bus, "first", log);
  auto second = std::make_unique<Listener>(bus, "second", log);
  Listener third(bus, "third", log);
  first.action = [&] {
    bus.WithdrawListener(first);
    second.reset();
    second = std::make_unique<Listener>(bus, "late", log);
  };

  bus.Broadcast(TKelmaSessionTimerBroadcast(true));

  EXPECT_THAT(log, ElementsAre("first irKelmaSessionTimer", "third irKelmaSessionTimer"));
}

}  // namespace
}  // namespace salvent
