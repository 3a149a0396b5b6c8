#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "simulator/router/Session.h"

namespace simulator::routing {

struct RouterOptions {
  std::string address = "127.0.0.1";  ///< Within 127.0.0.0/8. Discovery is also heard on 127.255.255.255.
  std::uint16_t tcpPort = 0;          ///< 0 takes any free port.
  std::uint16_t udpPort = 0;
  std::string name = "ROUTER";  ///< Discovery of another name gets no answer.
  int weight = 10;
  bool floodsDiscovery = false;  ///< Never stops answering the last question.
  bool keepsHistory = true;
  Policy policy;
};

enum class Fault {
  None,
  Drop,     ///< Resets the connection.
  Stall,    ///< Says nothing.
  Split,    ///< Sends the answer in three pieces, one per step.
  Corrupt,  ///< Sends a compacted answer that doesn't inflate.
};

/// What to do instead of answering a packet properly: a fault, or the exact bytes to send.
using Misbehaviour = std::variant<Fault, std::string>;

/// A stand-in for one of the exchange's message routers. It works only inside `Step`, so a test can run it on its own
/// thread, or in turn with the client and without any real waiting. It is otherwise safe to use from any thread.
class Router {
public:
  explicit Router(RouterOptions options = {});

  /// Serves whatever is ready, after waiting up to `wait` for something to be. Returns whether anything happened.
  bool Step(std::chrono::milliseconds wait = {});
  /// Keeps stepping on a thread of its own, until that is destroyed.
  [[nodiscard]] std::jthread Run();

  /// The options, with the ports that were taken.
  const RouterOptions& Options() const { return options_; }
  /// The ports as the `service` of a connection string.
  std::string Service() const;

  /// Hangs up on every client and stops listening, as a router that goes away; discovery is still answered. Call it
  /// and Return where Step is called.
  void Leave();
  /// Listens on the same port again, which no one else can have taken meanwhile.
  void Return();

  /// Queues the treatment of the next packets, logons included, in the order of their arrival.
  void Script(const std::vector<Misbehaviour>& steps);
  void SetPolicy(const Policy& policy);

  /// The bytes of every packet received, logons included.
  std::vector<std::string> Packets() const;
  /// Every discovery datagram received.
  std::vector<std::string> Questions() const;

private:
  /// Owns a non-blocking socket, which resets its connection when it closes.
  class Descriptor {
  public:
    explicit Descriptor(int value);
    Descriptor(const Descriptor&) = delete;
    ~Descriptor();
    operator int() const { return value_; }

  private:
    int value_;
  };

  struct Client {
    explicit Client(int accepted) : socket(accepted) {}

    Descriptor socket;
    Session session;
    std::string input;
    std::deque<std::string> output;
  };

  void Listen();
  void Accept();
  void HearQuestion(int socket);
  void AnswerQuestion() const;
  // These return false when the client is to be dropped.
  bool Read(Client& client);
  bool Handle(Client& client, const std::string& packet);
  static bool Write(Client& client);

  RouterOptions options_;
  Descriptor port_;                     ///< Keeps the TCP port taken, away or not.
  std::optional<Descriptor> listener_;  ///< None while the router is away.
  Descriptor discovery_;
  Descriptor broadcasts_;
  std::list<Client> clients_;
  std::optional<sockaddr_in> asker_;

  mutable std::mutex mutex_;  ///< Guards the policy and what follows.
  std::deque<Misbehaviour> script_;
  std::vector<std::string> packets_;
  std::vector<std::string> questions_;
};

}  // namespace simulator::routing
