#include "tests/libvandrel/support/ScriptedServer.h"

#include <arpa/inet.h>
#include <cstring>
#include <stdexcept>
#include <sys/socket.h>
#include <utility>

namespace test {
namespace {

bool Receive(int link, size_t count, std::string& bytes) {
  bytes.resize(bytes.size() + count);
  return count == 0 || recv(link, &*(bytes.end() - count), count, MSG_WAITALL) == static_cast<ssize_t>(count);
}

bool ReceivePacket(int link, std::string& packet) {
  if (!Receive(link, 12, packet)) return false;
  packet[0] &= ~0x03;
  packet[1] = 0;
  uint32_t length = 0;
  std::memcpy(&length, &packet[4], sizeof length);
  return Receive(link, ntohl(length) & 0x7FFFFFFF, packet);
}

}  // namespace

ScriptedServer::ScriptedServer(std::vector<std::string> script, uint16_t port)
    : script_(std::move(script)), listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{AF_INET, htons(port), {htonl(INADDR_LOOPBACK)}};
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  const int on = 1;
  setsockopt(listener_.Handle(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (bind(listener_.Handle(), generic, size) != 0 || listen(listener_.Handle(), 8) != 0) {
    throw std::runtime_error("Cannot listen on the loopback interface");
  }
  getsockname(listener_.Handle(), generic, &size);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread(&ScriptedServer::Serve, this);
}

ScriptedServer::~ScriptedServer() {
  shutdown(listener_.Handle(), SHUT_RDWR);
  thread_.join();
}

std::vector<std::string> ScriptedServer::Requests() const {
  const std::lock_guard lock(lock_);
  return requests_;
}

void ScriptedServer::Serve() {
  while (next_ < script_.size()) {
    const vandrel::TDescriptor link(accept4(listener_.Handle(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!link.IsOpen()) return;
    ServeLink(link.Handle());
  }
}

void ScriptedServer::ServeLink(int link) {
  for (std::string packet; next_ < script_.size(); packet.clear()) {
    if (!ReceivePacket(link, packet)) return;
    {
      const std::lock_guard lock(lock_);
      requests_.push_back(packet);
    }
    const std::string& answer = script_[next_++];
    if (next_ == script_.size()) shutdown(listener_.Handle(), SHUT_RDWR);
    if (answer == kDrop) return;
    send(link, answer.data(), answer.size(), MSG_NOSIGNAL);
  }
  shutdown(link, SHUT_WR);
  for (char ignored[4096]; recv(link, ignored, sizeof ignored, 0) > 0;) {
  }
}

}  // namespace test
