#include "router/net/Receive.h"

#include <cerrno>

namespace router {

using enum Arrival::Kind;

Arrival ReceiveAvailable(const Socket& socket, Reply& reply) {
  const std::span<char> room = reply.Room();
  if (room.empty()) return {Closed, EMSGSIZE};
  const ssize_t count = recv(socket.Descriptor(), room.data(), room.size(), 0);
  if (count == 0) return {Closed, ECONNRESET};
  if (count < 0) return errno == EAGAIN || errno == EINTR ? Arrival{Nothing} : Arrival{Failed, errno};

  const Reply::Progress progress = reply.Received(count);
  if (progress == Reply::Progress::Complete) return {Complete};
  return {progress == Reply::Progress::WrongKind ? WrongKind : Part};
}

Arrival ReceiveUntil(Host& host, const Socket& socket, Reply& reply, Instant deadline) {
  const int error = socket.Await(host, POLLIN, deadline);
  if (error == ETIMEDOUT) return {Nothing};
  return error != 0 ? Arrival{Failed, error} : ReceiveAvailable(socket, reply);
}

}  // namespace router
