#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "simulator/gateway/server/Dialogue.h"
#include "simulator/gateway/wire/Socket.h"

namespace simulator {

/// One client's TCP connection and the thread that serves it. Injected faults take effect here.
class Link {
public:
  Link(GatewayState& state, std::unique_ptr<Socket> socket);
  ~Link();

  void Drop() { socket_->Shutdown(); }
  bool Finished() const { return finished_; }

private:
  void Run();
  /// Returns whether the link goes on.
  bool Serve(const ReceivedRequest& request);
  /// Returns whether the whole packet went out.
  bool Send(std::string& packet, const Fault& fault);

  GatewayState& state_;
  const std::unique_ptr<Socket> socket_;
  Codec codec_;
  Dialogue dialogue_;
  /// The last reply that went out logged the client on again, so its next request is most likely a resent one.
  bool resendDue_ = false;
  std::atomic<bool> finished_ = false;
  std::thread thread_;
};

}  // namespace simulator
