#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "libvandrel/util/Descriptor.h"

namespace test {

/// A loopback server that answers each request with the next bytes of its script, whatever was asked. After the last
/// it ends its half of the link and takes no other.
class ScriptedServer {
public:
  /// In a script: cut the link instead of answering, and go on with the next one.
  static inline const std::string kDrop;

  /// Port 0 takes a free one.
  explicit ScriptedServer(std::vector<std::string> script, uint16_t port = 0);
  ~ScriptedServer();

  uint16_t Port() const { return port_; }
  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }

  /// The packets that were answered or dropped, without their trip-time bits.
  std::vector<std::string> Requests() const;

private:
  void Serve();
  void ServeLink(int link);

  std::vector<std::string> script_;
  size_t next_ = 0;
  vandrel::TDescriptor listener_;
  uint16_t port_ = 0;
  mutable std::mutex lock_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

}  // namespace test
