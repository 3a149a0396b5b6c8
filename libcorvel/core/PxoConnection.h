#pragma once

#include <string>

#include "libcorvel/corvel.h"
#include "router/ConnectionData.h"

namespace corvel {

/// Whom a connection tells of its events.
struct Listener {
  PxoEventCallback callback = nullptr;
  void* context = nullptr;
};

/// The link to a router, with this library's logon and connection events.
class PxoConnection final : public router::ConnectionData {
public:
  PxoConnection(const router::Context& context, const router::ConnectionParameters& parameters, int index,
                Listener listener);

  /// What the router said to the last logon, or why it failed. It may hold two parts with a NUL between them.
  const std::string& ReplyText() const { return replyText_; }
  bool GrantsCompression() const { return compressionGranted_; }
  bool GrantsJumbo() const { return jumboGranted_; }

  void ReportConnected() const;
  /// Closes the link after `function` has failed with `error`, and reports the loss.
  void Drop(const char* function, int error);

private:
  void DoPostConnection(const router::Socket& socket, router::Attempt attempt) override;
  void NotifyConnecting(const router::DiscoveredAddr& route) override;
  void Notify(PXOEvent event, router::Endpoint server, router::Endpoint local, const std::string& text,
              int error = 0) const;

  int index_;
  Listener listener_;
  std::string replyText_;
  bool compressionGranted_ = false;
  bool jumboGranted_ = false;
};

}  // namespace corvel
