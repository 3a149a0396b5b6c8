#include "bench/support/LoopbackPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/tcp.h>
#include <stdexcept>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace bench {
namespace {

int Checked(int result) {
  if (result < 0) throw std::system_error(errno, std::generic_category(), "loopback peer");
  return result;
}

int WithoutDelay(int socket) {
  const int on = 1;
  Checked(setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on));
  return socket;
}

bool Send(int socket, const std::string& bytes) {
  return send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) == std::ssize(bytes);
}

bool Receive(int socket, std::string& bytes) {
  return recv(socket, bytes.data(), bytes.size(), MSG_WAITALL) == std::ssize(bytes);
}

void Serve(int socket, std::string request, const std::string& reply) {
  while (Receive(socket, request) && Send(socket, reply)) {
  }
  close(socket);
}

}  // namespace

LoopbackPeer::LoopbackPeer(std::size_t requestSize, std::size_t replySize)
    : request_(requestSize, 'q'), reply_(replySize, 'r') {
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  auto* const generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  const int listener = Checked(socket(AF_INET, SOCK_STREAM, 0));
  Checked(bind(listener, generic, size));
  Checked(listen(listener, 1));
  Checked(getsockname(listener, generic, &size));

  client_ = WithoutDelay(Checked(socket(AF_INET, SOCK_STREAM, 0)));
  Checked(connect(client_, generic, size));
  server_ = std::thread(Serve, WithoutDelay(Checked(accept(listener, nullptr, nullptr))), request_, reply_);
  close(listener);
}

LoopbackPeer::~LoopbackPeer() {
  close(client_);
  server_.join();
}

void LoopbackPeer::RoundTrip() {
  if (!Send(client_, request_) || !Receive(client_, reply_)) throw std::runtime_error("the loopback peer is gone");
}

}  // namespace bench
