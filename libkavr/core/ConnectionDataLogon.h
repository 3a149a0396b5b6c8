#pragma once

#include <string>

#include "router/ConnectionData.h"

namespace kavr {

/// The link to a router, with this library's logon.
class ConnectionDataLogon final : public router::ConnectionData {
public:
  using ConnectionData::ConnectionData;

  /// What the router said to the last logon, or why it failed.
  const std::string& ReplyText() const { return replyText_; }
  /// Whether the router agreed to compacted packets.
  bool IsCompacting() const { return compacting_; }

private:
  void DoPostConnection(const router::Socket& socket, router::Attempt attempt) override;

  std::string replyText_;
  bool compacting_ = false;
};

}  // namespace kavr
