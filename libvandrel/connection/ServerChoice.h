#pragma once

#include <cstdint>

#include "libvandrel/connection/ConnectionContext.h"
#include "libvandrel/net/ZSocket.h"

namespace vandrel {

struct TChosenServer {
  TZSocket Socket;
  uint32_t Version = 0;  ///< Of its protocol; 0 when it has not told yet.
};

/// Connects to the first server of the host list that accepts in classic mode, and to the best one in bridge mode.
/// Throws ESocketError when there is none.
TChosenServer ChooseServer(TConnectionContext& context);

}  // namespace vandrel
