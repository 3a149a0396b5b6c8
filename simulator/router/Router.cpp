#include "simulator/router/Router.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace simulator::routing {
namespace {

int Checked(int result) {
  if (result < 0) throw std::system_error(errno, std::generic_category(), "stand-in router");
  return result;
}

int NewSocket(int type) {
  return socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

void Enable(int socket, int level, int option) {
  const int on = 1;
  Checked(setsockopt(socket, level, option, &on, sizeof on));
}

/// Returns the port that was taken.
std::uint16_t Bind(int socket, const std::string& address, std::uint16_t port) {
  sockaddr_in local{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {inet_addr(address.c_str())}};
  socklen_t size = sizeof local;
  Checked(bind(socket, reinterpret_cast<sockaddr*>(&local), size));
  Checked(getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size));
  return ntohs(local.sin_port);
}

/// The pieces in which `answer` goes out.
std::vector<std::string> Spoiled(Packet answer, Fault fault) {
  constexpr std::size_t kFirstBodyByte = 28;
  if (fault == Fault::Stall) return {};
  if (fault == Fault::Corrupt) answer.mark = Packet::kCompacted;
  std::string bytes = Encode(answer);
  if (fault == Fault::Corrupt) bytes[kFirstBodyByte] ^= 0x55;
  if (fault != Fault::Split) return {std::move(bytes)};
  const std::size_t third = bytes.size() / 3;
  return {bytes.substr(0, third), bytes.substr(third, third), bytes.substr(2 * third)};
}

}  // namespace

Router::Descriptor::Descriptor(int value) : value_(Checked(value)) {
  const linger reset{.l_onoff = 1, .l_linger = 0};
  setsockopt(value_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
}

Router::Descriptor::~Descriptor() {
  close(value_);
}

Router::Router(RouterOptions options)
    : options_(std::move(options)),
      port_(NewSocket(SOCK_STREAM)),
      discovery_(NewSocket(SOCK_DGRAM)),
      broadcasts_(NewSocket(SOCK_DGRAM)) {
  // A bound socket that never listens holds the port while the router is away, so that no other program is given it
  // and the router can come back on it. The system lets the listener bind beside it, as only one of the two listens.
  Enable(port_, SOL_SOCKET, SO_REUSEADDR);
  options_.tcpPort = Bind(port_, options_.address, options_.tcpPort);
  Listen();
  options_.udpPort = Bind(discovery_, options_.address, options_.udpPort);
  Enable(broadcasts_, SOL_SOCKET, SO_REUSEADDR);
  Bind(broadcasts_, "127.255.255.255", options_.udpPort);
}

bool Router::Step(std::chrono::milliseconds wait) {
  std::vector<pollfd> sockets;
  sockets.reserve(clients_.size() + 3);
  for (const Client& client : clients_) {
    sockets.push_back({client.socket, static_cast<short>(client.output.empty() ? POLLIN : POLLIN | POLLOUT)});
  }
  // poll ignores a negative descriptor.
  sockets.insert(sockets.end(), {{listener_ ? *listener_ : -1, POLLIN}, {discovery_, POLLIN}, {broadcasts_, POLLIN}});
  if (options_.floodsDiscovery) AnswerQuestion();
  if (poll(sockets.data(), sockets.size(), static_cast<int>(wait.count())) <= 0) return false;

  auto polled = sockets.begin();
  for (auto client = clients_.begin(); client != clients_.end(); ++polled) {
    const bool keep = polled->revents == 0 || (Read(*client) && Write(*client));
    client = keep ? std::next(client) : clients_.erase(client);
  }
  if (polled->revents != 0) Accept();
  while (++polled != sockets.end()) {
    if (polled->revents != 0) HearQuestion(polled->fd);
  }
  return true;
}

std::jthread Router::Run() {
  return std::jthread([this](std::stop_token stop) {
    while (!stop.stop_requested()) Step(std::chrono::milliseconds(20));
  });
}

std::string Router::Service() const {
  return std::to_string(options_.tcpPort) + "/" + std::to_string(options_.udpPort);
}

void Router::Leave() {
  clients_.clear();
  listener_.reset();
}

void Router::Return() {
  if (!listener_) Listen();
}

void Router::Listen() {
  listener_.emplace(NewSocket(SOCK_STREAM));
  Enable(*listener_, SOL_SOCKET, SO_REUSEADDR);
  options_.tcpPort = Bind(*listener_, options_.address, options_.tcpPort);
  Checked(listen(*listener_, SOMAXCONN));
}

void Router::Script(const std::vector<Misbehaviour>& steps) {
  const std::lock_guard lock(mutex_);
  script_.insert(script_.end(), steps.begin(), steps.end());
}

void Router::SetPolicy(const Policy& policy) {
  const std::lock_guard lock(mutex_);
  options_.policy = policy;
}

std::vector<std::string> Router::Packets() const {
  const std::lock_guard lock(mutex_);
  return packets_;
}

std::vector<std::string> Router::Questions() const {
  const std::lock_guard lock(mutex_);
  return questions_;
}

void Router::Accept() {
  const int accepted = accept4(*listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (accepted >= 0) Enable(clients_.emplace_back(accepted).socket, IPPROTO_TCP, TCP_NODELAY);
}

void Router::HearQuestion(int socket) {
  char text[1024];
  sockaddr_in from{};
  socklen_t fromSize = sizeof from;
  const ssize_t size = recvfrom(socket, text, sizeof text, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
  if (size < 0) return;
  const std::string question(text, size);
  const std::lock_guard lock(mutex_);
  if (options_.keepsHistory) questions_.push_back(question);
  if (!question.starts_with(options_.name + ",")) return;
  asker_ = from;
  AnswerQuestion();
}

void Router::AnswerQuestion() const {
  if (!asker_) return;
  const std::string weight = std::to_string(options_.weight);
  sendto(discovery_, weight.c_str(), weight.size() + 1, 0, reinterpret_cast<const sockaddr*>(&*asker_), sizeof *asker_);
}

bool Router::Read(Client& client) {
  char bytes[16384];
  const ssize_t count = recv(client.socket, bytes, sizeof bytes, 0);
  if (count <= 0) return count < 0 && errno == EAGAIN;
  client.input.append(bytes, count);
  try {
    while (const auto size = WholePacketSize(client.input)) {
      if (!Handle(client, client.input.substr(0, *size))) return false;
      client.input.erase(0, *size);
    }
  } catch (const std::runtime_error&) {
    return false;  // A malformed packet.
  }
  return true;
}

bool Router::Handle(Client& client, const std::string& packet) {
  const std::lock_guard lock(mutex_);
  if (options_.keepsHistory) packets_.push_back(packet);
  Misbehaviour step = Fault::None;
  if (!script_.empty()) {
    step = std::move(script_.front());
    script_.pop_front();
  }

  Packet answer = client.session.Answer(Decode(packet), options_.policy);
  if (const auto* bytes = std::get_if<std::string>(&step)) {
    client.output.push_back(*bytes);
    return true;
  }
  const Fault fault = std::get<Fault>(step);
  if (fault == Fault::Drop) return false;
  for (std::string& piece : Spoiled(std::move(answer), fault)) client.output.push_back(std::move(piece));
  return true;
}

bool Router::Write(Client& client) {
  if (client.output.empty()) return true;
  std::string& piece = client.output.front();
  const ssize_t sent = send(client.socket, piece.data(), piece.size(), MSG_NOSIGNAL);
  if (sent < 0) return errno == EAGAIN;
  if (piece.erase(0, sent).empty()) client.output.pop_front();
  return true;
}

}  // namespace simulator::routing
