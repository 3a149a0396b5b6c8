#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <pthread.h>
#include <thread>

#include <gtest/gtest.h>

#include "libvandrel/net/ZSocket.h"

namespace test {
namespace {

using namespace vandrel;
using namespace std::chrono_literals;

/// A connected pair on the loopback: the one under test and the peer that plays the gateway.
struct SocketPair {
  SocketPair() {
    const TDescriptor listener(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    EXPECT_EQ(bind(listener.Handle(), reinterpret_cast<const sockaddr*>(&address), size), 0);
    EXPECT_EQ(listen(listener.Handle(), 1), 0);
    EXPECT_EQ(getsockname(listener.Handle(), reinterpret_cast<sockaddr*>(&address), &size), 0);
    TDescriptor client = StartConnect(address);
    EXPECT_TRUE(WaitFor(client, POLLOUT, 5s));
    Peer = TDescriptor(accept4(listener.Handle(), nullptr, nullptr, SOCK_CLOEXEC));
    Socket.emplace(std::move(client), address);
  }

  std::optional<TZSocket> Socket;
  TDescriptor Peer;
};

/// Interrupts a thread with a signal that has a handler, as a program that loads the library may do all the time.
class Interrupter {
public:
  explicit Interrupter(std::function<void()> atLast) {
    struct sigaction action{};
    action.sa_handler = [](int) {};
    sigaction(SIGUSR1, &action, &fFormer);
    fThread = std::thread([this, target = pthread_self(), atLast = std::move(atLast)] {
      const auto giveUp = std::chrono::steady_clock::now() + 3s;
      while (!fDone && std::chrono::steady_clock::now() < giveUp) {
        pthread_kill(target, SIGUSR1);
        std::this_thread::sleep_for(20ms);
      }
      atLast();
    });
  }

  ~Interrupter() {
    fDone = true;
    fThread.join();
    sigaction(SIGUSR1, &fFormer, nullptr);
  }

private:
  struct sigaction fFormer{};
  std::atomic<bool> fDone = false;
  std::thread fThread;
};

TEST(Socket, ARepliesTimeOutHoldsWhileSignalsKeepInterruptingTheWait) {
  SocketPair pair;
  pair.Socket->SetTimeout(200ms);
  // Should the time-out never come, the peer ends the wait by closing.
  const Interrupter signals([&] { shutdown(pair.Peer.Handle(), SHUT_RDWR); });
  char byte = 0;
  try {
    pair.Socket->Read(&byte, 1);
    ADD_FAILURE() << "the read outlasted its time-out";
  } catch (const ESocketError& error) {
    EXPECT_EQ(error.Code, ETIMEDOUT);
  }
}

TEST(Socket, ReadsWhatArrivesAndTimesOutWhenNothingDoes) {
  SocketPair pair;
  pair.Socket->SetTimeout(50ms);
  ASSERT_EQ(send(pair.Peer.Handle(), "abc", 3, 0), 3);
  char bytes[3] = {};
  EXPECT_EQ(pair.Socket->Read(bytes, 3), 3);
  EXPECT_EQ(std::string_view(bytes, 3), "abc");
  EXPECT_THROW(pair.Socket->Read(bytes, 1), ESocketError);
  pair.Peer = {};
  EXPECT_EQ(pair.Socket->Read(bytes, 1), 0);
}

TEST(Socket, TakesNoNumberBeyondThePortsForAPort) {
  EXPECT_EQ(IpPort("8080"), htons(8080));
  EXPECT_EQ(IpPort("65535"), htons(65535));
  for (const char* service : {"70000", "65536", "-1"}) EXPECT_EQ(IpPort(service), 0) << service;
  EXPECT_THROW(TZSocket::Connect(THostEntry("127.0.0.1:70000", ""), 100ms), ESocketError);
}

}  // namespace
}  // namespace test
