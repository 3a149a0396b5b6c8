#pragma once

#include <cstdint>
#include <string>

#include "simulator/router/Packet.h"

namespace simulator::routing {

/// Whom a stand-in router lets in, and what it grants.
struct Policy {
  std::string user = "TRADER";
  std::string password = "secret";
  bool grantsCompaction = true;
  bool grantsJumbo = true;
};

/// The router's side of the dialogue with one client: a logon, and then an echo of every message.
class Session {
public:
  /// A message of this type comes back as many times as its user reference says, to make large replies.
  static constexpr std::uint32_t kRepeat = 0x100;

  Packet Answer(const Packet& request, const Policy& policy);

private:
  Packet LogOn(const Packet& request, const Policy& policy);

  bool loggedOn_ = false;
  bool compacts_ = false;
  bool jumbo_ = false;
};

}  // namespace simulator::routing
