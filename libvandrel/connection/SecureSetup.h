#pragma once

#include <optional>
#include <string>

#include "libvandrel/connection/Channel.h"

namespace vandrel {

/// Why a channel could not be secured.
struct TSetupFailure {
  TReplyStatus InitErrorCode = TReplyStatus::Unknown;  ///< The server's status when it was the one to refuse.
  std::string Text;
  std::string Details;
};

/// On a newly opened bridge-mode channel with a provider: introduces the client, runs the encryption provider's
/// handshake and takes the server's time. Any other channel needs no set-up.
std::optional<TSetupFailure> InitSecureConnection(TConnectionContext& context, TChannel& channel);

}  // namespace vandrel
