#pragma once

#include <cstddef>
#include <string>
#include <thread>

namespace bench {

/// The least that a round trip can cost: a bare TCP connection over loopback to a thread that answers each request of
/// a fixed size with a reply of a fixed size.
class LoopbackPeer {
public:
  LoopbackPeer(std::size_t requestSize, std::size_t replySize);
  ~LoopbackPeer();

  /// Sends one request and reads its whole reply.
  void RoundTrip();

private:
  std::string request_;
  std::string reply_;
  int client_ = -1;
  std::thread server_;
};

}  // namespace bench
